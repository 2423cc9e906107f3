#pragma once
// The PC character set (code page 437) and its Unicode characters.

#include <optional>
#include <string>
#include <string_view>

namespace bravano {

// The Unicode character that the PC shows for a byte (0 shows as a blank).
char32_t cp437ToUnicode(unsigned char byte);

// Appends the UTF-8 encoding of a character.
void appendUtf8(std::string& out, char32_t ch);

// Translates PC text to UTF-8. ESC sequences (CSI ... final byte) and the control bytes
// CR, LF, BS, BEL, TAB and ESC pass unchanged; every other byte becomes its glyph, the
// suits 3 to 6 and the mark 30 included. A sequence is made of ASCII bytes, which the PC
// set shares with Unicode, so the translation goes byte by byte: text may be translated
// in pieces that split a sequence, and a broken sequence still gives valid UTF-8.
std::string cp437ToUtf8(std::string_view text);

// The byte whose glyph is the character, for text typed on a UTF-8 terminal: 0x84 for
// U+00E4, 0x03 for U+2665; U+0020 gives 0x20. Nothing for a character the PC set lacks.
std::optional<unsigned char> unicodeToCp437(char32_t character);

}  // namespace bravano
