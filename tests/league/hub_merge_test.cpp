#include "league/hub_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "support/league_files.h"

namespace bravano {
namespace {

using namespace test_support;

const std::vector<LeaguePlayer> kPlayersOne = {{"ANN LEE", 300}, {"BOB RAY", 250}};

// Board one's snapshot of that sequence, signed by board one.
std::string boardOne(std::uint64_t sequence, std::string day = kTestDay,
                     std::vector<LeaguePlayer> players = kPlayersOne) {
  return signedSnapshot(testSnapshot(kBoardOne, sequence, std::move(players), std::move(day)),
                        boardOneKey());
}

struct MergeCase {
  const char* what;
  std::string file;
  Verdict verdict;
  std::string kept;      // board one's file kept afterwards
  const char* why = "";  // a part of the reason of a rejection
};

// Board one's snapshot of sequence 5 is kept; each file comes next.
TEST(HubMerge, EachKindOfFileAgainstTheKeptOne) {
  const std::string kept5 = boardOne(5);
  const std::string laterDay5 = boardOne(5, "2027-01-03");
  Snapshot otherLeague = testSnapshot(kBoardOne, 6, kPlayersOne);
  otherLeague.league = "OTHER";
  Snapshot otherHub = testSnapshot(kBoardOne, 6, kPlayersOne);
  otherHub.hub = {99, 1, 200};
  std::string edited = boardOne(6);
  edited.replace(edited.find("player 300"), 10, "player 900");
  std::string oversized = boardOne(6);
  oversized.insert(0, kMostSnapshotBytes, '#');
  const std::string six = boardOne(6);

  const std::vector<MergeCase> cases = {
      {"the same file twice", kept5, Verdict::Duplicate, kept5},
      {"a later sequence", six, Verdict::Taken, six},
      {"an older sequence after a newer one", boardOne(4), Verdict::Stale, kept5},
      {"the same sequence from a later day", laterDay5, Verdict::ConflictTaken, laterDay5},
      {"the same sequence from an earlier day", boardOne(5, "2027-01-01"), Verdict::ConflictLost,
       kept5},
      {"signed by a stranger",
       signedSnapshot(testSnapshot(kBoardOne, 6, kPlayersOne), strangersKey()), Verdict::Rejected,
       kept5, "a bad signature for board 99:1/101"},
      {"changed after it was signed", edited, Verdict::Rejected, kept5, "a bad signature"},
      {"board two claiming board one's address",
       signedSnapshot(testSnapshot(kBoardOne, 6, kPlayersOne), boardTwoKey()), Verdict::Rejected,
       kept5, "board 99:1/102 claims the address 99:1/101"},
      {"an unknown board",
       signedSnapshot(testSnapshot({99, 1, 199}, 6, kPlayersOne), strangersKey()),
       Verdict::Rejected, kept5, "an unknown board 99:1/199"},
      {"meant for another hub (a wrong box)", signedSnapshot(otherHub, boardOneKey()),
       Verdict::Rejected, kept5, "for another hub (99:1/200)"},
      {"of another league", signedSnapshot(otherLeague, boardOneKey()), Verdict::Rejected, kept5,
       "for another league (OTHER)"},
      {"truncated in a line", six.substr(0, six.size() / 2), Verdict::Rejected, kept5, "truncated"},
      {"truncated before its signature", six.substr(0, six.find("signature")), Verdict::Rejected,
       kept5, "truncated"},
      {"without its last line end", six.substr(0, six.size() - 1), Verdict::Rejected, kept5,
       "truncated"},
      {"oversized", oversized, Verdict::Rejected, kept5, "oversized"},
      {"empty", "", Verdict::Rejected, kept5, "truncated"},
      {"a number in another form",
       signFile("bravano-league-snapshot 1\nleague TESTLEAGUE\nhub 99:1/100\nboard 99:1/101\n"
                "day 2027-01-02\nsequence 06\nplayers 0\n",
                boardOneKey()),
       Verdict::Rejected, kept5, "malformed: no sequence number"},
      {"more players than it says",
       signFile(snapshotBody(testSnapshot(kBoardOne, 6, kPlayersOne)) + "player 1 EXTRA\n",
                boardOneKey()),
       Verdict::Rejected, kept5, "malformed: more lines than players"},
  };
  for (const MergeCase& c : cases) {
    KeptSnapshots kept;
    ASSERT_EQ(mergeSnapshotFile(testHub(), kept, kept5).verdict, Verdict::Taken);
    const Merged merged = mergeSnapshotFile(testHub(), kept, c.file);
    EXPECT_EQ(merged.verdict, c.verdict) << c.what << ": " << merged.why;
    ASSERT_EQ(kept.size(), 1u) << c.what;
    EXPECT_EQ(kept.at(kBoardOne).file, c.kept) << c.what;
    EXPECT_NE(merged.why.find(c.why), std::string::npos) << c.what << ": " << merged.why;
  }
}

// Two snapshots of one sequence and day: the one whose bytes sort last is kept, whichever
// came first.
TEST(HubMerge, EqualSequenceAndDayKeepTheSameOneInEitherOrder) {
  const std::string a = boardOne(5, kTestDay, {{"ANN LEE", 300}});
  const std::string b = boardOne(5, kTestDay, {{"ANN LEE", 301}});
  const std::string winner = std::max(a, b);
  for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
    KeptSnapshots kept;
    mergeSnapshotFile(testHub(), kept, first);
    const Verdict verdict = mergeSnapshotFile(testHub(), kept, second).verdict;
    EXPECT_TRUE(verdict == Verdict::ConflictTaken || verdict == Verdict::ConflictLost);
    EXPECT_EQ(kept.at(kBoardOne).file, winner);
  }
}

// The same files, duplicates among them, in every order: the same kept set and the same
// table.
TEST(HubMerge, EveryOrderOfTheSameFilesGivesTheSameTable) {
  const std::vector<std::string> files = {
      boardOne(3),
      boardOne(7, kTestDay, {{"ANN LEE", 900}}),
      boardOne(7, "2027-01-01", {{"ANN LEE", 1}}),  // loses to the other 7 whenever it comes
      signedSnapshot(testSnapshot(kBoardTwo, 2, {{"CY DEE", 500}}), boardTwoKey()),
      signedSnapshot(testSnapshot(kBoardTwo, 2, {{"CY DEE", 500}}), boardTwoKey()),
      signedSnapshot(testSnapshot(kBoardTwo, 9, {{"CY DEE", 100}}), strangersKey()),
      boardOne(3),
  };
  const Standings expected{kTestLeague,
                           kTestHub,
                           1,
                           kTestDay,
                           {{kBoardOne, "Board One", 900, 1}, {kBoardTwo, "Board Two", 500, 1}},
                           {{kBoardOne, "ANN LEE", 900}, {kBoardTwo, "CY DEE", 500}}};
  std::vector<size_t> order(files.size());
  std::iota(order.begin(), order.end(), 0);
  int orders = 0;
  do {
    KeptSnapshots kept;
    for (const size_t i : order) mergeSnapshotFile(testHub(), kept, files[i]);
    ASSERT_EQ(buildStandings(testHub(), kept, 1, kTestDay), expected) << "order " << orders;
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 5040);
}

TEST(Standings, BoardsRankByTheirBestTenThenTheirBestThenTheirAddress) {
  LeagueHub hub = testHub();
  const FtnAddress three{99, 1, 103};
  const FtnAddress four{99, 2, 1};
  hub.members.push_back({three, testKey(3).publicKey(), "Board Three"});
  hub.members.push_back({four, KeyPair::fromSeed(std::string(32, '\x05')).publicKey(), "Four"});
  KeptSnapshots kept;
  // Board one: eleven players of 10, the eleventh not counted: 100.
  std::vector<LeaguePlayer> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({"P" + std::to_string(i), 10});
  kept[kBoardOne] = {testSnapshot(kBoardOne, 1, eleven), ""};
  // Board two: 100 as well, its best player 60: ahead of board one, whose best has 10.
  kept[kBoardTwo] = {testSnapshot(kBoardTwo, 1, {{"A", 40}, {"B", 60}}), ""};
  // Board three: 100 with the best player 60 too: behind board two by its address.
  kept[three] = {testSnapshot(three, 1, {{"C", 60}, {"D", 40}}), ""};
  // Board four: no players, and a board that is no member: not counted at all.
  kept[four] = {testSnapshot(four, 1, {}), ""};
  kept[{99, 9, 9}] = {testSnapshot({99, 9, 9}, 1, {{"GONE", 1000000}}), ""};

  const Standings table = buildStandings(hub, kept, 1, kTestDay);
  std::vector<FtnAddress> boards;
  for (const BoardStanding& board : table.boards) boards.push_back(board.address);
  EXPECT_EQ(boards, (std::vector<FtnAddress>{kBoardTwo, three, kBoardOne, four}));
  EXPECT_EQ(table.boards[2].score, 100);
  EXPECT_EQ(table.boards[2].players, 11u);
  EXPECT_EQ(table.boards[3].score, 0);
  // Players: by money, then their board's address, then their place in their board's list.
  ASSERT_EQ(table.players.size(), 15u);
  EXPECT_EQ(table.players[0], (PlayerStanding{kBoardTwo, "B", 60}));
  EXPECT_EQ(table.players[1], (PlayerStanding{three, "C", 60}));
  EXPECT_EQ(table.players[4], (PlayerStanding{kBoardOne, "P0", 10}));
  EXPECT_EQ(table.players[14], (PlayerStanding{kBoardOne, "P10", 10}));
}

TEST(Standings, CarryTheLeaguesBestThousandPlayersAndAFiniteScore) {
  KeptSnapshots kept;
  std::vector<LeaguePlayer> many;
  for (size_t i = 0; i < kMostSnapshotPlayers; ++i) many.push_back({"ONE", 3e38f});
  kept[kBoardOne] = {testSnapshot(kBoardOne, 1, many), ""};
  kept[kBoardTwo] = {testSnapshot(kBoardTwo, 1, {{"TWO", 5}}), ""};
  const Standings table = buildStandings(testHub(), kept, 1, kTestDay);
  EXPECT_EQ(table.players.size(), kMostStandingsPlayers);
  EXPECT_EQ(table.players.back().name, "ONE");
  // Ten players of 3e38 sum beyond the single range: the score is the largest finite one.
  EXPECT_EQ(table.boards[0].score, std::numeric_limits<float>::max());
  // And the table reads back.
  EXPECT_TRUE(parseStandingsBody(standingsBody(table)));
}

// The largest league: as many members as the hub admits, and the hub as a board of its own,
// each board with the longest name of PC characters and the largest numbers. Its table,
// signed, reads back within the bounds a member reads.
TEST(Standings, OfTheLargestLeagueReadBackWithinTheirBounds) {
  const std::string longestName(kLongestBoardName, '\xDB');
  const std::string longestPlayer(kPlayerNameLength, '\xB0');
  LeagueHub hub{kTestLeague, kTestHub, {}};
  KeptSnapshots kept;
  for (int i = 0; i <= static_cast<int>(kMostMembers); ++i) {
    const FtnAddress board{kHighestZone, kHighestNetOrNode - i, kHighestNetOrNode - i};
    hub.members.push_back({board, hubKey().publicKey(), longestName});
    kept[board] = {testSnapshot(board, 1, {{longestPlayer, -3.4028235e38f}}), ""};
  }
  const Standings table = buildStandings(hub, kept, kHighestSequence, kTestDay);
  ASSERT_EQ(table.boards.size(), kMostMembers + 1);
  const std::string file = signedStandings(table);
  EXPECT_LE(file.size(), kMostStandingsBytes);
  EXPECT_EQ(parseStandingsBody(splitSignedFile(file)->body).value, table);
}

}  // namespace
}  // namespace bravano
