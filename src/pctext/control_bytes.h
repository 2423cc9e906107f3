#pragma once
// The control bytes of PC text, and the bytes each kind of output acts on. The PC set has
// a glyph for every byte, the control bytes too (13 draws a note), so what an output does
// not act on it shows as the glyph:
// - text on the local screen acts on CR, LF, BS, BEL and TAB, and shows ESC as an arrow;
// - the console driver acts on those and on ESC, which starts an ANSI sequence;
// - a caller's terminal acts on those, ESC, and FF, which clears a plain-text screen.

#include <string>
#include <string_view>

namespace bravano {

constexpr unsigned char kBell = 7;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kEnter = 13;  // CR, which the Enter key sends and a line end starts with
constexpr unsigned char kEscape = 27;
constexpr unsigned char kDelete = 127;  // what today's terminals send for Backspace
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kFirstHighByte = 0x80;  // the PC's own characters, or UTF-8's

// A byte below the blank, or DEL: what a name must not carry to another caller's screen.
constexpr bool isControlByte(unsigned char byte) {
  return byte < kFirstPrintable || byte == kDelete;
}

// The text with each control byte (the tab too) shown as "?": for a line that must stay one
// line and act on no screen (a log's field, a note to the sysop).
inline std::string controlBytesShown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (isControlByte(static_cast<unsigned char>(c))) c = '?';
  }
  return shown;
}

constexpr bool actsOnLocalScreen(unsigned char byte) {
  return byte == kEnter || byte == kLineFeed || byte == kBackspace || byte == kBell || byte == kTab;
}

constexpr bool actsOnConsoleDriver(unsigned char byte) {
  return actsOnLocalScreen(byte) || byte == kEscape;
}

constexpr bool actsOnCallerTerminal(unsigned char byte) {
  return actsOnConsoleDriver(byte) || byte == kFormFeed;
}

}  // namespace bravano
