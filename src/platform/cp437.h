#pragma once
// The PC character set (code page 437) and its Unicode characters.

#include <string>
#include <string_view>

namespace bravano {

// The Unicode character that the PC shows for a byte (0 shows as a blank).
char32_t cp437ToUnicode(unsigned char byte);

// Appends the UTF-8 encoding of a character.
void appendUtf8(std::string& out, char32_t ch);

// Translates PC text to UTF-8. ESC sequences (CSI ... final byte) and the control bytes
// CR, LF, BS, BEL, TAB and ESC pass unchanged; every other byte becomes its glyph.
std::string cp437ToUtf8(std::string_view text);

}  // namespace bravano
