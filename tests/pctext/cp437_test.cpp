#include "pctext/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace bravano {
namespace {

std::string bytesFrom(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

TEST(Cp437, UpperHalfIsThePcGraphicsSet) {
  EXPECT_EQ(cp437ToUtf8(bytesFrom(0x80, 0xFF)),
            "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
            "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
            "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
}

TEST(Cp437, LowBytesShowTheirGlyphsExceptTheConsoleControls) {
  // The suits 3 to 6 and the mark 30 are shown; BEL, BS, TAB, LF, CR and ESC act.
  EXPECT_EQ(cp437ToUtf8(bytesFrom(0x00, 0x1F)), " ☺☻♥♦♣♠\a\b\t\n♂♀\r♫☼►◄↕‼¶§▬↨↑↓→\x1b∟↔▲▼");
}

TEST(Cp437, PrintableAsciiIsUnchangedAndDeleteIsAHouse) {
  const std::string ascii = bytesFrom(0x20, 0x7E);
  EXPECT_EQ(cp437ToUtf8(ascii), ascii);
  EXPECT_EQ(cp437ToUtf8("\x7F"), "⌂");
}

TEST(Cp437, GlyphsOfTheConsoleControlsForAScreenThatShowsEveryByte) {
  const struct {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {{7, U'•'}, {8, U'◘'}, {9, U'○'}, {10, U'◙'}, {13, U'♪'}, {27, U'←'}, {0, U' '}};
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int{c.byte};
}

TEST(Cp437, AnsiSequencesAroundCardArtPassUnchanged) {
  const std::string picture = "\x1b[2;16H\x1b[0;31;47m\xda\x03 10\x1b[B\x1b[15D\x1e\x1b[0m\r\n";
  EXPECT_EQ(cp437ToUtf8(picture), "\x1b[2;16H\x1b[0;31;47m┌♥ 10\x1b[B\x1b[15D▲\x1b[0m\r\n");
  // Translated in two pieces that split the sequence, the text is the same.
  EXPECT_EQ(cp437ToUtf8(picture.substr(0, 12)) + cp437ToUtf8(picture.substr(12)),
            cp437ToUtf8(picture));
}

TEST(Cp437, ABrokenSequenceStillGivesValidUtf8) {
  EXPECT_EQ(cp437ToUtf8("\x1b[\xdb\x03m"), "\x1b[█♥m");
}

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  for (int byte = 1; byte <= 0xFF; ++byte) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<unsigned char>(byte))), byte) << byte;
  }
  EXPECT_EQ(unicodeToCp437(U' '), 0x20);
  EXPECT_EQ(unicodeToCp437(U'ä'), 0x84);
  EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(unicodeToCp437(U'\u00E8'), 0x8A);
}

}  // namespace
}  // namespace bravano
