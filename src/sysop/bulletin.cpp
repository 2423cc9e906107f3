/*
 * Renders a list of players as a bulletin in ANSI, ASCII or HTML and writes the results out. The
 * two text forms share one set of ready-made lines and differ only in the colour sequences or the
 * plain-letter conversion put around them. The page sorts the players itself, since it needs names
 * and amounts apart for its table cells. The request handler reads the players once and passes
 * that one list to each renderer asked for, so the files of one run agree with each other.
 */
#include "sysop/bulletin.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "core/number_text.h"
#include "pctext/control_bytes.h"
#include "pctext/cp437.h"
#include "pctext/html_escape.h"
#include "pctext/pc_colour.h"
#include "platform/replaced_file.h"
#include "records/high_score_list.h"
#include "sysop/player_edits.h"
#include "sysop/player_names.h"
#include "term/terminal_state.h"

namespace bravano {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHeading = "The USER to beat is: ";
constexpr const char* kAnsiReset = "\x1b[0m";

// The plain letter of each PC character from 128 on, or "?" for one that has none.
constexpr std::array<char, 128> kPlainOfPc = {
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A',  // 80
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f',  // 90
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '?', '?', '!', '<', '>',  // A0
    '?', '?', '?', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',  // B0
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '-', '+', '+',  // C0
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '?', '?', '?', '?', '?',  // D0
    'a', 's', 'G', 'p', 'S', 's', 'u', 't', 'F', '?', 'O', 'd', '?', '?', 'e', '?',  // E0
    '=', '+', '>', '<', '?', '?', '/', '~', 'o', '.', '.', '?', 'n', '2', '?', ' ',  // F0
};

// The lines of the door's list, in PC text: the heading, the player to beat and the places.
struct ListLines {
  // Neither member carries a line end: the renderers add it after any conversion of the text.
  std::string best;
  std::vector<std::string> places;
};

ListLines listLines(const PlayerList& players, size_t places) {
  HighScoreLines list = highScoreLines(players, places);
  return {"*****[ " + list.bestText + " ]*****", std::move(list.places)};
}

// PC text as it may stand in a page: control characters "?", the rest in UTF-8, escaped.
std::string htmlText(std::string_view pcText) {
  // Escaping comes last, so that it works on the very characters that go into the page.
  return htmlEscaped(cp437ToUtf8(shownName(pcText)));
}

void write(const std::string& path, const std::string& content, const char* what,
           std::ostream& report) {
  // The report line follows the replacement, so a write that throws is not reported as done.
  replaceFileWhole(path, content);
  report << "Wrote " << path << " (" << what << ")\n";
}

}  // namespace

std::string plainAscii(std::string_view pcText) {
  std::string plain;
  for (const char c : pcText) {
    // A plain char may be signed, which would make a high byte negative and spoil both the
    // comparison and the table index. As unsigned, 0x94 is 148, less 128 gives entry 20, an "o".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kFirstHighByte) {
      plain += kPlainOfPc[byte - kFirstHighByte];
    } else if (isControlByte(byte)) {
      plain += '?';
    } else {
      plain += c;
    }
  }
  return plain;
}

std::string ansiBulletin(const PlayerList& players, size_t places) {
  const ListLines lines = listLines(players, places);
  const auto colour = [](int foreground) { return pcColourSequence(foreground, Colour::Black); };
  std::string text = colour(Colour::Yellow) + kLineEnd + kHeading + kLineEnd;
  text += colour(Colour::BrightWhite | Colour::Blink) + lines.best + kLineEnd + kLineEnd;
  text += colour(Colour::LightBlue);
  for (const std::string& line : lines.places) text += line + kLineEnd;
  // The reset comes last, so that the light blue does not carry over into whatever the terminal
  // shows next.
  return text + kLineEnd + kAnsiReset;
}

std::string asciiBulletin(const PlayerList& players, size_t places) {
  const ListLines lines = listLines(players, places);
  std::string text = std::string(kLineEnd) + kHeading + kLineEnd;
  // Each line is converted before its line end is added: CR and LF are control bytes and would
  // become "?" too.
  text += plainAscii(lines.best) + kLineEnd + kLineEnd;
  for (const std::string& line : lines.places) text += plainAscii(line) + kLineEnd;
  return text + kLineEnd;
}

std::string htmlBulletin(const PlayerList& players, size_t places) {
  // Asks for no places, as only the player to beat is taken from here; the table's rows are built
  // below.
  const std::string bestText = highScoreLines(players, 0).bestText;
  // The order of the door's list; a name in full here, where no column cuts it.
  std::vector<Money> money(players.size());
  // The same amounts serve for the sorting and for the money column, so the order and the figures
  // shown cannot disagree.
  for (size_t i = 0; i < players.size(); ++i) money[i] = listedMoney(players.money(i));
  // The limit brings kAllPlaces, the largest size_t, down to the number of players: with 3 players
  // it asks for 3. The result holds indexes into the money, which are the players' indexes too.
  const std::vector<int> richest = richestEntries(money, std::min(places, players.size()));
  std::string page =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<title>Bravano high scores</title>\n"
      "<style>\n"
      "body { background: #000; color: #55f; font-family: monospace; }\n"
      "h1, .heading { color: #ff5; }\n"
      ".best { color: #fff; }\n"
      "td.money { text-align: right; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<h1>Bravano high scores</h1>\n";
  // With no player to beat the heading goes as well, and the table still follows.
  if (!bestText.empty()) {
    page += "<p><span class=\"heading\">" + htmlEscaped(kHeading) +
            "</span><strong class=\"best\">" + htmlText(bestText) + "</strong></p>\n";
  }
  page += "<table>\n<tr><th>Place</th><th>Name</th><th>Money</th></tr>\n";
  for (size_t position = 0; position < richest.size(); ++position) {
    const auto entry = static_cast<size_t>(richest[position]);
    page += "<tr><td>" + std::to_string(position + 1) + "</td><td>" +
            htmlText(withoutPadding(players.storedName(entry))) + "</td><td class=\"money\">$" +
            moneyText(money[entry]) + "</td></tr>\n";
  }
  return page + "</table>\n</body>\n</html>\n";
}

void writeBulletins(FileSystem& files, const BulletinRequest& request, std::ostream& out,
                    std::ostream& report) {
  const PlayerList players = readPlayerList(files);
  // With no file named, the list goes to the output alone and nothing is reported.
  if (!request.ansiFile && !request.asciiFile && !request.htmlFile) {
    out << asciiBulletin(players, request.places);
    return;
  }
  if (request.ansiFile) {
    write(*request.ansiFile, ansiBulletin(players, request.places), "ANSI", report);
  }
  if (request.asciiFile) {
    write(*request.asciiFile, asciiBulletin(players, request.places), "ASCII", report);
  }
  if (request.htmlFile) {
    write(*request.htmlFile, htmlBulletin(players, request.places), "HTML", report);
  }
}

}  // namespace bravano
