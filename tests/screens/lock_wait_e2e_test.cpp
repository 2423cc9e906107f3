// The door waits for the player file's lock while another node holds it: a few seconds at
// most, then the error trap; and not a moment longer once the caller has gone or the BBS
// has told the door to stop. The other node is a real process holding flock.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/lock_holder.h"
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
    EXPECT_FALSE(folder.exists("ORLENBY.ERR"));
    EXPECT_EQ(folder.read("BRAVANO.USR"), "");
    EXPECT_EQ(folder.read("BRAVANO.STS"), statsBefore);
  }
}

}  // namespace
}  // namespace bravano
