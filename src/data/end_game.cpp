#include "data/end_game.h"

#include <string>

#include "core/number_text.h"
#include "data/high_scores.h"
#include "data/statistics_screen.h"
#include "data/stats_file.h"
#include "data/welcome.h"

namespace bravano {
namespace {

// A "(Y/n)" question: everything but N accepts.
bool askYes(Terminal& terminal, std::string_view question) {
  terminal.state.foregroundColour = Colour::Yellow;
  const std::string answer = terminal.askLine(question, 1);
  return answer != "N" && answer != "n";
}

void offerScreens(Door& door, GameState& game) {
  Terminal& terminal = door.terminal;
  PlayerFile players(door.devices.files);
  savePlayer(door, game, players);
  terminal.showLine(Colour::LightBlue, "");
  terminal.showLine("You have $" + moneyText(game.playerMoney) + " left.");
  terminal.showLine("");
  if (askYes(terminal, "Would you like to see the High Scores? (Y/n): ")) {
    // The abort key at a pause of the list goes back to the BBS, as its prompt says.
    if (showHighScores(door, players.readAll())) return;
  }
  if (askYes(terminal, "Do you wish to see the total game statistics? (Y/n): ")) {
    showStatistics(door, game.stats);
  }
}

}  // namespace

void endGame(Door& door, GameState& game) {
  if (game.playerRecordNumber != 0) offerScreens(door, game);
  saveStats(door.devices.files, game.stats, game.statsAtStart);
}

}  // namespace bravano
