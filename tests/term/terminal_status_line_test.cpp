// The session clock and its time limit, the status line, the time warning and the
// sysop's keys F8 and F9.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/fake_door.h"
#include "support/terminal_screen.h"

namespace bravano {
namespace {

const std::string kEsc = "\x1b";
constexpr int kTen = 10 * 3600;
const Key kF8{Key::Kind::F8, 0};
const Key kF9{Key::Kind::F9, 0};

// The characters of a row from one column to another, as UTF-8.
std::string cells(const VtermScreen& screen, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) {
    text += static_cast<char>(screen.cell(row, column).ch);
  }
  return text;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(StatusLine, LaysOutTheCallerTheTitleTheModeAndTheTime) {
  FakeDoor door(kTen);
  door.openLocal();
  const VtermScreen& screen = door.screen;
  EXPECT_EQ(cells(screen, 24, 1, 11), " John Smith");
  EXPECT_EQ(cells(screen, 24, 29, 50), "Bravano! - Version 1.0");
  EXPECT_EQ(screen.cell(24, 28).ch, U' ');
  EXPECT_EQ(cells(screen, 24, 65, 71), "(Local)");
  EXPECT_EQ(cells(screen, 24, 74, 80), "TL:    ");
  EXPECT_EQ(screen.rowText(25), " (F8)Exit (F9)Snoop    Another Fine Orlenby Program!");
  for (const int row : {24, 25}) {
    for (const int column : {1, 40, 80}) {
      EXPECT_EQ(screen.cell(row, column).foreground, Colour::LightCyan);
      EXPECT_EQ(screen.cell(row, column).background, Colour::Blue);
    }
  }
  // The text window is rows 1 to 23 and the local colour is back to 7 on 0.
  EXPECT_EQ(screen.windowBottom(), 23);
  door.terminal().showLine("x");
  EXPECT_EQ(cells(screen, 24, 77, 79), "999");
  EXPECT_EQ(screen.cell(24, 77).foreground, Colour::BrightWhite);
  EXPECT_EQ(screen.cell(24, 77).background, Colour::Blue);
  EXPECT_EQ(screen.cell(1, 1).foreground, Colour::White);
  EXPECT_EQ(screen.cell(1, 1).background, Colour::Black);
}

TEST(StatusLine, NamesARemoteSession) {
  FakeDoor door;
  door.openRemote();
  EXPECT_EQ(cells(door.screen, 24, 65, 72), "(Remote)");
}

TEST(StatusLine, ALongNameIsCutBeforeTheTitle) {
  FakeDoor door;
  door.openLocal({.firstName = "Bartholomew", .lastName = "Featherstonehaugh-Smythe"});
  EXPECT_EQ(cells(door.screen, 24, 1, 28), " Bartholomew Featherstoneha ");
  EXPECT_EQ(cells(door.screen, 24, 29, 50), "Bravano! - Version 1.0");
}

TEST(StatusLine, MinutesLeftStandRightAlignedInColumns77To79) {
  struct Case {
    float maxMinutes;
    double elapsedSeconds;
    std::string shown;
  };
  const Case cases[] = {
      {30, 25 * 60, "  5"}, {30, 24 * 60 + 59.5, "  5"},
      {30, 24 * 60, "  6"}, {120, 0, "120"},
      {999, 0, "999"},      {999, 1, "998"},
      {1500, 0, "999"},     {30, 29 * 60 + 59, "  0"},
      {0.5, 0, "  0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + " after " + std::to_string(c.elapsedSeconds));
    FakeDoor door(kTen);
    door.openRemote({.maxMinutes = c.maxMinutes});
    door.clock.advanceSeconds(c.elapsedSeconds);
    door.terminal().showText("x");  // text without a line end brings no time warning
    EXPECT_EQ(cells(door.screen, 24, 77, 80), c.shown + " ");
  }
}

TEST(StatusLine, MinutesAreCountedOnAcrossMidnight) {
  FakeDoor door(23 * 3600 + 50 * 60);
  door.openRemote({.maxMinutes = 30});
  door.clock.setTimeOfDay(0, 10, 0);
  door.terminal().showText("x");
  EXPECT_EQ(cells(door.screen, 24, 77, 79), " 10");
}

TEST(StatusLine, InAnsiModeTheUpdateRestoresTheColourForTheCaller) {
  FakeDoor door;
  door.openRemote({.ansi = true});
  door.terminal().showText(Colour::LightRed, "x");
  EXPECT_EQ(door.takeReceived(), kEsc + "[0;1;31;40mx" + kEsc + "[0m" + kEsc + "[0;1;31;40m");
  door.terminal().showText(Colour::LightRed, "y");
  EXPECT_EQ(door.screen.cell(1, 2).foreground, Colour::LightRed);
}

TEST(TimeLimit, EndsAtTheFirstOutputAfterTheLastSecond) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 30});
  EXPECT_EQ(door.terminal().minutesLeft(), 30);
  door.clock.setTimeOfDay(10, 30, 0);
  const auto end = door.run([&] {
    door.terminal().showText("still there");
    door.clock.setTimeOfDay(10, 30, 1);
    door.terminal().showText("gone");
    door.terminal().showText("never");
  });
  EXPECT_EQ(end, EndReason::TimeLimit);
  const std::string received = door.takeReceived();
  EXPECT_EQ(received, "still theregoneTIME LIMIT EXCEEDED!\r\n");
  EXPECT_EQ(occurrences(door.screenText(), "TIME LIMIT EXCEEDED!"), 1u);
}

TEST(TimeLimit, IsShownInTheCurrentColours) {
  FakeDoor door(kTen);
  door.openRemote({.ansi = true, .localDisplayOn = false, .maxMinutes = 1});
  door.clock.advanceSeconds(61);
  const auto end = door.run([&] { door.terminal().showLine(Colour::Yellow, "x"); });
  EXPECT_EQ(end, EndReason::TimeLimit);
  const std::string yellow = kEsc + "[0;1;33;40m";
  const std::string reset = kEsc + "[0m";
  EXPECT_EQ(door.takeReceived(),
            yellow + "x\r" + reset + "\n" + yellow + "TIME LIMIT EXCEEDED!\r" + reset + "\n");
}

TEST(TimeLimit, IsNotCheckedWhileWaitingAtAPrompt) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 1, .idleMinutesText = "10"});
  door.caller().typeAfter(5 * 60, "Y");
  std::string answer;
  const auto end = door.run([&] { answer = door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::TimeLimit);  // the echo's line end is the first output after it
  EXPECT_EQ(door.takeReceived(),
            "\a\r** YOU HAVE 1 MINUTE REMAINING!! **\r\nY\r\nTIME LIMIT EXCEEDED!\r\n");
}

TEST(TimeLimit, ASessionThatRunsPastMidnightIsStillTimed) {
  FakeDoor door(23 * 3600 + 50 * 60);
  door.openRemote({.maxMinutes = 30});
  const auto end = door.run([&] {
    door.clock.setTimeOfDay(0, 20, 0);
    door.terminal().showText("a");
    door.clock.setTimeOfDay(0, 20, 1);
    door.terminal().showText("b");
  });
  EXPECT_EQ(end, EndReason::TimeLimit);
  EXPECT_EQ(door.takeReceived(), "abTIME LIMIT EXCEEDED!\r\n");
}

// The warning comes while a question waits, so it stays on the screen until the answer:
// the question gives way to it on its row and is shown again below it.
TEST(TimeWarning, RingsAtFiveMinutesAndAtEachMinuteDownToOneWhileAQuestionWaits) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 30, .idleMinutesText = "60"});
  door.clock.setTimeOfDay(10, 20, 0);
  door.caller().typeAfter(9 * 60 + 30, "Y");  // at 10:29:30
  EXPECT_EQ(door.terminal().askLine("Bet? ", 1), "Y");
  std::string expected = "Bet? ";
  for (const char* minutes : {"5 MINUTES", "4 MINUTES", "3 MINUTES", "2 MINUTES", "1 MINUTE"}) {
    expected += std::string("\b \b\b \b\b \b\b \b\b \b\a\r** YOU HAVE ") + minutes +
                " REMAINING!! **\r\nBet? ";
  }
  EXPECT_EQ(door.takeReceived(), expected + "Y\r\n");
  EXPECT_EQ(door.screen.rowText(1), "** YOU HAVE 5 MINUTES REMAINING!! **");
  EXPECT_EQ(door.screen.rowText(5), "** YOU HAVE 1 MINUTE REMAINING!! **");
  EXPECT_EQ(door.screen.rowText(6), "Bet? Y");
  EXPECT_EQ(cells(door.screen, 24, 77, 79), "  0");
}

TEST(TimeWarning, FallsDueWhenFiveMinutesAreLeft) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 30, .idleMinutesText = "60"});
  door.clock.setTimeOfDay(10, 24, 59);  // five minutes and a second left: no warning yet
  door.caller().typeAfter(0.5, "a");
  door.terminal().askLine("", 1);
  EXPECT_EQ(door.takeReceived(), "a\r\n");
  door.caller().typeAfter(2, "b");
  door.terminal().askLine("", 1);
  EXPECT_EQ(door.takeReceived(), "\a\r** YOU HAVE 5 MINUTES REMAINING!! **\r\nb\r\n");
}

TEST(TimeWarning, AShortSessionIsWarnedAtItsFirstQuestion) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 2, .idleMinutesText = "10"});
  door.caller().typeAfter(30, "a");
  door.terminal().askLine("", 1);
  EXPECT_EQ(door.takeReceived(), "\a\r** YOU HAVE 2 MINUTES REMAINING!! **\r\na\r\n");
  door.caller().typeAfter(80, "b");  // at 10:01:50; the last minute began at 10:01:00
  door.terminal().askLine("", 1);
  EXPECT_EQ(door.takeReceived(), "\a\r** YOU HAVE 1 MINUTE REMAINING!! **\r\nb\r\n");
  door.caller().typeAfter(5, "c");
  door.terminal().askLine("", 1);
  EXPECT_EQ(door.takeReceived(), "c\r\n");
}

TEST(TimeWarning, TakesThePausesRowAndThePauseIsShownAndErasedBelowIt) {
  FakeDoor door(kTen);
  door.openRemote({.ansi = true, .maxMinutes = 30, .idleMinutesText = "60"});
  door.clock.setTimeOfDay(10, 27, 0);
  door.terminal().showLine(Colour::Yellow, "Your hand:");
  door.caller().typeAfter(10, "x");
  EXPECT_FALSE(door.terminal().pressAnyKey());
  EXPECT_EQ(door.screen.rowText(1), "Your hand:");
  EXPECT_EQ(door.screen.rowText(2), "** YOU HAVE 3 MINUTES REMAINING!! **");
  EXPECT_EQ(door.screen.rowText(3), "");
  EXPECT_EQ(door.screen.cursorRow(), 3);
  EXPECT_EQ(door.screen.cursorColumn(), 1);
  // The pause below the warning came in its colours.
  const std::string received = door.takeReceived();
  const size_t warning = received.find("** YOU HAVE 3 MINUTES");
  ASSERT_NE(warning, std::string::npos);
  EXPECT_NE(received.find(kEsc + "[0;1;33;40mPress " + kEsc + "[0m", warning), std::string::npos);
  EXPECT_NE(received.find(kEsc + "[0;30;47mANY KEY" + kEsc + "[0m", warning), std::string::npos);
}

// The rows a text fills from column 1, as a screen shows them (trailing blanks dropped).
std::vector<std::string> rowsOf(const std::string& text) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < text.size(); at += kScreenColumns) {
    std::string row = text.substr(at, kScreenColumns);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// A pause prompt of a whole row or more (a BBS name of 26 characters or more) is shown again
// below the warning too, and the pause's erase takes back that prompt alone: the warning
// stays. In colour the prompt gives way to the warning on its row, as a shorter one does; a
// plain caller's screen cannot take back a whole row, so there the prompt stays above the
// warning, and of the prompt shown again the rows above the cursor's stay as well.
TEST(TimeWarning, APauseOfAWholeRowOrMoreIsShownAgainBelowTheWarning) {
  const std::string warning = "** YOU HAVE 3 MINUTES REMAINING!! **";
  for (const bool ansi : {true, false}) {
    for (const size_t nameLength : {26, 30}) {
      SCOPED_TRACE(std::to_string(nameLength) + (ansi ? " ANSI" : " plain"));
      const std::string name(nameLength, 'B');
      const std::string prompt =
          "Press ANY KEY to continue... (A aborts to " + name + " sometime): ";
      const std::vector<std::string> promptRows = rowsOf(prompt);
      FakeDoor door(kTen);
      door.openRemote({.ansi = ansi, .maxMinutes = 30, .idleMinutesText = "60", .bbsName = name});
      door.clock.setTimeOfDay(10, 27, 0);
      door.terminal().showLine(Colour::Yellow, "Your hand:");
      door.caller().typeAfter(10, "x");
      EXPECT_FALSE(door.terminal().pressAnyKey());
      const std::string received = door.takeReceived();

      // What the caller saw while the door waited for the key: the warning, and below it
      // the prompt again, with the cursor after it.
      std::string erase;
      if (!ansi) {
        for (size_t i = 0; i < prompt.size(); ++i) erase += "\b \b";
      } else if (prompt.size() == 80) {
        erase = "\r" + kEsc + "[K\r";
      } else {
        erase = "\r" + std::string(prompt.size() - 80, ' ') + kEsc + "[A\r" + kEsc + "[K\r";
      }
      ASSERT_GE(received.size(), erase.size());
      ASSERT_EQ(received.substr(received.size() - erase.size()), erase);
      TerminalScreen caller(kScreenRows, kScreenColumns, false);
      caller.write(received.substr(0, received.size() - erase.size()));
      const int warningRow = ansi ? 2 : 2 + static_cast<int>(promptRows.size());
      EXPECT_EQ(caller.row(warningRow), warning);
      for (size_t i = 0; i < promptRows.size(); ++i) {
        EXPECT_EQ(caller.row(warningRow + 1 + static_cast<int>(i)), promptRows[i]) << i;
      }
      const int promptEnd = warningRow + static_cast<int>(promptRows.size());
      EXPECT_EQ(caller.cursorRow(), promptEnd);
      EXPECT_EQ(caller.cursorColumn(),
                prompt.size() == 80 ? 80 : static_cast<int>(prompt.size()) - 79);

      // After the key: the prompt shown again is gone (on a plain caller's screen, from the
      // cursor's row), the warning stays, and the cursor stands where the prompt began.
      caller.write(erase);
      EXPECT_EQ(caller.row(warningRow), warning);
      EXPECT_EQ(door.screen.rowText(warningRow), warning);
      EXPECT_EQ(door.screen.rowText(1), "Your hand:");
      for (int row = warningRow + 1; row <= promptEnd + 1; ++row) {
        EXPECT_EQ(door.screen.rowText(row), "") << row;
        if (ansi || row == promptEnd) {
          EXPECT_EQ(caller.row(row), "") << row;
        }
      }
      EXPECT_EQ(door.screen.cursorRow(), warningRow + 1);
      EXPECT_EQ(door.screen.cursorColumn(), 1);
      EXPECT_EQ(caller.cursorRow(), ansi ? warningRow + 1 : promptEnd);
      EXPECT_EQ(caller.cursorColumn(), 1);
    }
  }
}

// A session whose minutes are used up before it began (line 7 of 0, or below) has no
// warning left to wait for: the door waits for the key, and ends at the output after it.
TEST(TimeWarning, NoneIsWaitedForWhenTheTimeIsUpAlready) {
  for (const float maxMinutes : {0.0f, -5.0f}) {
    SCOPED_TRACE(maxMinutes);
    FakeDoor door(kTen);
    door.openRemote({.maxMinutes = maxMinutes, .idleMinutesText = "3"});
    door.caller().typeAfter(10, "Y");
    const int waitsBefore = door.waiter.waits;
    EXPECT_EQ(door.run([&] { door.terminal().askLine("", 1); }), EndReason::TimeLimit);
    EXPECT_EQ(door.waiter.waits - waitsBefore, 1);
    EXPECT_EQ(door.takeReceived(), "Y\r\nTIME LIMIT EXCEEDED!\r\n");
  }
}

// Nothing follows the line that ends the session.
TEST(TimeWarning, NeverFollowsTheIdleTimeout) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 4, .idleMinutesText = "2"});
  const auto end = door.run([&] { door.terminal().askLine("Bet? ", 1); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  const std::string received = door.takeReceived();
  EXPECT_EQ(occurrences(received, "REMAINING"), 3u);  // 4, 3 and 2 minutes
  const std::string last = "NO INPUT IN 2 MINUTES! YOU'RE LOGGED OFF!\r\n";
  EXPECT_EQ(received.substr(received.size() - last.size()), last);
}

TEST(TimeLimit, NeverFollowsTheIdleTimeoutEither) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 1, .idleMinutesText = "3"});
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  const std::string received = door.takeReceived();
  const std::string last = "NO INPUT IN 3 MINUTES! YOU'RE LOGGED OFF!\r\n";
  EXPECT_EQ(received.substr(received.size() - last.size()), last);
  EXPECT_EQ(occurrences(received, "TIME LIMIT"), 0u);
}

// Line 7 of BRAVANO.CFG may hold any number: minutes too many to measure are no practical
// limit. The status line shows 999; no warning and no time limit ever come.
TEST(TimeLimit, MinutesTooManyToMeasureAreNoLimit) {
  for (const float maxMinutes : {3e9f, 1e30f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(maxMinutes);
    FakeDoor door(kTen);
    door.openRemote({.maxMinutes = maxMinutes, .idleMinutesText = "100000"});
    Terminal& terminal = door.terminal();
    for (const double hours : {0.0, 1.0, 1000.0, 9000.0}) {
      door.clock.advanceSeconds(hours * 3600);
      terminal.showLine("a line");
      door.caller().typeAfter(1, "Y");
      EXPECT_EQ(terminal.askLine("", 1), "Y");
    }
    EXPECT_EQ(occurrences(door.takeReceived(), "\a"), 0u);
    EXPECT_EQ(cells(door.screen, 24, 77, 79), "999");
  }
}

TEST(TimeWarning, StaysOutOfTheClosingScreens) {
  FakeDoor door(kTen);
  door.openRemote({.maxMinutes = 30});
  door.clock.setTimeOfDay(10, 27, 0);
  door.keyboard.press(kF8);
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::SentBack);
  EXPECT_EQ(occurrences(door.takeReceived(), "MINUTES REMAINING"), 0u);
}

TEST(F9, SwitchesTheLocalDisplayOfARemoteSessionOffAndOn) {
  FakeDoor door(kTen);
  door.openRemote();
  Terminal& terminal = door.terminal();
  terminal.showLine("before");
  EXPECT_EQ(cells(door.screen, 24, 77, 79), "999");

  door.keyboard.press(kF9);
  terminal.serviceSysopKeys();
  EXPECT_FALSE(door.session().localDisplayOn);
  EXPECT_EQ(door.screen.rowText(24), "");
  EXPECT_EQ(door.screen.cell(24, 1).background, Colour::Black);
  EXPECT_EQ(door.screen.rowText(25), " (F8)Exit (F9)Snoop    Another Fine Orlenby Program!");
  EXPECT_EQ(door.screen.cursorRow(), 2);  // the cursor is back where it was
  EXPECT_EQ(door.screen.cursorColumn(), 1);

  door.clock.advanceSeconds(120);
  terminal.showLine("unseen");
  EXPECT_EQ(door.screen.rowText(2), "");
  EXPECT_EQ(door.screen.rowText(24), "");  // the time field is not updated either

  door.keyboard.press(kF9);
  terminal.serviceSysopKeys();
  EXPECT_TRUE(door.session().localDisplayOn);
  EXPECT_EQ(cells(door.screen, 24, 65, 72), "(Remote)");
  EXPECT_EQ(cells(door.screen, 24, 74, 80), "TL:    ");
  terminal.showLine("seen");
  EXPECT_EQ(door.screen.rowText(2), "seen");  // earlier output is not redrawn
  EXPECT_EQ(cells(door.screen, 24, 77, 79), "997");
  EXPECT_EQ(door.takeReceived(), "before\r\nunseen\r\nseen\r\n");
}

TEST(F9, DrawsTheStatusLineOfASessionThatStartedWithTheDisplayOff) {
  FakeDoor door(kTen);
  door.openRemote({.localDisplayOn = false});
  EXPECT_EQ(door.screenText(), "");
  door.terminal().showLine("unseen");
  EXPECT_EQ(door.screenText(), "");
  door.keyboard.press(kF9);
  door.caller().typeAfter(1, "Y");
  EXPECT_EQ(door.terminal().askLine("", 1), "Y");
  EXPECT_EQ(door.screen.rowText(1), "Y");
  EXPECT_EQ(cells(door.screen, 24, 1, 11), " John Smith");
  EXPECT_EQ(cells(door.screen, 24, 77, 79), "998");
}

TEST(F9, DoesNothingInALocalSession) {
  FakeDoor door;
  door.openLocal();
  door.terminal().showLine("x");
  const std::string before = door.screenText();
  door.keyboard.press(kF9);
  door.terminal().serviceSysopKeys();
  EXPECT_TRUE(door.session().localDisplayOn);
  EXPECT_EQ(door.screenText(), before);
  EXPECT_TRUE(door.terminal().state().localKeys.empty());
}

TEST(F9, ChangesTheEchoOfTheNextKeysInsideAWait) {
  FakeDoor door(kTen);
  door.openRemote();
  door.caller().type("ab");
  door.keyboard.pressAt(door.clock.now() + std::chrono::seconds(1), kF9);
  door.caller().typeAfter(2, "cd\r");
  EXPECT_EQ(door.terminal().askLine("", 0), "abcd");
  EXPECT_EQ(door.screen.rowText(1), "ab");
  EXPECT_EQ(door.takeReceived(), "abcd\r\n");
}

TEST(F8, InsideAWaitSendsTheCallerBackWithTheClosingBanner) {
  FakeDoor door(kTen);
  door.openRemote();
  door.keyboard.pressAt(door.clock.now() + std::chrono::seconds(10), kF8);
  door.caller().typeAfter(20, "Y");
  const auto end = door.run([&] { door.terminal().askLine("Bet? ", 4); });
  EXPECT_EQ(end, EndReason::SentBack);
  const std::string received = door.takeReceived();
  const std::string message =
      "Bet? \f\rThe Sysop wants you to RETURN to the DOS.\r\n\f\rReturning to DOS\r\n";
  EXPECT_EQ(received.substr(0, message.size()), message);
  EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen + 10);
  EXPECT_EQ(door.screen.rowText(1), "Returning to DOS");
}

TEST(F8, MessageColoursInAnsiMode) {
  FakeDoor door(kTen);
  door.openRemote({.ansi = true, .localDisplayOn = false, .bbsName = "Night Owl"});
  door.keyboard.press(kF8);
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::SentBack);
  const std::string reset = kEsc + "[0m";
  const std::string message = kEsc + "[0;37;40m" +  // the answer's colour, before the wait
                              kEsc + "[2J" + kEsc + "[H\r" +                         //
                              kEsc + "[0;1;33;40mThe Sysop wants you to " + reset +  //
                              kEsc + "[0;1;37;40mRETURN " + reset +                  //
                              kEsc + "[0;1;33;40mto the " + reset +                  //
                              kEsc + "[0;1;34;40mNight Owl" + reset +                //
                              kEsc + "[0;1;33;40m.\r" + reset + "\n" + kEsc + "[2J" + kEsc + "[H\r";
  const std::string received = door.takeReceived();
  EXPECT_EQ(received.substr(0, message.size()), message);
}

TEST(F8, EndsALocalGameTooNamingDos) {
  FakeDoor door;
  door.openLocal();
  door.keyboard.press(kF8);
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::SentBack);
  EXPECT_EQ(door.screen.rowText(1), "Returning to DOS");
}

TEST(F8, PressedDuringOutputClosesExactlyAsFromAWait) {
  auto closing = [](bool duringOutput) {
    FakeDoor door(kTen);
    door.openRemote({.ansi = true});
    door.terminal().chooseColours(Colour::Green, Colour::Black);
    if (duringOutput) {
      door.keyboard.press(kF8);
      door.run([&] { door.terminal().showLine("x"); });
    } else {
      door.terminal().showLine("x");
      door.keyboard.press(kF8);
      door.run([&] { door.terminal().serviceSysopKeys(); });
    }
    // What follows the line: the update after it is cut short when F8 comes first.
    const std::string received = door.takeReceived();
    return received.substr(received.find(kEsc + "[2J"));
  };
  const std::string fromWait = closing(false);
  EXPECT_NE(fromWait.find("Returning to DOS"), std::string::npos);
  EXPECT_EQ(closing(true), fromWait);
}

TEST(F8, IsIgnoredBeforeTheSessionIsOpen) {
  FakeDoor door;
  door.keyboard.press(kF8);
  door.keyboard.type("Y");
  EXPECT_EQ(door.terminal().askLine("", 1), "Y");
  EXPECT_EQ(door.screen.rowText(1), "Y");
}

}  // namespace
}  // namespace bravano
