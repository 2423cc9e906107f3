#include "screens/end_game.h"

#include <gtest/gtest.h>

#include "platform/fakes/file_faults.h"
#include "records/stats_file.h"
#include "screens/statistics_screen.h"
#include "support/game_table.h"

namespace bravano {
namespace {

constexpr const char* kPause = "Press ANY KEY to continue... (A aborts to DOS sometime): ";
constexpr const char* kStatsQuestion = "Do you wish to see the total game statistics? (Y/n): ";

TEST(StatisticsLine, DotsAndPercentagesRoundedHalfToEven) {
  const struct {
    float counter;
    float handsTotal;
    const char* line;
  } cases[] = {
      {7, 40, "Nothing   : 7....... 18%"},  // 17.5 rounds to the even 18
      {9, 40, "Nothing   : 9....... 22%"},  // 22.5 rounds to the even 22
      {0, 40, "Nothing   : 0....... 0%"},
      {1, 3, "Nothing   : 1....... 33%"},
      {40, 40, "Nothing   : 40...... 100%"},
      {0, 0, "Nothing   : 0....... 0%"},               // no hands counted yet
      {123456, 123456, "Nothing   : 123456... 100%"},  // no room left for dots
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statisticsLine("Nothing   :", c.counter, c.handsTotal), c.line) << c.counter;
  }
}

struct EndGame : ::testing::Test {
  GameTable d;
  void SetUp() override {
    d.seatCaller(0);
    d.door.session.playerName = "JOHN SMITH";
  }
  // A player file of `count` players, the caller last, and the caller's record number.
  void players(int count, float callerMoney) {
    std::string file;
    for (int i = 1; i < count; ++i)
      file += playerRecordBytes("PLAYER " + std::to_string(i), static_cast<float>(i));
    file += playerRecordBytes("JOHN SMITH", 1);
    d.files.files["BRAVANO.USR"] = file;
    d.game.playerRecordNumber = count;
    d.game.playerMoney = callerMoney;
  }
  std::string sent() const { return d.caller().received; }
};

TEST_F(EndGame, SavesTheMoneyShowsBothScreensAndSavesTheStatistics) {
  players(2, 250);
  d.game.stats.handsTotal = 40;
  d.game.stats.nothingCount = 7;
  d.game.stats.houseMoney = 4321;
  d.game.statsAtStart.houseMoney = 5000;
  d.files.files["BRAVANO.STS"] = encodeStats(d.game.statsAtStart);
  d.caller().type("yyx");
  endGame(d.door, d.game);

  EXPECT_EQ(d.files.files["BRAVANO.USR"],
            playerRecordBytes("PLAYER 1", 1) + playerRecordBytes("JOHN SMITH", 250));
  EXPECT_EQ(d.files.files["BRAVANO.STS"], encodeStats(d.game.stats));
  const std::string expected =
      "\r\n"
      "You have $250 left.\r\n"
      "\r\n"
      "Would you like to see the High Scores? (Y/n): y\r\n"
      "\r\n"
      "The USER to beat is: \r\n"
      "*****[ JOHN SMITH with $250 ]*****\r\n"
      "\r\n"
      "1    JOHN SMITH          $250\r\n"
      "2    PLAYER 1            $1\r\n"
      "\r\n"
      "Do you wish to see the total game statistics? (Y/n): y\r\n"
      "\r\n"
      "Total # of hands: 40\r\n"
      "Nothing   : 7....... 18%\r\n"
      "One Pair  : 0....... 0%\r\n"
      "Two Pair  : 0....... 0%\r\n"
      "Three/Kind: 0....... 0%\r\n"
      "Straight  : 0....... 0%\r\n"
      "Flush     : 0....... 0%\r\n"
      "Full House: 0....... 0%\r\n"
      "Four/Kind : 0....... 0%\r\n"
      "Stght Flsh: 0....... 0%\r\n"
      "Five/Kind : 0....... 0%\r\n"
      "\r\n" +
      std::string(kPause);
  std::string erase;
  for (int i = 0; i < 57; ++i) erase += "\b \b";
  EXPECT_EQ(sent(), expected + erase);
}

TEST_F(EndGame, AnswerNDeclinesEitherScreen) {
  players(3, 10);
  d.caller().type("nN");
  endGame(d.door, d.game);
  EXPECT_EQ(occurrences(sent(), "USER to beat"), 0);
  EXPECT_EQ(occurrences(sent(), "Total # of hands"), 0);
  EXPECT_EQ(occurrences(sent(), kStatsQuestion), 1);
  EXPECT_EQ(d.files.files["BRAVANO.STS"].size(), 48u);
}

TEST_F(EndGame, CallerWithoutARecordOnlySavesTheStatistics) {
  players(2, 10);
  d.game.playerRecordNumber = 0;
  const std::string before = d.files.files["BRAVANO.USR"];
  endGame(d.door, d.game);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(d.files.files["BRAVANO.USR"], before);
  EXPECT_EQ(d.files.files["BRAVANO.STS"].size(), 48u);
}

// 30 players: the first screen holds the four heading lines and 18 entries, then a pause.
TEST_F(EndGame, LongHighScoreListPausesEveryScreen) {
  players(30, 0);
  d.caller().type("y");
  d.caller().typeAfter(1, " ");
  d.caller().typeAfter(2, "n");
  endGame(d.door, d.game);
  const std::string text = sent();
  ASSERT_EQ(occurrences(text, kPause), 1);
  const std::string beforePause = text.substr(0, text.find(kPause));
  EXPECT_NE(beforePause.find("18   PLAYER 12"), std::string::npos);
  EXPECT_EQ(beforePause.find("19   PLAYER 11"), std::string::npos);
  EXPECT_NE(text.find("30   JOHN SMITH          $0"), std::string::npos);
  EXPECT_EQ(occurrences(text, kStatsQuestion), 1);
}

// The abort key at a pause of the list ends the list; the statistics question follows.
TEST_F(EndGame, AbortAtAListPauseEndsTheListOnly) {
  players(30, 0);
  d.game.stats.handsTotal = 12;
  d.caller().type("y");
  d.caller().typeAfter(1, "a");
  d.caller().typeAfter(2, "y");
  d.caller().typeAfter(3, " ");
  endGame(d.door, d.game);
  const std::string text = sent();
  EXPECT_EQ(occurrences(text, "19   PLAYER 11"), 0);
  const size_t pause = text.find(kPause);
  ASSERT_NE(pause, std::string::npos);
  // Straight from the erased pause to the question, and on to the statistics.
  const std::string afterPause =
      pauseErased() + kStatsQuestion + "y\r\n\r\nTotal # of hands: 12\r\n";
  EXPECT_EQ(text.substr(pause + std::string(kPause).size(), afterPause.size()), afterPause);
  EXPECT_EQ(decodeStats(d.files.files["BRAVANO.STS"]).handsTotal, 12);
}

// A caller who hangs up at the end-of-game questions has played the game all the same: its
// statistics were saved with the player's money, before the questions.
TEST_F(EndGame, AHangUpAtTheQuestionsKeepsTheGamesStatistics) {
  players(2, 250);
  d.game.statsAtStart.houseMoney = 5000;
  d.game.stats = d.game.statsAtStart;
  d.game.stats.handsTotal = 2;
  d.game.stats.onePairCount = 1;
  d.game.stats.nothingCount = 1;
  d.game.stats.houseMoney = 4750;
  d.files.files["BRAVANO.STS"] = encodeStats(d.game.statsAtStart);
  d.caller().hangUpAfter(1);
  EXPECT_EQ(d.run([&] { endGame(d.door, d.game); }), EndReason::CarrierLost);
  EXPECT_NE(sent().find("Would you like to see the High Scores? (Y/n): "), std::string::npos);
  EXPECT_EQ(d.files.files["BRAVANO.USR"],
            playerRecordBytes("PLAYER 1", 1) + playerRecordBytes("JOHN SMITH", 250));
  EXPECT_EQ(d.files.files["BRAVANO.STS"], encodeStats(d.game.stats));
}

// Both files are put on the disk once they are written, so that a power failure after
// the closing banner loses nothing; and both before the first question.
TEST_F(EndGame, BothSavesReachTheDiskBeforeTheQuestions) {
  players(2, 250);
  d.files.faults.clear();
  d.caller().hangUpAfter(1);
  d.run([&] { endGame(d.door, d.game); });
  std::vector<std::string> writesAndSyncs;
  for (const FileFaults::Operation& operation : d.files.faults.operations()) {
    if (operation.kind == FileOperation::Write || operation.kind == FileOperation::Sync) {
      writesAndSyncs.push_back(std::string(fileOperationName(operation.kind)) + " " +
                               operation.path);
    }
  }
  EXPECT_EQ(writesAndSyncs, (std::vector<std::string>{"write BRAVANO.USR", "sync BRAVANO.USR",
                                                      "write BRAVANO.STS", "sync BRAVANO.STS"}));
}

// A stored name that holds escape sequences reaches no caller's screen as they are.
TEST_F(EndGame, ControlCharactersOfStoredNamesNeverReachTheCaller) {
  players(1, 90);
  d.files.files["BRAVANO.USR"] =
      playerRecordBytes("\x1b[2J\x1b[31mEVIL", 900) + d.files.files["BRAVANO.USR"];
  d.game.playerRecordNumber = 2;
  d.caller().type("yn");
  endGame(d.door, d.game);
  EXPECT_EQ(sent().find('\x1b'), std::string::npos);
  EXPECT_NE(sent().find("*****[ ?[2J?[31mEVIL with $900 ]*****"), std::string::npos);
  EXPECT_NE(sent().find("1    ?[2J?[31mEVIL       $900"), std::string::npos);
  EXPECT_EQ(d.files.files["BRAVANO.USR"].substr(0, 13), "\x1b[2J\x1b[31mEVIL");
}

TEST_F(EndGame, ColoursInAnsiMode) {
  d.seatCaller(2);
  players(1, 90);
  d.caller().type("yn");
  endGame(d.door, d.game);
  // Light blue for the money left and the entries, blinking bright white for the best.
  EXPECT_NE(sent().find("\x1b[0;1;34;40mYou have $90 left.\r"), std::string::npos);
  EXPECT_NE(sent().find("\x1b[0;1;5;37;40m*****[ JOHN SMITH with $90 ]*****\r"), std::string::npos);
  EXPECT_NE(sent().find("\x1b[0;1;34;40m1    JOHN SMITH          $90\r"), std::string::npos);
}

TEST_F(EndGame, ListThatFitsHasNoPause) {
  players(18, 5);
  d.caller().type("yn");
  endGame(d.door, d.game);
  EXPECT_EQ(occurrences(sent(), kPause), 0);
  EXPECT_NE(sent().find("18   PLAYER 1            $1"), std::string::npos);
}

}  // namespace
}  // namespace bravano
