// Showing text, colours, clearing, the cursor, the pause prompt and the local echo rule.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_door.h"
#include "support/terminal_screen.h"

namespace bravano {
namespace {

// Kept as a std::string so that kEsc + "[0m" joins into one string; two bare literals cannot be
// added in C++.
const std::string kEsc = "\x1b";

// Each case opens a new door, so no colour carries over from the case before. Three things are
// compared: the bytes sent, the colours stored back in the terminal state, and the cell that text
// written straight to the local screen then gets.
TEST(SetColour, SendsTheSequenceAndColoursTheLocalScreen) {
  struct Case {
    int foreground;
    int background;
    std::string sequence;
    int shownForeground;  // as stored back and as the local screen shows it
    int shownBackground;
  };
  // In a foreground the low three bits are the colour, 8 is bright and 16 is blink. Red and blue
  // swap bits on the way to the ANSI digit: 4 is sent as 31 and 1 as 34. So 14 (8 + 6) becomes
  // 1;33, and 31 (16 + 8 + 7) becomes 1;5;37.
  const Case cases[] = {
      {7, 0, kEsc + "[0;37;40m", 7, 0},
      {14, 0, kEsc + "[0;1;33;40m", 14, 0},
      {9, 0, kEsc + "[0;1;34;40m", 9, 0},
      {12, 0, kEsc + "[0;1;31;40m", 12, 0},
      {6, 0, kEsc + "[0;33;40m", 6, 0},
      {31, 0, kEsc + "[0;1;5;37;40m", 31, 0},
      {16, 0, kEsc + "[0;5;30;40m", 16, 0},
      {0, 7, kEsc + "[0;30;47m", 0, 7},
      {11, 1, kEsc + "[0;1;36;44m", 11, 1},
      // Text is never shown in its own background colour.
      {7, 7, kEsc + "[0;37;40m", 7, 0},
      {0, 0, kEsc + "[0;37;40m", 7, 0},
      {4, 4, kEsc + "[0;31;40m", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
    FakeDoor door;
    door.openRemote({.ansi = true, .localDisplayOn = false});
    door.terminal().setColour(c.foreground, c.background);
    EXPECT_EQ(door.takeReceived(), c.sequence);
    EXPECT_EQ(door.terminal().state().foregroundColour, c.shownForeground);
    // A background other than black lasts for one piece of output only.
    EXPECT_EQ(door.terminal().state().backgroundColour, Colour::Black);

    // The X bypasses the terminal and goes directly to the screen, so it shows which attributes
    // setColour left there, even with the local display off.
    door.screen.moveCursor(5, 1);
    door.screen.write("X");
    const ScreenCell cell = door.screen.cell(5, 1);
    // The screen keeps blink apart from the colour, while the state holds both in one number: 31
    // is stored as 31 but shows as colour 15 with blink set, and 16 as blinking black.
    EXPECT_EQ(cell.foreground, c.shownForeground & 15);
    // This is the background asked for, not the stored one: after 0 on 7 the state already says
    // black while the cell is still drawn on 7.
    EXPECT_EQ(cell.background, c.shownBackground);
    EXPECT_EQ(cell.blink, (c.shownForeground & Colour::Blink) != 0);
  }
}

TEST(SetColour, CorrectionsAreStoredBackInLocalMode) {
  FakeDoor door;
  door.openLocal({.ansi = true});
  const TerminalState& state = door.terminal().state();
  door.terminal().setColour(7, 7);
  EXPECT_EQ(state.foregroundColour, 7);
  EXPECT_EQ(state.backgroundColour, 0);
  // Normally the background gives way to black when both colours match. Black on black has nothing
  // lower to fall to, so there the foreground becomes 7 instead.
  door.terminal().setColour(0, 0);
  EXPECT_EQ(state.foregroundColour, 7);
  EXPECT_EQ(state.backgroundColour, 0);
}

// The fallback to black touches only the stored colour of a remote session. The text itself is
// drawn on white in both modes, which the last check confirms.
TEST(SetColour, BackgroundStaysInLocalModeAndFallsBackRemotely) {
  for (const bool remote : {false, true}) {
    SCOPED_TRACE(remote ? "remote" : "local");
    FakeDoor door;
    if (remote) {
      door.openRemote({.ansi = true});
    } else {
      door.openLocal({.ansi = true});
    }
    door.terminal().showText(Colour::Black, Colour::White, "ANY KEY");
    EXPECT_EQ(door.terminal().state().backgroundColour, remote ? Colour::Black : Colour::White);
    EXPECT_EQ(door.screen.cell(1, 1).background, Colour::White);
  }
}

// The reset stands between the carriage return and the line feed, so the move to the next row, and
// a scroll if it causes one, happens in the default colours.
TEST(ShowLine, RemoteAnsiWithLocalDisplayOffSendsColourTextAndReset) {
  FakeDoor door;
  door.openRemote({.ansi = true, .localDisplayOn = false});
  door.terminal().showLine(Colour::Yellow, "Hi");
  EXPECT_EQ(door.takeReceived(), kEsc + "[0;1;33;40mHi\r" + kEsc + "[0m\n");
  EXPECT_EQ(door.screenText(), "");
}

// With the local display on, the status line is updated after the output and the current colour is
// then restored, for the caller too; hence the extra sequence at the end. The cursor checks show
// that the update also puts the local cursor back.
TEST(ShowLine, RemoteAnsiWithLocalDisplayOnRepeatsTheColourAfterTheLine) {
  FakeDoor door;
  door.openRemote({.ansi = true});
  door.terminal().showLine(Colour::Yellow, "Hi");
  EXPECT_EQ(door.takeReceived(), kEsc + "[0;1;33;40mHi\r" + kEsc + "[0m\n" + kEsc + "[0;1;33;40m");
  EXPECT_EQ(door.screen.rowText(1), "Hi");
  EXPECT_EQ(door.screen.cell(1, 1).foreground, Colour::Yellow);
  EXPECT_EQ(door.screen.cursorRow(), 2);
  EXPECT_EQ(door.screen.cursorColumn(), 1);
}

TEST(ShowText, RemoteAnsiEndsWithTheResetAndNoLineEnd) {
  FakeDoor door;
  door.openRemote({.ansi = true, .localDisplayOn = false});
  door.terminal().showText(Colour::LightCyan, "Your bet? ");
  EXPECT_EQ(door.takeReceived(), kEsc + "[0;1;36;40mYour bet? " + kEsc + "[0m");
}

// Without ANSI the colour argument has no effect on either side: yellow is asked for, yet the
// caller gets bare text and the local cell stays white on black.
TEST(ShowText, PlainModeSendsExactlyTheTextAndAppliesNoColour) {
  FakeDoor door;
  door.openRemote();
  door.terminal().showText(Colour::Yellow, "Your bet? ");
  EXPECT_EQ(door.takeReceived(), "Your bet? ");
  door.terminal().showLine("Hi");
  EXPECT_EQ(door.takeReceived(), "Hi\r\n");
  // showText leaves the cursor after its last character, so the line shown next continues on the
  // same row.
  EXPECT_EQ(door.screen.rowText(1), "Your bet? Hi");
  EXPECT_EQ(door.screen.cell(1, 1).foreground, Colour::White);
  EXPECT_EQ(door.screen.cell(1, 1).background, Colour::Black);
}

TEST(ShowLine, EmptyTextShowsAnEmptyLine) {
  FakeDoor door;
  door.openRemote();
  door.terminal().showLine("");
  EXPECT_EQ(door.takeReceived(), "\r\n");
  EXPECT_EQ(door.screen.cursorRow(), 2);
}

// Every ANSI caller is sent the cursor home after the clear: not every terminal homes on
// ESC[2J. A UTF-8 caller's xterm-like terminal takes a form feed for a line feed, so it is
// cleared that way in plain text too.
TEST(ClearScreen, ClearsTheTextWindowKeepsTheStatusLineAndSendsNoChecks) {
  struct Case {
    bool ansi;
    bool utf8;
    std::string sent;
  };
  const Case cases[] = {
      {true, false, kEsc + "[2J" + kEsc + "[H\r"},
      {false, false, "\f\r"},
      {false, true, kEsc + "[2J" + kEsc + "[H\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    FakeDoor door;
    door.openRemote({.ansi = c.ansi});
    // The flag is set after the session has opened, so clearScreen has to look at it when called
    // and not rely on a choice made at opening.
    door.session().utf8Caller = c.utf8;
    door.terminal().showLine("some text");
    // Discards the bytes of the line above, so that the next comparison sees the clear alone.
    door.takeReceived();
    door.terminal().clearScreen();
    EXPECT_EQ(door.takeReceived(), c.sent);
    EXPECT_EQ(door.screen.rowText(1), "");
    EXPECT_EQ(door.screen.cursorRow(), 1);
    // Rows 24 and 25 hold the status line, outside the text window of rows 1 to 23, and must
    // survive the clear.
    EXPECT_NE(door.screen.rowText(24), "");
    EXPECT_NE(door.screen.rowText(25), "");
  }
}

// Rows are held to 1 to 23, which keeps placed text off the status line, and columns to 1 to 79.
// For 30, 100 the x lands at 23, 79 and the cursor ends in column 80, still on the same row.
TEST(MoveCursor, ClampsToTheTextWindowAndSendsThePosition) {
  struct Case {
    int row, column;
    std::string text;
    std::string sent;
    int atRow, atColumn;
  };
  const Case cases[] = {
      {24, 1, "", kEsc + "[23;1H", 23, 1},
      {0, 0, "", kEsc + "[1;1H", 1, 1},
      {5, 10, "ab", kEsc + "[5;10Hab", 5, 10},
      {30, 100, "x", kEsc + "[23;79Hx", 23, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    FakeDoor door;
    door.openRemote({.localDisplayOn = false});  // plain mode sends it too
    door.terminal().moveCursor(c.row, c.column, c.text);
    EXPECT_EQ(door.takeReceived(), c.sent);
    EXPECT_EQ(door.screen.cell(c.atRow, c.atColumn).ch,
              c.text.empty() ? U' ' : static_cast<char32_t>(c.text[0]));
    EXPECT_EQ(door.screen.cursorRow(), c.atRow);
    EXPECT_EQ(door.screen.cursorColumn(), c.atColumn + static_cast<int>(c.text.size()));
  }
}

// The display switch governs only showLine and showText. moveCursor with its text and clearScreen
// act on the local screen regardless, and the caller is sent all of it either way.
TEST(LocalEchoRule, DisplayOffHidesShownTextButNotClearingOrPlacedText) {
  FakeDoor door;
  door.openRemote({.localDisplayOn = false});
  door.screen.moveCursor(3, 1);
  door.screen.write("earlier");
  door.terminal().showLine("hidden");
  door.terminal().showText("hidden too");
  // The two leading line ends are the empty rows 1 and 2; nothing follows "earlier", where hidden
  // text would have landed.
  EXPECT_EQ(door.screenText(), "\n\nearlier\n");

  door.terminal().moveCursor(10, 5, "placed");
  EXPECT_EQ(door.screen.rowText(10), "    placed");
  door.terminal().clearScreen();
  EXPECT_EQ(door.screenText(), "");
  EXPECT_EQ(door.takeReceived(), "hidden\r\nhidden too" + kEsc + "[10;5Hplaced\f\r");
}

// A line is attached and already hung up, so a carrier check would end the session and a stray
// byte would show up in the caller's records. run gives nullopt because the body reaches its end.
TEST(LocalMode, SendsNothingAndNeverLooksAtTheCarrier) {
  FakeDoor door;
  door.openLocal({.ansi = true});
  door.attachLine();
  door.caller().hangUp();
  Terminal& terminal = door.terminal();
  door.keyboard.type("x");
  // The x answers the pause; the digits come a second later, so they are left for askLine.
  door.keyboard.typeAfter(1, "12\r");
  const auto end = door.run([&] {
    terminal.setColour(Colour::Yellow, Colour::Blue);
    terminal.showLine("line");
    terminal.showText("text");
    terminal.clearScreen();
    terminal.moveCursor(5, 5, "there");
    terminal.writeSerial("raw", true);
    // "there" loses its last two letters, the pause then shows and erases itself, and the question
    // follows at the same spot: "the" + "Bet? 12". The raw serial text never reaches the screen.
    terminal.eraseBack(2);
    EXPECT_FALSE(terminal.pressAnyKey());
    EXPECT_EQ(terminal.askLine("Bet? ", 4), "12");
  });
  EXPECT_EQ(end, std::nullopt);
  EXPECT_EQ(door.caller().received, "");
  EXPECT_EQ(door.caller().sentAfterHangUp, "");
  EXPECT_EQ(door.screen.rowText(5), "    theBet? 12");
}

// The 57 characters are 54 fixed ones plus the three of "DOS". One backspace, space, backspace per
// character brings the cursor back to where the prompt began, leaving the line above untouched.
TEST(PressAnyKey, ShowsThePromptThenErasesItsFiftySevenCharacters) {
  FakeDoor door;
  door.openRemote();
  door.terminal().showLine("above");
  door.takeReceived();
  door.caller().type("x");
  EXPECT_FALSE(door.terminal().pressAnyKey());
  const std::string prompt = "Press ANY KEY to continue... (A aborts to DOS sometime): ";
  ASSERT_EQ(prompt.size(), 57u);
  std::string erase;
  for (int i = 0; i < 57; ++i) erase += "\b \b";
  EXPECT_EQ(door.takeReceived(), prompt + erase);
  EXPECT_EQ(door.screen.rowText(1), "above");
  EXPECT_EQ(door.screen.rowText(2), "");
  EXPECT_EQ(door.screen.cursorRow(), 2);
  EXPECT_EQ(door.screen.cursorColumn(), 1);
  EXPECT_EQ(door.terminal().state().foregroundColour, Colour::Yellow);
  EXPECT_EQ(door.terminal().state().backgroundColour, Colour::Black);
}

// "The Poker Palace" has 16 characters, so the prompt has 70. That still fits on one row of 80, so
// the simple backspace erase applies.
TEST(PressAnyKey, EraseStepsFollowTheLengthOfTheBbsName) {
  FakeDoor door;
  door.openRemote({.localDisplayOn = false, .bbsName = "The Poker Palace"});
  door.caller().type("\r");
  door.terminal().pressAnyKey();
  const std::string received = door.takeReceived();
  std::string erase;
  for (size_t i = 0; i < 16 + 54; ++i) erase += "\b \b";
  // Guards the subtraction below: with fewer bytes than the erase, the unsigned difference would
  // wrap and substr would throw.
  ASSERT_GE(received.size(), erase.size());
  EXPECT_EQ(received.substr(received.size() - erase.size()), erase);
  EXPECT_EQ(received.substr(0, received.size() - erase.size()).size(), 16u + 54u);
}

TEST(PressAnyKey, OnlyAAborts) {
  const std::pair<std::string, bool> cases[] = {{"a", true},  {"A", true},  {"\r", false},
                                                {"x", false}, {" ", false}, {"N", false}};
  for (const auto& [key, aborts] : cases) {
    SCOPED_TRACE(key);
    FakeDoor door;
    door.openRemote();
    door.caller().type(key);
    EXPECT_EQ(door.terminal().pressAnyKey(), aborts);
    // The key that ends the pause is used up by it, so it cannot answer the next question.
    EXPECT_EQ(door.terminal().state().typeAhead, "");
  }
}

// The prompt goes out as three pieces, each with its own colour and reset, and only ANY KEY is
// black on white. Yellow is set once more ahead of the erase, and no reset follows it.
TEST(PressAnyKey, AnsiPromptBytes) {
  FakeDoor door;
  door.openRemote({.ansi = true, .localDisplayOn = false});
  door.caller().type("x");
  door.terminal().pressAnyKey();
  std::string erase;
  for (int i = 0; i < 57; ++i) erase += "\b \b";
  EXPECT_EQ(door.takeReceived(),
            kEsc + "[0;1;33;40mPress " + kEsc + "[0m" +     //
                kEsc + "[0;30;47mANY KEY" + kEsc + "[0m" +  //
                kEsc + "[0;1;33;40m to continue... (A aborts to DOS sometime): " + kEsc +
                "[0m" +  //
                kEsc + "[0;1;33;40m" + erase);
}

// A BBS name of 26 characters or more makes the prompt a whole row or more. Its erase takes
// back the prompt where it stands, across rows and out of a full row's last column, on the
// local screen and on an ANSI caller's (with cursor moves), and leaves the cursor where the
// prompt began. A plain caller's erase stays BS, space, BS, which is exact for a prompt of
// one whole row.
TEST(PressAnyKey, APromptOfAWholeRowOrMoreIsErasedWhereItStands) {
  std::string backspaces;
  for (int i = 0; i < 80; ++i) backspaces += "\b \b";
  // Rows are cleared from the lowest upwards. A name of 120 gives 174 characters, two full rows
  // and 14 more: the 14 are overwritten with spaces, then each full row is reached with ESC[A and
  // cleared with ESC[K. A name of 26 gives exactly 80, so one ESC[K is enough.
  const struct {
    bool ansi;
    size_t nameLength;  // the prompt is 54 characters longer
    std::string erase;
  } cases[] = {
      {true, 26, "\r" + kEsc + "[K\r"},
      {true, 30, "\r    " + kEsc + "[A\r" + kEsc + "[K\r"},
      {true, 120,
       "\r" + std::string(14, ' ') + kEsc + "[A\r" + kEsc + "[K" + kEsc + "[A\r" + kEsc + "[K\r"},
      {false, 26, backspaces},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nameLength) + (c.ansi ? " ANSI" : " plain"));
    FakeDoor door;
    door.openRemote({.ansi = c.ansi, .bbsName = std::string(c.nameLength, 'B')});
    // Takes row 1, so an erase that climbs one row too far would wipe it.
    door.terminal().showLine("above");
    door.caller().type("x");
    door.terminal().pressAnyKey();
    const std::string received = door.takeReceived();
    ASSERT_GE(received.size(), c.erase.size());
    EXPECT_EQ(received.substr(received.size() - c.erase.size()), c.erase);
    door.terminal().showLine("below");
    // A second screen plays back the caller's bytes, because the door's own screen shows only the
    // local side.
    TerminalScreen caller(kScreenRows, kScreenColumns, false);
    caller.write(received + door.takeReceived());
    // "below" must stand on row 2, where the prompt began. The longest prompt ran over rows 2 to
    // 4, so rows 3 and 4 would show anything left of it.
    for (const auto& [row, text] : {std::pair{1, "above"}, {2, "below"}, {3, ""}, {4, ""}}) {
      EXPECT_EQ(door.screen.rowText(row), text) << row;
      EXPECT_EQ(caller.row(row), text) << row;
    }
    EXPECT_EQ(door.screen.cursorRow(), 3);
    EXPECT_EQ(caller.cursorRow(), 3);
  }
}

// A line end on the serial side is a bare carriage return, while on the console it moves to the
// start of the next row. Console text appears even with the local display off.
TEST(WriteSerialAndConsole, AddTheirChannelsLineEnds) {
  FakeDoor door;
  door.openRemote({.localDisplayOn = false});
  door.terminal().writeSerial("card", true);
  door.terminal().writeSerial("art");
  EXPECT_EQ(door.takeReceived(), "card\rart");
  door.screen.moveCursor(1, 1);
  door.terminal().writeConsole("\x1b[1;33mone", true);
  door.terminal().writeConsole("two");
  EXPECT_EQ(door.screen.rowText(1), "one");
  EXPECT_EQ(door.screen.rowText(2), "two");
  // The escape sequence is carried out, not shown, and its colour lasts into the next writeConsole
  // call.
  EXPECT_EQ(door.screen.cell(2, 1).foreground, Colour::Yellow);
}

}  // namespace
}  // namespace bravano
