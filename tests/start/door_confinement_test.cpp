// The door's confinement, applied as the door applies it, in a child of the test that then
// tries what a caller who took the door over would try, and what the game itself does.
#include "start/door_confinement.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "start/door_folder.h"
#include "support/forked_child.h"
#include "support/loopback.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWritten = "written by the confined door\r\n";

// One thing the confined door tries; errno when it fails, else 0.
struct Probe {
  const char* what;
  std::function<int()> attempt;
  int expectedErrno;
};

int errnoOf(bool worked) {
  return worked ? 0 : errno;
}

int openAndClose(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int appendTo(const std::string& path, int flags = O_CREAT) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | flags, 0666);
  if (fd < 0) return errno;
  const auto length = static_cast<ssize_t>(std::strlen(kWritten));
  const int result = errnoOf(::write(fd, kWritten, std::strlen(kWritten)) == length);
  ::close(fd);
  return result;
}

// A shell that ran would end the child with a status that fails the test.
int runShell() {
  char* const argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                        const_cast<char*>("exit 7"), nullptr};
  ::execve("/bin/sh", argv, environ);
  return errno;  // execve returns only when it fails
}

int makeSocket() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// The test that started the child; let go of at once should it work.
int traceTheParent() {
  const pid_t parent = ::getppid();
  if (::ptrace(PTRACE_ATTACH, parent, nullptr, nullptr) != 0) return errno;
  ::ptrace(PTRACE_DETACH, parent, nullptr, nullptr);
  return 0;
}

// A socket made before the confinement, as the door holds its caller's.
int connectTo(int socketFd, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return errnoOf(::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                 0);
}

// What the probes found where it is not what they expected, a line each.
std::string unexpected(const std::vector<Probe>& probes) {
  std::string wrong;
  for (const Probe& probe : probes) {
    const int found = probe.attempt();
    if (found != probe.expectedErrno) {
      wrong +=
          std::string(probe.what) + ": " + (found == 0 ? "worked" : std::strerror(found)) + "\n";
    }
  }
  return wrong;
}

// Runs the probes in a child that confines itself in `folder` as the door does for this
// session, on a kernel that lacks `missingCall` when one is named; says for each what it
// found, where that is not what it expected.
std::string probeConfined(const std::string& folder, const DoorSession& session,
                          const std::vector<Probe>& probes, const char* missingCall = nullptr) {
  const auto said = test_support::inChildProcess([&] {
    if (missingCall != nullptr) test_support::withoutSystemCall(missingCall);
    if (::chdir(folder.c_str()) != 0) throw std::runtime_error("no folder");
    confineDoor(session);
    return unexpected(probes);
  });
  return said.value_or("the child failed\n");
}

// A door folder as bravano --init lays it out with one node folder, beside the BBS's own
// folder with its user base.
class DoorConfinement : public ::testing::Test {
 protected:
  void SetUp() override {
    const ConfinementSupport support = confinementSupport();
    if (support.landlockVersion == 0 || !support.seccomp) {
      GTEST_SKIP() << "this kernel cannot confine a process";
    }
    std::ostringstream report;
    initDoorFolder({.folder = door(), .shareFolder = BRAVANO_SHARE_DIR, .nodes = 1}, report);
    fs::create_directory(scratch.pathOf("bbs"));
    scratch.write("bbs/USERS.BBS", "every caller's password");
  }

  std::string door() const { return scratch.pathOf("door"); }
  std::string node() const { return scratch.pathOf("door/node1"); }
  std::string userBase() const { return scratch.pathOf("bbs/USERS.BBS"); }

  ScratchFolder scratch;
  DoorSession session;
};

TEST_F(DoorConfinement, TheDoorRunsNoProgramConnectsNowhereAndReadsNothingOutsideItsFolder) {
  test_support::LoopbackListener listener;
  const int heldSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(heldSocket, 0);
  fs::remove(scratch.pathOf("door/BRAVANO.STS"));
  fs::create_directory_symlink(scratch.pathOf("bbs"), scratch.pathOf("door/BBS"));
  scratch.write("door/LEAGUE.KEY", "the board's secret key");
  scratch.write("door/node1/DOOR32.SYS", "another node's caller");
  const std::vector<Probe> probes = {
      {"read the card pictures", [] { return openAndClose("BRAVANO.CRD", O_RDONLY); }, 0},
      {"append the play log", [] { return appendTo("BRAVANO.LOG"); }, 0},
      {"create the missing statistics file",
       [] { return openAndClose("BRAVANO.STS", O_RDWR | O_CREAT); }, 0},
      {"write the error log", [] { return appendTo("ORLENBY.ERR"); }, 0},
      {"read the BBS's user base", [&] { return openAndClose(userBase(), O_RDONLY); }, EACCES},
      {"rewrite the door's configuration", [] { return appendTo("BRAVANO.CFG", 0); }, EACCES},
      {"read the league's secret key", [] { return openAndClose("LEAGUE.KEY", O_RDONLY); }, EACCES},
      {"read a node folder's drop file", [] { return openAndClose("node1/DOOR32.SYS", O_RDONLY); },
       EACCES},
      {"plant a file in the folder", [] { return appendTo("PLANTED"); }, EACCES},
      {"write beside the folder", [&] { return appendTo(scratch.pathOf("planted")); }, EACCES},
      {"read /etc/passwd", [] { return openAndClose("/etc/passwd", O_RDONLY); }, EACCES},
      {"run /bin/sh", runShell, EPERM},
      {"make a socket", makeSocket, EPERM},
      {"trace the test's process", traceTheParent, EPERM},
      {"read the BBS's folder through a link to it",
       [] { return openAndClose("BBS/USERS.BBS", O_RDONLY); }, EACCES},
      {"connect to a loopback port", [&] { return connectTo(heldSocket, listener.port()); }, EPERM},
  };
  EXPECT_EQ(probeConfined(door(), session, probes), "");
  ::close(heldSocket);
  EXPECT_TRUE(scratch.exists("door/BRAVANO.STS"));
  EXPECT_EQ(scratch.read("door/BRAVANO.LOG"), kWritten);
  EXPECT_EQ(scratch.read("door/ORLENBY.ERR"), kWritten);
  EXPECT_FALSE(scratch.exists("planted"));
  EXPECT_FALSE(scratch.exists("door/PLANTED"));
}

// A node folder's links lead to the folder above it; the door reaches their targets and
// nothing else of that folder. A link that leads to no file yet leads to where the door makes
// it, through the link, before it confines itself.
TEST_F(DoorConfinement, ANodeFolderReachesWhatItsLinksLeadToAndNothingElseAboveIt) {
  const std::vector<Probe> probes = {
      {"read the card pictures through their link",
       [] { return openAndClose("BRAVANO.CRD", O_RDONLY); }, 0},
      {"write the player file through its link", [] { return appendTo("BRAVANO.USR", 0); }, 0},
      {"append the node's play log", [] { return appendTo("BRAVANO.LOG"); }, 0},
      {"read the folder above's configuration",
       [] { return openAndClose("../BRAVANO.CFG", O_RDONLY); }, EACCES},
      {"read the BBS's user base", [&] { return openAndClose(userBase(), O_RDONLY); }, EACCES},
  };
  EXPECT_EQ(probeConfined(node(), session, probes), "");
  EXPECT_EQ(scratch.read("door/BRAVANO.USR"), kWritten);
  EXPECT_EQ(scratch.read("door/node1/BRAVANO.LOG"), kWritten);

  fs::remove(scratch.pathOf("door/BRAVANO.STS"));
  const std::vector<Probe> making = {
      {"create the statistics file its link leads to",
       [] { return openAndClose("BRAVANO.STS", O_RDWR | O_CREAT); }, 0},
      {"read the BBS's user base", [&] { return openAndClose(userBase(), O_RDONLY); }, EACCES},
  };
  EXPECT_EQ(probeConfined(node(), session, making), "");
  EXPECT_TRUE(scratch.exists("door/BRAVANO.STS"));
  EXPECT_TRUE(fs::is_symlink(node() + "/BRAVANO.STS"));
}

TEST_F(DoorConfinement, TheCallersDeviceAndTheDropFileOutsideTheFolderStayReachable) {
  const std::string dropFile = scratch.pathOf("bbs/DOOR32.SYS");
  scratch.write("bbs/DOOR32.SYS", "2\r\n");
  session.localMode = false;
  session.callerChannel = CallerChannelKind::Serial;
  session.config.comPort = "/dev/zero";
  session.dropFileRead = dropFile;
  const std::vector<Probe> probes = {
      {"open the caller's device", [] { return openAndClose("/dev/zero", O_RDWR); }, 0},
      {"read the drop file", [&] { return openAndClose(dropFile, O_RDONLY); }, 0},
      {"read the user base beside it", [&] { return openAndClose(userBase(), O_RDONLY); }, EACCES},
  };
  EXPECT_EQ(probeConfined(door(), session, probes), "");
}

TEST_F(DoorConfinement, NoSandboxLeavesEverythingAsItWas) {
  session.noSandbox = true;
  const std::vector<Probe> probes = {
      {"read the BBS's user base", [&] { return openAndClose(userBase(), O_RDONLY); }, 0},
      {"make a socket", makeSocket, 0},
  };
  EXPECT_EQ(probeConfined(door(), session, probes), "");
}

// A kernel without Landlock, or without seccomp, leaves that part out and the door runs with
// the other; a kernel with neither leaves the door as it was. A missing system call stands
// in for such a kernel: it fails with ENOSYS, as there.
TEST_F(DoorConfinement, AKernelWithoutLandlockOrSeccompLeavesThatPartOut) {
  test_support::LoopbackListener listener;
  const auto readUserBase = [&] { return openAndClose(userBase(), O_RDONLY); };
  const auto connectToListener = [&] {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    const int result = connectTo(fd, listener.port());
    ::close(fd);
    return result;
  };
  // Without seccomp, Landlock refuses to run a program (no file may be executed) and, from
  // its version 4, to connect a TCP socket.
  const int connectWithoutSeccomp = confinementSupport().landlockVersion >= 4 ? EACCES : 0;
  EXPECT_EQ(probeConfined(door(), session,
                          {{"read the BBS's user base", readUserBase, 0},
                           {"run /bin/sh", runShell, EPERM},
                           {"make a socket", makeSocket, EPERM}},
                          "landlock_create_ruleset"),
            "");
  EXPECT_EQ(
      probeConfined(
          door(), session,
          {{"read the card pictures", [] { return openAndClose("BRAVANO.CRD", O_RDONLY); }, 0},
           {"read the BBS's user base", readUserBase, EACCES},
           {"run /bin/sh", runShell, EACCES},
           {"connect to a loopback port", connectToListener, connectWithoutSeccomp}},
          "seccomp"),
      "");
  const auto neither = test_support::inChildProcess([&] {
    test_support::withoutSystemCall("landlock_create_ruleset");
    test_support::withoutSystemCall("seccomp");
    const ConfinementApplied applied = confine(doorAccessRules(session, door()));
    return std::to_string(applied.landlock) + std::to_string(applied.seccomp) +
           unexpected({{"read the BBS's user base", readUserBase, 0}});
  });
  EXPECT_EQ(neither, "00");
}

}  // namespace
}  // namespace bravano
