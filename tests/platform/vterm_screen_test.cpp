#include "platform/vterm_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bravano {
namespace {

TEST(VtermScreen, WritesPcGlyphsInPcColours) {
  VtermScreen screen;
  screen.moveCursor(3, 5);
  screen.setAttribute(14, 1);
  screen.write("A\x03\x1e\xc4");
  EXPECT_EQ(screen.rowText(3), "    A♥▲─");
  const ScreenCell cell = screen.cell(3, 5);
  EXPECT_EQ(cell.ch, U'A');
  EXPECT_EQ(cell.foreground, 14);
  EXPECT_EQ(cell.background, 1);
  EXPECT_FALSE(cell.blink);
  screen.setAttribute(31, 0);
  screen.write("B");
  EXPECT_EQ(screen.cell(3, 9).foreground, 15);
  EXPECT_TRUE(screen.cell(3, 9).blink);
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 10);
}

TEST(VtermScreen, TextWrapsAtColumn80AndScrollsInsideTheWindow) {
  VtermScreen screen;
  screen.moveCursor(24, 1);
  screen.write("status");
  screen.setWindow(1, 23);
  screen.moveCursor(23, 79);
  screen.write("xyz");
  EXPECT_EQ(screen.rowText(22).substr(78), "xy");  // the window scrolled one row up
  EXPECT_EQ(screen.rowText(23), "z");
  EXPECT_EQ(screen.rowText(24), "status");  // outside the window: untouched
}

// Downloaded ANSI art may hold anything: a colour sequence of 40 parameters used to crash
// the emulator; a scroll region or a mode would have broken the text window.
TEST(VtermScreen, ConsoleChannelIsScreenedOfWhatTheEmulatorMishandles) {
  VtermScreen screen;
  std::string manyParameters = "\x1b[";
  for (int i = 0; i < 40; ++i) manyParameters += "1;";
  screen.writeConsole(manyParameters + "31mX\x1b[3;10r\x1b[?6h\x1b[99999999999999999999CY");
  EXPECT_EQ(screen.cell(1, 1).ch, U'X');
  EXPECT_EQ(screen.cell(1, 1).foreground, 15);  // bright: the first 16 ones; the red was cut
  EXPECT_EQ(screen.cell(1, 80).ch, U'Y');       // the cursor as far right as it goes
  screen.setWindow(1, 23);
  screen.moveCursor(23, 1);
  screen.write("\r\nZ");
  EXPECT_EQ(screen.rowText(22), "");  // the window scrolled, rows 1 to 23 and no other
  EXPECT_EQ(screen.rowText(23), "Z");
}

TEST(VtermScreen, ConsoleChannelInterpretsAnsiAndKeepsItsOwnColour) {
  VtermScreen screen;
  screen.setAttribute(7, 0);
  screen.writeConsole("\x1b[2;16H\x1b[1;31;47mQ\x1b[s\x1b[5;1HR\x1b[uS");
  EXPECT_EQ(screen.cell(2, 16).ch, U'Q');
  EXPECT_EQ(screen.cell(2, 16).foreground, 12);
  EXPECT_EQ(screen.cell(2, 16).background, 7);
  EXPECT_EQ(screen.cell(5, 1).ch, U'R');
  EXPECT_EQ(screen.cell(2, 17).ch, U'S');
  // Ordinary text keeps the game's colour.
  screen.write("t");
  EXPECT_EQ(screen.cell(2, 18).foreground, 7);
  // And the console channel its own.
  screen.writeConsole("u");
  EXPECT_EQ(screen.cell(2, 19).foreground, 12);
  // Clearing the screen homes the cursor, as the DOS console driver does.
  screen.writeConsole("\x1b[2J");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.rowText(2), "");
}

TEST(VtermScreen, ClearWindowKeepsTheRowsOutsideIt) {
  VtermScreen screen;
  screen.moveCursor(24, 1);
  screen.write("kept");
  screen.moveCursor(5, 1);
  screen.write("gone");
  screen.setWindow(1, 23);
  screen.clearWindow();
  EXPECT_EQ(screen.rowText(5), "");
  EXPECT_EQ(screen.rowText(24), "kept");
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST(VtermScreen, BackspaceAndLineEndsActAsControls) {
  VtermScreen screen;
  screen.write("ab\b\bc\r\nd\x1b");
  EXPECT_EQ(screen.rowText(1), "cb");
  EXPECT_EQ(screen.rowText(2), "d←");  // ESC in ordinary text is a glyph
}

// The rows a presenter has to redraw: those written, cleared or scrolled since last time.
std::vector<int> changedRows(const VtermScreen& screen) {
  std::vector<int> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (screen.rowChanged(row)) rows.push_back(row);
  }
  return rows;
}

TEST(VtermScreen, TellsThePresenterWhichRowsChanged) {
  VtermScreen screen;
  EXPECT_EQ(changedRows(screen).size(), 25u);  // before the first presentation: all
  int presented = 0;
  screen.setPresenter([&](const VtermScreen&) { ++presented; });
  screen.present();
  EXPECT_EQ(presented, 1);
  EXPECT_TRUE(changedRows(screen).empty());

  screen.moveCursor(5, 79);
  screen.setAttribute(14, 1);
  EXPECT_TRUE(changedRows(screen).empty());  // moving and colouring change no cell
  screen.write("abc");                       // wraps onto row 6
  EXPECT_EQ(changedRows(screen), (std::vector<int>{5, 6}));
  screen.present();

  screen.setWindow(1, 23);
  screen.moveCursor(23, 1);
  screen.write("\r\n");  // scrolls the window
  EXPECT_EQ(changedRows(screen).size(), 23u);
  EXPECT_FALSE(screen.rowChanged(24));
  screen.present();

  screen.moveCursor(24, 1);
  screen.writeConsole("\x1b[K");
  screen.clearWindow();
  EXPECT_EQ(changedRows(screen).size(), 24u);
}

}  // namespace
}  // namespace bravano
