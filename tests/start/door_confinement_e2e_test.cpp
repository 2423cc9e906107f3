// The real door confines itself once its session is open, on every channel: while it waits
// at the colour question its process has no new privileges and a seccomp filter; with
// /NOSANDBOX it has neither. The games of the other end-to-end tests play confined.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/confinement.h"
#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/loopback.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;

// /proc/<pid>/status: NoNewPrivs 1 once set; Seccomp 2 under a filter, 0 without one.
struct Confinement {
  std::string noNewPrivileges;
  std::string seccomp;
  bool operator==(const Confinement&) const = default;
};
const Confinement kConfined{"1", "2"};
const Confinement kUnconfined{"0", "0"};

std::ostream& operator<<(std::ostream& out, const Confinement& c) {
  return out << "NoNewPrivs " << c.noNewPrivileges << ", Seccomp " << c.seccomp;
}

Confinement confinementOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::map<std::string, std::string> fields;
  for (std::string line; std::getline(status, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const size_t value = line.find_first_not_of(" \t", colon + 1);
    fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return {fields["NoNewPrivs"], fields["Seccomp"]};
}

PtyCommand doorCommand(const ScratchFolder& folder, const std::vector<std::string>& args) {
  return {.path = BRAVANO_BINARY, .args = args, .cwd = folder.path(), .keepEnvironment = true};
}

class DoorConfinedE2e : public testing::Test {
 protected:
  void SetUp() override {
    const ConfinementSupport support = confinementSupport();
    if (support.landlockVersion == 0 || !support.seccomp) {
      GTEST_SKIP() << "this kernel cannot confine a process";
    }
  }
};

// After the colour question: the title's pause, no instructions, and the quit at the first
// betting choice with both screens at the end declined (a local game's, and a caller's).
const std::vector<Answer> kLocalGameOn = {
    {"ANY KEY", " "},      {"instructions?", "N"}, {"<Q>uit?", "Q"},
    {"High Scores?", "N"}, {"statistics?", "N"},
};

// A local game at the sysop's keyboard: confined once the sysop has given the name.
TEST_F(DoorConfinedE2e, ALocalGameIsConfinedUnlessTheCommandLineSaysNoSandbox) {
  const struct {
    std::vector<std::string> args;
    Confinement expected;
  } cases[] = {
      {{}, kConfined},
      {{"LOCAL", "/NOSANDBOX"}, kUnconfined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "bravano" : c.args.back());
    ScratchFolder folder;
    installShareFiles(folder);
    PtySession door(doorCommand(folder, c.args));
    ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
    door.send("joe smith\r");
    ASSERT_TRUE(door.waitForText(kColourQuestion)) << door.screenText();
    EXPECT_EQ(confinementOf(door.pid()), c.expected);
    // The game goes on: to its first hand, and back out.
    door.send("n");
    for (const Answer& answer : kLocalGameOn) {
      ASSERT_TRUE(door.waitForText(answer.prompt)) << door.screenText();
      door.send(answer.keys);
    }
    EXPECT_EQ(door.waitForExit(kShowsWithin), 0);
    EXPECT_NE(folder.read("BRAVANO.LOG").find("\tquit\n"), std::string::npos)
        << folder.read("BRAVANO.LOG");
  }
}

// A caller on the modem's line (a pseudo-terminal named as the device), the sysop watching.
TEST_F(DoorConfinedE2e, ACallerOnTheSerialLineMeetsAConfinedDoor) {
  ScratchFolder folder;
  installShareFiles(folder);
  PtySession caller({.charset = Charset::Pc});
  folder.write("BRAVANO.CFG", "Sam\r\nSysop\r\nDORINFO1.DEF\r\n" + caller.terminalName() +
                                  "\r\nTest BBS\r\n3\r\n60\r\nWelcome!\r\n");
  folder.write("DORINFO1.DEF",
               "Test BBS\r\nSam\r\nSysop\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\n"
               "PARIS, TX\r\n0\r\n30\r\n45\r\n");
  PtySession console(doorCommand(folder, {"1"}), {.alternateScreen = false});
  ASSERT_TRUE(caller.waitForText(kColourQuestion)) << caller.screenText();
  EXPECT_EQ(confinementOf(console.pid()), kConfined);
  caller.send("n");
  ASSERT_TRUE(answerUntil(caller, kFirstHand, kWayIn)) << caller.screenText();
  ASSERT_TRUE(answerUntil(caller, kClosingBanner, kWayOut)) << caller.screenText();
  EXPECT_EQ(console.waitForExit(kShowsWithin), 0);
}

// A caller on standard I/O (/STDIO, in UTF-8, warned of the time), and one on an inherited
// telnet socket (DOOR32.SYS), with telnet and with /RAW.
TEST_F(DoorConfinedE2e, CallersOnStandardIoAndOnATelnetSocketMeetAConfinedDoor) {
  {
    ScratchFolder folder;
    writeDoorFiles(folder, kCommLocal, 0);
    // Three minutes for the visit: the time warnings come at once.
    folder.write("BRAVANO.CFG", "Sam\r\nSysop\r\nDOOR32.SYS\r\nCOM0\r\n" +
                                    std::string(kTestBbsName) + "\r\n3\r\n3\r\nHi!\r\n");
    PtySession caller(doorCommand(folder, {"1", "/STDIO", "/UTF8"}));
    ASSERT_TRUE(caller.waitForText(kColourQuestion)) << caller.screenText();
    EXPECT_EQ(confinementOf(caller.pid()), kConfined);
    EXPECT_TRUE(caller.waitForText("** YOU HAVE 3 MINUTES REMAINING!! **")) << caller.screenText();
    caller.send("n");
    ASSERT_TRUE(answerUntil(caller, kFirstHand, kWayIn)) << caller.screenText();
    ASSERT_TRUE(answerUntil(caller, kClosingBanner, kWayOut)) << caller.screenText();
    EXPECT_EQ(caller.waitForExit(kShowsWithin), 0);
  }
  // The telnet socket, with telnet's negotiation and with /RAW (plain bytes): the game to
  // its end on each.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"1"}, std::vector<std::string>{"1", "/RAW"}}) {
    SCOPED_TRACE(args.back());
    ScratchFolder folder;
    writeDoorFiles(folder, kCommTelnet, 0);
    const TcpPair pair = connectedTcpPair();
    std::vector<std::string> argv = {BRAVANO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t door =
        startWithoutTerminal(argv, folder.path(), {.input = pair.door, .output = kClosed});
    ::close(pair.door);
    const auto within = static_cast<int>(kShowsWithin.count());
    const std::string seen = readUntil(pair.client, kColourQuestion, within);
    EXPECT_NE(seen.find(kColourQuestion), std::string::npos) << seen;
    EXPECT_EQ(confinementOf(door), kConfined);
    writeAll(pair.client, "n");
    for (const Answer& answer : kLocalGameOn) {
      const std::string asked = readUntil(pair.client, answer.prompt, within);
      EXPECT_NE(asked.find(answer.prompt), std::string::npos) << asked;
      writeAll(pair.client, answer.keys);
    }
    const std::string last = readUntil(pair.client, kClosingBanner, within);
    EXPECT_NE(last.find(kClosingBanner), std::string::npos) << last;
    EXPECT_EQ(waitForExit(door, kShowsWithin), 0);
    ::close(pair.client);
  }
}

// The local time of a zone that the C library reads from its file, which it reads before
// the door confines itself: the play log's line is in that zone's time.
TEST_F(DoorConfinedE2e, ALocalTimeFromAZoneFileStillDatesThePlayLog) {
  constexpr const char* kZone = "Asia/Kathmandu";  // five hours and 45 minutes ahead
  if (!std::ifstream(std::string("/usr/share/zoneinfo/") + kZone)) {
    GTEST_SKIP() << "no zone files";
  }
  ScratchFolder folder;
  installShareFiles(folder);
  PtySession door(PtyCommand{.path = BRAVANO_BINARY,
                             .env = {"PATH=/usr/bin:/bin", std::string("TZ=") + kZone},
                             .cwd = folder.path()});
  ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
  door.send("joe smith\r");
  ASSERT_TRUE(door.waitForText(kColourQuestion)) << door.screenText();
  EXPECT_EQ(confinementOf(door.pid()), kConfined);
  door.send("n");
  for (const Answer& answer : kLocalGameOn) {
    ASSERT_TRUE(door.waitForText(answer.prompt)) << door.screenText();
    door.send(answer.keys);
  }
  EXPECT_EQ(door.waitForExit(kShowsWithin), 0);
  const std::string log = folder.read("BRAVANO.LOG");
  EXPECT_NE(log.find("+05:45\t0\tJOE SMITH\t"), std::string::npos) << log;
}

}  // namespace
}  // namespace bravano
