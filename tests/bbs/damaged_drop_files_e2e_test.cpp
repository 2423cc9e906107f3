// The real door given a drop file (or a configuration) that never ends, or that nobody
// writes: a link to /dev/zero, a named pipe held open or never opened, a sparse file of
// 64 GB, a line of a megabyte. Each is a damaged file: error 62 in ORLENBY.ERR and exit
// status 1, in a few seconds and a few megabytes. A record drop file in such a place ends
// the door as soon, and a pipe that a program writes once and closes is read as a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "bbs/test_files.h"
#include "support/child_programs.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;
using test_files::joinLines;

constexpr int kExitErrorTrap = 1;
// The patience for a pipe that nobody writes (five seconds), and room for a loaded machine.
constexpr std::chrono::milliseconds kEndsWithin{20000};
// What the door holds in memory at most, under the sanitizers too; a door that read such a
// file whole reached gigabytes in seconds.
constexpr long kMostKilobytes = 256 * 1024;

std::string configNaming(const std::string& dropFile) {
  return joinLines({"Sam", "Sysop", dropFile, "COM0", "Test BBS", "3", "60", "Welcome!"});
}

// The error number ORLENBY.ERR holds in its one line; nothing when it holds another text.
std::optional<int> loggedError(const ScratchFolder& folder) {
  std::smatch match;
  const std::string log = folder.read("ORLENBY.ERR");
  static const std::regex line(
      "Error>  (\\d+)  File> Bravano! - Version 1\\.0  Date> "
      "\\d\\d-\\d\\d-\\d{4}/\\d\\d:\\d\\d:\\d\\d\r\n");
  if (!std::regex_match(log, match, line)) return std::nullopt;
  return std::stoi(match[1].str());
}

void makePipe(const ScratchFolder& folder, const std::string& name) {
  ASSERT_EQ(::mkfifo(folder.pathOf(name).c_str(), 0600), 0);
}

struct DamagedFile {
  const char* what;
  const char* dropFile;  // named by BRAVANO.CFG
  // Puts the damaged file in the folder; what it returns is closed after the door ends.
  std::function<int(const ScratchFolder&)> place;
  int error;
};

const DamagedFile kDamagedFiles[] = {
    {"DOOR32.SYS a link to /dev/zero", "DOOR32.SYS",
     [](const ScratchFolder& folder) {
       EXPECT_EQ(::symlink("/dev/zero", folder.pathOf("DOOR32.SYS").c_str()), 0);
       return -1;
     },
     62},
    {"BRAVANO.CFG a link to /dev/zero", "DOOR32.SYS",
     [](const ScratchFolder& folder) {
       ::unlink(folder.pathOf("BRAVANO.CFG").c_str());
       EXPECT_EQ(::symlink("/dev/zero", folder.pathOf("BRAVANO.CFG").c_str()), 0);
       return -1;
     },
     62},
    {"DOOR32.SYS a pipe that a program holds open and never writes", "DOOR32.SYS",
     [](const ScratchFolder& folder) {
       makePipe(folder, "DOOR32.SYS");
       return ::open(folder.pathOf("DOOR32.SYS").c_str(), O_RDWR | O_CLOEXEC);
     },
     62},
    {"DOOR.SYS a pipe that nobody opens for writing", "DOOR.SYS",
     [](const ScratchFolder& folder) {
       makePipe(folder, "DOOR.SYS");
       return -1;
     },
     62},
    {"DOOR32.SYS a sparse file of 64 GB", "DOOR32.SYS",
     [](const ScratchFolder& folder) {
       folder.write("DOOR32.SYS", "");
       EXPECT_EQ(::truncate(folder.pathOf("DOOR32.SYS").c_str(), off_t{1} << 36), 0);
       return -1;
     },
     62},
    {"DORINFO1.DEF with a line of a megabyte", "DORINFO1.DEF",
     [](const ScratchFolder& folder) {
       folder.write("DORINFO1.DEF", "Test BBS\r\n" + std::string(1 << 20, 'S') + "\r\n");
       return -1;
     },
     62},
    // Read by record: a zero record, whose name holds no blank.
    {"PCBOARD.SYS a link to /dev/zero", "PCBOARD.SYS",
     [](const ScratchFolder& folder) {
       EXPECT_EQ(::symlink("/dev/zero", folder.pathOf("PCBOARD.SYS").c_str()), 0);
       return -1;
     },
     5},
    // A pipe cannot be read by record: a device fault, at once.
    {"PCBOARD.SYS a pipe that nobody opens for writing", "PCBOARD.SYS",
     [](const ScratchFolder& folder) {
       makePipe(folder, "PCBOARD.SYS");
       return -1;
     },
     25},
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
  *out << file.what;
}

class DamagedDropFiles : public testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedDropFiles, EndInTheErrorTrapWithinBoundsOfTimeAndMemory) {
  const DamagedFile& c = GetParam();
  SCOPED_TRACE(c.what);
  ScratchFolder folder;
  folder.write("BRAVANO.CFG", configNaming(folder.pathOf(c.dropFile)));
  const int held = c.place(folder);
  const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1"}, folder.path());
  const std::optional<ChildEnd> end = waitForEnd(door, kEndsWithin);
  if (!end) endProcess(door);
  if (held >= 0) ::close(held);
  ASSERT_TRUE(end.has_value()) << "still running";
  EXPECT_EQ(end->exitCode, kExitErrorTrap);
  EXPECT_EQ(loggedError(folder), c.error) << folder.read("ORLENBY.ERR");
  EXPECT_LT(end->peakKilobytes, kMostKilobytes);
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedDropFiles, testing::ValuesIn(kDamagedFiles));

// A program that writes the caller's DOOR32.SYS into a named pipe and closes it: the door
// reads it whole and goes on, here to the caller's name, which is empty (error 5).
TEST(DropFileInAPipe, WrittenOnceAndClosedIsReadAsAFile) {
  ScratchFolder folder;
  folder.write("BRAVANO.CFG", configNaming(folder.pathOf("DOOR32.SYS")));
  makePipe(folder, "DOOR32.SYS");
  const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1"}, folder.path());
  std::thread program([&] {
    // Opened once the door has it open for reading, as a program's writing open waits for.
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 1000; ++tries) {
      fd = ::open(folder.pathOf("DOOR32.SYS").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) std::this_thread::sleep_for(5ms);
    }
    ASSERT_GE(fd, 0);
    const std::string door32 =
        joinLines({"0", "-1", "0", "BBS", "1", "", "", "20", "45", "0", "1"});
    EXPECT_EQ(::write(fd, door32.data(), door32.size()), static_cast<ssize_t>(door32.size()));
    ::close(fd);
  });
  const std::optional<int> exitCode = waitForExit(door, kEndsWithin);
  if (!exitCode) endProcess(door);
  program.join();
  EXPECT_EQ(exitCode, kExitErrorTrap);
  EXPECT_EQ(loggedError(folder), 5) << folder.read("ORLENBY.ERR");
}

// Whether the process has the file open within the time: it is waiting for it then.
bool opensWithin(pid_t pid, const std::string& path, std::chrono::milliseconds limit) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  while (std::chrono::steady_clock::now() < giveUp) {
    std::error_code gone;
    for (const auto& fd : std::filesystem::directory_iterator(fds, gone)) {
      std::error_code unreadable;
      if (std::filesystem::read_symlink(fd.path(), unreadable) == path) return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// The BBS that gives up on the door (SIGTERM, SIGHUP) ends the wait for a pipe at once, as
// it ends any wait of the door's: taken back, nothing logged.
TEST(DropFileInAPipe, ASignalEndsTheWaitAtOnce) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchFolder folder;
    folder.write("BRAVANO.CFG", configNaming(folder.pathOf("DOOR32.SYS")));
    makePipe(folder, "DOOR32.SYS");
    // Nobody opens it for writing: the door waits for a writer.
    const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1"}, folder.path());
    ASSERT_TRUE(opensWithin(door, folder.pathOf("DOOR32.SYS"), kEndsWithin));
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(door, signal);
    const std::optional<int> exitCode = waitForExit(door, kEndsWithin);
    if (!exitCode) endProcess(door);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 2s);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "") << folder.read("ORLENBY.ERR");
  }
}

}  // namespace
}  // namespace bravano
