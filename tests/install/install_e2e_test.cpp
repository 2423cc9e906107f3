// make install's rules on this build folder, staged in a scratch root through DESTDIR as a
// packager does: what goes where, the installed door laying a folder out from the installed
// share files, and the uninstall script taking all of it away again. The install is done
// by component (door, lab), so the manifest of a sysop's own make install
// (install_manifest.txt) is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_output.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;
using test_support::runProgram;

const std::string kUninstallScript = std::string(BRAVANO_SOURCE_DIR) + "/scripts/uninstall.cmake";

const std::vector<std::string> kInstalled = {
    "usr/bin/bravano-lab",
    "usr/games/bravano",
    "usr/games/bravano-sysop",
    "usr/share/bravano/BRAVANO.ADS",
    "usr/share/bravano/BRAVANO.ANS",
    "usr/share/bravano/BRAVANO.ASC",
    "usr/share/bravano/BRAVANO.CFG",
    "usr/share/bravano/BRAVANO.CRD",
    "usr/share/bravano/BRAVANO.INS",
    "usr/share/bravano/released/SHA256SUMS",
    "usr/share/doc/bravano/LICENSE",
    "usr/share/doc/bravano/README.md",
    "usr/share/man/man6/bravano-sysop.6",
    "usr/share/man/man6/bravano.6",
};

std::vector<std::string> filesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Install, PutsEveryFileInItsPlaceAndTheUninstallTakesThemAway) {
  ScratchFolder root;
  const std::string destdir = "DESTDIR=" + root.path();
  for (const char* component : {"door", "lab"}) {
    const auto installed =
        runProgram({"env", destdir, BRAVANO_CMAKE_COMMAND, "--install", BRAVANO_BUILD_DIR,
                    "--prefix", "/usr", "--component", component});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
  }
  EXPECT_EQ(filesUnder(root.path()), kInstalled);
  EXPECT_NE(fs::status(root.path() + "/usr/games/bravano").permissions() & fs::perms::owner_exec,
            fs::perms::none);

  // The installed door finds the installed share files from where it is.
  const std::string door = root.path() + "/doors/bravano";
  const auto init = runProgram({root.path() + "/usr/games/bravano", "--init", door});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_EQ(init.out.substr(0, init.out.find('\n')),
            "Share files from " + root.path() + "/usr/share/bravano");
  // The installed tool beside it finds them as well, and the released sums.
  const std::string sysop = root.path() + "/usr/games/bravano-sysop";
  const auto check = runProgram({sysop, "-C", door, "check", "LOCAL"});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  const auto upgrade = runProgram({sysop, "-C", door, "upgrade"});
  EXPECT_EQ(upgrade.exitCode, 0) << upgrade.err;
  EXPECT_EQ(upgrade.out.substr(0, upgrade.out.find('\n')),
            "Share files from " + root.path() + "/usr/share/bravano");
  fs::remove_all(door);
  fs::remove(root.path() + "/doors");

  const std::string manifests = std::string(BRAVANO_BUILD_DIR) + "/install_manifest_door.txt;" +
                                BRAVANO_BUILD_DIR + "/install_manifest_lab.txt";
  const auto removed = runProgram(
      {"env", destdir, BRAVANO_CMAKE_COMMAND, "-DMANIFEST=" + manifests, "-P", kUninstallScript});
  ASSERT_EQ(removed.exitCode, 0) << removed.out << removed.err;
  EXPECT_EQ(filesUnder(root.path()), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(root.path() + "/usr/share/bravano"));
  EXPECT_FALSE(fs::exists(root.path() + "/usr/share/doc/bravano"));
  EXPECT_TRUE(fs::is_directory(root.path() + "/usr/games")) << "a folder of others' too";
}

TEST(Install, TheUninstallWithoutAManifestSaysSoAndRemovesNothing) {
  ScratchFolder root;
  const auto removed = runProgram(
      {BRAVANO_CMAKE_COMMAND, "-DMANIFEST=" + root.pathOf("none.txt"), "-P", kUninstallScript});
  EXPECT_NE(removed.exitCode, 0);
  EXPECT_NE(removed.err.find(root.pathOf("none.txt") + " is missing"), std::string::npos)
      << removed.err;
}

}  // namespace
}  // namespace bravano
