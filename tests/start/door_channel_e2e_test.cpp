// The real door when the way to its caller is not as it should be: a line that cannot be
// opened, an error before the door knows where its caller is, a socket handed down as
// standard input, standard descriptors that are closed; and the exit status a BBS or a
// script reads afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/loopback.h"
#include "support/pty_session.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

constexpr int kExitTakenBack = 0;
constexpr int kExitErrorTrap = 1;
constexpr const char* kErrorLine =
    "Error>  (\\d+)  File> Bravano! - Version 1\\.0  Date> "
    "\\d\\d-\\d\\d-\\d{4}/\\d\\d:\\d\\d:\\d\\d";
// What the sysop's console sends when it takes the terminal over.
constexpr const char* kConsoleTakeOver = "\x1b[?1049h";
constexpr std::chrono::milliseconds kEndsWithin{10000};

const std::string kCrLf = "\r\n";

std::string configFile(const std::string& dropFile, const std::string& port,
                       const std::string& idleMinutes = "3", const std::string& maxMinutes = "60") {
  return "Sam" + kCrLf + "Sysop" + kCrLf + dropFile + kCrLf + port + kCrLf + kTestBbsName + kCrLf +
         idleMinutes + kCrLf + maxMinutes + kCrLf + "Welcome!" + kCrLf;
}

std::string door32File(int commType, int handle, const std::string& realName = "John Smith",
                       const std::string& alias = "johnny", size_t lines = 11) {
  const std::vector<std::string> all = {std::to_string(commType),
                                        std::to_string(handle),
                                        "38400",
                                        "Test BBS 1.0",
                                        "7",
                                        realName,
                                        alias,
                                        "20",
                                        "45",
                                        std::to_string(kAsciiEmulation),
                                        "1"};
  std::string text;
  for (size_t i = 0; i < lines && i < all.size(); ++i) text += all[i] + kCrLf;
  return text;
}

const std::string kDorInfo =
    "Test BBS\r\nSam\r\nSysop\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\n"
    "PARIS, TX\r\n0\r\n30\r\n45\r\n";

// The one line ORLENBY.ERR holds, and its error number; nothing when it holds another text.
std::optional<int> loggedError(const ScratchFolder& folder) {
  std::smatch match;
  const std::string log = folder.read("ORLENBY.ERR");
  if (!std::regex_match(log, match, std::regex(std::string(kErrorLine) + "\r\n"))) {
    return std::nullopt;
  }
  return std::stoi(match[1].str());
}

PtyCommand doorCommand(const ScratchFolder& folder, const std::vector<std::string>& args) {
  return {.path = BRAVANO_BINARY, .args = args, .cwd = folder.path(), .keepEnvironment = true};
}

struct LineCase {
  const char* what;
  const char* dropFile;
  std::string dropFileContent;
  const char* port;
  std::vector<std::string> args;
  int error;
};

// Every failure to open the caller's line ends the door through the error trap, with the
// error's number in ORLENBY.ERR and on the sysop's screen; none of them is a dropped
// carrier of a line that never opened.
TEST(DoorChannelErrors, ALineThatCannotBeOpenedIsLoggedWithItsNumber) {
  const LineCase cases[] = {
      {"a device that is not there", "DORINFO1.DEF", kDorInfo, "/dev/nonexistent", {"1"}, 68},
      {"a port that is neither COMn nor a path", "DORINFO1.DEF", kDorInfo, "COM9", {"1"}, 64},
      {"a device that is no serial line", "DORINFO1.DEF", kDorInfo, "/dev/null", {"1"}, 68},
      {"/H= names a handle that is not open",
       "DOOR32.SYS",
       door32File(kCommTelnet, 7),
       "COM0",
       {"1", "/H=99"},
       52},
      {"DOOR32.SYS names a handle that is not open",
       "DOOR32.SYS",
       door32File(kCommTelnet, 99),
       "COM0",
       {"1"},
       52},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    installShareFiles(folder);
    folder.write("BRAVANO.CFG", configFile(c.dropFile, c.port));
    folder.write(c.dropFile, c.dropFileContent);
    PtySession console(doorCommand(folder, c.args), {.alternateScreen = false});

    EXPECT_EQ(console.waitForExit(kEndsWithin), kExitErrorTrap);
    EXPECT_EQ(loggedError(folder), c.error) << folder.read("ORLENBY.ERR");
    EXPECT_TRUE(console.shows("Error>  " + std::to_string(c.error) + "  File> "))
        << console.transcript();
    EXPECT_EQ(console.transcript().find("CARRIER DROPPED"), std::string::npos);
    // The session never opened, so the console never took the terminal.
    EXPECT_EQ(console.transcript().find(kConsoleTakeOver), std::string::npos);
  }
}

struct EarlyErrorCase {
  const char* what;
  std::vector<std::string> args;
  bool configured;
  std::string door32;
  int error;
};

// Before the door knows where its caller is, the terminal it was started on may be the
// caller's (a BBS that runs its doors on a pseudo-terminal): the error is logged and
// shown there as one plain line, and the terminal is left as it was.
TEST(DoorChannelErrors, AnErrorBeforeTheChannelIsKnownIsOnePlainLine) {
  const EarlyErrorCase cases[] = {
      {"/STDIO, no BRAVANO.CFG", {"1", "/STDIO"}, false, door32File(kCommLocal, 0), 53},
      {"DOOR32.SYS for standard I/O, no BRAVANO.CFG",
       {"1"},
       false,
       door32File(kCommTelnet, -1),
       53},
      {"DOOR32.SYS one line short", {"1"}, true, door32File(kCommTelnet, -1, "A B", "", 10), 62},
      {"/STDIO, DOOR32.SYS one line short",
       {"1", "/STDIO"},
       true,
       door32File(kCommLocal, 0, "A B", "", 10),
       62},
      {"DOOR32.SYS naming no one", {"1"}, true, door32File(kCommTelnet, -1, "", ""), 5},
      {"/STDIO, DOOR32.SYS naming no one",
       {"1", "/STDIO"},
       true,
       door32File(kCommLocal, 0, "", ""),
       5},
  };
  for (const EarlyErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    installShareFiles(folder);
    // The share files hold a sample BRAVANO.CFG, which names a drop file elsewhere.
    if (c.configured) {
      folder.write("BRAVANO.CFG", configFile("DOOR32.SYS", "COM0"));
    } else {
      std::filesystem::remove(folder.pathOf("BRAVANO.CFG"));
    }
    folder.write("DOOR32.SYS", c.door32);
    PtySession caller(doorCommand(folder, c.args));

    EXPECT_EQ(caller.waitForExit(kEndsWithin), kExitErrorTrap);
    EXPECT_EQ(loggedError(folder), c.error) << folder.read("ORLENBY.ERR");
    // The line as the door wrote it (CR LF), through the terminal's own output settings.
    EXPECT_TRUE(
        std::regex_match(caller.transcript(), std::regex(std::string(kErrorLine) + "\r+\n")))
        << caller.transcript();
    const termios before = caller.initialSettings();
    const termios after = caller.currentSettings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
  }
}

// A BBS that hands the caller's connection down as standard input and writes handle 0 in
// DOOR32.SYS: the door speaks telnet on it.
TEST(DoorChannel, Door32HandleZeroThatIsASocketIsATelnetCaller) {
  ScratchFolder folder;
  writeDoorFiles(folder, kCommTelnet, 0);
  const TcpPair pair = connectedTcpPair();
  const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1"}, folder.path(),
                                          {.input = pair.door, .output = kClosed});
  ::close(pair.door);

  const std::string seen = readUntil(pair.client, kColourQuestion, 10000);
  EXPECT_EQ(seen.substr(0, 3), "\xFF\xFB\x01") << seen;  // IAC WILL ECHO comes first
  EXPECT_NE(seen.find(kColourQuestion), std::string::npos) << seen;
  ::close(pair.client);  // the caller hangs up
  EXPECT_EQ(waitForExit(door, kEndsWithin), kExitTakenBack);
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
}

// Clock ticks of processor time the process has used so far.
long processorTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0;
  long system = 0;
  // After the name: state is the 3rd field; user time the 14th, system time the 15th.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stol(field);
    if (number == 15) system = std::stol(field);
  }
  return user + system;
}

// A BBS may start the door with a standard descriptor closed. The door's own files (its
// signal wake pipe, a data file) must not take that number: the game would be written
// into them, and the door would wake at once from every wait, for ever.
TEST(DoorStart, ClosedStandardDescriptorsAreNoneOfTheDoorsOwnFiles) {
  constexpr auto kSettle = 500ms;
  constexpr auto kWatched = 1500ms;
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  for (const bool inputClosed : {false, true}) {
    SCOPED_TRACE(inputClosed ? "standard input closed" : "standard output closed");
    ScratchFolder folder;
    writeDoorFiles(folder, kCommTelnet, -1);
    int keys[2];
    ASSERT_EQ(::pipe2(keys, O_CLOEXEC), 0);
    const pid_t door = startWithoutTerminal(
        {BRAVANO_BINARY, "1", "/STDIO"}, folder.path(),
        {.input = inputClosed ? kClosed : keys[0], .output = inputClosed ? kNullDevice : kClosed});
    ::close(keys[0]);
    if (inputClosed) {
      // Standard input is empty: the caller is gone at once.
      EXPECT_EQ(waitForExit(door, kEndsWithin), kExitTakenBack);
    } else {
      // The door waits for the caller's keys, using no processor time meanwhile.
      std::this_thread::sleep_for(kSettle);
      const long before = processorTicks(door);
      std::this_thread::sleep_for(kWatched);
      const long used = processorTicks(door) - before;
      EXPECT_LT(used, ticksPerSecond / 5) << used << " ticks in 1.5 s of waiting";
      ::close(keys[1]);  // the caller's input ends
      EXPECT_EQ(waitForExit(door, kEndsWithin), kExitTakenBack);
    }
    if (inputClosed) ::close(keys[1]);
    endProcess(door);
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
  }
}

struct EndCase {
  const char* what;
  const char* idleMinutes;
  const char* maxMinutes;
  bool cardsInstalled;
  // The time is looked at after output: the answer's echo comes after the limit.
  std::chrono::milliseconds answerAfter;
  const char* shown;  // the door's last words
  int exitStatus;
};

// The BBS takes its caller back after every end but the error trap, which a BBS or a
// script can tell by the exit status.
TEST(DoorExitStatus, ZeroWhenTheCallerGoesBackOneAfterTheErrorTrap) {
  const EndCase cases[] = {
      {"idle timeout", "0", "60", true, 0ms, "NO INPUT IN 0 MINUTES! YOU'RE LOGGED OFF!",
       kExitTakenBack},
      {"time limit", "3", "0", true, 1500ms, "TIME LIMIT EXCEEDED!", kExitTakenBack},
      {"error trap: no card pictures", "3", "60", false, 0ms, "Error>  53  File> ", kExitErrorTrap},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    installShareFiles(folder);
    if (!c.cardsInstalled) std::remove(folder.pathOf("BRAVANO.CRD").c_str());
    folder.write("BRAVANO.CFG", configFile("DOOR32.SYS", "COM0", c.idleMinutes, c.maxMinutes));
    folder.write("DOOR32.SYS", door32File(kCommTelnet, -1));
    PtySession caller(doorCommand(folder, {"1"}));
    ASSERT_TRUE(caller.waitForOutput(kColourQuestion, kShowsWithin)) << caller.transcript();
    std::this_thread::sleep_for(c.answerAfter);
    caller.send("n");
    EXPECT_TRUE(caller.waitFor(
        [&] { return caller.transcriptText().find(c.shown) != std::string::npos; }, kEndsWithin))
        << caller.transcriptText();
    EXPECT_EQ(caller.waitForExit(kEndsWithin), c.exitStatus);
  }
}

}  // namespace
}  // namespace bravano
