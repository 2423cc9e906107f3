#include "screens/league_standings_screen.h"

#include "league/standings_lines.h"

namespace bravano {
namespace {

// As the high-score list: lines on one screen, the pause prompt on the row below them.
constexpr int kListLinesPerPage = 22;
// The heading before the first line: a blank line, the league's line, a blank line.
constexpr int kHeadingLines = 3;

}  // namespace

bool showLeagueStandings(Door& door, const LeagueView& league) {
  Terminal& terminal = door.terminal;
  const Standings& standings = league.standings;
  terminal.showLine(Colour::Yellow, "");
  terminal.showLine(standingsHeading(standings));
  terminal.showLine("");
  int linesOnPage = kHeadingLines;
  for (size_t position = 0; position < standings.players.size(); ++position) {
    if (linesOnPage == kListLinesPerPage) {
      if (terminal.pressAnyKey()) return true;
      linesOnPage = 0;
    }
    const bool callers = isCallersLine(standings.players[position], league.settings.address,
                                       door.session.playerName);
    terminal.showLine(callers ? Colour::LightGreen : Colour::LightBlue,
                      playerLine(standings, position));
    ++linesOnPage;
  }
  terminal.showLine(Colour::LightBlue, "");
  return false;
}

}  // namespace bravano
