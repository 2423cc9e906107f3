/*
 * Renders the standings as plain text, as ANSI text in colours and as an HTML page. Both text
 * forms take their lines from writeLines, which passes each line with its colour to a callback, so
 * their wording cannot drift apart. The HTML page builds its own tables from the same standings,
 * with the names converted and escaped on the way. Ranks come from the places in the vectors, so
 * the standings must arrive in rank order.
 */
#include "league/standings_bulletins.h"

#include "core/number_text.h"
#include "league/standings_lines.h"
#include "pctext/cp437.h"
#include "pctext/html_escape.h"
#include "pctext/pc_colour.h"
#include "records/player_file.h"

namespace bravano {
namespace {

constexpr int kHeadingColour = 14;  // yellow
constexpr int kSectionColour = 15;  // bright white
constexpr int kLineColour = 9;      // light blue
constexpr int kBlack = 0;
constexpr const char* kCrLf = "\r\n";
// The first sequence clears the screen and the second moves the cursor to the top left corner,
// where the bulletin has to start.
constexpr const char* kClearScreen = "\x1b[2J\x1b[H";
constexpr const char* kColourReset = "\x1b[0m";
constexpr const char* kBoardsTitle = "Boards";
constexpr const char* kPlayersTitle = "Players";

// One bulletin's lines in their colours; the text bulletins and the ANSI one differ only
// in the colours.
template <class Write>
void writeLines(const Standings& standings, Write write) {
  // `write` gets each line without a line end and must add its own. Both titles are written even
  // when their lists are empty.
  write(kHeadingColour, standingsHeading(standings));
  write(kHeadingColour, "");
  write(kSectionColour, kBoardsTitle);
  for (size_t i = 0; i < standings.boards.size(); ++i) write(kLineColour, boardLine(standings, i));
  write(kLineColour, "");
  write(kSectionColour, kPlayersTitle);
  for (size_t i = 0; i < standings.players.size(); ++i) {
    write(kLineColour, playerLine(standings, i));
  }
}

// A name on the page: control bytes as "?", the PC's characters as their Unicode ones.
std::string htmlName(const std::string& name) {
  // The order matters: shownName works on the PC's bytes, so it comes before the conversion, and
  // escaping comes last so that it covers the final text.
  return htmlEscaped(cp437ToUtf8(shownName(name)));
}

}  // namespace

std::string standingsBulletinAscii(const Standings& standings) {
  std::string text;
  writeLines(standings, [&](int, const std::string& line) { text += line + kCrLf; });
  return text;
}

std::string standingsBulletinAnsi(const Standings& standings) {
  std::string text = kClearScreen;
  // No colour has this number, so the first line with text sets its colour whatever the terminal
  // showed before.
  int shownColour = -1;
  writeLines(standings, [&](int colour, const std::string& line) {
    // An empty line shows no colour, so a change waits for the next line with text. With no
    // boards, the blank line's 9 is passed over and "Players" follows "Boards" in 15 without a new
    // sequence.
    if (colour != shownColour && !line.empty()) {
      text += pcColourSequence(colour, kBlack);
      shownColour = colour;
    }
    text += line + kCrLf;
  });
  // Otherwise what the terminal shows next would keep the bulletin's last colour.
  return text + kColourReset;
}

std::string standingsBulletinHtml(const Standings& standings) {
  // Escaped once here for both uses below, in the page's title and in its heading.
  const std::string title = htmlEscaped(standingsHeading(standings));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
      "</title>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
  page +=
      "<h2>Boards</h2>\n<table>\n<tr><th>Rank</th><th>Board</th><th>Address</th>"
      "<th>Score</th><th>Players</th></tr>\n";
  for (size_t i = 0; i < standings.boards.size(); ++i) {
    const BoardStanding& board = standings.boards[i];
    page += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + htmlName(board.name) + "</td><td>" +
            addressText(board.address) + "</td><td>$" + moneyText(board.score) + "</td><td>" +
            std::to_string(board.players) + "</td></tr>\n";
  }
  page +=
      "</table>\n<h2>Players</h2>\n<table>\n<tr><th>Rank</th><th>Player</th><th>Board</th>"
      "<th>Money</th></tr>\n";
  for (size_t i = 0; i < standings.players.size(); ++i) {
    const PlayerStanding& player = standings.players[i];
    // The player holds only the board's address, so the name is looked up for each row; a board
    // missing from the table leaves the cell empty.
    page += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + htmlName(player.name) + "</td><td>" +
            htmlName(standings.boardName(player.board)) + "</td><td>$" + moneyText(player.money) +
            "</td></tr>\n";
  }
  return page + "</table>\n</body>\n</html>\n";
}

}  // namespace bravano
