// The card pictures of BRAVANO.CRD, drawn one by one on an emulated 80 x 25 terminal
// the way the door places them: an absolute cursor position, then the line unchanged.
#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pctext/cp437.h"
#include "pctext/cursor_sequence.h"
#include "platform/disk_file_system.h"
#include "platform/vterm_screen.h"
#include "poker/cards.h"

namespace bravano {
namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kPictureRows = 7;
constexpr int kPictureColumns = 15;
constexpr int kPictureCount = 55;
constexpr int kPickedPicture = 55;
constexpr int kCardsPerSuit = 13;

// ANSI colour indexes as the emulator reports them; a bold ink adds kBright.
constexpr int kDefaultColour = -1;
constexpr int kAnsiBlack = 0;
constexpr int kAnsiRed = 1;
constexpr int kAnsiWhite = 7;
constexpr int kBright = 8;
// PC colours of the terminal's own ink and paper.
constexpr int kPcWhite = 7;
constexpr int kPcBlack = 0;

struct Cell {
  char32_t glyph = 0;
  int ink = kDefaultColour;
  int paper = kDefaultColour;
  bool reverse = false;
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

using Box = std::array<std::array<Cell, kPictureColumns>, kPictureRows>;

int colourIndex(const VTermColor& colour, bool bold) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return kDefaultColour;
  int index = colour.indexed.idx;
  return bold && index < kBright ? index + kBright : index;
}

// An 80 x 25 terminal that takes the PC character set, translated as a UTF-8 caller's
// terminal gets it.
class Terminal {
 public:
  Terminal() : vt_(vterm_new(kScreenRows, kScreenColumns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }

  void write(const std::string& pcBytes) {
    const std::string utf8 = cp437ToUtf8(pcBytes);
    vterm_input_write(vt_.get(), utf8.data(), utf8.size());
  }

  // Row and column count from 1, as in the cursor-position sequence.
  Cell at(int row, int column) const {
    VTermScreenCell raw;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    Cell cell;
    cell.glyph = raw.chars[0];
    cell.ink = colourIndex(raw.fg, raw.attrs.bold);
    cell.paper = colourIndex(raw.bg, false);
    cell.reverse = raw.attrs.reverse;
    cell.blink = raw.attrs.blink;
    return cell;
  }

  VTermPos cursor() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &position);
    return position;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_;
};

// A screen full of reverse-video '#': any cell the picture leaves alone still shows it.
constexpr char32_t kFiller = U'#';
void fillScreen(Terminal& terminal) {
  std::string fill = "\x1b[7m";
  for (int row = 1; row <= kScreenRows; ++row) {
    fill += cursorSequence(row, 1) + std::string(kScreenColumns, static_cast<char>(kFiller));
  }
  terminal.write(fill + "\x1b[0m");
}

const std::vector<std::string>& pictures() {
  static const std::vector<std::string> lines = DiskFileSystem().readAllLines(
      BRAVANO_SHARE_DIR "/BRAVANO.CRD", {.longestLine = 65536, .mostBytes = 65536});
  return lines;
}

Box boxAt(const Terminal& terminal, int top, int left) {
  Box box;
  for (int row = 0; row < kPictureRows; ++row) {
    for (int column = 0; column < kPictureColumns; ++column) {
      box[row][column] = terminal.at(top + row, left + column);
    }
  }
  return box;
}

// The picture drawn after whatever attributes the output before it left set.
Box render(int pictureNumber, const std::string& before = "") {
  Terminal terminal;
  constexpr int kTop = 2, kLeft = 16;  // the player's second card
  terminal.write(before + cursorSequence(kTop, kLeft) + pictures().at(pictureNumber - 1));
  return boxAt(terminal, kTop, kLeft);
}

TEST(CardArt, FileHoldsFiftyFivePictures) {
  EXPECT_GE(pictures().size(), static_cast<size_t>(kPictureCount));
}

// What a DOS ANSI console driver understands: relative cursor moves, save and restore,
// and the SGR attributes 0, 1, 5, 30-37, 40-47. No absolute position (the door places
// the picture), no erasing, no control bytes but ESC; the suits 3 to 6 are glyphs.
TEST(CardArt, PicturesUseOnlySequencesAnAnsiDriverKnows) {
  for (int n = 1; n <= kPictureCount; ++n) {
    const std::string& line = pictures().at(n - 1);
    SCOPED_TRACE("picture " + std::to_string(n));
    for (size_t i = 0; i < line.size(); ++i) {
      const unsigned char byte = line[i];
      if (byte != 0x1b) {
        EXPECT_TRUE(byte >= 0x20 ? byte != 0x7f : (byte >= 3 && byte <= 6)) << "byte " << int{byte};
        continue;
      }
      ASSERT_LT(i + 1, line.size());
      ASSERT_EQ(line[i + 1], '[');
      size_t end = i + 2;
      while (end < line.size() &&
             (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == ';')) {
        ++end;
      }
      ASSERT_LT(end, line.size());
      const char final = line[end];
      const std::string parameters = line.substr(i + 2, end - i - 2);
      EXPECT_NE(std::string("ABCDmsu").find(final), std::string::npos) << final;
      if (final == 'm') {
        size_t start = 0;
        while (start <= parameters.size()) {
          size_t stop = parameters.find(';', start);
          if (stop == std::string::npos) stop = parameters.size();
          const int code = stop > start ? std::stoi(parameters.substr(start, stop - start)) : 0;
          EXPECT_TRUE(code == 0 || code == 1 || code == 5 || (code >= 30 && code <= 37) ||
                      (code >= 40 && code <= 47))
              << "SGR " << code;
          start = stop + 1;
        }
      }
      i = end;
    }
    EXPECT_TRUE(line.ends_with("\x1b[0m")) << "the picture must reset the colours last";
  }
}

// Placed anywhere a card goes, a picture covers its 15 x 7 box and nothing else, and
// the text written after it has the terminal's own colours.
TEST(CardArt, EveryPictureFillsExactlyItsBox) {
  const struct { int row, column; } places[] = {{2, 16}, {15, 61}};
  for (int n = 1; n <= kPictureCount; ++n) {
    for (const auto& place : places) {
      SCOPED_TRACE("picture " + std::to_string(n) + " at " + std::to_string(place.row) + ";" +
                   std::to_string(place.column));
      Terminal terminal;
      fillScreen(terminal);
      terminal.write(cursorSequence(place.row, place.column) + pictures().at(n - 1));
      int untouched = 0, outside = 0;
      for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
          const Cell cell = terminal.at(row, column);
          const bool filler = cell.reverse && cell.glyph == kFiller;
          const bool inBox = row >= place.row && row < place.row + kPictureRows &&
                             column >= place.column && column < place.column + kPictureColumns;
          if (inBox && filler) ++untouched;
          if (!inBox && !filler) ++outside;
        }
      }
      EXPECT_EQ(untouched, 0) << "cells of the box left undrawn";
      EXPECT_EQ(outside, 0) << "cells drawn outside the box";

      const VTermPos after = terminal.cursor();
      terminal.write("X");
      const Cell text = terminal.at(after.row + 1, after.col + 1);
      EXPECT_EQ(text.glyph, U'X');
      EXPECT_EQ(text.ink, kDefaultColour);
      EXPECT_EQ(text.paper, kDefaultColour);
      EXPECT_FALSE(text.blink || text.reverse);
    }
  }
}

// The door's own text may leave bold, blink and any colours set (and another program
// reverse video): a picture draws the same whatever it finds.
TEST(CardArt, PicturesDoNotDependOnTheColoursBeforeThem) {
  const char* befores[] = {"\x1b[1;5;33;44m", "\x1b[7m", "\x1b[1;37;40m", "\x1b[0;31;47m"};
  for (int n = 1; n <= kPictureCount; ++n) {
    const Box plain = render(n);
    for (const char* before : befores) {
      EXPECT_EQ(render(n, before), plain) << "picture " << n << " after " << before + 1;
    }
  }
}

std::string rankLabel(int rank) {
  switch (rank) {
    case 11:
      return "J";
    case 12:
      return "Q";
    case 13:
      return "K";
    case kAceRank:
      return "A";
    default:
      return std::to_string(rank);
  }
}

constexpr char32_t kSuitGlyphs[] = {U'♦', U'♣', U'♥', U'♠'};  // suits 1..4 in card order

bool isSuitGlyph(char32_t glyph) {
  for (char32_t suit : kSuitGlyphs) {
    if (glyph == suit) return true;
  }
  return false;
}

bool isLabelCharacter(char32_t glyph) {
  return (glyph >= U'0' && glyph <= U'9') || (glyph >= U'A' && glyph <= U'Z');
}

// Card n shows its own rank in letters or digits and its own suit, nothing of any other,
// in red for Diamonds and Hearts and in black for Clubs and Spades, on the white face.
// A number card carries one suit symbol per pip besides the two in its corners.
TEST(CardArt, EachCardShowsItsRankAndSuitInItsColour) {
  for (int n = 1; n <= kCardsPerSuit * 4; ++n) {
    const int value = cardValue(n);
    const int suit = suitOf(value), rank = rankOf(value);
    const bool red = suit == 1 || suit == 3;
    SCOPED_TRACE("card " + std::to_string(n) + cardName(value));
    const Box box = render(n);

    std::multiset<std::string> labels;
    std::set<char32_t> suits;
    int suitSymbols = 0;
    auto inSuitColour = [&](const Cell& cell) {
      EXPECT_TRUE(red ? (cell.ink == kAnsiRed || cell.ink == kAnsiRed + kBright)
                      : cell.ink == kAnsiBlack)
          << "ink " << cell.ink;
      EXPECT_EQ(cell.paper, kAnsiWhite);
    };
    for (const auto& row : box) {
      std::string label;
      for (int column = 0; column <= kPictureColumns; ++column) {
        const Cell cell = column < kPictureColumns ? row[column] : Cell{};
        if (isLabelCharacter(cell.glyph)) {
          label += static_cast<char>(cell.glyph);
          inSuitColour(cell);
          continue;
        }
        if (!label.empty()) labels.insert(label);
        label.clear();
        if (isSuitGlyph(cell.glyph)) {
          suits.insert(cell.glyph);
          ++suitSymbols;
          inSuitColour(cell);
        }
      }
    }
    EXPECT_EQ(labels, (std::multiset<std::string>{rankLabel(rank), rankLabel(rank)}));
    EXPECT_EQ(suits, std::set<char32_t>{kSuitGlyphs[suit - 1]});
    if (rank <= 10) {
      EXPECT_EQ(suitSymbols, rank + 2);
    }
  }
}

// The PC colour a caller's cell shows; the terminal's own colours read as white on black.
int pcColour(int ansi, int whenDefault) {
  if (ansi == kDefaultColour) return whenDefault;
  return pcColourOfAnsiDigit(ansi % kBright) + (ansi >= kBright ? kBright : 0);
}

// The sysop's screen, the game's own copy of the PC console, shows a hand drawn as the
// door draws it (position, picture, line end) cell for cell as the caller's terminal
// shows each picture.
TEST(CardArt, LocalScreenShowsTheHandAsTheCallerSeesIt) {
  const int hand[] = {1, 27, 48, kFirstJoker + 1, kPickedPicture};
  constexpr int kPlayerRow = 2;
  VtermScreen local;
  for (int p = 0; p < kCardsPerSide; ++p) {
    local.writeConsole(cursorSequence(kPlayerRow, p * kPictureColumns + 1) +
                       pictures().at(hand[p] - 1) + "\r\n");
  }
  for (int p = 0; p < kCardsPerSide; ++p) {
    const Box caller = render(hand[p]);
    for (int row = 0; row < kPictureRows; ++row) {
      for (int column = 0; column < kPictureColumns; ++column) {
        const Cell& seen = caller[row][column];
        const ScreenCell shown = local.cell(kPlayerRow + row, p * kPictureColumns + 1 + column);
        SCOPED_TRACE("picture " + std::to_string(hand[p]) + " row " + std::to_string(row) +
                     " column " + std::to_string(column));
        EXPECT_EQ(shown.ch, seen.glyph);
        if (seen.glyph != U' ') {
          EXPECT_EQ(shown.foreground, pcColour(seen.ink, kPcWhite));
        }
        if (seen.glyph != U'█') {
          EXPECT_EQ(shown.background, pcColour(seen.paper, kPcBlack));
        }
      }
    }
  }
}

TEST(CardArt, JokersAndTheBackLookLikeNoOtherCard) {
  std::vector<Box> boxes;
  for (int n = 1; n <= kPictureCount; ++n) boxes.push_back(render(n));
  for (int special : {kFirstJoker, kFirstJoker + 1, kPickedPicture}) {
    for (int n = 1; n <= kPictureCount; ++n) {
      if (n != special) {
        EXPECT_NE(boxes[special - 1], boxes[n - 1]) << special << " vs " << n;
      }
    }
  }
}

}  // namespace
}  // namespace bravano
