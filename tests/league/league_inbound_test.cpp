/*
 * Checks which names count as the league's files in an inbound folder and how one of them is set
 * aside. The folder test works on real files in a scratch folder and shows that a file renamed by
 * setAside drops out of leagueFilesIn.
 */
#include "league/league_inbound.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace bravano {
namespace {

TEST(LeagueInbound, TakesTheLeaguesNamesAndThoseTheMailerNumbered) {
  for (const char* name :
       {"ABCD2345.LGS", "abcd2345.lgs", "X.LGS", "ABCD2345.LGS.1", "ABCD2345.LGS.123456"}) {
    EXPECT_TRUE(isLeagueFileName(name, "LGS")) << name;
  }
  // Several of these lie one step past an accepted name: a base of nine characters, a number of
  // seven digits, an empty number.
  for (const char* name : {"ABCD2345.LGT", "ABCD23456.LGS", ".LGS", "AB-D.LGS", "ABCD2345.LGS.bad",
                           "ABCD2345.LGS.1.bad", "ABCD2345.LGS.", "ABCD2345.LGS.1234567",
                           "ABCD2345.LGSX", "0001a2b3.pkt", "ABCD2345.LGS.x"}) {
    EXPECT_FALSE(isLeagueFileName(name, "LGS")) << name;
  }
}

TEST(LeagueInbound, SetsAsideWithoutReplacingAnything) {
  ScratchFolder folder;
  folder.write("A.LGS", "first");
  folder.write("A.LGS.bad", "an earlier one");
  folder.write("B.LGS", "second");
  EXPECT_EQ(leagueFilesIn(folder.path(), "LGS"), (std::vector<std::string>{"A.LGS", "B.LGS"}));
  // A.LGS.bad is taken already, so a number goes in before the ending and neither file's content
  // is lost.
  EXPECT_EQ(setAside(folder.path(), "A.LGS"), "A.LGS.1.bad");
  EXPECT_EQ(folder.read("A.LGS.bad"), "an earlier one");
  EXPECT_EQ(folder.read("A.LGS.1.bad"), "first");
  EXPECT_EQ(leagueFilesIn(folder.path(), "LGS"), (std::vector<std::string>{"B.LGS"}));
}

}  // namespace
}  // namespace bravano
