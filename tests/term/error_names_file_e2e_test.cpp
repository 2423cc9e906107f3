// The real door tells the sysop which file an error concerns and why: on the sysop's screen
// below the error line, or on standard error where no console shows the screen (the caller
// on standard I/O). The caller and ORLENBY.ERR get the error line as ever. A folder laid
// out by root and played by the BBS's user is the common case: the door then runs as that
// other user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/child_programs.h"
#include "support/door_files.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

constexpr int kExitErrorTrap = 1;
constexpr std::chrono::milliseconds kEndsWithin{10000};
constexpr const char* kErrorLinePattern =
    "Error>  (\\d+)  File> Bravano! - Version 1\\.0  Date> "
    "\\d\\d-\\d\\d-\\d{4}/\\d\\d:\\d\\d:\\d\\d";

const std::string kCrLf = "\r\n";

// The number of the one line of ORLENBY.ERR, laid out as ever; 0 when it is not so.
int loggedError(const ScratchFolder& folder) {
  std::smatch match;
  const std::string log = folder.read("ORLENBY.ERR");
  if (!std::regex_match(log, match, std::regex(std::string(kErrorLinePattern) + "\r\n"))) return 0;
  return std::stoi(match[1]);
}

// The row on which the sysop's screen shows the error line; 0 when none does.
int errorRow(const PtySession& screen) {
  for (int row = 1; row <= 25; ++row) {
    if (std::regex_search(screen.row(row), std::regex(kErrorLinePattern))) return row;
  }
  return 0;
}

TEST(ErrorNamesItsFile, ALocalGameShowsTheFileBelowTheErrorLine) {
  ScratchFolder folder;
  installShareFiles(folder);
  std::filesystem::remove(folder.pathOf("BRAVANO.CRD"));
  PtySession door({.path = BRAVANO_BINARY, .env = {"PATH=/usr/bin:/bin"}, .cwd = folder.path()});
  ASSERT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
  door.send("joe smith\r");
  ASSERT_TRUE(door.waitForText("Use COLOR (Y/n)?")) << door.screenText();
  door.send("n");
  EXPECT_EQ(door.waitForExit(kEndsWithin), kExitErrorTrap);
  const int row = errorRow(door);
  ASSERT_GT(row, 0) << door.screenText();
  EXPECT_EQ(door.row(row + 1), "BRAVANO.CRD: No such file or directory");
  EXPECT_EQ(loggedError(folder), 53);
}

// A caller on the modem's line (a pseudo-terminal the door opens by name): the line below
// the error is the sysop's alone.
TEST(ErrorNamesItsFile, TheCallerOnTheLineGetsTheErrorLineAlone) {
  ScratchFolder folder;
  PtySession caller({.charset = Charset::Pc});
  PtySession console({.alternateScreen = false});
  installShareFiles(folder);
  std::filesystem::remove(folder.pathOf("BRAVANO.CRD"));
  folder.write("BRAVANO.CFG", "Sam" + kCrLf + "Sysop" + kCrLf + "DOOR32.SYS" + kCrLf +
                                  caller.terminalName() + kCrLf + kTestBbsName + kCrLf + "3" +
                                  kCrLf + "60" + kCrLf + "Welcome!" + kCrLf);
  // A serial caller in colour: no colour question, so the card pictures are read at once.
  folder.write("DOOR32.SYS", "1" + kCrLf + "0" + kCrLf + "38400" + kCrLf + "Test BBS 1.0" + kCrLf +
                                 "7" + kCrLf + "John Smith" + kCrLf + "johnny" + kCrLf + "20" +
                                 kCrLf + "45" + kCrLf + "1" + kCrLf + "1" + kCrLf);
  console.start(
      {.path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder.path(), .keepEnvironment = true});
  ASSERT_TRUE(console.waitForText("BRAVANO.CRD: No such file or directory"))
      << console.screenText();
  EXPECT_EQ(console.waitForExit(kEndsWithin), kExitErrorTrap);
  const int row = errorRow(console);
  ASSERT_GT(row, 0) << console.screenText();
  EXPECT_EQ(console.row(row + 1), "BRAVANO.CRD: No such file or directory");
  EXPECT_EQ(loggedError(folder), 53);

  caller.readAvailable(1000ms);
  caller.readAvailable(200ms);
  // The error line is the last the caller hears: after it only the colour that every
  // output leaves chosen.
  const std::string heard = caller.transcript();
  EXPECT_TRUE(std::regex_search(
      heard, std::regex(std::string(kErrorLinePattern) + "\r\x1b\\[0m\n(\x1b\\[[0-9;]*m)*$")))
      << testing::PrintToString(heard);
  EXPECT_EQ(heard.find("BRAVANO.CRD"), std::string::npos) << heard;
}

// What a door whose caller is on standard I/O wrote: to the caller, and to standard error.
struct StdioRun {
  std::optional<int> exitCode;
  std::string toCaller;
  std::string onStandardError;
};

// The door in the folder as the BBS's user (nobody, when the test runs as root), from a
// copy there that the user may run, with its caller on standard I/O: the caller has sent
// one key (for the title's pause) and stays on the line until the door ends.
std::optional<StdioRun> runAsTheBbsUser(const ScratchFolder& folder) {
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const std::string doorCopy = folder.pathOf("bravano");
  std::filesystem::copy_file(BRAVANO_BINARY, doorCopy);
  if (!anotherUserMayRun(doorCopy)) return std::nullopt;
  ScratchFolder outputs;
  const int toCaller = ::open(outputs.pathOf("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const int onError = ::open(outputs.pathOf("err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  int keys[2] = {-1, -1};
  EXPECT_EQ(::pipe2(keys, O_CLOEXEC), 0);
  EXPECT_EQ(::write(keys[1], " ", 1), 1);
  const pid_t door = startWithoutTerminal(
      {doorCopy, "1", "/STDIO"}, folder.path(),
      {.input = keys[0], .output = toCaller, .error = onError, .asAnotherUser = true});
  ::close(keys[0]);
  ::close(toCaller);
  ::close(onError);
  StdioRun run;
  run.exitCode = waitForExit(door, kEndsWithin);
  if (!run.exitCode) endProcess(door);
  ::close(keys[1]);
  run.toCaller = outputs.read("out");
  run.onStandardError = outputs.read("err");
  std::filesystem::remove(doorCopy);
  return run;
}

constexpr const char* kOutOfReach =
    "the folder for temporary files is out of the other user's reach: set TMPDIR to one it "
    "may enter";

// A player file that root laid out and the BBS's user may not open: error 70, and the sysop
// reads why on standard error.
TEST(ErrorNamesItsFile, APlayerFileTheDoorMayNotOpenIsNamedOnStandardError) {
  ScratchFolder folder;
  writeDoorFiles(folder, kCommLocal, 0, kAnsiEmulation);
  folder.write("BRAVANO.USR", "");
  ::chmod(folder.pathOf("BRAVANO.USR").c_str(), 0);
  const std::optional<StdioRun> run = runAsTheBbsUser(folder);
  if (!run) GTEST_SKIP() << kOutOfReach;
  EXPECT_EQ(run->exitCode, kExitErrorTrap);
  EXPECT_EQ(loggedError(folder), 70);
  EXPECT_EQ(run->onStandardError, "bravano: BRAVANO.USR: Permission denied\n");
  // The play log names it too, with the caller's name and no money: the player file was
  // never read.
  const std::string played = folder.read("BRAVANO.LOG");
  EXPECT_TRUE(played.ends_with("\t1\tJohn Smith\t\t\t0\terror 70 BRAVANO.USR: Permission denied\n"))
      << played;
  EXPECT_TRUE(std::regex_search(run->toCaller, std::regex(kErrorLinePattern))) << run->toCaller;
  EXPECT_EQ(run->toCaller.find("Permission denied"), std::string::npos);
}

// An error log the BBS's user may not write: the error is shown all the same, and standard
// error says that the log could not be written, besides the error's own file.
TEST(ErrorNamesItsFile, AnErrorLogTheDoorMayNotWriteIsSaidOnStandardError) {
  ScratchFolder folder;
  writeDoorFiles(folder, kCommLocal, 0, kAnsiEmulation);
  std::filesystem::remove(folder.pathOf("BRAVANO.CRD"));
  folder.write("ORLENBY.ERR", "");
  ::chmod(folder.pathOf("ORLENBY.ERR").c_str(), 0444);
  const std::optional<StdioRun> run = runAsTheBbsUser(folder);
  if (!run) GTEST_SKIP() << kOutOfReach;
  EXPECT_EQ(run->exitCode, kExitErrorTrap);
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
  EXPECT_EQ(run->onStandardError,
            "bravano: ORLENBY.ERR: Permission denied\n"
            "bravano: BRAVANO.CRD: No such file or directory\n");
  EXPECT_TRUE(std::regex_search(run->toCaller, std::regex(kErrorLinePattern))) << run->toCaller;
}

}  // namespace
}  // namespace bravano
