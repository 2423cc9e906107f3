#include "game/discard_dialogue.h"

#include <array>
#include <string>

#include "core/number_text.h"
#include "game/card_display.h"
#include "pctext/cursor_sequence.h"

namespace bravano {
namespace {

constexpr char kMark = 30;  // the PC's upward triangle
constexpr int kMessageLength = 15;
constexpr int kMostPlainDiscards = 4;

int markColumn(int position) {
  return position * 15 - 9;
}

// Writes to the console and, the same, to the caller. The cursor is saved and restored
// around it, so that the prompt line keeps the cursor on both screens while the mark and
// the pictures are drawn elsewhere.
void writeAside(Door& door, const std::string& bytes, bool lineEnd) {
  door.terminal.writeConsole("\x1b[s" + bytes);
  door.terminal.writeSerial("\x1b[s" + bytes);
  if (lineEnd) {
    door.terminal.writeConsole("", true);
    door.terminal.writeSerial("", true);
  }
  door.terminal.writeConsole("\x1b[u");
  door.terminal.writeSerial("\x1b[u");
}

void drawMark(Door& door, int position, char ch) {
  writeAside(door, cursorSequence(kPositionRow, markColumn(position)) + ch, false);
}

void colourForm(Door& door, GameState& game, const HandEvaluation& player) {
  Terminal& terminal = door.terminal;
  std::array<bool, kCardsPerSide + 1> picked{};
  int pickedCount = 0;
  int cursorPosition = 1;
  const int limit = player.discardLimit;
  drawMark(door, cursorPosition, kMark);
  terminal.showText(Colour::Yellow, "Space Bar to select, P to Pick, and D to Draw: ");
  for (;;) {
    const std::string key =
        terminal.askLine("", 1, {.colour = Colour::BrightWhite, .hidden = true});
    const char choice =
        key.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (choice == ' ') {
      drawMark(door, cursorPosition, ' ');
      cursorPosition = cursorPosition % kCardsPerSide + 1;
      drawMark(door, cursorPosition, kMark);
    } else if (choice == 'P') {
      const std::string place = cursorSequence(kPlayerCardRow, cardColumn(cursorPosition));
      if (picked[cursorPosition]) {
        picked[cursorPosition] = false;
        --pickedCount;
        terminal.showText("Cancel Discard!");
        const int number = game.hand.at(Side::Player, cursorPosition).number;
        writeAside(door, place + cardPicture(game, number), true);
      } else if (pickedCount < limit) {
        picked[cursorPosition] = true;
        ++pickedCount;
        terminal.showText("Picking Discard");
        writeAside(door, place + cardPicture(game, kPickedPictureLine), true);
      } else {
        terminal.showText("Can't Discard! ");
      }
      terminal.eraseBack(kMessageLength);
    } else if (choice == 'D') {
      terminal.showLine("Drawing Cards...");
      terminal.showLine("");
      terminal.showText(Colour::LightRed, "Lemme see... ");
      for (int p = 1; p <= kCardsPerSide; ++p) {
        if (picked[p]) drawReplacement(game.deck, game.hand, p, door.random);
      }
      return;
    }
  }
}

void plainForm(Door& door, GameState& game, const HandEvaluation& player) {
  Terminal& terminal = door.terminal;
  const int recommended = player.recommendedDiscards;
  int count = 0;
  for (;;) {
    const std::string answer = terminal.askLine(
        "How many cards do you wish to discard? (Default=" + std::to_string(recommended) + "): ",
        1);
    if (answer.empty()) {
      count = recommended;
      break;
    }
    if (answer.size() == 1 && answer[0] >= '0' && answer[0] - '0' <= kMostPlainDiscards) {
      count = answer[0] - '0';
      break;
    }
  }
  std::string earlierAnswers;
  for (int k = 1; k <= count; ++k) {
    for (;;) {
      const std::string answer = terminal.askLine("Card #" + std::to_string(k) + ": ", 1);
      // An answer already given (the empty answer is in every text) asks again.
      if (earlierAnswers.find(answer) != std::string::npos) continue;
      earlierAnswers += answer;
      const double position = textToNumber(answer);
      if (position < 1 || position > kCardsPerSide) continue;
      drawReplacement(game.deck, game.hand, static_cast<int>(position), door.random);
      break;
    }
  }
}

}  // namespace

DrawOutcome discardDialogue(Door& door, GameState& game, const HandEvaluation& player,
                            const HandEvaluation& house) {
  if (door.session.ansi()) {
    colourForm(door, game, player);
  } else {
    door.terminal.showLine(Colour::Yellow, "");
    plainForm(door, game, player);
  }
  sortSide(game.hand, Side::Player);
  return houseDraw(door, game, house);
}

}  // namespace bravano
