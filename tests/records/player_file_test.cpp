#include "records/player_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "records/high_score_list.h"
#include "screens/welcome.h"
#include "support/game_table.h"

namespace bravano {
namespace {

constexpr const char* kFirst = "Since you're first, I'll give you $200 to play with!\r\n\r\n";
constexpr const char* kNew = "Since you're new, I'll give you $100 to play with!\r\n\r\n";
constexpr const char* kBroke = "Since you're broke, I'll lend you $100!\r\n\r\n";

// The lookup for one caller, in a plain-text remote session so that the greeting can be
// read byte for byte from the line.
struct Lookup {
  long recordNumber;
  float money;
  std::string greeting;
  std::string fileAfter;
};

Lookup lookUp(const std::string* fileBefore, const std::string& playerName) {
  GameTable d;
  d.seatCaller(0);
  if (fileBefore) d.files.files["BRAVANO.USR"] = *fileBefore;
  d.door.session.playerName = playerName;
  PlayerFile players(d.files);
  findOrAddPlayer(d.door, d.game, players);
  return {d.game.playerRecordNumber, d.game.playerMoney, d.caller().received,
          d.files.files["BRAVANO.USR"]};
}

TEST(PlayerFile, NoFileMakesTheCallerTheFirstPlayer) {
  const Lookup result = lookUp(nullptr, "JOHN SMITH");
  EXPECT_EQ(result.recordNumber, 1);
  EXPECT_EQ(result.money, 200);
  EXPECT_EQ(result.greeting, kFirst);
  // 200 is 43480000.
  EXPECT_EQ(result.fileAfter,
            "JOHN SMITH" + std::string(30, ' ') + std::string("\x00\x00\x48\x43", 4));
}

TEST(PlayerFile, LookupCases) {
  const std::string john = playerRecordBytes("JOHN SMITH", 250);
  const std::string mary = playerRecordBytes("MARY JONES", 75.5f);
  const struct {
    const char* what;
    std::string before;
    std::string playerName;
    long recordNumber;
    float money;
    std::string greeting;
  } cases[] = {
      {"returning", mary + john, "JOHN SMITH", 2, 250, "You have $250 to play with.\r\n\r\n"},
      {"fraction", mary + john, "MARY JONES", 1, 75.5f, "You have $75.5 to play with.\r\n\r\n"},
      {"others only", mary, "JOHN SMITH", 2, 100, kNew},
      {"case counts", john, "John Smith", 2, 100, kNew},
      {"leading space counts", playerRecordBytes(" JOHN SMITH", 250), "JOHN SMITH", 2, 100, kNew},
      {"caller's trailing space", john, "JOHN SMITH ", 1, 250,
       "You have $250 to play with.\r\n\r\n"},
      {"first of two", playerRecordBytes("JOHN SMITH", 10) + john, "JOHN SMITH", 1, 10,
       "You have $10 to play with.\r\n\r\n"},
      {"broke at 0", playerRecordBytes("JOHN SMITH", 0), "JOHN SMITH", 1, 100, kBroke},
      {"broke below 0", playerRecordBytes("JOHN SMITH", -15), "JOHN SMITH", 1, 100, kBroke},
      // Damaged money, no finite number at all, counts as broke.
      {"no number", playerRecordBytes("JOHN SMITH", std::numeric_limits<float>::quiet_NaN()),
       "JOHN SMITH", 1, 100, kBroke},
      {"infinite", playerRecordBytes("JOHN SMITH", std::numeric_limits<float>::infinity()),
       "JOHN SMITH", 1, 100, kBroke},
      {"minus infinite", playerRecordBytes("JOHN SMITH", -std::numeric_limits<float>::infinity()),
       "JOHN SMITH", 1, 100, kBroke},
      {"name of 40 bytes", playerRecordBytes(std::string(40, 'Q'), 300), std::string(40, 'Q'), 1,
       300, "You have $300 to play with.\r\n\r\n"},
  };
  for (const auto& c : cases) {
    const Lookup result = lookUp(&c.before, c.playerName);
    EXPECT_EQ(result.recordNumber, c.recordNumber) << c.what;
    EXPECT_EQ(result.money, c.money) << c.what;
    EXPECT_EQ(result.greeting, c.greeting) << c.what;
    // A found caller changes nothing; a new one is appended after the others.
    if (c.recordNumber * 44 <= static_cast<long>(c.before.size())) {
      EXPECT_EQ(result.fileAfter, c.before) << c.what;
    } else {
      EXPECT_EQ(result.fileAfter, c.before + playerRecordBytes(c.playerName, 100)) << c.what;
    }
  }
}

// The lookup reads a large file block after block into the same room: a name is found in
// any block, the last block a short one, and names that share their first 16 bytes are told
// apart by the rest.
TEST(PlayerFile, LookupAcrossBlocksOfALargeFile) {
  constexpr int kRecords = 140'000;  // the lookup reads 65,536 records at a time
  std::string board;
  for (int i = 1; i <= kRecords; ++i) {
    board += playerRecordBytes("PLAYER " + std::to_string(i), static_cast<float>(i));
  }
  const std::string twin = "PLAYER NUMBER ONE OF THE BOARD";
  const std::string last = board + playerRecordBytes(twin + "X", 1) + playerRecordBytes(twin, 2);
  const struct {
    const char* what;
    const std::string& before;
    std::string playerName;
    long recordNumber;
    float money;
  } cases[] = {
      {"first block", board, "PLAYER 65536", 65536, 65536},
      {"second block's first", board, "PLAYER 65537", 65537, 65537},
      {"last, in a short block", board, "PLAYER 140000", 140000, 140000},
      {"absent", board, "PLAYER 140001", 140001, 100},
      {"same first 16 bytes", last, twin, kRecords + 2, 2},
  };
  for (const auto& c : cases) {
    const Lookup result = lookUp(&c.before, c.playerName);
    EXPECT_EQ(result.recordNumber, c.recordNumber) << c.what;
    EXPECT_EQ(result.money, c.money) << c.what;
  }
}

TEST(PlayerFile, PartialLastRecordIsIgnoredAndWrittenOver) {
  // 100 bytes: two records and 12 bytes of a third.
  const std::string before =
      playerRecordBytes("ANN LEE", 50) + playerRecordBytes("BOB RAY", 60) + std::string(12, 'x');
  const Lookup result = lookUp(&before, "CAROL DAY");
  EXPECT_EQ(result.recordNumber, 3);
  EXPECT_EQ(result.greeting, kNew);
  ASSERT_EQ(result.fileAfter.size(), 132u);
  EXPECT_EQ(result.fileAfter.substr(0, 88), before.substr(0, 88));
  EXPECT_EQ(result.fileAfter.substr(88), playerRecordBytes("CAROL DAY", 100));
}

// A name longer than the field is stored cut; the caller must find that record again
// rather than get a new one, with 100 dollars, at every visit.
TEST(PlayerFile, LongNameFindsItsOwnRecordAgain) {
  const std::string longName = "BARTHOLOMEW " + std::string(29, 'Z');  // 41 bytes
  GameTable d;
  d.door.session.playerName = longName;
  {
    PlayerFile players(d.files);
    findOrAddPlayer(d.door, d.game, players);
    EXPECT_EQ(d.game.playerRecordNumber, 1);
    d.game.playerMoney = 777;
    savePlayer(d.door, d.game, players);
  }
  EXPECT_EQ(d.files.files["BRAVANO.USR"], playerRecordBytes(longName.substr(0, 40), 777));
  PlayerFile players(d.files);
  findOrAddPlayer(d.door, d.game, players);
  EXPECT_EQ(d.game.playerRecordNumber, 1);
  EXPECT_EQ(d.game.playerMoney, 777);
  EXPECT_EQ(d.files.files["BRAVANO.USR"].size(), 44u);
}

TEST(PlayerFile, SaveRewritesOnlyTheCallersRecord) {
  GameTable d;
  const std::string before = playerRecordBytes("ANN LEE", 50) +
                             playerRecordBytes("JOHN SMITH", 10) +
                             playerRecordBytes("JOHN SMITH", 20);
  d.files.files["BRAVANO.USR"] = before;
  d.door.session.playerName = "JOHN SMITH";
  PlayerFile players(d.files);
  findOrAddPlayer(d.door, d.game, players);
  d.game.playerMoney = -2.5f;
  savePlayer(d.door, d.game, players);
  EXPECT_EQ(d.files.files["BRAVANO.USR"], playerRecordBytes("ANN LEE", 50) +
                                              playerRecordBytes("JOHN SMITH", -2.5f) +
                                              playerRecordBytes("JOHN SMITH", 20));
}

// Random bytes: every whole record is a player of some name and amount; the list is
// built from them and only the partial record at the end is written over.
TEST(PlayerFile, GarbageFileIsReadWithoutDamage) {
  std::mt19937 random(44);
  std::string before(1000, '\0');
  for (char& c : before) c = static_cast<char>(random());
  GameTable d;
  d.files.files["BRAVANO.USR"] = before;
  d.door.session.playerName = "JOHN SMITH";
  PlayerFile players(d.files);
  findOrAddPlayer(d.door, d.game, players);
  EXPECT_EQ(d.game.playerRecordNumber, 23);
  const std::string& after = d.files.files["BRAVANO.USR"];
  EXPECT_EQ(after.substr(0, 22 * 44), before.substr(0, 22 * 44));
  EXPECT_EQ(after.substr(22 * 44), playerRecordBytes("JOHN SMITH", 100));
  EXPECT_EQ(players.readAll().size(), 23u);
  EXPECT_EQ(HighScores(d.files, 18).size(), 23u);
}

}  // namespace
}  // namespace bravano

namespace bravano {
namespace {

const std::string kFreed = std::string(40, '\0') + std::string(4, '\0');

// The sysop's tool changes the file while a caller plays: the caller's game is saved to the
// caller's name wherever that is now, and no other record is touched.
TEST(PlayerFile, SaveFollowsTheCallersNameWhenTheRecordChangedDuringTheGame) {
  const std::string ann = playerRecordBytes("ANN LEE", 50);
  const std::string john = playerRecordBytes("JOHN SMITH", 10);
  const std::string bob = playerRecordBytes("BOB RAY", 60);
  const std::string saved = playerRecordBytes("JOHN SMITH", 77);
  const struct {
    const char* what;
    std::string duringTheGame;  // the file when the game ends; John logged in at record 2
    std::string afterTheSave;
    long savedAt;
  } cases[] = {
      {"unchanged", ann + john + bob, ann + saved + bob, 2},
      {"money set meanwhile", ann + playerRecordBytes("JOHN SMITH", 5000) + bob, ann + saved + bob,
       2},
      {"removed: added again", ann + kFreed + bob, ann + kFreed + bob + saved, 4},
      {"renamed: the new name keeps its record", ann + playerRecordBytes("JACK SMITH", 10) + bob,
       ann + playerRecordBytes("JACK SMITH", 10) + bob + saved, 4},
      {"merged into another record", ann + kFreed + bob + john, ann + kFreed + bob + saved, 4},
      {"a new player in the record's place", ann + playerRecordBytes("EVE FOX", 100) + bob,
       ann + playerRecordBytes("EVE FOX", 100) + bob + saved, 4},
      {"cut short", ann, ann + saved, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameTable d;
    d.files.files["BRAVANO.USR"] = ann + john + bob;
    PlayerFile players(d.files);
    const PlayerLookup lookup = players.findOrAdd("JOHN SMITH");
    ASSERT_EQ(lookup.recordNumber, 2);
    d.files.files["BRAVANO.USR"] = c.duringTheGame;
    EXPECT_EQ(players.save(lookup.recordNumber, "JOHN SMITH", 77), c.savedAt);
    EXPECT_EQ(d.files.files["BRAVANO.USR"], c.afterTheSave);
  }
}

// A freed record is nobody's: the high-score list leaves it out, and it is never the player
// to beat. A name of blanks is a name all the same.
TEST(PlayerFile, TheListLeavesFreedRecordsOut) {
  GameTable d;
  d.files.files["BRAVANO.USR"] = playerRecordBytes("ANN LEE", 50) + kFreed +
                                 playerRecordBytes(" ", 20) + kFreed +
                                 playerRecordBytes("BOB RAY", 60);
  PlayerFile players(d.files);
  const PlayerList list = players.readAll();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.storedName(0), storedName("ANN LEE"));
  EXPECT_EQ(list.storedName(1), std::string(40, ' '));
  EXPECT_EQ(list.storedName(2), storedName("BOB RAY"));
  // The list as the door shows it, from the file, and as a bulletin makes it, from the
  // players read.
  HighScores scores(d.files, 22);
  EXPECT_EQ(scores.bestText(), "BOB RAY with $60");
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores.line(0), "1    BOB RAY             $60");
  EXPECT_EQ(scores.line(1), "2    ANN LEE             $50");
  EXPECT_EQ(scores.line(2), "3                        $20");
  const HighScoreLines lines = highScoreLines(list, 22);
  EXPECT_EQ(lines.bestText, scores.bestText());
  EXPECT_EQ(lines.places,
            (std::vector<std::string>{scores.line(0), scores.line(1), scores.line(2)}));
  EXPECT_TRUE(isFreedRecord(std::string(40, '\0')));
  EXPECT_FALSE(isFreedRecord(std::string(40, ' ')));
  EXPECT_FALSE(isFreedRecord(std::string(39, '\0') + "X"));
  EXPECT_EQ(freedRecordBytes(), kFreed);
}

// No caller can log in to a freed record: a drop file's name loses its control characters,
// and a log-in never matches one.
TEST(PlayerFile, NoLogInFindsAFreedRecord) {
  GameTable d;
  d.files.files["BRAVANO.USR"] = kFreed + playerRecordBytes("ANN LEE", 50);
  PlayerFile players(d.files);
  for (const char* name : {" ", "A B", "ANN LEE"}) {
    const PlayerLookup lookup = players.findOrAdd(name);
    EXPECT_NE(lookup.recordNumber, 1) << name;
  }
}

}  // namespace
}  // namespace bravano
