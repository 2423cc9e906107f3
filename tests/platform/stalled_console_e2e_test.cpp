// The real door with its sysop's terminal held by something that no longer reads it (a
// stalled ssh session, a BBS that keeps the terminal and stops reading): the caller's game
// goes on, a hang-up or a signal ends the door at once, the terminal shows the current
// screen once it is read again, and it is put back at the end. The caller is on a second
// pseudo-terminal, the modem's line.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "support/door_dialogue.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

const std::string kCrLf = "\r\n";
constexpr const char* kPause = "ANY KEY";
constexpr const char* kKeyHelp = "(F8)Exit (F9)Snoop";
// A page of the instructions: the first holds 22 lines, every later one 23.
constexpr int kLinesPerPage = 23;
constexpr int kMostPages = 200;
constexpr int kLineLength = 79;
// Far more than a terminal holds unread (some 20 KB on Linux) and than the door keeps of
// what its terminal has not taken.
constexpr size_t kCallersBytesWhileStalled = 128 * 1024;
constexpr size_t kConsoleFillingBytes = 48 * 1024;

// "Line 0001 AAAA...": every line of its own, so that each page redraws the screen.
std::string instructions() {
  std::string text;
  for (int line = 1; line <= kLinesPerPage * kMostPages; ++line) {
    char number[16];
    std::snprintf(number, sizeof number, "Line %04d ", line);
    std::string row = number;
    row.resize(kLineLength, static_cast<char>('A' + line % 26));
    text += row + kCrLf;
  }
  return text;
}

// The number of the last "Line nnnn" in the text; 0 when there is none.
int lastLineIn(const std::string& text) {
  const size_t at = text.rfind("Line ");
  return at == std::string::npos ? 0 : std::stoi(text.substr(at + 5, 4));
}

class StalledConsole : public testing::Test {
 public:
 protected:
  // A remote game as far as the first page of the instructions, the console read all along.
  void SetUp() override {
    installShareFiles(folder_);
    folder_.write("BRAVANO.INS", instructions());
    folder_.write("BRAVANO.CFG", "JANE" + kCrLf + "DOE" + kCrLf + "DORINFO1.DEF" + kCrLf +
                                     caller_.terminalName() + kCrLf + "Test BBS" + kCrLf + "3" +
                                     kCrLf + "60" + kCrLf + "Welcome!" + kCrLf);
    folder_.write("DORINFO1.DEF",
                  "TEST BBS\r\nJANE\r\nDOE\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJOE\r\nSMITH\r\n"
                  "PARIS, TX\r\n0\r\n30\r\n45\r\n");
    console_.start({.path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder_.path()});
    ASSERT_TRUE(caller_.waitForOutput(kColourQuestion, kShowsWithin)) << caller_.transcript();
    caller_.send("n");
    ASSERT_TRUE(caller_.waitForOutput(kPause, kShowsWithin)) << caller_.transcript();
    caller_.send(" ");
    ASSERT_TRUE(caller_.waitForOutput("instructions?", kShowsWithin)) << caller_.transcript();
    caller_.send("Y");
    ASSERT_TRUE(caller_.waitForOutput(kPause, kShowsWithin)) << caller_.transcript();
    ASSERT_TRUE(console_.waitForText(kKeyHelp)) << console_.screenText();
  }

  // The caller reads page after page until this many more bytes have come; false when the
  // door stops showing the next one.
  bool callerReads(size_t bytes) {
    const size_t goal = caller_.transcript().size() + bytes;
    for (int page = 0; page < kMostPages && caller_.transcript().size() < goal; ++page) {
      caller_.send(" ");
      if (!caller_.waitForOutput(kPause, kShowsWithin)) return false;
    }
    return caller_.transcript().size() >= goal;
  }

  // The rows of the console's text window show lines of the page the caller was shown
  // last, and no line of an earlier one.
  bool consoleShowsTheCurrentPage() {
    const int last = lastLineIn(caller_.transcriptText());
    char lastLine[16];
    std::snprintf(lastLine, sizeof lastLine, "Line %04d ", last);
    if (!console_.shows(lastLine) || !console_.shows(kPause) || !console_.shows(kKeyHelp)) {
      return false;
    }
    for (int row = 1; row <= kLinesPerPage; ++row) {
      const int shown = lastLineIn(console_.row(row));
      if (shown != 0 && (shown > last || shown <= last - kLinesPerPage)) return false;
    }
    return true;
  }

  ScratchFolder folder_;
  PtySession caller_{PtyTerminal{.charset = Charset::Pc}};
  PtySession console_;
};

TEST_F(StalledConsole, TheCallersGameGoesOnAndTheConsoleCatchesUpWhenReadAgain) {
  console_.stopTakingOutput();
  ASSERT_TRUE(callerReads(kCallersBytesWhileStalled)) << "the caller's game stopped";
  EXPECT_TRUE(console_.full()) << "the console was not stalled";

  console_.takeOutputAgain();
  EXPECT_TRUE(console_.waitFor([&] { return consoleShowsTheCurrentPage(); }))
      << console_.screenText();
  // From there on it follows the game again.
  ASSERT_TRUE(callerReads(1));
  EXPECT_TRUE(console_.waitFor([&] { return consoleShowsTheCurrentPage(); }))
      << console_.screenText();
  ::kill(console_.pid(), SIGTERM);
  EXPECT_EQ(console_.waitForExit(), 0);
}

struct DoorEnd {
  const char* what;
  void (*end)(PtySession& caller, PtySession& console);
};

const DoorEnd kEnds[] = {
    {"CallerHangsUp", [](PtySession& caller, PtySession&) { caller.hangUp(); }},
    {"Sigterm", [](PtySession&, PtySession& console) { ::kill(console.pid(), SIGTERM); }},
    {"Sighup", [](PtySession&, PtySession& console) { ::kill(console.pid(), SIGHUP); }},
};

void PrintTo(const DoorEnd& end, std::ostream* out) {
  *out << end.what;
}

class StalledConsoleAtTheEnd : public StalledConsole,
                               public testing::WithParamInterface<DoorEnd> {};

// Whatever ends the door while its terminal is stalled ends it at once, and the terminal
// is put back: the alternate screen left, its modes as they were.
TEST_P(StalledConsoleAtTheEnd, TheDoorEndsAtOnceAndTheTerminalIsPutBack) {
  console_.stopTakingOutput();
  ASSERT_TRUE(callerReads(kConsoleFillingBytes)) << "the caller's game stopped";
  ASSERT_TRUE(console_.full()) << "the console was not stalled";

  GetParam().end(caller_, console_);
  EXPECT_EQ(console_.waitForExit(kEndsAtOnceWithin), 0)
      << "the door still runs seconds after the end";
  console_.takeOutputAgain();
  ASSERT_EQ(console_.waitForExit(), 0);
  EXPECT_FALSE(console_.onAlternateScreen()) << console_.screenText();
  // The door's last words stand on the sysop's own screen.
  EXPECT_TRUE(console_.shows("(**CARRIER DROPPED**)")) << console_.screenText();
  const termios before = console_.initialSettings();
  const termios after = console_.currentSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

INSTANTIATE_TEST_SUITE_P(Ends, StalledConsoleAtTheEnd, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<DoorEnd>& end) {
                           return std::string(end.param.what);
                         });

}  // namespace
}  // namespace bravano
