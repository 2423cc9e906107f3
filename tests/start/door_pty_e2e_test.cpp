// The real door on a pseudo-terminal, as a sysop runs it: the help screen, the local name
// prompt, the status line of a local game, and the terminal put back on every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "support/pty_session.h"

namespace bravano {
namespace {

constexpr int kXtermBrightCyan = 14;
constexpr int kXtermBrightWhite = 15;
constexpr int kXtermBlue = 4;

class DoorOnATerminal : public testing::Test {
 protected:
  DoorOnATerminal() { folder_.copyFrom(BRAVANO_SHARE_DIR); }

  PtySession& start(std::vector<std::string> args) {
    door_ = std::make_unique<PtySession>(PtyCommand{.path = BRAVANO_BINARY,
                                                    .args = std::move(args),
                                                    .env = {"PATH=/usr/bin:/bin"},
                                                    .cwd = folder_.path()});
    return *door_;
  }

  // The program ended with exit code 0 and left the terminal as it found it.
  void expectEndedCleanly(int expectedExitCode = 0) {
    EXPECT_EQ(door_->waitForExit(), expectedExitCode);
    expectTerminalRestored();
  }

  void expectTerminalRestored() {
    EXPECT_FALSE(door_->onAlternateScreen());
    EXPECT_TRUE(door_->cursorVisible());
    const termios before = door_->initialSettings();
    const termios after = door_->currentSettings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
  }

  ScratchFolder folder_;
  std::unique_ptr<PtySession> door_;
};

TEST_F(DoorOnATerminal, HelpScreenTwoPagesThenNEnds) {
  PtySession& door = start({"?"});
  ASSERT_TRUE(door.waitForText("Press any key to continue")) << door.screenText();
  EXPECT_TRUE(door.onAlternateScreen());
  EXPECT_EQ(door.row(1), "Bravano! - Version 1.0");
  EXPECT_EQ(door.row(2), "Another fine Orlenby Product!");
  EXPECT_EQ(door.row(22), "Press any key to continue");

  door.send("x");
  ASSERT_TRUE(door.waitForText("Would you like to enter the game in LOCAL mode? (Y/n):"))
      << door.screenText();
  EXPECT_EQ(door.row(1), "If you are running PCBoard 14 then the parameter /P=14 must appear on");
  EXPECT_EQ(door.row(22), "");  // the first page is gone

  door.send("N");
  ASSERT_TRUE(door.waitForText("Thanks for trying out this program and I hope you enjoy it!"));
  EXPECT_TRUE(door.onAlternateScreen());
  expectEndedCleanly();
  // The alternate screen was left after the farewell, and the farewell stays readable.
  const std::string& transcript = door.transcript();
  EXPECT_GT(transcript.rfind("\x1b[?1049l"), transcript.find("Thanks"));
  EXPECT_NE(door.screenText().find("Thanks for trying out this program"), std::string::npos);
}

TEST_F(DoorOnATerminal, ANameWithoutASpaceIsAskedForAgain) {
  PtySession& door = start({});
  ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
  door.send("JOE\r");
  ASSERT_TRUE(door.waitFor([&] { return door.row(4) == "Enter First and Last name:"; }))
      << door.screenText();
  EXPECT_EQ(door.row(1), "");
  EXPECT_EQ(door.row(2), "Enter First and Last name: JOE");
  EXPECT_EQ(door.row(3), "");
  ::kill(door.pid(), SIGTERM);
  expectEndedCleanly();
}

TEST_F(DoorOnATerminal, ALocalGameShowsTheStatusLineAndF8EndsIt) {
  PtySession& door = start({});
  ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
  door.send("joe smith\r");
  auto minutesShown = [&] {
    const std::string row = door.row(24);
    return row.size() >= 79 && (row.substr(76, 3) == "999" || row.substr(76, 3) == "998");
  };
  ASSERT_TRUE(door.waitFor(minutesShown)) << door.screenText();
  const std::string status = door.row(24);
  EXPECT_EQ(status.substr(64, 7), "(Local)");
  EXPECT_EQ(status.substr(73, 3), "TL:");
  EXPECT_EQ(status.substr(28, 22), "Bravano! - Version 1.0");
  EXPECT_EQ(door.row(25), " (F8)Exit (F9)Snoop    Another Fine Orlenby Program!");
  EXPECT_EQ(door.cell(24, 2).foreground, kXtermBrightCyan);
  EXPECT_EQ(door.cell(24, 2).background, kXtermBlue);
  EXPECT_EQ(door.cell(24, 77).foreground, kXtermBrightWhite);
  EXPECT_EQ(door.cell(24, 77).background, kXtermBlue);

  door.send(kF8Key);
  ASSERT_TRUE(door.waitForText("Returning to DOS")) << door.screenText();
  expectEndedCleanly();
}

// SIGTERM, SIGHUP and SIGINT only set a flag; the door notices it at once in its wait and
// ends through the carrier path, putting the terminal back.
TEST_F(DoorOnATerminal, TerminationSignalsEndTheDoorAndRestoreTheTerminal) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    PtySession& door = start({});
    ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
    ::kill(door.pid(), signal);
    expectEndedCleanly();
  }
}

// A crash must not leave the sysop's terminal raw and on the alternate screen. (Under the
// address sanitizer the program ends through the sanitizer's report instead of the
// signal, so only the terminal is looked at.)
TEST_F(DoorOnATerminal, ACrashSignalStillRestoresTheTerminal) {
  for (const int signal : {SIGSEGV, SIGABRT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    PtySession& door = start({});
    ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
    ::kill(door.pid(), signal);
    const auto exitCode = door.waitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_NE(*exitCode, 0);
    expectTerminalRestored();
  }
}

}  // namespace
}  // namespace bravano
