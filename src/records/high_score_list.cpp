#include "records/high_score_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr size_t kListNameLength = 20;
constexpr size_t kPositionWidth = 5;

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
std::uint32_t sortKey(Money money) {
  const Money listed = listedMoney(money);
  const auto bits = std::bit_cast<std::uint32_t>(listed == 0 ? Money{0} : listed);
  constexpr std::uint32_t kSign = 0x80000000u;
  return (bits & kSign) != 0 ? ~bits : bits | kSign;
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

}  // namespace

Money listedMoney(Money stored) {
  return std::isfinite(stored) ? stored : 0;
}

std::vector<int> highScoreOrder(const std::vector<Money>& money) {
  const size_t count = money.size();
  std::vector<std::uint32_t> keys(count);
  for (size_t i = 0; i < count; ++i) keys[i] = sortKey(money[i]);
  const std::vector<int> byKey = stableOrderByKey(keys);  // keys now in that order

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

HighScores::HighScores(const PlayerList& players) : players_(players) {
  std::vector<Money> money(players.size());
  Money bestMoney = 0;
  size_t best = players.size();
  for (size_t i = 0; i < players.size(); ++i) {
    money[i] = listedMoney(players.money(i));
    if (money[i] > bestMoney) {
      bestMoney = money[i];
      best = i;
    }
  }
  if (best < players.size()) {
    std::string_view name = players.storedName(best);
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    bestText_ = shownName(name) + " with $" + moneyText(bestMoney);
  }
  order_ = highScoreOrder(money);
}

std::string HighScores::line(size_t position) const {
  const auto entry = static_cast<size_t>(order_[order_.size() - 1 - position]);
  std::string text = std::to_string(position + 1);
  text.resize(std::max(text.size(), kPositionWidth), ' ');
  return text + shownName(players_.storedName(entry).substr(0, kListNameLength)) + "$" +
         moneyText(listedMoney(players_.money(entry)));
}

}  // namespace bravano
