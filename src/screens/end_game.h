#pragma once
// The end of every orderly game (a quit, a broke side, the abort key at a pause): the
// player's money and the statistics are saved, then the high scores, the league's
// standings (when the folder holds them) and the statistics are offered. The closing banner
// follows.

#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

void endGame(Door& door, GameState& game);

}  // namespace bravano
