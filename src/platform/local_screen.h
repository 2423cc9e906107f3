#pragma once
// The sysop's screen: a fixed 80 x 25 PC text screen with PC attributes (16 foreground
// colours, 8 backgrounds, blink), a text window in which text wraps at column 80 and
// scrolls, and the raw console channel through which ANSI sequences are interpreted.
// Rows and columns count from 1. Text is in the PC character set.

#include <string_view>

namespace bravano {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

class LocalScreen {
 public:
  virtual ~LocalScreen() = default;
  // foreground 0..15, plus 16 for blinking; background 0..7.
  virtual void setAttribute(int foreground, int background) = 0;
  // Text at the cursor in the current attribute. CR, LF, BS, BEL and TAB act as controls;
  // every other byte is shown as its PC glyph.
  virtual void write(std::string_view pcText) = 0;
  // The raw console channel: ANSI cursor, colour, clear and save/restore sequences are
  // interpreted as a DOS console driver does; the channel keeps its own colour.
  virtual void writeConsole(std::string_view pcBytes) = 0;
  virtual void moveCursor(int row, int column) = 0;
  virtual int cursorRow() const = 0;
  virtual int cursorColumn() const = 0;
  // The rows that text scrolls in; the cursor stays where it is.
  virtual void setWindow(int top, int bottom) = 0;
  // Blanks the rows of the text window and puts the cursor at its top-left corner.
  virtual void clearWindow() = 0;
  virtual void clearAll() = 0;
  virtual void setCursorVisible(bool visible) = 0;
  // Shows what has been drawn so far on the real terminal, if there is one.
  virtual void present() {}
};

}  // namespace bravano
