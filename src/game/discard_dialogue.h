#pragma once
// The draw: the player picks discards (with the cursor mark in colour mode, by number
// otherwise), draws, the side is sorted, and the house makes its own draw.

#include "game/game_state.h"
#include "game/house_draw.h"
#include "term/door.h"

namespace bravano {

// Ends with the house's draw and its press-any-key prompt.
DrawOutcome discardDialogue(Door& door, GameState& game);

}  // namespace bravano
