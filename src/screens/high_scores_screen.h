#pragma once
// The high-score list as the end of the game shows it.

#include "records/player_file.h"
#include "term/door.h"

namespace bravano {

// Shows the list, pausing after every screenful. True when the player answered a pause
// with the abort key, which ends the list.
bool showHighScores(Door& door, const PlayerList& players);

}  // namespace bravano
