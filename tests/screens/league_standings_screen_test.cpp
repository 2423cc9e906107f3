/*
 * Checks what the end of a game shows a caller when the door's folder holds league files. The
 * fixture seats one caller with a saved record, writes settings and a signed standings file into
 * the in-memory folder, queues the answers and runs endGame, then compares the text received. The
 * settings and the standings must agree on league, hub and key, so the tests without a question
 * break one of these, or the file itself, at a time.
 */
#include "screens/league_standings_screen.h"

#include <gtest/gtest.h>

#include <map>

#include "league/league_settings.h"
#include "screens/end_game.h"
#include "support/game_table.h"
#include "support/league_files.h"

namespace bravano {
namespace {

using namespace test_support;

constexpr const char* kLeagueQuestion = "Do you wish to see the league standings? (Y/n): ";
constexpr const char* kStatsQuestion = "Do you wish to see the total game statistics? (Y/n): ";
constexpr const char* kPause = "Press ANY KEY to continue... (A aborts to DOS sometime): ";

// League, hub and public key have to match what standings() names and signedStandings() signs with
// by default; otherwise the league question never appears and the tests that expect it fail.
LeagueSettings boardOneSettings() {
  LeagueSettings settings;
  settings.role = LeagueRole::Member;
  settings.league = kTestLeague;
  settings.address = kBoardOne;
  settings.hub = kTestHub;
  settings.hubKey = hubKey().publicKey();
  settings.players = kDefaultSnapshotPlayers;
  settings.outbound = "/var/spool/ftn/outb";
  settings.outboundZone = 99;
  settings.inbound = "/var/spool/ftn/inb";
  return settings;
}

// The league's table: JOHN SMITH of this board second, between players of board two.
Standings standings(int players = 3) {
  Standings table{kTestLeague,
                  kTestHub,
                  5,
                  kTestDay,
                  {{kBoardTwo, "Board Two", 900, 2}, {kBoardOne, "Board One", 250, 1}},
                  {}};
  for (int i = 0; i < players; ++i) {
    // Index 1 is the caller, so the caller ranks second with 1000 - 1 = 999. That differs from the
    // 250 in the player record, which shows that the listed amount comes from the standings file.
    const bool caller = i == 1;
    table.players.push_back({caller ? kBoardOne : kBoardTwo,
                             caller ? "JOHN SMITH" : "PLAYER " + std::to_string(i + 1),
                             static_cast<float>(1000 - i)});
  }
  return table;
}

struct LeagueEndGame : ::testing::Test {
  GameTable d;
  void SetUp() override {
    d.seatCaller(0);
    d.door.session.playerName = "JOHN SMITH";
    d.files.files["BRAVANO.USR"] = playerRecordBytes("JOHN SMITH", 250);
    d.game.playerRecordNumber = 1;
    d.game.playerMoney = 250;
  }
  // Takes the finished file text, not a Standings, so a test chooses how it is signed.
  void inTheLeague(const std::string& standingsFile) {
    d.files.files["LEAGUE.CFG"] = settingsText(boardOneSettings());
    d.files.files["LEAGUE.STD"] = standingsFile;
  }
  std::string sent() const { return d.caller().received; }
};

TEST_F(LeagueEndGame, TheStandingsAreOfferedAfterTheHighScores) {
  inTheLeague(signedStandings(standings()));
  // One key for each question in turn: n declines the high scores, y lists the standings, n
  // declines the statistics.
  d.caller().type("nyn");
  endGame(d.door, d.game);
  const std::string expected = "Would you like to see the High Scores? (Y/n): n\r\n" +
                               std::string(kLeagueQuestion) +
                               "y\r\n"
                               "\r\n"
                               "League TESTLEAGUE, standings of 2027-01-02\r\n"
                               "\r\n"
                               "1    PLAYER 1             Board Two               $1000\r\n"
                               "2    JOHN SMITH           Board One               $999\r\n"
                               "3    PLAYER 3             Board Two               $998\r\n"
                               "\r\n" +
                               kStatsQuestion + "n\r\n";
  // Stops here if the question is missing, because substr would throw on npos and hide the text
  // received.
  ASSERT_NE(sent().find("Would you like"), std::string::npos) << sent();
  EXPECT_EQ(sent().substr(sent().find("Would you like")), expected);
}

TEST_F(LeagueEndGame, TheCallersOwnLineStandsInItsOwnColour) {
  d.seatCaller(2);
  inTheLeague(signedStandings(standings()));
  d.caller().type("nyn");
  endGame(d.door, d.game);
  EXPECT_NE(sent().find("\x1b[0;1;33;40m" + std::string(kLeagueQuestion)), std::string::npos);
  // Bright green for the caller's line, against bright blue for the player below it.
  EXPECT_NE(sent().find("\x1b[0;1;32;40m2    JOHN SMITH "), std::string::npos) << sent();
  EXPECT_NE(sent().find("\x1b[0;1;34;40m3    PLAYER 3 "), std::string::npos) << sent();
}

// A table longer than a screen pauses after each: the heading and 19 lines fill the first.
TEST_F(LeagueEndGame, ALongTablePausesEveryScreenAndTheAbortKeyEndsIt) {
  inTheLeague(signedStandings(standings(60)));
  d.caller().type("ny");
  d.caller().typeAfter(1, " ");
  // The first screen ends at rank 19 and the second holds 22 more, 20 to 41, so this abort falls
  // before rank 42. It ends the table alone: the statistics question still follows and takes the
  // last n.
  d.caller().typeAfter(2, "a");
  d.caller().typeAfter(3, "n");
  endGame(d.door, d.game);
  const std::string text = sent();
  ASSERT_EQ(occurrences(text, kPause), 2);
  const std::string firstScreen = text.substr(0, text.find(kPause));
  EXPECT_NE(firstScreen.find("19   PLAYER 19 "), std::string::npos);
  EXPECT_EQ(firstScreen.find("20   PLAYER 20 "), std::string::npos);
  EXPECT_NE(text.find("41   PLAYER 41 "), std::string::npos);
  EXPECT_EQ(text.find("42   PLAYER 42 "), std::string::npos);
  EXPECT_EQ(occurrences(text, kStatsQuestion), 1);
}

// What a caller who declines every offer receives at the end of a game in a folder of these
// files.
std::string endOfAGame(const std::map<std::string, std::string>& leagueFiles,
                       const std::string& answers = "nn") {
  // A table of its own for each call, so no files or output carry over between cases.
  GameTable t;
  t.seatCaller(0);
  t.door.session.playerName = "JOHN SMITH";
  t.files.files["BRAVANO.USR"] = playerRecordBytes("JOHN SMITH", 250);
  t.game.playerRecordNumber = 1;
  t.game.playerMoney = 250;
  for (const auto& [name, content] : leagueFiles) t.files.files[name] = content;
  t.caller().type(answers);
  endGame(t.door, t.game);
  for (const auto& [name, content] : leagueFiles) {
    // A file that was removed would fail here too, since operator[] then yields an empty string.
    EXPECT_EQ(t.files.files[name], content) << name << " was written";
  }
  return t.caller().received;
}

// Without sound standings of the folder's league there is no question: the caller gets
// exactly what a door outside a league sends.
TEST(LeagueEndGameWithout, SoundStandingsThereIsNoQuestion) {
  const std::string good = signedStandings(standings());
  std::string edited = good;
  // Same length and still well formed, so only the signature can tell that the amount changed.
  edited.replace(edited.find(" 1000 "), 6, " 9000 ");
  Standings otherLeague = standings();
  // Signed with the right key afterwards, which leaves the league's name as the only mismatch.
  otherLeague.league = "OTHER";
  const std::string settings = settingsText(boardOneSettings());
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
  } cases[] = {
      {"settings without standings", {{"LEAGUE.CFG", settings}}},
      {"standings without settings", {{"LEAGUE.STD", good}}},
      {"standings changed after signing", {{"LEAGUE.CFG", settings}, {"LEAGUE.STD", edited}}},
      {"standings of another hub's key",
       {{"LEAGUE.CFG", settings}, {"LEAGUE.STD", signedStandings(standings(), strangersKey())}}},
      {"standings of another league",
       {{"LEAGUE.CFG", settings}, {"LEAGUE.STD", signedStandings(otherLeague)}}},
      {"truncated standings",
       {{"LEAGUE.CFG", settings}, {"LEAGUE.STD", good.substr(0, good.size() / 2)}}},
      {"damaged settings",
       {{"LEAGUE.CFG", "bravano-league-settings 1\nrole member\n"}, {"LEAGUE.STD", good}}},
      {"oversized standings",
       {{"LEAGUE.CFG", settings}, {"LEAGUE.STD", good + std::string(kMostStandingsBytes, 'x')}}},
  };
  const std::string outside = endOfAGame({});
  // Proves the baseline ran through to the last question; two sessions cut short would also
  // compare equal.
  ASSERT_NE(outside.find(kStatsQuestion), std::string::npos);
  for (const auto& c : cases) EXPECT_EQ(endOfAGame(c.files), outside) << c.what;
  // The counterpart: sound files do change the output, so the equalities above mean something. The
  // third n answers the additional question.
  EXPECT_NE(endOfAGame({{"LEAGUE.CFG", settings}, {"LEAGUE.STD", good}}, "nnn"), outside);
}

TEST_F(LeagueEndGame, AnswerNDeclinesTheStandings) {
  inTheLeague(signedStandings(standings()));
  // The capital N goes to the league question, between the high scores and the statistics.
  d.caller().type("nNn");
  endGame(d.door, d.game);
  EXPECT_EQ(occurrences(sent(), kLeagueQuestion), 1);
  // This text occurs in the table's heading but not in the question, so it counts listings only.
  EXPECT_EQ(occurrences(sent(), "standings of"), 0);
  EXPECT_EQ(occurrences(sent(), kStatsQuestion), 1);
}

}  // namespace
}  // namespace bravano
