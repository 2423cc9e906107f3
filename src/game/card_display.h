#pragma once
// Showing one side's five cards: pictures in colour mode, numbered lines otherwise.
//
// A picture is a line of the card-art file, written unchanged after a cursor sequence
// that puts it at its place: the player's cards on row 2, the house's on row 15, in
// columns 1, 16, 31, 46 and 61. Each picture is 15 columns by 7 rows.

#include <string>

#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

// In colour mode: the top rows of the player's and the house's pictures.
constexpr int kPlayerCardRow = 2;
constexpr int kHouseCardRow = 15;

// In colour mode: the row just below the player's pictures (rows 2 to 8), where the draw
// numbers the positions and the discard dialogue's mark stands.
constexpr int kPositionRow = 9;

// Draws the side's hand and returns its evaluation. In colour mode the cursor ends at
// kPositionRow, column 1, whichever side was drawn.
HandEvaluation showHand(Door& door, const GameState& game, Side side);

// Line 1..55 of the card art: card n's picture, or the picked-card picture (55).
const std::string& cardPicture(const GameState& game, int line);

// The left column of the picture at position 1..5.
int cardColumn(int position);

// Writes a prepared picture (with its cursor sequence) to the console and the caller.
void writePicture(Door& door, const std::string& picture);

}  // namespace bravano
