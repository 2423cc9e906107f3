// The high-score list as a bulletin: the door's own list, in its order and lines, in the
// game's colours for ANSI, without a control byte in ASCII, and escaped in HTML.
#include "sysop/bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_table.h"

namespace bravano {
namespace {

const std::string kFreed(44, '\0');
const std::string kCrLf = "\r\n";

PlayerList players() {
  return withoutFreedRecords(playerRecordBytes("Ann Lee", 120.5f) + kFreed +
                             playerRecordBytes("J\x94rg Lind", 30) +
                             playerRecordBytes("Zed<&>\"'", 500) + playerRecordBytes("Tab\tX", 7));
}

TEST(Bulletin, AnsiIsTheDoorsListInTheGamesColours) {
  const std::string yellow = "\x1b[0;1;33;40m";
  const std::string blinkingWhite = "\x1b[0;1;5;37;40m";
  const std::string lightBlue = "\x1b[0;1;34;40m";
  EXPECT_EQ(ansiBulletin(players()),
            yellow + kCrLf + "The USER to beat is: " + kCrLf + blinkingWhite +
                "*****[ Zed<&>\"' with $500 ]*****" + kCrLf + kCrLf + lightBlue +
                "1    Zed<&>\"'            $500" + kCrLf + "2    Ann Lee             $120.5" +
                kCrLf + "3    J\x94rg Lind           $30" + kCrLf + "4    Tab?X               $7" +
                kCrLf + kCrLf + "\x1b[0m");
}

TEST(Bulletin, AsciiHasNoControlByteButItsLineEnds) {
  const std::string text = asciiBulletin(players());
  EXPECT_EQ(text, kCrLf + "The USER to beat is: " + kCrLf + "*****[ Zed<&>\"' with $500 ]*****" +
                      kCrLf + kCrLf + "1    Zed<&>\"'            $500" + kCrLf +
                      "2    Ann Lee             $120.5" + kCrLf + "3    Jorg Lind           $30" +
                      kCrLf + "4    Tab?X               $7" + kCrLf + kCrLf);
  // Every PC character is one plain character, so the columns stay.
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string plain = plainAscii(everyByte);
  ASSERT_EQ(plain.size(), everyByte.size());
  for (const char c : plain) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << static_cast<int>(c);
  EXPECT_EQ(plainAscii("\x80\x82\x8e\x99\x9a\xa4\xe1 \x01\x1b\x7f"), "CeAOUns ???");
}

TEST(Bulletin, HtmlEscapesEveryNameAndSpeaksUtf8) {
  const std::string page = htmlBulletin(players());
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<strong class=\"best\">Zed&lt;&amp;&gt;&quot;&#39; with $500</strong>"),
            std::string::npos)
      << page;
  const size_t first = page.find(
      "<tr><td>1</td><td>Zed&lt;&amp;&gt;&quot;&#39;</td>"
      "<td class=\"money\">$500</td></tr>");
  const size_t second = page.find("<tr><td>2</td><td>Ann Lee</td>");
  const size_t third = page.find("<tr><td>3</td><td>J\xc3\xb6rg Lind</td>");
  const size_t fourth = page.find("<tr><td>4</td><td>Tab?X</td><td class=\"money\">$7</td>");
  EXPECT_TRUE(first < second && second < third && third < fourth && fourth != std::string::npos)
      << page;
  EXPECT_EQ(page.find("Zed<"), std::string::npos);
  EXPECT_EQ(page.find('\t'), std::string::npos);
}

TEST(Bulletin, TopKeepsTheFirstPlaces) {
  const std::string ascii = asciiBulletin(players(), 2);
  EXPECT_NE(ascii.find("2    Ann Lee"), std::string::npos);
  EXPECT_EQ(ascii.find("3    "), std::string::npos);
  const std::string page = htmlBulletin(players(), 1);
  EXPECT_NE(page.find("<td>1</td>"), std::string::npos);
  EXPECT_EQ(page.find("<td>2</td>"), std::string::npos);
}

// Nobody above $0: the door's list shows the player to beat as nobody.
TEST(Bulletin, AnEmptyListHasNobodyToBeat) {
  const PlayerList none = withoutFreedRecords(kFreed);
  EXPECT_EQ(asciiBulletin(none),
            kCrLf + "The USER to beat is: " + kCrLf + "*****[  ]*****" + kCrLf + kCrLf + kCrLf);
  const std::string page = htmlBulletin(none);
  EXPECT_EQ(page.find("class=\"best\""), std::string::npos);
  EXPECT_EQ(page.find("<td>"), std::string::npos);
}

}  // namespace
}  // namespace bravano
