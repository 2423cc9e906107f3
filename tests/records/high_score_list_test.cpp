#include "records/high_score_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "platform/fakes/memory_file_system.h"
#include "records/player_file.h"

namespace bravano {
namespace {

// The exchange procedure itself, exchanging the entries' record indices with their money.
std::vector<int> literalExchangeOrder(std::vector<float> money) {
  for (float& m : money) {
    if (!std::isfinite(m)) m = 0;
  }
  std::vector<int> order(money.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  for (size_t i = 0; i + 1 < money.size(); ++i) {
    for (size_t j = i + 1; j < money.size(); ++j) {
      if (money[i] > money[j]) {
        std::swap(money[i], money[j]);
        std::swap(order[i], order[j]);
      }
    }
  }
  return order;
}

PlayerRecord record(const std::string& name, float money) {
  std::string stored = name;
  stored.resize(40, ' ');
  return {stored, money};
}

// A folder whose player file holds these records.
struct Board {
  explicit Board(const std::vector<PlayerRecord>& records) {
    std::string& bytes = files.files[kPlayerFileName];
    for (const PlayerRecord& r : records) bytes += encodePlayerRecord(r);
  }
  MemoryFileSystem files;
};

// The first screen of the end of the game shows 18 entries.
constexpr size_t kFirstLines = 18;

std::vector<std::string> linesOf(HighScores& scores) {
  std::vector<std::string> lines;
  for (size_t position = 0; position < scores.size(); ++position) {
    lines.push_back(scores.line(position));
  }
  return lines;
}

TEST(HighScoreOrder, TiesComeOutAsTheExchangeProcedureLeavesThem) {
  // Two equal amounts before a smaller one end up the other way round.
  EXPECT_EQ(highScoreOrder({5, 5, 1}), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(highScoreOrder({}), std::vector<int>{});
  EXPECT_EQ(highScoreOrder({3}), std::vector<int>{0});
}

TEST(HighScoreOrder, MatchesTheExchangeProcedureOnRandomLists) {
  std::mt19937 random(20261222);
  const float amounts[] = {0,
                           -0.0f,
                           100,
                           100,
                           200,
                           -15,
                           2.5f,
                           1e9f,
                           -1e9f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (int trial = 0; trial < 4000; ++trial) {
    const size_t size = random() % 40;
    // A few amounts, so that there are many ties: the case that matters.
    std::vector<float> pool(1 + random() % 5);
    for (float& m : pool) m = amounts[random() % std::size(amounts)];
    std::vector<float> money(size);
    for (float& m : money) m = pool[random() % pool.size()];
    if (trial % 3 == 0) {
      for (float& m : money) m = static_cast<float>(random() % 5);
    }
    ASSERT_EQ(highScoreOrder(money), literalExchangeOrder(money)) << "trial " << trial;
  }
}

TEST(HighScoreOrder, MatchesTheExchangeProcedureOnALongList) {
  std::mt19937 random(7);
  std::vector<float> money(3000);
  for (float& m : money) m = static_cast<float>(random() % 50) * 10;
  EXPECT_EQ(highScoreOrder(money), literalExchangeOrder(money));
}

// The first entries of the list, worked out from the largest amounts alone, are the
// exchange procedure's last ones in reverse, for every count: the ties of the amount the
// count ends in, the amounts above it, and the smaller amounts among and after them.
TEST(RichestEntries, AreTheExchangeProceduresLastInReverse) {
  std::mt19937 random(20261223);
  const float amounts[] = {0,
                           -0.0f,
                           100,
                           200,
                           -15,
                           2.5f,
                           1e9f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (int trial = 0; trial < 3000; ++trial) {
    // Mostly a few amounts, so that ties are many; every fourth list with room for a count
    // that takes more than 64 entries of one amount.
    const size_t size = trial % 4 == 0 ? 60 + random() % 140 : random() % 40;
    std::vector<float> pool(1 + random() % 5);
    for (float& m : pool) m = amounts[random() % std::size(amounts)];
    std::vector<float> money(size);
    for (float& m : money) m = pool[random() % pool.size()];
    if (trial % 3 == 0) {
      for (float& m : money) m = static_cast<float>(random() % 7);
    }
    const std::vector<int> ascending = literalExchangeOrder(money);
    const std::vector<int> richestFirst(ascending.rbegin(), ascending.rend());
    for (size_t count = 0; count <= size + 1; ++count) {
      const std::vector<int> expected(richestFirst.begin(),
                                      richestFirst.begin() + std::min(count, size));
      ASSERT_EQ(richestEntries(money, count), expected) << "trial " << trial << ", count " << count;
    }
  }
}

TEST(HighScores, RichestFirstNumberedAndCut) {
  Board board({
      record("ANN LEE", 50),
      record("BARTHOLOMEW ZACHARIAS Q", 900),  // 23 characters
      record("CAROL DAY", -15),
  });
  HighScores scores(board.files, kFirstLines);
  EXPECT_EQ(scores.bestText(), "BARTHOLOMEW ZACHARIAS Q with $900");
  EXPECT_EQ(linesOf(scores), (std::vector<std::string>{
                                 "1    BARTHOLOMEW ZACHARIA$900",
                                 "2    ANN LEE             $50",
                                 "3    CAROL DAY           $-15",
                             }));
}

TEST(HighScores, PlayerToBeat) {
  const struct {
    const char* what;
    std::vector<PlayerRecord> records;
    std::string bestText;
  } cases[] = {
      {"tie: the lower record",
       {record("ANN", 10), record("BOB", 300), record("CAT", 300)},
       "BOB with $300"},
      {"all at 0 or less", {record("ANN", 0), record("BOB", -5)}, ""},
      {"one record", {record("ANN", 0.5f)}, "ANN with $0.5"},
      {"no records", {}, ""},
  };
  for (const auto& c : cases) {
    Board board(c.records);
    EXPECT_EQ(HighScores(board.files, kFirstLines).bestText(), c.bestText) << c.what;
  }
}

// A name a BBS's drop file brought in with control characters would clear the screen of
// every caller who reads the list: each stands as "?", in the list and as the player to
// beat, and the record keeps its bytes.
TEST(HighScores, ControlCharactersOfANameAreShownAsAStandIn) {
  const std::string evil = "\x1b[2J\x1b[31mEVIL\x07\x7f\x01";
  Board board({record(evil, 500), record("ANN\tLEE", 20)});
  HighScores scores(board.files, kFirstLines);
  EXPECT_EQ(scores.bestText(), "?[2J?[31mEVIL??? with $500");
  EXPECT_EQ(linesOf(scores), (std::vector<std::string>{
                                 "1    ?[2J?[31mEVIL???    $500",
                                 "2    ANN?LEE             $20",
                             }));
  EXPECT_EQ(board.files.files[kPlayerFileName].substr(0, evil.size()), evil);
  // What is not a control character is the PC character set's, and stays.
  Board pc({record("J\x94RG \xc9", 5)});
  EXPECT_EQ(HighScores(pc.files, kFirstLines).bestText(), "J\x94RG \xc9 with $5");
}

// Damaged amounts, no finite number, are listed as 0 and never make the player to beat.
TEST(HighScores, AmountsThatAreNoFiniteNumberCountAsZero) {
  Board board({
      record("NAN", std::numeric_limits<float>::quiet_NaN()),
      record("INF", std::numeric_limits<float>::infinity()),
      record("ANN", 3),
      record("MINF", -std::numeric_limits<float>::infinity()),
      record("BOB", -1),
  });
  HighScores scores(board.files, kFirstLines);
  EXPECT_EQ(scores.bestText(), "ANN with $3");
  EXPECT_EQ(linesOf(scores),
            (std::vector<std::string>{
                "1    ANN                 $3",
                "2    NAN                 $0",  // the ties as the exchanges leave them
                "3    MINF                $0",
                "4    INF                 $0",
                "5    BOB                 $-1",
            }));
}

TEST(HighScores, PositionsOfTwoDigitsStayAligned) {
  std::vector<PlayerRecord> records;
  for (int i = 0; i < 12; ++i) records.push_back(record("P", static_cast<float>(i)));
  Board board(records);
  HighScores scores(board.files, kFirstLines);
  EXPECT_EQ(scores.line(8), "9    P                   $3");
  EXPECT_EQ(scores.line(9), "10   P                   $2");
}

// Past the first screen the list goes on in the same order, its entries worked out a run
// at a time and then all at once, its names read from the file again, its amounts those of
// the one reading: another node that saves meanwhile moves no line of a list being shown.
TEST(HighScores, LaterLinesFollowTheFirstScreenInTheOrderOfTheReading) {
  // Enough players for two runs of entries (64, then 512) before the whole list; few
  // amounts, so that every run ends among ties.
  constexpr int kPlayers = 5000;
  std::mt19937 random(9);
  std::vector<PlayerRecord> records;
  std::vector<float> money;
  for (int i = 0; i < kPlayers; ++i) {
    money.push_back(static_cast<float>(random() % 40) * 25);
    records.push_back(record("P" + std::to_string(i), money.back()));
  }
  Board board(records);
  HighScores scores(board.files, kFirstLines);
  std::string& file = board.files.files[kPlayerFileName];
  for (int i = 0; i < kPlayers; i += 3)
    file.replace(i * 44, 44, encodePlayerRecord(record("P" + std::to_string(i), 1e6f)));

  const std::vector<int> ascending = literalExchangeOrder(money);
  std::vector<std::string> expected;
  for (size_t position = 0; position < ascending.size(); ++position) {
    const int entry = ascending[ascending.size() - 1 - position];
    std::string number = std::to_string(position + 1);
    number.resize(5, ' ');
    std::string name = "P" + std::to_string(entry);
    name.resize(20, ' ');
    expected.push_back(number + name + "$" + std::to_string(static_cast<int>(money[entry])));
  }
  EXPECT_EQ(linesOf(scores), expected);
}

}  // namespace
}  // namespace bravano
