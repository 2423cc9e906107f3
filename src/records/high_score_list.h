#pragma once
// The high-score list of the end of the game: every record of the player file, richest
// first, and the player to beat.

#include <string>
#include <vector>

#include "core/money.h"
#include "records/player_file.h"

namespace bravano {

// An amount as the list counts and shows it: one that is no finite number (a damaged
// record) counts as 0.
Money listedMoney(Money stored);

// The entries in ascending order of money, as record indices (0-based), in exactly the
// order that this exchange procedure leaves them, ties included:
//
//   for i = 1 to N - 1: for j = i + 1 to N: if money(i) > money(j), exchange i and j
//
// computed without its N * N / 2 comparisons, in N log N steps. Amounts count as
// listedMoney says.
std::vector<int> highScoreOrder(const std::vector<Money>& money);

// The list of a player file. Its lines are made when they are asked for: a page shows a
// few of a million.
class HighScores {
 public:
  // The list keeps a reference to the players.
  explicit HighScores(const PlayerList& players);

  // "*****[ " + bestText + " ]*****" is the player to beat: the first record holding the
  // largest amount, when that is above 0; else bestText is empty.
  const std::string& bestText() const { return bestText_; }
  size_t size() const { return order_.size(); }
  // The numbered line at this position of the list, 0 for the richest.
  std::string line(size_t position) const;

 private:
  const PlayerList& players_;
  std::vector<int> order_;
  std::string bestText_;
};

}  // namespace bravano
