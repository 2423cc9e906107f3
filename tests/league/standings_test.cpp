/*
 * Checks the league's table from its written body to what callers see. One fixture, twoBoards,
 * feeds nearly all the tests: it goes through standingsBody and parseStandingsBody, then through
 * the line layout, and last into the ASCII, ANSI and HTML bulletins. Its names carry an escape
 * sequence, a bell, a high byte and markup, so each stage shows how it treats them.
 */
#include "league/standings.h"

#include <gtest/gtest.h>

#include "league/standings_bulletins.h"
#include "league/standings_lines.h"
#include "support/league_files.h"

namespace bravano {
namespace {

using namespace test_support;

// Boards and players stand richest first, and the order matters: no rank is stored here, and the
// written ranks 1, 2, 3 follow from the positions.
Standings twoBoards() {
  return {kTestLeague,
          kTestHub,
          1798870900,
          kTestDay,
          {{kBoardOne, "Dragon's Lair", 1234, 10}, {kBoardTwo, "The <Pit> & \x1b[5m", 250, 1}},
          {{kBoardOne, "JANE DOE", 300},
           {kBoardTwo, "AN EXTREMELY LONG NAME OF A PLAYER", 250},
           {kBoardOne, "\x84RIK\x07", -5}}};
}

TEST(Standings, AreWrittenAsTheyReadBack) {
  const std::string body = standingsBody(twoBoards());
  EXPECT_EQ(body.substr(0, body.find("players 3")),
            "bravano-league-standings 1\nleague TESTLEAGUE\nhub 99:1/100\n"
            "generation 1798870900\nday 2027-01-02\nboards 2\n"
            "board 1 99:1/101 1234 10 Dragon's Lair\n"
            "board 2 99:1/102 250 1 The <Pit> & %1B[5m\n");
  const Parsed<Standings> parsed = parseStandingsBody(body);
  ASSERT_TRUE(parsed) << parsed.problem;
  EXPECT_EQ(*parsed.value, twoBoards());
}

TEST(Standings, RefuseRanksOutOfOrderAndPlayersOfNoBoard) {
  const std::string good = standingsBody(twoBoards());
  const struct {
    const char* from;
    const char* to;
  } edits[] = {
      {"board 2 99:1/102", "board 3 99:1/102"},
      {"board 2 99:1/102", "board 2 99:1/101"},    // a board twice
      {"player 1 99:1/101", "player 1 99:1/103"},  // a board the table does not list
      {"player 2 99:1/102", "player 1 99:1/102"},
      {"generation 1798870900", "generation 0"},
      {"boards 2", "boards 2001"},
      {"players 3", "players 1001"},
      {"players 3", "players 4"},
  };
  ASSERT_TRUE(parseStandingsBody(good));
  for (const auto& edit : edits) {
    std::string body = good;
    body.replace(body.find(edit.from), std::string(edit.from).size(), edit.to);
    EXPECT_FALSE(parseStandingsBody(body)) << edit.to;
  }
}

TEST(StandingsLines, LayOutRankPlayerBoardAndMoneyWithControlBytesShownAsQuestionMarks) {
  const Standings standings = twoBoards();
  EXPECT_EQ(standingsHeading(standings), "League TESTLEAGUE, standings of 2027-01-02");
  EXPECT_EQ(playerLine(standings, 0), "1    JANE DOE             Dragon's Lair           $300");
  // The player column is 20 characters wide and a longer name is cut to fit, so the board column
  // starts at the same place in each row. The escape byte becomes one question mark, and the
  // harmless "[5m" after it stays.
  EXPECT_EQ(playerLine(standings, 1), "2    AN EXTREMELY LONG NA The <Pit> & ?[5m        $250");
  // The high byte 0x84 is a printable PC character and stays; the bell, 0x07, becomes a question
  // mark.
  EXPECT_EQ(playerLine(standings, 2), "3    \x84RIK?                Dragon's Lair           $-5");
  EXPECT_EQ(boardLine(standings, 0),
            "1    Dragon's Lair           99:1/101        $1234     10 players");
  EXPECT_EQ(boardLine(standings, 1),
            "2    The <Pit> & ?[5m        99:1/102        $250      1 player");
}

TEST(StandingsLines, TheCallersLineIsTheCallersNameOnTheCallersBoard) {
  const PlayerStanding jane{kBoardOne, "JANE DOE", 300};
  EXPECT_TRUE(isCallersLine(jane, kBoardOne, "JANE DOE"));
  EXPECT_FALSE(isCallersLine(jane, kBoardTwo, "JANE DOE"));
  EXPECT_FALSE(isCallersLine(jane, kBoardOne, "Jane Doe"));
  // A caller's name may be longer than the 40 bytes a record keeps, so 45 X's must match the
  // stored 40.
  const PlayerStanding longName{kBoardOne, std::string(40, 'X'), 1};
  EXPECT_TRUE(isCallersLine(longName, kBoardOne, std::string(45, 'X')));  // stored cut to 40
}

TEST(StandingsBulletins, NoNameReachesABulletinAsControlBytesOrMarkup) {
  const Standings standings = twoBoards();
  const std::string ascii = standingsBulletinAscii(standings);
  // The search is case-sensitive: it passes over "10 players" and stops at the heading of the
  // second list.
  EXPECT_EQ(ascii.substr(0, ascii.find("Players")),
            "League TESTLEAGUE, standings of 2027-01-02\r\n\r\nBoards\r\n"
            "1    Dragon's Lair           99:1/101        $1234     10 players\r\n"
            "2    The <Pit> & ?[5m        99:1/102        $250      1 player\r\n\r\n");
  // The cast matters where char is signed: 0x84 would be negative there and fail the comparison
  // with 32.
  for (const char c : ascii)
    EXPECT_TRUE(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 32);

  const std::string ansi = standingsBulletinAnsi(standings);
  // Clear the screen and move the cursor home: four bytes and three.
  EXPECT_EQ(ansi.substr(0, 7), "\x1b[2J\x1b[H");
  EXPECT_NE(ansi.find("\x1b[0;1;33;40mLeague TESTLEAGUE"), std::string::npos);
  // The bulletin has escape sequences of its own, so the test looks for the name's sequence and
  // not for any escape byte.
  EXPECT_EQ(ansi.find("\x1b[5m"), std::string::npos);  // the board name's own sequence

  const std::string html = standingsBulletinHtml(standings);
  EXPECT_NE(html.find("<td>The &lt;Pit&gt; &amp; ?[5m</td>"), std::string::npos);
  // In UTF-8, U+00E4 is the two bytes C3 A4.
  EXPECT_NE(html.find("<td>\xc3\xa4RIK?</td>"), std::string::npos);  // the PC's 0x84 is U+00E4
  EXPECT_EQ(html.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace bravano
