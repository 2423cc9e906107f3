#include "screens/end_game.h"

#include <string>

#include "core/number_text.h"
#include "league/installed_standings.h"
#include "records/file_lock.h"
#include "records/high_score_list.h"
#include "records/stats_file.h"
#include "screens/high_scores_screen.h"
#include "screens/league_standings_screen.h"
#include "screens/statistics_screen.h"
#include "screens/welcome.h"
#include "term/caller_lock_wait.h"

namespace bravano {
namespace {

// A "(Y/n)" question: everything but N accepts.
bool askYes(Terminal& terminal, std::string_view question) {
  const std::string answer = terminal.askLine(question, 1, {.colour = Colour::Yellow});
  return answer != "N" && answer != "n";
}

// The statistics go to the file with the player's money, before the questions: a caller
// who hangs up during them has played the game all the same.
void saveTheGame(Door& door, GameState& game, PlayerFile* players) {
  if (players != nullptr) savePlayer(door, game, *players);
  saveStats(door.devices.files, game.stats, game.statsAtStart, callerLockWait(door.terminal));
}

void offerScreens(Door& door, GameState& game) {
  Terminal& terminal = door.terminal;
  terminal.showLine(Colour::LightBlue, "");
  terminal.showLine("You have $" + moneyText(game.playerMoney) + " left.");
  terminal.showLine("");
  if (askYes(terminal, "Would you like to see the High Scores? (Y/n): ")) {
    // The abort key at a pause of the list ends the list; the statistics are still offered.
    showHighScores(door);
  }
  // A folder in a league that holds its standings offers them too; without them the
  // question is not asked.
  if (const auto league = readLeagueView(door.devices.files)) {
    if (askYes(terminal, "Do you wish to see the league standings? (Y/n): ")) {
      showLeagueStandings(door, *league);
    }
  }
  if (askYes(terminal, "Do you wish to see the total game statistics? (Y/n): ")) {
    showStatistics(door, game.stats);
  }
}

}  // namespace

void endGame(Door& door, GameState& game) {
  if (game.playerRecordNumber == 0) {
    saveTheGame(door, game, nullptr);
    return;
  }
  PlayerFile players(door.devices.files);
  saveTheGame(door, game, &players);
  offerScreens(door, game);
}

}  // namespace bravano
