#pragma once
// The instructions offer: BRAVANO.INS, a plain text file that the sysop may edit, listed
// a screen at a time; and the pause before the first round that follows a listing.

#include "game/play_start.h"
#include "term/door.h"

namespace bravano {

constexpr const char* kInstructionsFileName = "BRAVANO.INS";

// Asks whether the player wants the instructions and lists them. BeginPlay after a listing
// (to the end, or stopped by a key), StartRound when the player declines or aborts at a
// page pause.
PlayStart offerInstructions(Door& door);

// The instructions file opened as the listing reads it, a line at a time.
TextReader openInstructions(FileSystem& files);

}  // namespace bravano
