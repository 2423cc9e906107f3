#pragma once
// Finding the caller in the player file, with the welcome money and the greeting, and
// saving the caller's money at the end of the game.

#include "game/game_state.h"
#include "records/player_file.h"
#include "term/door.h"

namespace bravano {

// Sets playerMoney and playerRecordNumber from the caller's record (adding one for a new
// caller) and greets the caller.
void findOrAddPlayer(Door& door, GameState& game, PlayerFile& players);

// Writes the caller's record with the name and the money of this session, and puts it on
// the disk.
void savePlayer(Door& door, const GameState& game, PlayerFile& players);

}  // namespace bravano
