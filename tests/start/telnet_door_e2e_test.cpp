// The door on a telnet connection handed down by a BBS, played with Debian's telnet client.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/loopback.h"
#include "support/pty_session.h"

namespace bravano {
namespace {

using namespace test_support;

constexpr const char* kTelnetClient = "/usr/bin/telnet";
constexpr std::chrono::milliseconds kClientEndsWithin{5000};

// A BBS's side: it accepts the caller's connection, writes the drop file naming the
// socket, and starts the door with the socket inherited; it keeps its own copy of the
// socket open meanwhile, as a BBS does.
class TelnetDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kTelnetClient, X_OK) != 0) GTEST_SKIP() << "no telnet client";
    caller = std::make_unique<PtySession>(
        PtyCommand{.path = kTelnetClient,
                   .args = {"127.0.0.1", std::to_string(listener.port())},
                   .cwd = folder.path(),
                   .keepEnvironment = true});
    socket = listener.acceptOne();
    ASSERT_GE(socket, 0) << caller->transcript();
    writeDoorFiles(folder, kCommTelnet, socket);
  }
  void TearDown() override {
    endProcess(door);
    if (socket >= 0) ::close(socket);
  }
  void startDoor(const std::vector<std::string>& switches) {
    std::vector<std::string> argv = {BRAVANO_BINARY, "1"};
    argv.insert(argv.end(), switches.begin(), switches.end());
    door = startWithoutTerminal(argv, folder.path());
  }

  ScratchFolder folder;
  LoopbackListener listener;
  std::unique_ptr<PtySession> caller;
  int socket = -1;
  pid_t door = -1;
};

TEST_F(TelnetDoor, CallerPlaysToTheFirstHandAndGoesBackToTheBbs) {
  startDoor({"/H=" + std::to_string(socket)});
  ASSERT_TRUE(caller->waitForOutput(kColourQuestion, kShowsWithin)) << caller->transcript();
  // One key without Enter: the client sends each key as typed, so telnet went character
  // at a time.
  const size_t asked = caller->readUpTo();
  caller->send("y");
  ASSERT_TRUE(caller->waitForOutput("\r", kShowsWithin)) << caller->transcript();
  // Up to the answer's line end, the door's echo and no other: the client does not echo.
  const std::string answered = caller->transcript().substr(asked, caller->readUpTo() - asked);
  EXPECT_EQ(std::count(answered.begin(), answered.end(), 'y'), 1) << answered;
  ASSERT_TRUE(answerUntil(*caller, kFirstHand, kWayIn)) << caller->transcript();
  ASSERT_TRUE(answerUntil(*caller, kClosingBanner, kWayOut)) << caller->transcript();
  const auto status = waitForExit(door, kShowsWithin);
  EXPECT_EQ(status, 0);
  if (status) door = -1;  // reaped; a door still running is ended by TearDown
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "");

  // The BBS takes its caller back; here it hangs up, and the client ends.
  ::close(socket);
  socket = -1;
  EXPECT_TRUE(caller->waitForOutput("Connection closed", kClientEndsWithin))
      << caller->transcript();
}

TEST_F(TelnetDoor, CallerHangingUpMidGameEndsTheDoorAtOnceWithNothingSaved) {
  startDoor({});  // the socket named by DOOR32.SYS alone
  ASSERT_TRUE(caller->waitForOutput(kColourQuestion, kShowsWithin)) << caller->transcript();
  caller->send("n");
  ASSERT_TRUE(answerUntil(*caller, kFirstHand, kWayIn)) << caller->transcript();
  const std::string savedBefore = savedFiles(folder);

  ::kill(caller->pid(), SIGKILL);  // the client's end of the connection closes with it
  ASSERT_EQ(waitForExit(door, kEndsAtOnceWithin), 0)
      << "the door still runs seconds after the hang-up";
  door = -1;
  EXPECT_EQ(savedFiles(folder), savedBefore);
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
}

// A caller whose client writes bytes of the test's choosing, on the connection a BBS accepted
// and handed down; the BBS keeps its copy of the socket meanwhile.
class TelnetDoorRawClient : public ::testing::Test {
 protected:
  void SetUp() override {
    client = connectToLoopback(listener.port());
    ASSERT_GE(client, 0);
    socket = listener.acceptOne();
    ASSERT_GE(socket, 0);
    writeDoorFiles(folder, kCommTelnet, socket);
    door =
        startWithoutTerminal({BRAVANO_BINARY, "1", "/H=" + std::to_string(socket)}, folder.path());
  }
  void TearDown() override {
    endProcess(door);
    if (client >= 0) ::close(client);
    if (socket >= 0) ::close(socket);
  }

  ScratchFolder folder;
  LoopbackListener listener;
  int client = -1;
  int socket = -1;
  pid_t door = -1;
};

// 22 bytes once ended the door from any caller, before the log-in: IAC SB COMPRESS2 IAC SE
// and a zlib stream that inflates to IAC SB NEW-ENVIRON INFO IAC SE and three keys. The key
// before them counts; the client is not heard after them, and its hang-up ends the door.
TEST_F(TelnetDoorRawClient, ACompressedStreamFromTheClientLeavesTheDoorRunning) {
  const std::string compressionMarker = "\xFF\xFA\x56\xFF\xF0";
  const std::string deflated("\x78\x9c\xfb\xff\x4b\x9d\xe9\xff\x87\xc4\xa4\x64\x00\x1c\xf2\x05\x38",
                             17);
  const auto within = static_cast<int>(kShowsWithin.count());
  const std::string asked = readUntil(client, kColourQuestion, within);
  ASSERT_NE(asked.find(kColourQuestion), std::string::npos) << asked;

  writeAll(client, "n" + compressionMarker + deflated);
  const std::string answered = readUntil(client, kWayIn.front().prompt, within);
  EXPECT_NE(answered.find(kWayIn.front().prompt), std::string::npos) << answered;

  ::close(client);
  client = -1;
  const auto status = waitForExit(door, kEndsAtOnceWithin);
  EXPECT_EQ(status, 0);
  if (status) door = -1;
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
}

}  // namespace
}  // namespace bravano
