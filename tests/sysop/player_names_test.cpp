// Names between the sysop's UTF-8 terminal and the player file's PC character set.
#include "sysop/player_names.h"

#include <gtest/gtest.h>

#include <string>

namespace bravano {
namespace {

TEST(PlayerNames, AnArgumentInUtf8IsTakenInThePcSetWhenTheSetHasItAll) {
  const struct {
    std::string argument;
    std::string pc;
  } cases[] = {
      {"Ann Lee", "Ann Lee"},
      {"J\xc3\xb6rg \xc3\x89mile", "J\x94rg \x90mile"},  // ö é
      {"\xc3\x9f", "\xe1"},                              // ß
      // A character the PC set lacks (the euro sign): the bytes as given.
      {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},
      // No UTF-8 at all (PC bytes from a script): as given.
      {"J\x94rg", "J\x94rg"},
      {"\xc3", "\xc3"},
      {"\xc0\xaf", "\xc0\xaf"},  // an encoding longer than needed
      // A PC glyph for a control byte (the heart, 3) is no name's: as given.
      {"\xe2\x99\xa5", "\xe2\x99\xa5"},
  };
  for (const auto& c : cases) EXPECT_EQ(pcTextOfArgument(c.argument), c.pc) << c.argument;
}

TEST(PlayerNames, AStoredNameIsShownInUtf8WithoutPaddingOrControlCharacters) {
  EXPECT_EQ(shownUtf8("J\x94rg Lind" + std::string(31, ' ')), "J\xc3\xb6rg Lind");
  EXPECT_EQ(shownUtf8("Tab\tEsc\x1b[2J   "), "Tab?Esc?[2J");
  EXPECT_EQ(shownUtf8(std::string(40, ' ')), "");
  EXPECT_EQ(foldedCase("Ann Lee \x94"), "ANN LEE \x94");
}

}  // namespace
}  // namespace bravano
