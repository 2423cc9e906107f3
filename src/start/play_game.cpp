#include "game/round_driver.h"
#include "start/ask_colour.h"
#include "start/stages.h"

namespace bravano {

void playDoorGame(Door& door) {
  GameState game;
  door.terminal.clearScreen();
  askColour(door);
  playRounds(door, game, PlayStart::StartRound);
}

}  // namespace bravano
