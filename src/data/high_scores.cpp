#include "data/high_scores.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr int kListNameLength = 20;
constexpr int kPositionWidth = 5;
// Lines of the list on one screen; the pause prompt takes the row below them.
constexpr int kListLinesPerPage = 22;

Money listedMoney(Money money) {
  return std::isnan(money) ? 0 : money;
}

// How many of the marked positions lie in [from, to).
class PositionCounter {
 public:
  explicit PositionCounter(size_t size) : tree_(size + 1, 0) {}
  void mark(size_t position) {
    for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  long countBelow(size_t end) const {
    long count = 0;
    for (size_t i = end; i > 0; i -= i & (~i + 1)) count += tree_[i];
    return count;
  }
  long count(size_t from, size_t to) const { return countBelow(to) - countBelow(from); }

 private:
  std::vector<long> tree_;
};

}  // namespace

// Why this is the exchange procedure's order. Pass i carries the entry at i along the
// rest of the list and swaps it for every strictly smaller entry it meets, so the entries
// of amount v or less move among themselves as if the larger ones were not there. Among
// them an entry of amount v moves only when a pass starts on it, and it lands on the place
// of the first smaller entry after it, behind the v-entries in between. So the v-entries
// behave like a queue: walking the file from the first v-entry on, each v-entry joins the
// back of the queue and each smaller entry sends the queue's front to its back. The queue
// then holds the v-entries in the order in which the procedure leaves them.
std::vector<int> highScoreOrder(const std::vector<Money>& money) {
  const size_t count = money.size();
  std::vector<int> byMoney(count);
  for (size_t i = 0; i < count; ++i) byMoney[i] = static_cast<int>(i);
  std::stable_sort(byMoney.begin(), byMoney.end(), [&money](int a, int b) {
    return listedMoney(money[a]) < listedMoney(money[b]);
  });

  std::vector<int> order;
  order.reserve(count);
  PositionCounter smaller(count);
  std::deque<int> queue;
  auto turn = [&queue](long times) {
    for (long t = times % static_cast<long>(queue.size()); t > 0; --t) {
      queue.push_back(queue.front());
      queue.pop_front();
    }
  };
  for (size_t first = 0; first < count;) {
    size_t end = first + 1;
    while (end < count && listedMoney(money[byMoney[end]]) == listedMoney(money[byMoney[first]])) {
      ++end;
    }
    // The entries of one amount, in file order (the sort is stable).
    const std::vector<int> equal(byMoney.begin() + first, byMoney.begin() + end);
    queue.assign(1, equal.front());
    for (size_t k = 1; k < equal.size(); ++k) {
      turn(smaller.count(equal[k - 1] + 1, equal[k]));
      queue.push_back(equal[k]);
    }
    turn(smaller.count(equal.back() + 1, count));
    order.insert(order.end(), queue.begin(), queue.end());
    for (int position : equal) smaller.mark(position);
    first = end;
  }
  return order;
}

HighScores buildHighScores(const std::vector<PlayerRecord>& records) {
  HighScores scores;
  std::vector<Money> money;
  money.reserve(records.size());
  Money bestMoney = 0;
  for (const PlayerRecord& record : records) {
    const Money amount = listedMoney(record.money);
    money.push_back(amount);
    if (amount > bestMoney) {
      bestMoney = amount;
      std::string name = record.storedName;
      name.erase(name.find_last_not_of(' ') + 1);
      scores.bestText = name + " with $" + moneyText(amount);
    }
  }
  const std::vector<int> order = highScoreOrder(money);
  scores.lines.reserve(order.size());
  int position = 0;
  for (auto entry = order.rbegin(); entry != order.rend(); ++entry) {
    std::string line = std::to_string(++position);
    line.resize(std::max<size_t>(line.size(), kPositionWidth), ' ');
    line += records[*entry].storedName.substr(0, kListNameLength) + "$" + moneyText(money[*entry]);
    scores.lines.push_back(std::move(line));
  }
  return scores;
}

bool showHighScores(Door& door, const std::vector<PlayerRecord>& records) {
  Terminal& terminal = door.terminal;
  const HighScores scores = buildHighScores(records);
  terminal.showLine(Colour::Yellow, "");
  terminal.showLine("The USER to beat is: ");
  terminal.showLine(Colour::BrightWhite | Colour::Blink, "*****[ " + scores.bestText + " ]*****");
  terminal.showLine("");
  int linesOnPage = 4;
  for (const std::string& line : scores.lines) {
    // A list longer than the screen would scroll away unread.
    if (linesOnPage == kListLinesPerPage) {
      if (terminal.pressAnyKey()) return true;
      linesOnPage = 0;
    }
    terminal.showLine(Colour::LightBlue, line);
    ++linesOnPage;
  }
  terminal.showLine("");
  return false;
}

}  // namespace bravano
