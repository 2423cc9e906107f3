// The sysop's changes to the player file: which record a name selects, that a change writes
// that record alone and whole, that a freed record is nobody's, and what the tool says.
#include "sysop/player_edits.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "platform/fakes/memory_file_system.h"
#include "records/player_file.h"
#include "support/game_table.h"
#include "sysop/sysop_refusal.h"

namespace bravano {
namespace {

// The whole 44 bytes of a freed record are zero, name and money alike, so comparing with this also
// shows that no part of the old name is left behind.
const std::string kFreed(44, '\0');

// A folder in memory that holds the player file and nothing else. The constructor makes the file
// even from an empty string, so a test of a folder without one has to use MemoryFileSystem itself.
struct Board {
  MemoryFileSystem files;
  explicit Board(const std::string& players) { files.files["BRAVANO.USR"] = players; }
  const std::string& players() { return files.files["BRAVANO.USR"]; }
};

// Replaces record n (from 1) of a file's bytes.
std::string withRecord(std::string file, long number, const std::string& record) {
  // Record n begins at byte (n - 1) * 44, so record 3 takes the place of bytes 88 to 131. The new
  // record must be 44 bytes too, or those after it would shift.
  file.replace(static_cast<size_t>(number - 1) * 44, 44, record);
  return file;
}

// Runs the change and returns the refusal's text, or an empty string when nothing was refused.
// Another kind of exception is not caught here and fails the test that called it.
std::string refusalOf(const std::function<void()>& change) {
  try {
    change();
  } catch (const SysopRefusal& refusal) {
    return refusal.what();
  }
  return "";
}

// The numbers at the right are the positions the tests below count on. Records 1 and 2 differ only
// in letter case, 4 and 5 hold the very same name, 7 is freed, and 8 has a letter outside ASCII.
// The count of eight matters too: the tests expect the next record to be number 9.
const std::string kPlayers = playerRecordBytes("JOHN SMITH", 50) +   // 1
                             playerRecordBytes("John Smith", 500) +  // 2
                             playerRecordBytes("Ann Lee", 120.5f) +  // 3
                             playerRecordBytes("BOB RAY", 7) +       // 4
                             playerRecordBytes("BOB RAY", 9) +       // 5
                             playerRecordBytes("eve fox", 1) +       // 6
                             kFreed +                                // 7
                             playerRecordBytes("J\x94rg Lind", 30);  // 8

// An exact match comes first, and another letter case counts only if a single record has it. "John
// Smith" is record 2 although record 1 differs from it only in case; "john smith" is neither
// exactly and could be both, so it is refused. Spaces after a name are ignored, spaces before it
// are not.
TEST(PlayerEdits, ANameSelectsItsRecordExactlyOrInTheOneOtherCase) {
  const struct {
    const char* name;
    long record;          // 0: refused
    const char* refusal;  // its beginning
  } cases[] = {
      {"Ann Lee", 3, ""},
      {"ann lee", 3, ""},
      {"Ann Lee   ", 3, ""},
      {"JOHN SMITH", 1, ""},
      {"John Smith", 2, ""},
      {"EVE FOX", 6, ""},
      {"J\x94rg Lind", 8, ""},
      {"john smith", 0,
       "no player is called \"john smith\", and 2 names differ from it only in letter case "
       "(record 1, JOHN SMITH; record 2, John Smith): give one as it is written, or merge them"},
      {"BOB RAY", 0,
       "2 records hold the name \"BOB RAY\" (records 4, 5): players merge makes them one"},
      {"bob ray", 0, "no player is called \"bob ray\", and 2 names differ"},
      {"Nobody Here", 0, "no player is called \"Nobody Here\""},
      {" Ann Lee", 0, "no player is called \" Ann Lee\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board(kPlayers);
    std::ostringstream report;
    // Setting the money serves to show which record the name selected: it is the one that holds 77
    // afterwards.
    const std::string refusal = refusalOf([&] { setPlayerMoney(board.files, c.name, 77, report); });
    if (c.record == 0) {
      // Only as much of the message is compared as the case gives, so a case may stop after the
      // part that matters. An empty text here would match anything, so a refused case needs some
      // words.
      EXPECT_EQ(refusal.substr(0, std::string(c.refusal).size()), c.refusal) << refusal;
      EXPECT_EQ(board.players(), kPlayers) << "nothing changed";
      continue;
    }
    EXPECT_EQ(refusal, "");
    // The 40 bytes of the name come from the file and not from the argument: "ann lee" must change
    // the money and leave "Ann Lee" as it was written.
    const std::string stored = kPlayers.substr(static_cast<size_t>(c.record - 1) * 44, 40);
    EXPECT_EQ(board.players(), withRecord(kPlayers, c.record, stored + floatBytes(77)));
  }
}

TEST(PlayerEdits, SetSaysWhatItChanged) {
  Board board(kPlayers);
  std::ostringstream report;
  setPlayerMoney(board.files, "Ann Lee", -15, report);
  EXPECT_EQ(report.str(), "Set record 3, Ann Lee to $-15 (was $120.5)\n");
}

// A freed record stays where it is, nobody's: the list and the log-in pass it over, and
// the name comes back, if at all, as a new record at the end.
TEST(PlayerEdits, RemoveFreesTheRecordWhereItStands) {
  Board board(kPlayers);
  std::ostringstream report;
  removePlayer(board.files, "ann lee", report);
  EXPECT_EQ(report.str(), "Freed record 3, Ann Lee ($120.5)\n");
  EXPECT_EQ(board.players(), withRecord(kPlayers, 3, kFreed));
  // The other records keep their numbers: the list skips 3 and 7 and does not count anew.
  for (const PlayerEntry& entry : listPlayers(board.files)) {
    EXPECT_NE(entry.recordNumber, 3);
    EXPECT_NE(entry.recordNumber, 7);
  }
  EXPECT_EQ(refusalOf([&] { removePlayer(board.files, "Ann Lee", report); }),
            "no player is called \"Ann Lee\"");
  PlayerFile players(board.files);
  // Neither freed place is taken again. The file still has eight records, so the new one is the
  // ninth.
  EXPECT_EQ(players.findOrAdd("Ann Lee").recordNumber, 9);
}

TEST(PlayerEdits, RenameWritesTheNewNameInThePlayersRecord) {
  Board board(kPlayers);
  std::ostringstream report;
  renamePlayer(board.files, "Ann Lee", "Ann Fox", report);
  EXPECT_EQ(report.str(), "Renamed record 3, Ann Lee to Ann Fox\n");
  // The money is compared along with the name, since a rename must carry the $120.5 over
  // unchanged.
  EXPECT_EQ(board.players(), withRecord(kPlayers, 3, playerRecordBytes("Ann Fox", 120.5f)));
  // Its own name in other letters is no other player's.
  renamePlayer(board.files, "ann fox", "ANN FOX", report);
  EXPECT_EQ(board.players(), withRecord(kPlayers, 3, playerRecordBytes("ANN FOX", 120.5f)));
}

TEST(PlayerEdits, RenameRefusesANameTheDoorCouldNotHaveGiven) {
  const struct {
    const char* what;
    std::string newName;
    const char* refusal;
  } cases[] = {
      {"another player's", "John Smith",
       "\"John Smith\" is a player already (record 2, John Smith): players merge, or remove one "
       "of them first"},
      {"blank", "   ", "a player's name cannot be blank"},
      {"empty", "", "a player's name cannot be blank"},
      {"an escape", "Ann\x1b[2J", "a player's name cannot hold a control character"},
      {"a tab", "Ann\tLee", "a player's name cannot hold a control character"},
      {"41 characters", std::string(41, 'A'),
       "\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\" is 41 characters long; the player file keeps "
       "40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board board(kPlayers);
    std::ostringstream report;
    // "Ann Lee" is in the file in every case, so the refusal can only be about the new name.
    EXPECT_EQ(refusalOf([&] { renamePlayer(board.files, "Ann Lee", c.newName, report); }),
              c.refusal);
    EXPECT_EQ(board.players(), kPlayers);
  }
}

// The most money is kept, not the sum: $50, $20 and $5 make $50, and $300, $10 and a damaged
// amount make $300. The amount moves into the record whose name is kept, even if another record
// held it.
TEST(PlayerEdits, MergeMakesNamesThatDifferInCaseOnePlayerWithTheMostMoney) {
  const std::string before = playerRecordBytes("JOHN SMITH", 50) +  // 1
                             playerRecordBytes("ANN LEE", 300) +    // 2
                             playerRecordBytes("John Smith", 20) +  // 3
                             playerRecordBytes("ann lee", 10) +     // 4
                             playerRecordBytes("john smith", 5) +   // 5
                             playerRecordBytes("BOB RAY", 7) +      // 6
                             playerRecordBytes("ANN LEE", std::numeric_limits<float>::quiet_NaN());
  Board board(before);
  std::ostringstream report;
  // The result counts the records freed (1, 5, 2 and 7), not the players that remain. BOB RAY has
  // no second record and is not touched.
  EXPECT_EQ(mergePlayers(board.files, report), 4);
  // The name kept is the first with a small letter, in its own record.
  EXPECT_EQ(board.players(), kFreed + kFreed + playerRecordBytes("John Smith", 50) +
                                 playerRecordBytes("ann lee", 300) + kFreed +
                                 playerRecordBytes("BOB RAY", 7) + kFreed);
  // The amounts in brackets are those from before the merge, and one that is not a number is
  // called damaged and counts as $0.
  EXPECT_EQ(report.str(),
            "Merged into record 3, John Smith: $50\n"
            "  freed record 1, JOHN SMITH ($50)\n"
            "  freed record 5, john smith ($5)\n"
            "Merged into record 4, ann lee: $300\n"
            "  freed record 2, ANN LEE ($300)\n"
            "  freed record 7, ANN LEE (damaged (counts as $0))\n");
  std::ostringstream again;
  // Four records are now all zero and so alike byte for byte. A second merge must not take them
  // for one name held four times.
  EXPECT_EQ(mergePlayers(board.files, again), 0);
  EXPECT_EQ(again.str(), "No two names differ only in letter case: nothing to merge\n");
}

// Names of capitals alone (two local games) keep the first; the same name twice is merged
// too.
TEST(PlayerEdits, MergeWithoutASmallLetterKeepsTheFirst) {
  // The first record stays although the second has more money, and takes over its $9.
  Board board(playerRecordBytes("BOB RAY", 7) + playerRecordBytes("BOB RAY", 9));
  std::ostringstream report;
  mergePlayers(board.files, report);
  EXPECT_EQ(board.players(), playerRecordBytes("BOB RAY", 9) + kFreed);
}

TEST(PlayerEdits, TheListIsInFileOrderAsATableOrForScripts) {
  // The ninth record's name holds a tab and an escape. Both are shown as "?", so a name can
  // neither add a column to the tab-separated list nor send a control sequence.
  Board board(kPlayers + playerRecordBytes("Tab\tEsc\x1b", 2.5f));
  std::ostringstream table;
  // The text to look for is matched in any letter case: "SMITH" finds John Smith too.
  printPlayers(listPlayers(board.files, "SMITH"), false, table);
  EXPECT_EQ(table.str(),
            "Record  Name                                      Money\n"
            "     1  JOHN SMITH                                $50\n"
            "     2  John Smith                                $500\n");
  std::ostringstream tsv;
  // For scripts there is no heading and no dollar sign. The record numbers are those of the file,
  // so 7 is missing, and the name's byte 0x94 comes out as the two UTF-8 bytes of ö.
  printPlayers(listPlayers(board.files), true, tsv);
  EXPECT_EQ(tsv.str(),
            "1\tJOHN SMITH\t50\n2\tJohn Smith\t500\n3\tAnn Lee\t120.5\n4\tBOB RAY\t7\n"
            "5\tBOB RAY\t9\n6\teve fox\t1\n8\tJ\xc3\xb6rg Lind\t30\n9\tTab?Esc?\t2.5\n");
  std::ostringstream none;
  printPlayers(listPlayers(board.files, "nobody"), false, none);
  EXPECT_EQ(none.str(), "Record  Name                                      Money\n(no players)\n");
}

TEST(PlayerEdits, AFolderWithoutAPlayerFileIsRefusedAndGetsNone) {
  MemoryFileSystem files;
  std::ostringstream report;
  const std::string refusal = "no BRAVANO.USR here: is this the door's folder? (-C DIR names it)";
  EXPECT_EQ(refusalOf([&] { listPlayers(files); }), refusal);
  EXPECT_EQ(refusalOf([&] { mergePlayers(files, report); }), refusal);
  EXPECT_EQ(refusalOf([&] { removePlayer(files, "Ann Lee", report); }), refusal);
  // Being asked about a file that is not there must not create it empty.
  EXPECT_TRUE(files.files.empty());
  // With no player file this answers that there is no record, where the calls above refuse.
  EXPECT_FALSE(loggedInRecord(files, "Ann Lee"));
}

// The record the door's log-in takes: the first holding the name exactly.
TEST(PlayerEdits, TheLoggedInRecordIsTheFirstHoldingTheName) {
  Board board(kPlayers);
  // The sysop's changes refuse "BOB RAY" because two records hold it; the log-in simply takes the
  // first, record 4. It does not fall back on another letter case either.
  EXPECT_EQ(loggedInRecord(board.files, "BOB RAY")->recordNumber, 4);
  EXPECT_FALSE(loggedInRecord(board.files, "bob ray"));
}

TEST(PlayerEdits, AnAmountIsAFiniteNumber) {
  EXPECT_EQ(moneyOfArgument("250"), 250);
  EXPECT_EQ(moneyOfArgument("12.5"), 12.5f);
  EXPECT_EQ(moneyOfArgument("-15"), -15);
  EXPECT_EQ(moneyOfArgument("0"), 0);
  // The whole text has to be the number, so a space or a letter on either side spoils it. "1e39"
  // is well formed but beyond the largest float, about 3.4e38, and would be infinite.
  for (const char* text : {"", "$5", "5 ", " 5", "5x", "nan", "inf", "1e39", "x"}) {
    EXPECT_FALSE(moneyOfArgument(text)) << text;
  }
}

}  // namespace
}  // namespace bravano
