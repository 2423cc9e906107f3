#pragma once
// The game statistics of the end of the game: the hands counted in all games and the
// share of each category.

#include <string>
#include <string_view>

#include "core/game_stats.h"
#include "term/door.h"

namespace bravano {

// "Nothing   : 7....... 18%": the label, the counter and its dots to 20 characters, the
// percentage of all hands rounded half to even. No hands at all show 0%.
std::string statisticsLine(std::string_view label, float counter, float handsTotal);

// The statistics, then a pause whose answer changes nothing.
void showStatistics(Door& door, const GameStats& stats);

}  // namespace bravano
