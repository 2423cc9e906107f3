/*
 * Checks a board's snapshot from the player file to the mailed file: the choice of the best
 * players, the body text, its strict parsing and the file name. Snapshots come from testSnapshot,
 * and bodies go through snapshotBody and back through parseSnapshotBody, which must return an
 * equal value or refuse. The refusal test edits one good body in one place at a time.
 */
#include "league/snapshot.h"

#include <gtest/gtest.h>

#include "records/player_file.h"
#include "support/game_table.h"
#include "support/league_files.h"

namespace bravano {
namespace {

using namespace test_support;

// A freed record has a name of NUL bytes only, but its money can still be there.
std::string freedRecord(float money) {
  return std::string(kPlayerNameLength, '\0') + floatBytes(money);
}

// The board's best players in the high-score list's order: the richest first, ties as the
// list leaves them, damaged amounts as 0, freed records absent, names without padding.
TEST(Snapshot, TakesTheBestPlayersInTheHighScoreOrder) {
  // The freed record holds 1000000, more than RICH, so it would head the list if it were counted.
  const PlayerList players(playerRecordBytes("LOW", 1) + freedRecord(1e6f) +
                           playerRecordBytes("TIE A", 50) + playerRecordBytes("RICH", 900) +
                           playerRecordBytes("TIE B", 50) +
                           playerRecordBytes("DAMAGED", std::numeric_limits<float>::quiet_NaN()) +
                           playerRecordBytes("  LEADING", 2));
  // TIE B comes before TIE A although it stands later in the file. Leading blanks belong to the
  // name and stay.
  EXPECT_EQ(bestPlayers(players, 100), (std::vector<LeaguePlayer>{{"RICH", 900},
                                                                  {"TIE B", 50},
                                                                  {"TIE A", 50},
                                                                  {"  LEADING", 2},
                                                                  {"LOW", 1},
                                                                  {"DAMAGED", 0}}));
  // The limit is applied after sorting and may fall inside a tie: of the two players with 50, only
  // TIE B gets in.
  EXPECT_EQ(bestPlayers(players, 2), (std::vector<LeaguePlayer>{{"RICH", 900}, {"TIE B", 50}}));
  EXPECT_TRUE(bestPlayers(PlayerList(), 100).empty());
}

TEST(Snapshot, IsWrittenAsItReadsBack) {
  // The names hold an escape, a percent sign with a tab, nothing at all, and a high byte; the
  // amounts include a negative, a zero, a very small and a very large one.
  const Snapshot snapshot = testSnapshot(kBoardOne, 1798870838,
                                         {{"JANE DOE", 250},
                                          {"ESC\x1b[2J", -15.5f},
                                          {"100%\tTAB", 0},
                                          {"", 3e-8f},
                                          {"\x84HIGH", 1e20f}});
  const std::string body = snapshotBody(snapshot);
  // Money takes the shortest text that reads back to the same float, so 3e-8f becomes 3e-08. An
  // empty name leaves the blank after the amount as the end of its line.
  EXPECT_EQ(body,
            "bravano-league-snapshot 1\nleague TESTLEAGUE\nhub 99:1/100\nboard 99:1/101\n"
            "day 2027-01-02\nsequence 1798870838\nplayers 5\nplayer 250 JANE DOE\n"
            "player -15.5 ESC%1B[2J\nplayer 0 100%25%09TAB\nplayer 3e-08 \n"
            "player 1e+20 %84HIGH\n");
  const Parsed<Snapshot> parsed = parseSnapshotBody(body);
  ASSERT_TRUE(parsed) << parsed.problem;
  EXPECT_EQ(*parsed.value, snapshot);
}

// Each field has one written form only, so that a signature stands for one meaning.
TEST(Snapshot, RefusesEveryOtherForm) {
  const std::string good = snapshotBody(testSnapshot(kBoardOne, 7, {{"ANN", 5}}));
  const struct {
    const char* from;
    const char* to;
  } edits[] = {
      {"snapshot 1", "snapshot 2"},
      {"league TESTLEAGUE", "league TEST LEAGUE"},
      {"hub 99:1/100", "hub 99:1/100.1"},
      {"board 99:1/101", "board 0:1/101"},
      {"day 2027-01-02", "day 2027-02-30"},
      {"sequence 7", "sequence 0"},
      {"sequence 7", "sequence +7"},
      {"players 1", "players 1001"},
      {"players 1", "players 2"},
      {"player 5 ANN", "player 5.0 ANN"},
      {"player 5 ANN", "player nan ANN"},
      {"player 5 ANN", "player inf ANN"},
      {"player 5 ANN", "player -0 ANN"},
      {"player 5 ANN", "player 5 %41NN"},   // "A" written as a code
      {"player 5 ANN", "player 5 ann%1b"},  // a lower-case code
      {"player 5 ANN", "player 5 ANN "},    // a padding blank
      {"player 5 ANN", "player 5 AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},  // 41 bytes
      {"player 5 ANN\n", "player 5 ANN\r\n"},
      {"player 5 ANN\n", "player 5 ANN\nplayer 6 BOB\n"},
  };
  // The unedited body must parse; otherwise every refusal below could have one unrelated cause.
  ASSERT_TRUE(parseSnapshotBody(good));
  for (const auto& edit : edits) {
    std::string body = good;
    // Only the first match is replaced. If an edit's text were not in the body, find would give
    // npos and replace would throw, so a stale edit cannot pass unnoticed.
    body.replace(body.find(edit.from), std::string(edit.from).size(), edit.to);
    EXPECT_FALSE(parseSnapshotBody(body)) << edit.to;
  }
}

TEST(Snapshot, FileNamesAreEightThreeAndDifferForEachBoardDayAndSequence) {
  const Snapshot a = testSnapshot(kBoardOne, 7, {});
  const std::string name = snapshotFileName(a);
  // Eight characters, a dot and three more make 12.
  EXPECT_EQ(name.size(), 12u);
  EXPECT_EQ(name.substr(8), ".LGS");
  for (const char c : name.substr(0, 8))
    EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '2' && c <= '7'));
  // The players do not enter the name: the same board, day and sequence give the same name with
  // one player as with none.
  EXPECT_EQ(snapshotFileName(testSnapshot(kBoardOne, 7, {{"X", 1}})), name);
  EXPECT_NE(snapshotFileName(testSnapshot(kBoardTwo, 7, {})), name);
  EXPECT_NE(snapshotFileName(testSnapshot(kBoardOne, 8, {})), name);
  EXPECT_NE(snapshotFileName(testSnapshot(kBoardOne, 7, {}, "2027-01-03")), name);
}

}  // namespace
}  // namespace bravano
