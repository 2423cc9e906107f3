#pragma once
// The high-score list as the end of the game shows it.

#include "term/door.h"

namespace bravano {

// Shows the list of the player file, pausing after every screenful. True when the player
// answered a pause with the abort key, which ends the list.
bool showHighScores(Door& door);

}  // namespace bravano
