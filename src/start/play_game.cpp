#include "data/end_game.h"
#include "data/instructions.h"
#include "data/start_game.h"
#include "data/welcome.h"
#include "game/round_driver.h"
#include "start/ask_colour.h"
#include "start/stages.h"

namespace bravano {
namespace {

// The player file is open from the lookup to the instructions offer, which closes it.
void lookUpPlayer(Door& door, GameState& game) {
  PlayerFile players(door.devices.files);
  findOrAddPlayer(door, game, players);
}

}  // namespace

void playDoorGame(Door& door) {
  GameState game;
  door.terminal.clearScreen();
  askColour(door);
  startGame(door, game);
  lookUpPlayer(door, game);
  // From the instructions offer to the last round, however the game ends. After a listing
  // the first round waits for a key; the abort key ends the game there.
  playRounds(door, game, offerInstructions(door));
  endGame(door, game);
}

}  // namespace bravano
