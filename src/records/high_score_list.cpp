#include "records/high_score_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/number_text.h"
#include "records/file_lock.h"
#include "records/player_file.h"
#include "records/record_blocks.h"
#include "records/record_bytes.h"

namespace bravano {
namespace {

constexpr size_t kListNameLength = 20;
constexpr size_t kPositionWidth = 5;
// The list reads the player file this many records at a time (about 700 KB), each block
// into the same room.
constexpr long kRecordsPerRead = 16384;
// The names of the lines after the first screen are read again this many at a time, in one
// hold of the lock.
constexpr size_t kNamesPerRead = 32;
// Above this many entries taken from one amount, the whole of that amount's order is built
// instead of tracing each entry back.
constexpr size_t kMostEntriesTraced = 64;
// An amount held by this many entries has the room for all of them made at once.
constexpr size_t kManyEntries = 4096;
// The reading works out at least this many of the first entries, a few screens; more are
// worked out this many times as many at a time, and the whole list once they would be this
// part of it or more.
constexpr size_t kFewestPrepared = 64;
constexpr size_t kPreparedGrowth = 8;
constexpr size_t kPartOfTheList = 8;

// Counts over positions 0 .. size - 1 (a Fenwick tree): adds at a position, sums below one,
// and finds where a running sum is reached.
class CountTree {
 public:
  explicit CountTree(size_t size) : tree_(size + 1, 0) {}
  void add(size_t position, int amount) {
    for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
  }
  // The sum over positions below `end`.
  int sumBelow(size_t end) const {
    int sum = 0;
    for (size_t i = end; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The position at which the running sum first exceeds `sum` (all counts 0 or 1).
  size_t positionAfter(int sum) const {
    size_t position = 0;
    for (size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
      if (position + step < tree_.size() && tree_[position + step] <= sum) {
        position += step;
        sum -= tree_[position];
      }
    }
    return position;
  }

 private:
  std::vector<int> tree_;
};

// The amount as an unsigned number of the same order (equal amounts, -0 and 0 among them,
// equal numbers).
// Without a branch, which a file of many zero amounts would mispredict: adding 0 turns -0
// into 0 and changes no other amount.
std::uint32_t sortKey(Money money) {
  const auto bits = std::bit_cast<std::uint32_t>(listedMoney(money) + Money{0});
  constexpr std::uint32_t kSign = 0x80000000u;
  const std::uint32_t negative = 0u - (bits >> 31);  // all ones for a negative amount
  return bits ^ (negative | kSign);
}

// The record indices in ascending order of their keys, equal keys in file order: a radix
// sort, three digits of 11 bits.
std::vector<int> stableOrderByKey(std::vector<std::uint32_t>& keys) {
  constexpr int kDigitBits = 11;
  constexpr std::uint32_t kDigits = 1u << kDigitBits;
  constexpr int kKeyBits = 32;
  const size_t count = keys.size();
  std::vector<int> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
  std::vector<std::uint32_t> keysOut(count);
  std::vector<int> orderOut(count);
  for (int shift = 0; shift < kKeyBits; shift += kDigitBits) {
    std::array<size_t, kDigits> start{};
    for (const std::uint32_t key : keys) ++start[(key >> shift) & (kDigits - 1)];
    // A digit that every key shares moves nothing.
    if (count > 0 && start[(keys[0] >> shift) & (kDigits - 1)] == count) continue;
    size_t sum = 0;
    for (size_t& s : start) sum += std::exchange(s, sum);
    for (size_t i = 0; i < count; ++i) {
      const size_t to = start[(keys[i] >> shift) & (kDigits - 1)]++;
      keysOut[to] = keys[i];
      orderOut[to] = order[i];
    }
    keys.swap(keysOut);
    order.swap(orderOut);
  }
  return order;
}

// How the exchange procedure leaves the entries of one amount, given them in file order
// and, for each, how many smaller entries lie before it in the file (`smallerBefore`).
//
// Pass i carries the entry at i along the rest of the list and swaps it for every
// strictly smaller entry it meets, so the entries of amount v or less move among
// themselves as if the larger ones were not there. Among them an entry of amount v moves
// only when a pass starts on it, and it lands on the place of the first smaller entry
// after it, behind the v-entries in between. So the v-entries behave like a queue: walking
// the file from the first v-entry on, each v-entry joins the back of the queue and each
// smaller entry sends the queue's front to its back. The queue then holds the v-entries in
// the order in which the procedure leaves them.
//
// The queue is kept as a list with a front mark: a turn moves the mark, an entry joining
// at the back goes in just before the mark. Where each entry ends up in that list is found
// afterwards, last entry first, each taking the free place its insertion named.
void orderOfEqualAmounts(const int* equal, size_t size, const std::vector<int>& smallerBefore,
                         int smallerInAll, std::vector<int>& order) {
  std::vector<int> insertedAt(size, 0);
  long front = 0;
  for (size_t k = 1; k < size; ++k) {
    const long turns = smallerBefore[equal[k]] - smallerBefore[equal[k - 1]];
    front = (front + turns) % static_cast<long>(k);
    insertedAt[k] = static_cast<int>(front);
    ++front;
  }
  front = (front + smallerInAll - smallerBefore[equal[size - 1]]) % static_cast<long>(size);

  CountTree free(size);
  for (size_t place = 0; place < size; ++place) free.add(place, 1);
  std::vector<int> list(size);
  for (size_t k = size; k-- > 0;) {
    const size_t place = free.positionAfter(insertedAt[k]);
    list[place] = equal[k];
    free.add(place, -1);
  }
  order.insert(order.end(), list.begin() + front, list.end());
  order.insert(order.end(), list.begin(), list.begin() + front);
}

// The entries of one of the largest amounts, in file order, and the queue of
// orderOfEqualAmounts built as they come: where each joined the list, and the front mark.
struct AmountQueue {
  std::vector<int> entries;
  std::vector<int> insertedAt;
  long front = 0;
  int lastSmallerBefore = 0;

  void reserve(size_t size) {
    entries.reserve(size);
    insertedAt.reserve(size);
  }

  void join(int entry, int smallerBefore) {
    const auto size = static_cast<long>(entries.size());
    if (size > 0) {
      // Rarely more than one turn of the queue: the division only then.
      front += smallerBefore - lastSmallerBefore;
      if (front >= size) front %= size;
      insertedAt.push_back(static_cast<int>(front));
      ++front;
    } else {
      insertedAt.push_back(0);
    }
    entries.push_back(entry);
    lastSmallerBefore = smallerBefore;
  }

  // The first `count` of these entries in the list, richest first: the queue's last entry
  // first. smallerInAll: how many smaller amounts the file holds.
  void takeRichest(size_t count, int smallerInAll, std::vector<int>& richest) const {
    const auto size = static_cast<long>(entries.size());
    const long finalFront = (front + smallerInAll - lastSmallerBefore) % size;
    // The places of the list that orderOfEqualAmounts builds, from the one before the
    // queue's front backwards: one run of places, or two where it passes place 0.
    const auto wanted = static_cast<long>(count);
    std::vector<PlaceRun> runs;
    if (wanted <= finalFront) {
      runs.push_back(PlaceRun::from(finalFront - wanted, finalFront - 1, 0));
    } else {
      runs.push_back(PlaceRun::from(0, finalFront - 1, 0));
      runs.push_back(PlaceRun::from(size - (wanted - finalFront), size - 1, finalFront));
    }
    std::vector<int> taken(count);
    if (count > kMostEntriesTraced) {
      const std::vector<int> list = listOrder();
      for (const PlaceRun& run : runs) {
        for (size_t k = 0; k < run.richness.size(); ++k) {
          taken[run.richness[k]] = list[static_cast<size_t>(run.low) + k];
        }
      }
    } else {
      traceBack(runs, taken);
    }
    richest.insert(richest.end(), taken.begin(), taken.end());
  }

 private:
  // Places low..high of the list, and for each its rank among the entries taken (0 for the
  // richest).
  struct PlaceRun {
    long low;
    long high;
    std::vector<size_t> richness;
    // The places first..last, the richest at last, whose richness counts on from `richer`.
    static PlaceRun from(long first, long last, long richer) {
      PlaceRun run{first, last, {}};
      for (long place = first; place <= last; ++place) {
        run.richness.push_back(static_cast<size_t>(richer + last - place));
      }
      return run;
    }
  };

  // Back through the insertions: the entry that went in at a place is the one there, and
  // one that went in before a place had moved it on by one. A run of places stays a run.
  void traceBack(std::vector<PlaceRun>& runs, std::vector<int>& taken) const {
    size_t left = taken.size();
    for (size_t k = entries.size(); k-- > 0 && left > 0;) {
      const long at = insertedAt[k];
      for (PlaceRun& run : runs) {
        if (run.low > run.high || at > run.high) continue;
        if (at < run.low) {
          --run.low;
          --run.high;
          continue;
        }
        const auto offset = static_cast<size_t>(at - run.low);
        taken[run.richness[offset]] = entries[k];
        run.richness.erase(run.richness.begin() + static_cast<long>(offset));
        --run.high;
        --left;
      }
    }
  }

  // Every entry in its place in the list, as orderOfEqualAmounts finds them.
  std::vector<int> listOrder() const {
    const size_t size = entries.size();
    CountTree free(size);
    for (size_t place = 0; place < size; ++place) free.add(place, 1);
    std::vector<int> list(size);
    for (size_t k = size; k-- > 0;) {
      const size_t place = free.positionAfter(insertedAt[k]);
      list[place] = entries[k];
      free.add(place, -1);
    }
    return list;
  }
};

// The `count` largest keys of a pass, repeats included. Every key above the smallest of
// them is among them, so their distinct values are the amounts that the first `count`
// entries of the list hold.
class LargestKeys {
 public:
  explicit LargestKeys(size_t count) : count_(count), changing_(count == 0 ? kNoKey : 0) {
    heap_.reserve(count);
  }

  // Nearly every entry of a large file changes nothing: one comparison.
  void offer(std::uint32_t key) {
    if (key >= changing_) take(key);
  }
  // Each of them once, largest first.
  std::vector<std::uint32_t> distinct() const {
    std::vector<std::uint32_t> keys = heap_;
    std::sort(keys.begin(), keys.end(), std::greater<>());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
  }

 private:
  // Above every key (the largest amount's key is 0xff7fffff).
  static constexpr std::uint32_t kNoKey = 0xffffffffu;

  [[gnu::noinline]] void take(std::uint32_t key) {
    if (heap_.size() == count_) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      heap_.back() = key;
    } else {
      heap_.push_back(key);
    }
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    // Once there are count of them, only a key above the smallest changes them.
    if (heap_.size() == count_) changing_ = heap_.front() + 1;
  }

  size_t count_;
  std::uint32_t changing_;           // the smallest key that changes them
  std::vector<std::uint32_t> heap_;  // the smallest at the front
};

// The first `count` entries of the list, richest first, given the largest keys of all.
//
// The entries of each amount move among the entries of that amount or less as if the larger
// ones were not there, so each of the largest amounts is ordered as highScoreOrder orders
// it, from how many smaller amounts lie before each of its entries: the entries before it,
// less those of its amount or a larger one.
std::vector<int> richestOf(const std::vector<std::uint32_t>& keys, size_t count,
                           const LargestKeys& largest) {
  std::vector<int> richest;
  const std::vector<std::uint32_t> amounts = largest.distinct();
  if (amounts.empty()) return richest;
  const size_t groups = amounts.size();
  const std::uint32_t lowest = amounts.back();
  std::vector<AmountQueue> queues(groups);
  CountTree seen(groups);  // entries of each amount so far
  int seenInAll = 0;
  AmountQueue& lowestQueue = queues.back();
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] < lowest) continue;
    const auto group = static_cast<size_t>(
        std::lower_bound(amounts.begin(), amounts.end(), keys[i], std::greater<>()) -
        amounts.begin());
    // For the smallest of these amounts, every entry so far of these amounts is of it or
    // larger.
    const int atLeast = group + 1 < groups ? seen.sumBelow(group + 1) : seenInAll;
    // An amount that many hold (a board where nobody has played yet): room for all of them
    // at once rather than growing by copies.
    if (group + 1 == groups && lowestQueue.entries.size() == kManyEntries) {
      lowestQueue.reserve(kManyEntries +
                          static_cast<size_t>(std::count_if(
                              keys.begin() + static_cast<long>(i), keys.end(),
                              [lowest](std::uint32_t key) { return key >= lowest; })));
    }
    queues[group].join(static_cast<int>(i), static_cast<int>(i) - atLeast);
    seen.add(group, 1);
    ++seenInAll;
  }
  int atLeastInAll = 0;
  for (size_t group = 0; group < groups && richest.size() < count; ++group) {
    atLeastInAll += static_cast<int>(queues[group].entries.size());
    const size_t take = std::min(count - richest.size(), queues[group].entries.size());
    queues[group].takeRichest(take, static_cast<int>(keys.size()) - atLeastInAll, richest);
  }
  return richest;
}

// An amount from its key: the listed amount itself, but 0 for -0, which reads the same.
Money moneyOfKey(std::uint32_t key) {
  constexpr std::uint32_t kSign = 0x80000000u;
  return std::bit_cast<Money>((key & kSign) != 0 ? key & ~kSign : ~key);
}

// highScoreOrder from the amounts' keys.
std::vector<int> orderOfKeys(std::vector<std::uint32_t> keys) {
  const size_t count = keys.size();
  std::vector<int> byKey = stableOrderByKey(keys);  // keys now in that order

  // Each record's amount as its rank among the amounts, and where each amount begins.
  std::vector<int> rank(count);
  std::vector<int> groupStart;
  groupStart.reserve(count + 1);
  for (size_t k = 0; k < count; ++k) {
    if (k == 0 || keys[k] != keys[k - 1]) groupStart.push_back(static_cast<int>(k));
    rank[byKey[k]] = static_cast<int>(groupStart.size()) - 1;
  }
  groupStart.push_back(static_cast<int>(count));
  const size_t groups = groupStart.size() - 1;
  if (groups == count) return byKey;  // no two amounts alike

  // For each record, how many smaller amounts stand before it in the file.
  std::vector<int> smallerBefore(count);
  CountTree seen(groups);
  for (size_t i = 0; i < count; ++i) {
    smallerBefore[i] = seen.sumBelow(static_cast<size_t>(rank[i]));
    seen.add(static_cast<size_t>(rank[i]), 1);
  }

  std::vector<int> order;
  order.reserve(count);
  for (size_t g = 0; g < groups; ++g) {
    const int* equal = byKey.data() + groupStart[g];
    const auto size = static_cast<size_t>(groupStart[g + 1] - groupStart[g]);
    if (size == 1) {
      order.push_back(*equal);
    } else {
      orderOfEqualAmounts(equal, size, smallerBefore, groupStart[g], order);
    }
  }
  return order;
}

// Hands the file's first `count` records to visit(records), block after block, each block
// read into the same room.
template <typename Visit>
void forEachBlock(RecordFile& file, long count, Visit visit) {
  forEachRecordBlock(file, count, kRecordsPerRead, [&visit](std::string_view records, long) {
    visit(records);
    return true;
  });
}

}  // namespace

Money listedMoney(Money stored) {
  return std::isfinite(stored) ? stored : 0;
}

std::vector<int> highScoreOrder(const std::vector<Money>& money) {
  std::vector<std::uint32_t> keys(money.size());
  for (size_t i = 0; i < money.size(); ++i) keys[i] = sortKey(money[i]);
  return orderOfKeys(std::move(keys));
}

std::vector<int> richestEntries(const std::vector<Money>& money, size_t count) {
  std::vector<std::uint32_t> keys(money.size());
  LargestKeys largest(count);
  for (size_t i = 0; i < money.size(); ++i) {
    keys[i] = sortKey(money[i]);
    largest.offer(keys[i]);
  }
  return richestOf(keys, count, largest);
}

HighScores::HighScores(FileSystem& files, size_t firstLines, LockWait wait)
    : file_(files.openRecords(kPlayerFileName, kPlayerRecordLength)), wait_(std::move(wait)) {
  FileLock lock(*file_, wait_);
  readAmounts(firstLines);
}

// One pass over the file for every amount, the player to beat and the largest amounts; then the
// first screen's entries and their names, in the same hold of the lock.
void HighScores::readAmounts(size_t firstLines) {
  const long count = file_->recordCount();
  recordCount_ = count;
  keys_.reserve(static_cast<size_t>(count));
  const size_t prepared = std::max(firstLines, kFewestPrepared);
  LargestKeys largest(prepared);
  Money bestMoney = 0;
  std::string bestName;
  std::uint32_t recordIndex = 0;
  forEachBlock(*file_, count, [&](std::string_view records) {
    for (size_t at = 0; at < records.size(); at += kPlayerRecordLength, ++recordIndex) {
      // A record the sysop's tool freed is no player; the entries after the first one it
      // meets keep their record numbers apart.
      if (isFreedRecord(records.substr(at, kPlayerNameLength))) {
        if (!keepsRecords_) {
          records_.resize(keys_.size());
          for (std::uint32_t k = 0; k < keys_.size(); ++k) records_[k] = k;
          keepsRecords_ = true;
        }
        continue;
      }
      if (keepsRecords_) records_.push_back(recordIndex);
      const Money money = listedMoney(getFloat(records, at + kPlayerMoneyOffset));
      const std::uint32_t key = sortKey(money);
      largest.offer(key);
      keys_.push_back(key);
      if (money > bestMoney) {
        bestMoney = money;
        bestName.assign(records.substr(at, kPlayerNameLength));
      }
    }
  });
  if (!bestName.empty()) {
    const std::string_view name(bestName);
    bestText_ = playerToBeatText(name, bestMoney);
  }
  richest_ = richestOf(keys_, prepared, largest);
  readNames(0, std::min(firstLines, richest_.size()));
}

int HighScores::entryAt(size_t position) {
  if (position >= richest_.size() && order_.empty()) prepare(position);
  if (position < richest_.size()) return richest_[position];
  return order_[order_.size() - 1 - position];
}

// The entries on to this position at least: several times as many as before, each time from
// two passes over the amounts, so that a caller who pages on costs a pass now and then; once
// they would be a good part of the list, the whole of it.
void HighScores::prepare(size_t position) {
  const size_t count = std::max(position + 1, kPreparedGrowth * richest_.size());
  if (count >= size() / kPartOfTheList) {
    order_ = orderOfKeys(keys_);
    richest_.clear();
    readEveryName();
    return;
  }
  LargestKeys largest(count);
  for (const std::uint32_t key : keys_) largest.offer(key);
  richest_ = richestOf(keys_, count, largest);
}

// For most of the list, one more pass over the file reads its names sooner than a read for
// each.
void HighScores::readEveryName() {
  FileLock lock(*file_, wait_);
  everyName_.reserve(static_cast<size_t>(recordCount_) * kListNameLength);
  forEachBlock(*file_, recordCount_, [this](std::string_view records) {
    for (size_t at = 0; at < records.size(); at += kPlayerRecordLength) {
      everyName_.append(records.substr(at, kListNameLength));
    }
  });
}

void HighScores::readNames(size_t fromPosition, size_t count) {
  count = std::min(count, size() - fromPosition);
  std::vector<int> entries(count);
  for (size_t k = 0; k < count; ++k) entries[k] = entryAt(fromPosition + k);
  namesFrom_ = fromPosition;
  names_.clear();
  char record[kPlayerRecordLength];
  for (const int entry : entries) {
    file_->readRecords(static_cast<long>(recordIndexOf(static_cast<size_t>(entry))) + 1, 1, record);
    names_.emplace_back(record, kListNameLength);
  }
}

std::string_view HighScores::nameAt(size_t position, size_t entry) {
  if (!everyName_.empty()) {
    return std::string_view(everyName_)
        .substr(recordIndexOf(entry) * kListNameLength, kListNameLength);
  }
  if (position < namesFrom_ || position >= namesFrom_ + names_.size()) {
    FileLock lock(*file_, wait_);
    readNames(position, kNamesPerRead);
  }
  return names_[position - namesFrom_];
}

std::string HighScores::line(size_t position) {
  const auto entry = static_cast<size_t>(entryAt(position));
  return highScoreLine(position, nameAt(position, entry), moneyOfKey(keys_[entry]));
}

std::string highScoreLine(size_t position, std::string_view storedName, Money listed) {
  std::string text = std::to_string(position + 1);
  text.resize(std::max(text.size(), kPositionWidth), ' ');
  return text + shownName(storedName.substr(0, kListNameLength)) + "$" + moneyText(listed);
}

std::string playerToBeatText(std::string_view storedName, Money listed) {
  const size_t end = storedName.find_last_not_of(' ');
  return shownName(storedName.substr(0, end == std::string_view::npos ? 0 : end + 1)) + " with $" +
         moneyText(listed);
}

HighScoreLines highScoreLines(const PlayerList& players, size_t places) {
  std::vector<Money> money(players.size());
  HighScoreLines lines;
  Money bestMoney = 0;
  for (size_t i = 0; i < players.size(); ++i) {
    money[i] = listedMoney(players.money(i));
    if (money[i] > bestMoney) {
      bestMoney = money[i];
      lines.bestText = playerToBeatText(players.storedName(i), bestMoney);
    }
  }
  const std::vector<int> richest = richestEntries(money, std::min(places, players.size()));
  for (size_t position = 0; position < richest.size(); ++position) {
    const auto entry = static_cast<size_t>(richest[position]);
    lines.places.push_back(highScoreLine(position, players.storedName(entry), money[entry]));
  }
  return lines;
}

}  // namespace bravano
