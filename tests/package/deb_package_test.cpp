// The Debian package as a sysop gets it: unpacked into a scratch root with dpkg -x, its
// door prints its version, lays a door folder out from the package's share files, and plays
// a local game in that folder. BRAVANO_DEB names the package (make package-test builds it
// with scripts/build-deb and runs this); without it the test is skipped.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bravano_version.h"
#include "support/door_dialogue.h"
#include "support/program_output.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;
using test_support::runProgram;

class DebianPackage : public testing::Test {
 protected:
  void SetUp() override {
    const char* deb = std::getenv("BRAVANO_DEB");
    if (deb == nullptr || *deb == '\0') GTEST_SKIP() << "BRAVANO_DEB names no package";
    deb_ = deb;
    ASSERT_TRUE(fs::is_regular_file(deb_)) << deb_;
    const auto unpacked = runProgram({"dpkg", "-x", deb_, root_.path()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
  }

  std::string inRoot(const std::string& path) const { return root_.path() + path; }
  std::string door() const { return inRoot("/usr/games/bravano"); }
  std::string field(const std::string& name) const {
    return runProgram({"dpkg-deb", "--field", deb_, name}).out;
  }

  std::string deb_;
  ScratchFolder root_;
};

TEST_F(DebianPackage, HoldsTheDoorTheShareFilesTheManualAndTheCopyright) {
  for (const char* path :
       {"/usr/games/bravano", "/usr/games/bravano-sysop", "/usr/share/bravano/released/SHA256SUMS",
        "/usr/share/man/man6/bravano-sysop.6.gz", "/usr/share/bravano/BRAVANO.CRD",
        "/usr/share/bravano/BRAVANO.ANS", "/usr/share/bravano/BRAVANO.ASC",
        "/usr/share/bravano/BRAVANO.INS", "/usr/share/bravano/BRAVANO.ADS",
        "/usr/share/bravano/BRAVANO.CFG", "/usr/share/man/man6/bravano.6.gz",
        "/usr/share/doc/bravano/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(inRoot(path))) << path;
  }
  EXPECT_FALSE(fs::exists(inRoot("/usr/bin/bravano-lab"))) << "the lab is the developer's";
  EXPECT_FALSE(fs::exists(inRoot("/usr/games/bravano-confinement-probe"))) << "a test's door";
  EXPECT_EQ(field("Version"), std::string(kVersionText) + "\n");
  const std::string depends = field("Depends");
  EXPECT_NE(depends.find("libvterm"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libtelnet"), std::string::npos) << depends;
  const auto manual =
      runProgram({"man", "--warnings", "-l", inRoot("/usr/share/man/man6/bravano.6.gz")});
  EXPECT_EQ(manual.exitCode, 0);
  EXPECT_EQ(manual.err, "");
  EXPECT_NE(manual.out.find("five-card draw poker against the house, as a BBS door"),
            std::string::npos);
  EXPECT_NE(manual.out.find(std::string("bravano ") + kVersionText), std::string::npos);
  const auto sysopManual =
      runProgram({"man", "--warnings", "-l", inRoot("/usr/share/man/man6/bravano-sysop.6.gz")});
  EXPECT_EQ(sysopManual.exitCode, 0);
  EXPECT_EQ(sysopManual.err, "");
  EXPECT_NE(sysopManual.out.find("the sysop's tool for a door folder of bravano"),
            std::string::npos);
}

// The sysop's tool from the package: it finds the package's share files and their released
// sums, checks a folder the package's door laid out, and lists its players.
TEST_F(DebianPackage, ItsSysopToolLooksAfterAFolder) {
  const std::string sysop = inRoot("/usr/games/bravano-sysop");
  const auto version = runProgram({sysop, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("bravano-sysop ") + kVersionText + "\n");
  const std::string folder = inRoot("/doors/bravano");
  ASSERT_EQ(runProgram({door(), "--init", folder}).exitCode, 0);
  const auto check = runProgram({sysop, "-C", folder, "check", "LOCAL"});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("The door would start and play."), std::string::npos) << check.out;
  std::ofstream(folder + "/BRAVANO.INS", std::ios::binary) << "our own rules\r\n";
  const auto upgrade = runProgram({sysop, "-C", folder, "upgrade"});
  EXPECT_EQ(upgrade.exitCode, 0) << upgrade.err;
  EXPECT_EQ(upgrade.out.substr(0, upgrade.out.find('\n')),
            "Share files from " + inRoot("/usr/share/bravano"));
  EXPECT_NE(upgrade.out.find("Kept " + folder + "/BRAVANO.INS: edited"), std::string::npos)
      << upgrade.out;
  const auto players = runProgram({sysop, "-C", folder, "players"});
  EXPECT_EQ(players.exitCode, 0) << players.err;
  EXPECT_EQ(players.out, "Record  Name" + std::string(36, ' ') + "  Money\n(no players)\n");
}

TEST_F(DebianPackage, ItsDoorLaysOutAFolderAndPlaysInIt) {
  const auto version = runProgram({door(), "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("bravano ") + kVersionText + "\n");

  const std::string folder = inRoot("/doors/bravano");
  const auto init = runProgram({door(), "--init", folder});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  // The share files come from the unpacked package, found from where its door is.
  EXPECT_EQ(init.out.substr(0, init.out.find('\n')),
            "Share files from " + inRoot("/usr/share/bravano"));
  for (const char* name :
       {"BRAVANO.CRD", "BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.INS", "BRAVANO.ADS"}) {
    std::ifstream installed(inRoot("/usr/share/bravano/") + name, std::ios::binary);
    std::ifstream copied(folder + "/" + name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}),
              std::string(std::istreambuf_iterator<char>(installed), {}))
        << name;
  }

  test_support::playLocalGameToTheTitle(door(), folder);
}

}  // namespace
}  // namespace bravano
