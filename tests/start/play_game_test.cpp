#include <gtest/gtest.h>

#include "records/stats_file.h"
#include "start/stages.h"
#include "support/game_table.h"

namespace bravano {
namespace {

// The abort key at the pause after the instructions ends the game before any round: the
// end of the game saves the new player's record and the statistics.
TEST(PlayDoorGame, AbortAfterTheInstructionsGoesStraightToTheEnd) {
  GameTable d;
  d.door.session.playerName = "JOHN SMITH";
  d.files.files["BRAVANO.CRD"] = std::string(55 * 2, '\n');
  d.files.files["BRAVANO.ASC"] = "TITLE\r\n";
  d.files.files["BRAVANO.INS"] = "How to play.\r\n";
  d.files.files["BRAVANO.STS"] = "";
  d.keyboard.type("n");          // no colour
  d.keyboard.typeAfter(1, " ");  // the title's pause
  d.keyboard.typeAfter(2, "y");  // instructions
  d.keyboard.typeAfter(3, "a");  // abort at the pause before the first round
  d.keyboard.typeAfter(4, "n");
  d.keyboard.typeAfter(5, "n");
  playDoorGame(d.door);

  const std::string screen = d.windowText();
  EXPECT_EQ(occurrences(screen, "Your hand:"), 0);
  EXPECT_EQ(occurrences(screen, "You have $200 left."), 1);
  EXPECT_EQ(d.files.files["BRAVANO.USR"], playerRecordBytes("JOHN SMITH", 200));
  EXPECT_EQ(decodeStats(d.files.files["BRAVANO.STS"]).houseMoney, 5000);
  EXPECT_TRUE(d.keyboard.empty());
}

}  // namespace
}  // namespace bravano
