// The real door's local screen on the sysop's terminal: its keys at the help screen and the
// name prompt, the cursor while it waits, and terminals of every size, resized while the
// door runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

const std::string kUpArrow = "\x1b[A";
const std::string kF1 = "\x1bOP";
const std::string kF9 = "\x1b[20~";
constexpr const char* kNamePrompt = "Enter First and Last name:";
constexpr const char* kKeyHelp = "(F8)Exit (F9)Snoop";
const std::string kCrLf = "\r\n";

class SysopsTerminal : public testing::Test {
 protected:
  SysopsTerminal() { installShareFiles(folder_); }

  PtySession& start(std::vector<std::string> args, PtyTerminal terminal = {}) {
    door_ = std::make_unique<PtySession>(terminal);
    door_->start(PtyCommand{.path = BRAVANO_BINARY,
                            .args = std::move(args),
                            .env = {"PATH=/usr/bin:/bin"},
                            .cwd = folder_.path()});
    return *door_;
  }

  // A local game as far as the colour question, with the status line up.
  PtySession& startLocalGame(PtyTerminal terminal = {}) {
    PtySession& door = start({}, terminal);
    EXPECT_TRUE(door.waitForText(kNamePrompt)) << door.screenText();
    door.send("joe smith\r");
    EXPECT_TRUE(door.waitForText("Use COLOR (Y/n)?")) << door.screenText();
    return door;
  }

  void end() {
    ::kill(door_->pid(), SIGTERM);
    EXPECT_TRUE(door_->waitForExit().has_value());
  }

  // Row 24 as the status line lays it out: the name, the title, the mode, the minutes.
  static void expectStatusRow(PtySession& door, int row, const std::string& mode) {
    ASSERT_TRUE(door.waitFor([&] {
      const std::string status = door.asciiRow(row);
      return status.size() >= 79 && status[78] >= '0' && status[78] <= '9';
    })) << door.screenText();
    const std::string status = door.asciiRow(row);
    EXPECT_EQ(status.substr(0, 10), " Joe Smith") << status;
    EXPECT_EQ(status.substr(28, 22), "Bravano! - Version 1.0") << status;
    EXPECT_EQ(status.substr(64, mode.size()), mode) << status;
    EXPECT_EQ(status.substr(73, 3), "TL:") << status;
    EXPECT_EQ(status.substr(79, 1), " ") << status;
  }

  ScratchFolder folder_;
  std::unique_ptr<PtySession> door_;
};

// "Wait for one key": a cursor or function key is a key too (F8 and F9 are the sysop's).
TEST_F(SysopsTerminal, AtTheHelpScreenAnExtendedKeyIsAKeyToo) {
  PtySession& door = start({"?"});
  ASSERT_TRUE(door.waitForText("Press any key to continue")) << door.screenText();
  door.send(kUpArrow);
  ASSERT_TRUE(door.waitForText("Would you like to enter the game in LOCAL mode? (Y/n):"))
      << door.screenText();
  door.send(kF1);  // not N: the game in local mode
  ASSERT_TRUE(door.waitForText(kNamePrompt)) << door.screenText();
  end();
}

// F8 and F9 have no caller to act on before the session opens, and are no key for the help
// screen either: were either taken as one, the question would be answered before the "N".
TEST_F(SysopsTerminal, AtTheHelpScreenF8AndF9DoNothing) {
  PtySession& door = start({"?"});
  ASSERT_TRUE(door.waitForText("Press any key to continue")) << door.screenText();
  door.send(kF8Key);
  door.send(kF9);
  door.send(kUpArrow);
  ASSERT_TRUE(door.waitForText("Would you like to enter the game in LOCAL mode? (Y/n):"))
      << door.screenText();
  door.send(kF8Key);
  door.send(kF9);
  door.send("N");
  ASSERT_TRUE(door.waitForText("Thanks for trying out this program and I hope you enjoy it!"))
      << door.screenText();
  EXPECT_FALSE(door.shows(kNamePrompt)) << door.screenText();
  EXPECT_EQ(door.waitForExit(), 0);
}

TEST_F(SysopsTerminal, ALetterBeyondAsciiAtTheNamePromptIsInTheName) {
  PtySession& door = start({});
  ASSERT_TRUE(door.waitForText(kNamePrompt)) << door.screenText();
  door.send("jos\xc3\xa9 smith");  // josé from a UTF-8 terminal
  ASSERT_TRUE(door.waitForText("Enter First and Last name: jos\xc3\xa9 smith"))
      << door.screenText();
  door.send("\r");
  ASSERT_TRUE(door.waitForText("Use COLOR (Y/n)?")) << door.screenText();
  EXPECT_EQ(door.row(24).substr(0, 12), " Jos\xc3\xa9 Smith") << door.screenText();
  end();
}

TEST_F(SysopsTerminal, InPlainTextTheCursorIsShownWhileTheDoorWaits) {
  PtySession& door = startLocalGame();
  door.send("n");
  ASSERT_TRUE(door.waitForText("ANY KEY")) << door.screenText();
  EXPECT_TRUE(door.waitFor([&] { return door.cursorVisible(); })) << door.screenText();
  door.send(" ");
  ASSERT_TRUE(door.waitForText("Would you like instructions?")) << door.screenText();
  EXPECT_TRUE(door.waitFor([&] { return door.cursorVisible(); })) << door.screenText();
  end();
}

TEST_F(SysopsTerminal, On80x24TheStatusRowStaysAndTheKeyHelpIsLeftOut) {
  PtySession& door = startLocalGame({.rows = 24});
  expectStatusRow(door, 24, "(Local)");
  EXPECT_FALSE(door.shows(kKeyHelp)) << door.screenText();
  EXPECT_EQ(door.row(1), "");
  EXPECT_TRUE(door.shows("Use COLOR (Y/n)?"));
  end();
}

TEST_F(SysopsTerminal, OnALargerTerminalTheScreenStandsInTheTopLeftCorner) {
  PtySession& door = startLocalGame({.rows = 30, .columns = 100});
  expectStatusRow(door, 24, "(Local)");
  EXPECT_EQ(door.row(25), " (F8)Exit (F9)Snoop    Another Fine Orlenby Program!");
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(door.row(row), "") << row;
  for (int row = 1; row <= 30; ++row) {
    EXPECT_EQ(door.asciiRow(row).substr(80), std::string(20, ' ')) << row;
  }
  end();
}

TEST_F(SysopsTerminal, AResizedTerminalIsDrawnAgainAtItsNewSize) {
  PtySession& door = startLocalGame();
  expectStatusRow(door, 24, "(Local)");
  ASSERT_TRUE(door.waitForText(kKeyHelp));

  door.resize(24, 80);
  ASSERT_TRUE(door.waitFor([&] { return !door.shows(kKeyHelp); })) << door.screenText();
  expectStatusRow(door, 24, "(Local)");

  door.resize(30, 120);
  ASSERT_TRUE(door.waitForText(kKeyHelp)) << door.screenText();
  expectStatusRow(door, 24, "(Local)");
  EXPECT_TRUE(door.shows("Use COLOR (Y/n)?"));
  // The game goes on at the new size.
  door.send("n");
  ASSERT_TRUE(door.waitForText("ANY KEY")) << door.screenText();
  end();
}

// The sysop's terminal too small to show the screen: one line says what is needed, and the
// caller's session goes on; made larger, it shows the screen again.
TEST_F(SysopsTerminal, ATooSmallTerminalSaysWhatItNeedsAndTheCallersSessionGoesOn) {
  PtySession caller(PtyTerminal{.charset = Charset::Pc});
  folder_.write("BRAVANO.CFG", "JANE" + kCrLf + "DOE" + kCrLf + "DORINFO1.DEF" + kCrLf +
                                   caller.terminalName() + kCrLf + "Test BBS" + kCrLf + "3" +
                                   kCrLf + "60" + kCrLf + "Welcome!" + kCrLf);
  folder_.write("DORINFO1.DEF",
                "TEST BBS\r\nJANE\r\nDOE\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJOE\r\nSMITH\r\n"
                "PARIS, TX\r\n0\r\n30\r\n45\r\n");
  PtySession& console = start({"1"}, {.rows = 20, .columns = 60});

  ASSERT_TRUE(caller.waitForText("Use COLOR (Y/n)?")) << caller.screenText();
  ASSERT_TRUE(console.waitForText("Bravano needs at least 80 x 24 (this is 60 x 20)"))
      << console.screenText();
  EXPECT_EQ(console.row(2), "");
  caller.send("n");
  ASSERT_TRUE(caller.waitForText("ANY KEY")) << caller.screenText();

  console.resize(25, 80);
  ASSERT_TRUE(console.waitForText(kKeyHelp)) << console.screenText();
  expectStatusRow(console, 24, "(Remote)");
  EXPECT_TRUE(console.shows("ANY KEY")) << console.screenText();

  console.resize(20, 79);
  ASSERT_TRUE(console.waitForText("Bravano needs at least 80 x 24 (this is 79 x 20)"))
      << console.screenText();
  caller.send(" ");
  ASSERT_TRUE(caller.waitForText("Would you like instructions?")) << caller.screenText();
  caller.hangUp();
  EXPECT_TRUE(console.waitForExit().has_value());
}

}  // namespace
}  // namespace bravano
