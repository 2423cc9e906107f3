#pragma once
// Counting hands in the statistics. A round counts two hands: the player's after the draw
// and the house's at the showdown, each right before it is shown. Evaluating or showing a
// hand counts nothing by itself.

#include "core/game_stats.h"
#include "game/game_state.h"
#include "poker/hand_rank.h"

namespace bravano {

// The statistics counter of a category.
float& categoryCounter(GameStats& stats, HandRank rank);
float categoryCounter(const GameStats& stats, HandRank rank);

// Adds one to handsTotal and counts the side's hand as it stands in its category (a
// straight flush also as a straight and as a flush). A hand is counted only while
// handsTotal runs ahead of game.handsCounted, which the statistics load sets equal to it:
// a total so large that one more leaves it unchanged counts no category either.
void countHand(GameState& game, Side side);

}  // namespace bravano
