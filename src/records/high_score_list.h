#pragma once
// The high-score list of the end of the game: every record of the player file, richest
// first, and the player to beat.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "platform/file_system.h"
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

// The numbered line of the list at this position (0 for the richest), for the record's stored
// name and its amount as listed: the place padded to five columns, the name's first 20
// bytes as a caller may be shown them, "$" and the amount.
std::string highScoreLine(size_t position, std::string_view storedName, Money listed);
// The text of the player to beat: the stored name without its padding, " with $", the amount.
std::string playerToBeatText(std::string_view storedName, Money listed);

// The whole list of players held in memory (a bulletin's, a test's), in the door's order:
// the player to beat and the numbered lines, at most `places` of them.
struct HighScoreLines {
  std::string bestText;
  std::vector<std::string> places;
};
HighScoreLines highScoreLines(const PlayerList& players, size_t places);

// The first `count` entries of the list, richest first, as record indices: the last
// `count` of highScoreOrder in reverse, worked out in two passes over the amounts from the
// largest amounts alone and how many smaller ones lie before each of them.
std::vector<int> richestEntries(const std::vector<Money>& money, size_t count);

// The list of the player file, freed records left out. It reads the file once, under its lock, for
// every amount, the player to beat and the first screen's entries; the entries after them are
// worked out, and their names read again, only when they are asked for: a caller who stops at the
// first pause of a million players' list waits for one pass over the file.
class HighScores {
 public:
  // firstLines: how many entries the first screen shows.
  HighScores(FileSystem& files, size_t firstLines, LockWait wait = {});

  // "*****[ " + bestText + " ]*****" is the player to beat: the first record holding the
  // largest amount, when that is above 0; else bestText is empty.
  const std::string& bestText() const { return bestText_; }
  size_t size() const { return keys_.size(); }
  // The numbered line at this position of the list, 0 for the richest. The amounts are
  // those of the one reading; a name after the first screen is read again from its record,
  // which keeps its name.
  std::string line(size_t position);

 private:
  void readAmounts(size_t firstLines);
  int entryAt(size_t position);
  void prepare(size_t position);
  void readEveryName();
  std::string_view nameAt(size_t position, size_t entry);
  void readNames(size_t fromPosition, size_t count);

  // The record (from 0) that an entry stands for: the same number, unless the file holds
  // freed records, which the list leaves out.
  size_t recordIndexOf(size_t entry) const { return keepsRecords_ ? records_[entry] : entry; }

  std::unique_ptr<RecordFile> file_;
  LockWait wait_;
  long recordCount_ = 0;
  bool keepsRecords_ = false;
  std::vector<std::uint32_t> records_;
  // Each record's amount, in file order, as a number that orders the amounts as the list
  // does: what the one reading of the file found.
  std::vector<std::uint32_t> keys_;
  // The first entries of the list, as many as have been asked for; or, once most of the list
  // has been, the whole of it in ascending order.
  std::vector<int> richest_;
  std::vector<int> order_;
  // The stored names (first 20 bytes) of the entries from namesFrom_ on; with the whole
  // list, every record's in file order.
  size_t namesFrom_ = 0;
  std::vector<std::string> names_;
  std::string everyName_;
  std::string bestText_;
};

}  // namespace bravano
