// The door with its caller on standard input and output, on a pseudo-terminal as a BBS
// runs it: the terminal is the caller's, never the sysop's console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/pty_session.h"

namespace bravano {
namespace {

using namespace test_support;

// What the sysop's console sends when it takes the terminal over.
constexpr const char* kConsoleTakeOver = "\x1b[?1049h";

bool validUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

struct ChannelSetup {
  const char* what;
  std::vector<std::string> switches;
  int commType;
  int handle;
  const char* colourAnswer;
  bool utf8;
};

// Every way a BBS that runs the door on a pseudo-terminal says so in DOOR32.SYS.
const ChannelSetup kSetups[] = {
    {"DOOR32.SYS names a telnet caller without a handle, plain text",
     {},
     kCommTelnet,
     -1,
     "n",
     false},
    // In colour the hand is drawn as card pictures: box characters and suits.
    {"/STDIO for a drop file that says local, UTF-8 caller in colour",
     {"/STDIO", "/UTF8"},
     kCommLocal,
     0,
     "y",
     true},
    {"DOOR32.SYS names handle 0, standard input, which is the pseudo-terminal",
     {},
     kCommTelnet,
     0,
     "n",
     false},
};

bool showsAny(const std::string& text, std::initializer_list<const char*> glyphs) {
  for (const char* glyph : glyphs) {
    if (text.find(glyph) != std::string::npos) return true;
  }
  return false;
}

// The door on the caller's terminal in the folder, as a BBS starts it.
PtyCommand doorCommand(const ScratchFolder& folder, const std::vector<std::string>& switches) {
  std::vector<std::string> args = {"1"};
  args.insert(args.end(), switches.begin(), switches.end());
  return {.path = BRAVANO_BINARY, .args = args, .cwd = folder.path(), .keepEnvironment = true};
}

TEST(StdioDoor, WholeShortSessionOnTheCallersTerminal) {
  for (const ChannelSetup& setup : kSetups) {
    SCOPED_TRACE(setup.what);
    ScratchFolder folder;
    writeDoorFiles(folder, setup.commType, setup.handle);
    PtySession caller(doorCommand(folder, setup.switches));
    // The test holds the terminal too, to see its settings after the door has gone.
    const int terminal = ::open(caller.terminalName().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);

    ASSERT_TRUE(caller.waitForOutput(kColourQuestion, kShowsWithin)) << caller.transcript();
    caller.send(setup.colourAnswer);
    ASSERT_TRUE(answerUntil(caller, kFirstHand, kWayIn)) << caller.transcript();
    ASSERT_TRUE(answerUntil(caller, kClosingBanner, kWayOut)) << caller.transcript();
    EXPECT_EQ(caller.waitForExit(kShowsWithin), 0);
    const std::string& seen = caller.transcript();

    EXPECT_EQ(seen.find(kConsoleTakeOver), std::string::npos);
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
    if (setup.utf8) {
      EXPECT_TRUE(validUtf8(seen));
      EXPECT_TRUE(showsAny(seen, {"█", "▀", "▄", "▌", "▐"})) << seen;
      EXPECT_TRUE(showsAny(seen, {"♥", "♦", "♣", "♠"})) << seen;
    }
    // Raw mode was for the session only: the new terminal's line editing and echo are back.
    termios after{};
    ASSERT_EQ(::tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), tcflag_t{ICANON | ECHO | ISIG});
    EXPECT_EQ(after.c_oflag & OPOST, tcflag_t{OPOST});
    ::close(terminal);
  }
}

TEST(StdioDoor, HangUpEndsTheDoorAtOnceWithNothingSaved) {
  const struct {
    const char* what;
    void (*hangUp)(PtySession&);
  } cases[] = {
      {"the terminal closes", [](PtySession& caller) { caller.hangUp(); }},
      {"the BBS sends SIGTERM", [](PtySession& caller) { ::kill(caller.pid(), SIGTERM); }},
      {"the BBS sends SIGHUP", [](PtySession& caller) { ::kill(caller.pid(), SIGHUP); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    writeDoorFiles(folder, kCommTelnet, -1);
    PtySession caller(doorCommand(folder, {"/STDIO"}));
    ASSERT_TRUE(caller.waitForOutput(kColourQuestion, kShowsWithin)) << caller.transcript();
    caller.send("y");
    ASSERT_TRUE(answerUntil(caller, kFirstHand, kWayIn)) << caller.transcript();
    const std::string savedBefore = savedFiles(folder);

    c.hangUp(caller);
    EXPECT_EQ(caller.waitForExit(kEndsAtOnceWithin), 0)
        << "the door still runs seconds after the hang-up";
    EXPECT_EQ(savedFiles(folder), savedBefore);
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
  }
}

}  // namespace
}  // namespace bravano
