#include "records/high_score_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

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

PlayerList listOf(const std::vector<PlayerRecord>& records) {
  std::string bytes;
  for (const PlayerRecord& r : records) bytes += encodePlayerRecord(r);
  return PlayerList(bytes);
}

std::vector<std::string> linesOf(const HighScores& scores) {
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

TEST(HighScores, RichestFirstNumberedAndCut) {
  const PlayerList players = listOf({
      record("ANN LEE", 50),
      record("BARTHOLOMEW ZACHARIAS Q", 900),  // 23 characters
      record("CAROL DAY", -15),
  });
  const HighScores scores(players);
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
    const PlayerList players = listOf(c.records);
    EXPECT_EQ(HighScores(players).bestText(), c.bestText) << c.what;
  }
}

// A name a BBS's drop file brought in with control characters would clear the screen of
// every caller who reads the list: each stands as "?", in the list and as the player to
// beat, and the record keeps its bytes.
TEST(HighScores, ControlCharactersOfANameAreShownAsAStandIn) {
  const std::string evil = "\x1b[2J\x1b[31mEVIL\x07\x7f\x01";
  const PlayerList players = listOf({record(evil, 500), record("ANN\tLEE", 20)});
  const HighScores scores(players);
  EXPECT_EQ(scores.bestText(), "?[2J?[31mEVIL??? with $500");
  EXPECT_EQ(linesOf(scores), (std::vector<std::string>{
                                 "1    ?[2J?[31mEVIL???    $500",
                                 "2    ANN?LEE             $20",
                             }));
  EXPECT_EQ(players.storedName(0).substr(0, evil.size()), evil);
  // What is not a control character is the PC character set's, and stays.
  const PlayerList pc = listOf({record("J\x94RG \xc9", 5)});
  EXPECT_EQ(HighScores(pc).bestText(), "J\x94RG \xc9 with $5");
}

// Damaged amounts, no finite number, are listed as 0 and never make the player to beat.
TEST(HighScores, AmountsThatAreNoFiniteNumberCountAsZero) {
  const PlayerList players = listOf({
      record("NAN", std::numeric_limits<float>::quiet_NaN()),
      record("INF", std::numeric_limits<float>::infinity()),
      record("ANN", 3),
      record("MINF", -std::numeric_limits<float>::infinity()),
      record("BOB", -1),
  });
  const HighScores scores(players);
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
  const PlayerList players = listOf(records);
  const HighScores scores(players);
  EXPECT_EQ(scores.line(8), "9    P                   $3");
  EXPECT_EQ(scores.line(9), "10   P                   $2");
}

}  // namespace
}  // namespace bravano
