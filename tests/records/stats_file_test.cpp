#include "records/stats_file.h"

#include <gtest/gtest.h>

#include <limits>

#include "screens/end_game.h"
#include "screens/start_game.h"
#include "support/game_table.h"

namespace bravano {
namespace {

std::string statsBytes(float handsTotal, float nothing, float house) {
  GameStats stats;
  stats.handsTotal = handsTotal;
  stats.nothingCount = nothing;
  stats.houseMoney = house;
  return encodeStats(stats);
}

TEST(StatsFile, FieldsAreLittleEndianFloatsInFileOrder) {
  GameStats stats;
  float value = 1;
  for (float GameStats::*field : kStatsFields) stats.*field = value++;
  const std::string bytes = encodeStats(stats);
  ASSERT_EQ(bytes.size(), 48u);
  // 1.0 is 3F800000, 12.0 is 41400000; the house's money is the last field.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x80\x3f", 4));
  EXPECT_EQ(bytes.substr(44, 4), std::string("\x00\x00\x40\x41", 4));
  EXPECT_EQ(decodeStats(bytes).fiveOfAKindCount, 11);
  EXPECT_EQ(decodeStats(bytes).houseMoney, 12);
}

TEST(StatsFile, MissingFileIsCreatedEmptyAndNotWrittenBeforeTheEnd) {
  GameTable d;
  loadStartingStats(d.files, d.game);
  ASSERT_TRUE(d.files.files.count("BRAVANO.STS"));
  EXPECT_EQ(d.files.files["BRAVANO.STS"].size(), 0u);
  EXPECT_EQ(d.game.stats.houseMoney, 5000);
  EXPECT_EQ(d.game.stats.handsTotal, 0);
  EXPECT_EQ(d.game.stats.fiveOfAKindCount, 0);
  EXPECT_EQ(d.game.handsCounted, 0);

  endGame(d.door, d.game);  // a caller without a record: only the statistics are saved
  const std::string saved = d.files.files["BRAVANO.STS"];
  ASSERT_EQ(saved.size(), 48u);
  EXPECT_EQ(saved.substr(0, 44), std::string(44, '\0'));
  EXPECT_EQ(saved.substr(44), std::string("\x00\x40\x9c\x45", 4));  // 5000
}

TEST(StatsFile, HouseAtTenOrLessStartsAgainWithFiveThousand) {
  const struct {
    float stored;
    float starting;
  } cases[] = {{10, 5000}, {11, 11}, {-300, 5000}, {0, 5000}, {10.5f, 10.5f}, {123456, 123456}};
  for (const auto& c : cases) {
    GameTable d;
    d.files.files["BRAVANO.STS"] = statsBytes(3, 1, c.stored);
    loadStartingStats(d.files, d.game);
    EXPECT_EQ(d.game.stats.houseMoney, c.starting) << c.stored;
  }
  // A damaged amount (no number at all) counts as broke.
  EXPECT_EQ(startingHouseMoney(std::numeric_limits<float>::quiet_NaN()), 5000);
}

TEST(StatsFile, FieldThatHoldsNoFiniteNumberReadsAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  MemoryFileSystem files;
  GameStats stored;
  stored.handsTotal = nan;
  stored.nothingCount = 3;
  stored.onePairCount = infinity;
  stored.twoPairCount = -infinity;
  stored.houseMoney = nan;
  files.files["BRAVANO.STS"] = encodeStats(stored);
  const GameStats stats = loadStats(files);
  EXPECT_EQ(stats.handsTotal, 0);
  EXPECT_EQ(stats.nothingCount, 3);
  EXPECT_EQ(stats.onePairCount, 0);
  EXPECT_EQ(stats.twoPairCount, 0);
  EXPECT_EQ(stats.houseMoney, 0);
}

// The house's money of a damaged file, whatever it holds that is no finite number, is
// reset as a broke house's is.
TEST(StatsFile, HouseMoneyThatIsNoFiniteNumberStartsAgainWithFiveThousand) {
  const float damaged[] = {std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  for (const float stored : damaged) {
    GameTable d;
    d.files.files["BRAVANO.STS"] = statsBytes(3, 1, stored);
    loadStartingStats(d.files, d.game);
    EXPECT_EQ(d.game.stats.houseMoney, 5000) << stored;
  }
}

// A damaged field starts the session at 0, and the screen shows what the session counted
// from there: the file gets that, not "what the file held plus this session's change",
// which would leave it damaged for ever.
TEST(StatsFile, ADamagedFieldIsSavedAsTheScreenShowedIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  MemoryFileSystem files;
  GameStats stored;
  stored.handsTotal = nan;
  stored.nothingCount = infinity;
  stored.onePairCount = 5;
  stored.houseMoney = nan;
  files.files["BRAVANO.STS"] = encodeStats(stored);
  GameStats start = loadStats(files);
  start.houseMoney = startingHouseMoney(start.houseMoney);
  GameStats session = start;
  session.handsTotal = 2;
  session.nothingCount = 1;
  session.onePairCount = 6;
  session.houseMoney = 5010;
  saveStats(files, session, start);
  EXPECT_EQ(files.files["BRAVANO.STS"], encodeStats(session));
}

TEST(StatsFile, HandsCountedStartsAtTheStoredTotal) {
  GameTable d;
  d.files.files["BRAVANO.STS"] = statsBytes(57, 20, 4000);
  loadStartingStats(d.files, d.game);
  EXPECT_EQ(d.game.stats.handsTotal, 57);
  EXPECT_EQ(d.game.handsCounted, 57);
}

TEST(StatsFile, ShortFileReadsZeroForTheMissingPart) {
  GameTable d;
  d.files.files["BRAVANO.STS"] = floatBytes(9) + floatBytes(4) + std::string("\x01", 1);
  loadStartingStats(d.files, d.game);
  EXPECT_EQ(d.game.stats.handsTotal, 9);
  EXPECT_EQ(d.game.stats.nothingCount, 4);
  EXPECT_EQ(d.game.stats.twoPairCount, 0);
  EXPECT_EQ(d.game.stats.houseMoney, 5000);
}

// One session alone writes exactly its own values, also after the house was reset and
// with amounts that a sum would round.
TEST(StatsFile, SessionAloneWritesExactlyItsValues) {
  const float storedHouse[] = {5, 3000, 16777215};
  for (float stored : storedHouse) {
    MemoryFileSystem files;
    files.files["BRAVANO.STS"] = statsBytes(40, 7, stored);
    GameStats start = loadStats(files);
    start.houseMoney = startingHouseMoney(start.houseMoney);
    GameStats session = start;
    session.handsTotal = 42;
    session.nothingCount = 8;
    session.onePairCount = 1;
    session.houseMoney = 0.1f;
    saveStats(files, session, start);
    EXPECT_EQ(files.files["BRAVANO.STS"], encodeStats(session)) << stored;
  }
}

// Two nodes load the same file; each save adds that node's changes to what the file
// holds by then, so neither erases the other's hands or house money.
TEST(StatsFile, InterleavedSessionsKeepBothChanges) {
  MemoryFileSystem files;
  files.files["BRAVANO.STS"] = statsBytes(100, 30, 2000);
  const GameStats start = loadStats(files);
  GameStats first = start;
  GameStats second = start;
  first.handsTotal += 4;
  first.nothingCount += 2;
  first.houseMoney += 250;
  second.handsTotal += 6;
  second.nothingCount += 1;
  second.houseMoney -= 75;
  saveStats(files, first, start);
  saveStats(files, second, start);
  const GameStats result = decodeStats(files.files["BRAVANO.STS"]);
  EXPECT_EQ(result.handsTotal, 110);
  EXPECT_EQ(result.nothingCount, 33);
  EXPECT_EQ(result.houseMoney, 2175);
}

// Both nodes found a broke house and started it at 5000: the second save applies its
// change to the 5000-based purse the first one left, not to a second fresh purse.
TEST(StatsFile, InterleavedSessionsAfterTheHouseWasReset) {
  MemoryFileSystem files;
  files.files["BRAVANO.STS"] = statsBytes(0, 0, 4);
  GameStats start = loadStats(files);
  start.houseMoney = startingHouseMoney(start.houseMoney);
  GameStats first = start;
  GameStats second = start;
  first.houseMoney = 5200;
  second.houseMoney = 4900;
  saveStats(files, first, start);
  EXPECT_EQ(decodeStats(files.files["BRAVANO.STS"]).houseMoney, 5200);
  saveStats(files, second, start);
  EXPECT_EQ(decodeStats(files.files["BRAVANO.STS"]).houseMoney, 5100);
}

// The sysop's resets change only their part of the record; a game in play meanwhile adds
// its own changes to the reset values when it ends.
TEST(StatsFile, ResetsKeepTheRestAndAGameInPlayCountsOnFromThem) {
  MemoryFileSystem files;
  files.files["BRAVANO.STS"] = statsBytes(100, 30, 12000);
  const GameStats start = loadStats(files);
  GameStats session = start;
  session.handsTotal += 3;
  session.nothingCount += 1;
  session.houseMoney -= 40;

  const GameStats houseReset = resetStats(files, StatsReset::HouseMoney);
  EXPECT_EQ(files.files["BRAVANO.STS"], statsBytes(100, 30, 5000));
  EXPECT_EQ(houseReset.houseMoney, 5000);
  const GameStats countsReset = resetStats(files, StatsReset::Counts);
  EXPECT_EQ(files.files["BRAVANO.STS"], statsBytes(0, 0, 5000));
  EXPECT_EQ(countsReset.handsTotal, 0);

  saveStats(files, session, start);
  EXPECT_EQ(files.files["BRAVANO.STS"], statsBytes(3, 1, 4960));
}

}  // namespace
}  // namespace bravano
