#pragma once
// The high-score list of the end of the game: every record of the player file, richest
// first, and the player to beat.

#include <string>
#include <vector>

#include "core/money.h"
#include "data/player_file.h"
#include "term/door.h"

namespace bravano {

// The entries in ascending order of money, as record indices (0-based), in exactly the
// order that this exchange procedure leaves them, ties included:
//
//   for i = 1 to N - 1: for j = i + 1 to N: if money(i) > money(j), exchange i and j
//
// computed without its N * N / 2 comparisons. Amounts that are no number count as 0.
std::vector<int> highScoreOrder(const std::vector<Money>& money);

struct HighScores {
  // "*****[ " + bestText + " ]*****" is the player to beat: the first record holding the
  // largest amount, when that is above 0; else bestText is empty.
  std::string bestText;
  // The numbered lines, richest first.
  std::vector<std::string> lines;
};

HighScores buildHighScores(const std::vector<PlayerRecord>& records);

// Shows the list, pausing after every screenful. True when the player answered a pause
// with the abort key, which ends the list.
bool showHighScores(Door& door, const std::vector<PlayerRecord>& records);

}  // namespace bravano
