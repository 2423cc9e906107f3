// The door waits for the player file's lock while another node holds it: a few seconds at
// most, then the error trap; and not a moment longer once the caller has gone or the BBS
// has told the door to stop. The other node is a real process holding flock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/lock_holder.h"
#include "support/loopback.h"
#include "support/pty_session.h"

namespace bravano {
namespace {

using namespace test_support;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr const char* kLockErrorLine = "Error>  70  File> Bravano! - Version 1.0  Date> ";
// The door's patience with a lock, and what a loaded machine may add to it.
constexpr double kPatienceSeconds = 5;
constexpr double kSlack = 3;

// The door on the caller's terminal (standard I/O), from the colour question through the
// title to the player lookup, where it waits for the lock.
void playUpToTheLookup(PtySession& caller) {
  ASSERT_TRUE(caller.waitForOutput(kColourQuestion, kShowsWithin)) << caller.transcript();
  caller.send("n");
  ASSERT_TRUE(caller.waitForOutput("ANY KEY", kShowsWithin)) << caller.transcript();
  caller.send(" ");
}

PtyCommand doorCommand(const ScratchFolder& folder) {
  return {.path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder.path(), .keepEnvironment = true};
}

double secondsSince(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

TEST(LockWait, ALockHeldForEverEndsInTheErrorTrapWithError70) {
  ScratchFolder folder;
  writeDoorFiles(folder, kCommTelnet, -1);
  LockHolder otherNode(folder.pathOf("BRAVANO.USR"));
  PtySession caller(doorCommand(folder));
  playUpToTheLookup(caller);
  const auto waitBegan = steady_clock::now();

  ASSERT_TRUE(caller.waitForOutput(kLockErrorLine, milliseconds(20000))) << caller.transcript();
  const double waited = secondsSince(waitBegan);
  EXPECT_GT(waited, kPatienceSeconds - 1);
  EXPECT_LT(waited, kPatienceSeconds + kSlack);
  EXPECT_TRUE(caller.waitForExit(kShowsWithin).has_value());
  EXPECT_EQ(folder.read("ORLENBY.ERR").rfind(kLockErrorLine, 0), 0u) << folder.read("ORLENBY.ERR");
  EXPECT_EQ(caller.transcript().find("to play with"), std::string::npos);
  EXPECT_EQ(folder.read("BRAVANO.USR"), "");
}

TEST(LockWait, AHangUpOrASignalEndsTheWaitAtOnce) {
  const struct {
    const char* what;
    void (*end)(PtySession&);
  } cases[] = {
      {"the caller hangs up", [](PtySession& caller) { caller.hangUp(); }},
      {"the BBS sends SIGHUP", [](PtySession& caller) { ::kill(caller.pid(), SIGHUP); }},
      {"the BBS sends SIGTERM", [](PtySession& caller) { ::kill(caller.pid(), SIGTERM); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    writeDoorFiles(folder, kCommTelnet, -1);
    LockHolder otherNode(folder.pathOf("BRAVANO.USR"));
    PtySession caller(doorCommand(folder));
    playUpToTheLookup(caller);
    ASSERT_TRUE(otherNode.waitForAWaiter(kShowsWithin)) << caller.transcript();
    caller.readAvailable(milliseconds(0));
    ASSERT_EQ(caller.transcript().find("to play with"), std::string::npos);
    const std::string statsBefore = folder.read("BRAVANO.STS");

    c.end(caller);
    EXPECT_TRUE(caller.waitForExit(kEndsAtOnceWithin).has_value())
        << "the door still waits seconds after the end";
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
    EXPECT_EQ(folder.read("BRAVANO.USR"), "");
    EXPECT_EQ(folder.read("BRAVANO.STS"), statsBefore);
  }
}

// A stdio caller whose input ends while the door waits for the lock, with a key typed ahead
// still unread: the wait reads no keys, so the end is a hang-up at once. The door ends as a
// dropped carrier, saving nothing, not in the lock's error after its patience.
TEST(LockWait, AHangUpWithKeysTypedAheadEndsTheWaitAtOnce) {
  ScratchFolder folder;
  writeDoorFiles(folder, kCommTelnet, -1, kAnsiEmulation);
  LockHolder otherNode(folder.pathOf("BRAVANO.USR"));
  int keys[2];
  int shown[2];
  ASSERT_EQ(::pipe2(keys, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(shown, O_CLOEXEC), 0);
  const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1", "/STDIO"}, folder.path(),
                                          {.input = keys[0], .output = shown[1]});
  ::close(keys[0]);
  ::close(shown[1]);
  const std::string title = readUntil(shown[0], "ANY KEY", kShowsWithin.count());
  ASSERT_NE(title.find("ANY KEY"), std::string::npos) << title;
  // The space answers the title's pause and the y with it is lost; the N waits for the
  // instructions' question.
  writeAll(keys[1], " yN");
  ASSERT_TRUE(otherNode.waitForAWaiter(kShowsWithin));
  const auto ended = steady_clock::now();
  ::close(keys[1]);

  EXPECT_EQ(waitForExit(door, milliseconds(20000)), 0);
  EXPECT_LT(secondsSince(ended), kPatienceSeconds - 1) << "the door waited out the lock";
  endProcess(door);
  ::close(shown[0]);
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "") << folder.read("ORLENBY.ERR");
  EXPECT_EQ(folder.read("BRAVANO.USR"), "");
}

}  // namespace
}  // namespace bravano
