// The options of an installed program on the real door: --version and --help print and
// exit 0, a usage error is one line and exit 2, --init lays out a folder a game then plays
// in, and every command line of the door's own still starts the door.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bravano_version.h"
#include "support/door_dialogue.h"
#include "support/program_output.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using test_support::runProgram;

TEST(LinuxOptionsOfTheDoor, VersionAndHelpPrintAndExitZero) {
  const auto version = runProgram({BRAVANO_BINARY, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("bravano ") + kVersionText + "\n");
  EXPECT_EQ(version.err, "");

  const auto help = runProgram({BRAVANO_BINARY, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: bravano [NODE] [SWITCHES]", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
}

TEST(LinuxOptionsOfTheDoor, AUsageErrorIsOneLineOnStandardErrorAndExitTwo) {
  ScratchFolder folder;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--init"}, {"--version", "LOCAL"}, {"--init", "door", "--nodes", "0"}}) {
    std::vector<std::string> argv{BRAVANO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto run = runProgram(argv, folder.path());
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("bravano: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{}) << "no door ran, nothing was made";
}

// In a folder without BRAVANO.CFG the door in door mode stops with error 53 and logs it: the
// line went to the door, not to the options.
TEST(LinuxOptionsOfTheDoor, TheDoorsOwnCommandLinesStillStartTheDoor) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/?"}, {"--HELP"}, {"--Version"}, {"-h"}, {"1", "--help"}, {"/STDIO", "--init", "x"}}) {
    ScratchFolder folder;
    std::vector<std::string> argv{BRAVANO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto run = runProgram(argv, folder.path());
    EXPECT_TRUE(run.exitCode) << args[0];
    EXPECT_EQ(run.out.find("Usage:"), std::string::npos) << args[0];
    EXPECT_EQ(folder.read("ORLENBY.ERR").rfind("Error>  53  File> Bravano! - Version 1.0", 0), 0u)
        << args[0] << ": " << folder.read("ORLENBY.ERR");
    EXPECT_FALSE(folder.exists("x"));
  }
}

// A door run from its build folder takes the share files of the source tree it was built
// from; the folder it lays out is one a local game plays in, title and all.
TEST(LinuxOptionsOfTheDoor, InitLaysOutAFolderAGamePlaysIn) {
  ScratchFolder scratch;
  const std::string folder = scratch.pathOf("door");
  const auto init = runProgram({BRAVANO_BINARY, "--init", folder});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_EQ(init.out.substr(0, init.out.find('\n')), "Share files from " BRAVANO_SHARE_DIR);
  EXPECT_NE(init.out.find("Created " + folder + "/BRAVANO.CFG\n"), std::string::npos) << init.out;

  test_support::playLocalGameToTheTitle(BRAVANO_BINARY, folder);
}

// A line end in the folder's name would cut line 3 of BRAVANO.CFG in two, every later
// line moving down: the door would then end with error 5 and make a file outside its folder.
TEST(LinuxOptionsOfTheDoor, AFolderNameWithAControlCharacterIsAUsageErrorAndMakesNothing) {
  ScratchFolder scratch;
  for (const std::string& name : {std::string("x\nCOM1"), std::string("x\rCOM1"),
                                  std::string("x\x1b[2J"), std::string("x\x7f")}) {
    const auto run = runProgram({BRAVANO_BINARY, "--init", scratch.pathOf(name)}, scratch.path());
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("bravano: --init: the folder name " + scratch.path() + "/x\\x", 0), 0u)
        << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("holds a control character"), std::string::npos) << run.err;
  }
  EXPECT_EQ(scratch.names(), std::vector<std::string>{});
}

// The one-folder recipes start every node's door in the folder with /D=: with node folders
// laid out too, the folder still has the configuration those doors read.
TEST(LinuxOptionsOfTheDoor, AFolderWithNodeFoldersStillServesDoorsStartedInItWithD) {
  ScratchFolder scratch;
  const std::string folder = scratch.pathOf("door");
  const auto init = runProgram({BRAVANO_BINARY, "--init", folder, "--nodes", "4"});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  const std::string crlf = "\r\n";
  std::ofstream(folder + "/node2/DOOR32.SYS")
      << "2" << crlf << "-1" << crlf << "38400" << crlf << "Test BBS 1.0" << crlf << "7" << crlf
      << "Ann Lee" << crlf << "ann" << crlf << "20" << crlf << "45" << crlf << "0" << crlf << "2"
      << crlf;
  PtySession door({.path = BRAVANO_BINARY,
                   .args = {"2", "/STDIO", "/D=" + folder + "/node2/DOOR32.SYS"},
                   .cwd = folder});
  EXPECT_TRUE(door.waitForOutput(test_support::kColourQuestion, test_support::kShowsWithin))
      << door.transcript();
  door.hangUp();
  EXPECT_EQ(door.waitForExit(test_support::kShowsWithin), 0);
  std::ifstream log(folder + "/ORLENBY.ERR");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "") << "no error 53";
}

TEST(LinuxOptionsOfTheDoor, AFolderThatCannotBeMadeIsExitOneWithOneLine) {
  ScratchFolder scratch;
  scratch.write("file", "");
  const auto run = runProgram({BRAVANO_BINARY, "--init", scratch.pathOf("file/door")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "bravano: cannot create the folder " + scratch.pathOf("file/door") +
                         ": Not a directory\n");
}

}  // namespace
}  // namespace bravano
