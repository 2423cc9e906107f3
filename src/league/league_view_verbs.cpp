// show and bulletin: the standings a folder holds, for the sysop and for the BBS.
#include <ostream>

#include "league/installed_standings.h"
#include "league/league_command.h"
#include "league/league_error.h"
#include "league/league_folder.h"
#include "league/league_text.h"
#include "league/league_verbs.h"
#include "league/standings_bulletins.h"
#include "league/standings_lines.h"
#include "pctext/cp437.h"
#include "platform/folder_files.h"

namespace bravano {
namespace {

Standings heldStandings(LeagueFolder& folder) {
  if (!folder.inALeague()) throw LeagueError(folder.path() + " is in no league");
  auto view = readLeagueView(folder.files());
  if (!view) throw LeagueError(folder.path() + " holds no sound standings");
  return std::move(view->standings);
}

// A field of a tab-separated line: no control byte (a tab among them) in it. The sysop's
// terminal is a Linux one: a name's PC characters go to it as their Unicode ones, as the
// player list gives them, never as bytes a UTF-8 terminal could take for a control (0xC2
// 0x9B is its CSI).
std::string tsvField(std::string_view text) {
  return cp437ToUtf8(printable(text));
}

}  // namespace

int showStandings(const VerbArguments& args, std::ostream& out, std::ostream&) {
  LeagueFolder folder(args["-C"]);
  const Standings standings = heldStandings(folder);
  if (args.flags.count("--tsv")) {
    // One line a board and a player: its kind, rank, board address, name, money (a board's
    // score), and for a board how many players it sent.
    out << "league\t" << standings.league << "\t" << addressText(standings.hub) << "\t"
        << standings.generation << "\t" << standings.day << "\n";
    for (size_t i = 0; i < standings.boards.size(); ++i) {
      const BoardStanding& board = standings.boards[i];
      out << "board\t" << i + 1 << "\t" << addressText(board.address) << "\t"
          << tsvField(board.name) << "\t" << moneyField(board.score) << "\t" << board.players
          << "\n";
    }
    for (size_t i = 0; i < standings.players.size(); ++i) {
      const PlayerStanding& player = standings.players[i];
      out << "player\t" << i + 1 << "\t" << addressText(player.board) << "\t"
          << tsvField(player.name) << "\t" << moneyField(player.money) << "\n";
    }
    return kLeagueDone;
  }
  std::string text = standingsBulletinAscii(standings);
  std::string lines;
  for (const char c : text) {
    if (c != '\r') lines += c;
  }
  out << cp437ToUtf8(lines);  // as in tsvField; the names' control bytes are "?" already
  return kLeagueDone;
}

int writeBulletins(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  if (!args.has("--ansi") && !args.has("--ascii") && !args.has("--html")) {
    throw LeagueUsageError("bulletin needs --ansi, --ascii or --html");
  }
  LeagueFolder folder(args["-C"]);
  const Standings standings = heldStandings(folder);
  LeagueReport report(out, err, folder.path());
  const std::pair<const char*, std::string (*)(const Standings&)> kinds[] = {
      {"--ansi", standingsBulletinAnsi},
      {"--ascii", standingsBulletinAscii},
      {"--html", standingsBulletinHtml},
  };
  for (const auto& [option, write] : kinds) {
    if (!args.has(option)) continue;
    writeFileAtomically(args[option], write(standings));
    report.said(std::string("wrote the ") + (option + 2) + " bulletin " + args[option]);
  }
  return kLeagueDone;
}

}  // namespace bravano
