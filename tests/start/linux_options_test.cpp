// The options of an installed program: which command lines are theirs (only --version,
// --help and --init first, spelt so; every other line stays the door's), what they print,
// and their usage errors.
#include "start/linux_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bravano_version.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

std::string joined(const Args& args) {
  std::string text;
  for (const auto& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

TEST(LinuxOptions, EveryOtherCommandLineIsTheDoors) {
  for (const Args& args : std::vector<Args>{{},
                                            {"?"},
                                            {"/?"},
                                            {"LOCAL"},
                                            {"1"},
                                            {"--HELP"},
                                            {"--Version"},
                                            {"-h"},
                                            {"-V"},
                                            {"--help=1"},
                                            {"--init=folder"},
                                            {"1", "--help"},
                                            {"/STDIO", "--version"},
                                            {"LOCAL", "--init", "folder"}}) {
    EXPECT_FALSE(parseLinuxOption(args)) << joined(args);
  }
}

TEST(LinuxOptions, TheOptionsAndTheirArguments) {
  struct Case {
    Args args;
    LinuxOption option;
    std::string folder;
    int nodes;
  };
  for (const Case& c : std::vector<Case>{
           {{"--version"}, LinuxOption::Version, "", 0},
           {{"--help"}, LinuxOption::Help, "", 0},
           {{"--init", "/doors/bravano"}, LinuxOption::Init, "/doors/bravano", 0},
           {{"--init", "door"}, LinuxOption::Init, "door", 0},
           {{"--init", "door", "--nodes", "4"}, LinuxOption::Init, "door", 4},
           {{"--init", "door", "--nodes", "1"}, LinuxOption::Init, "door", 1},
           {{"--init", "door", "--nodes", "999"}, LinuxOption::Init, "door", kMostNodes},
       }) {
    const auto request = parseLinuxOption(c.args);
    ASSERT_TRUE(request) << joined(c.args);
    EXPECT_EQ(request->error, "") << joined(c.args);
    EXPECT_EQ(request->option, c.option) << joined(c.args);
    EXPECT_EQ(request->folder, c.folder) << joined(c.args);
    EXPECT_EQ(request->nodes, c.nodes) << joined(c.args);
  }
}

TEST(LinuxOptions, AUsageErrorIsOneLineAndExitCodeTwo) {
  const std::string initUsage = ": bravano --init DIR [--nodes N]";
  struct Case {
    Args args;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--version", "x"}, "--version takes no arguments"},
           {{"--help", "LOCAL"}, "--help takes no arguments"},
           {{"--init"}, "--init needs a folder" + initUsage},
           {{"--init", ""}, "--init needs a folder" + initUsage},
           {{"--init", "door", "--nodes"}, "--init takes only --nodes N" + initUsage},
           {{"--init", "door", "4"}, "--init takes only --nodes N" + initUsage},
           {{"--init", "door", "--node", "4"}, "--init takes only --nodes N" + initUsage},
           {{"--init", "door", "--nodes", "4", "x"}, "--init takes only --nodes N" + initUsage},
           {{"--init", "door", "--nodes", "0"}, "--nodes takes a number from 1 to 999" + initUsage},
           {{"--init", "door", "--nodes", "1000"},
            "--nodes takes a number from 1 to 999" + initUsage},
           {{"--init", "door", "--nodes", "-1"},
            "--nodes takes a number from 1 to 999" + initUsage},
           {{"--init", "door", "--nodes", "4x"},
            "--nodes takes a number from 1 to 999" + initUsage},
           {{"--init", "door", "--nodes", ""}, "--nodes takes a number from 1 to 999" + initUsage},
           {{"--init", "door", "--nodes", "99999999999999999999"},
            "--nodes takes a number from 1 to 999" + initUsage},
       }) {
    const auto request = parseLinuxOption(c.args);
    ASSERT_TRUE(request) << joined(c.args);
    EXPECT_EQ(request->error, c.error) << joined(c.args);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runLinuxOption(*request, out, err), kExitUsage) << joined(c.args);
    EXPECT_EQ(out.str(), "") << joined(c.args);
    EXPECT_EQ(err.str(), "bravano: " + c.error + "\n") << joined(c.args);
  }
}

TEST(LinuxOptions, VersionPrintsTheNameAndTheProjectsVersion) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runLinuxOption({.option = LinuxOption::Version}, out, err), 0);
  EXPECT_EQ(out.str(), std::string("bravano ") + kVersionText + "\n");
  EXPECT_EQ(err.str(), "");
}

TEST(LinuxOptions, HelpCoversEveryFormAndSwitch) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runLinuxOption({.option = LinuxOption::Help}, out, err), 0);
  const std::string help = out.str();
  EXPECT_EQ(help.rfind("Usage: bravano [NODE] [SWITCHES]", 0), 0u) << help;
  for (const char* part :
       {"bravano ?", "LOCAL", "NODE", "--init DIR [--nodes N]", "--version", "--help", "/D=PATH",
        "/H=HANDLE", "/STDIO", "/UTF8", "/RAW", "/P=14", "/C=SPEED", "/M=SPEED", "bravano(6)"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(err.str(), "");
}

// The unit tests' program stands in the build folder beside the door, so it looks where the
// door does: beside an installed door first, then in the source tree it was built from.
TEST(LinuxOptions, TheShareFilesAreLookedForBesideTheDoorThenInTheSourceTree) {
  const auto candidates = shareFolderCandidates();
  ASSERT_EQ(candidates.size(), 2u);
  const fs::path buildFolder = fs::path(BRAVANO_BINARY).parent_path();
  EXPECT_EQ(candidates[0], (buildFolder / "../share/bravano").lexically_normal());
  EXPECT_EQ(candidates[1], fs::path(BRAVANO_SHARE_DIR));
}

}  // namespace
}  // namespace bravano
