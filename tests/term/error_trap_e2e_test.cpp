// The real door's error trap when ORLENBY.ERR cannot be written, by the file system's own
// failures: a folder of that name, a device that is always full, and, in a file system of
// a mount namespace of the test's own where the system allows one, a full disk and a
// read-only folder. The error line is shown all the same, and the door ends.
//
// A local game whose card pictures are missing meets error 53 after the colour question
// (the read-only folder meets the statistics file first: error 70).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_programs.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUnshare = "/usr/bin/unshare";
constexpr const char* kErrorLine = "  File> Bravano! - Version 1.0  Date> ";

// Plays the local game to the error and returns the error line the door left on the screen.
std::string errorLineOfALocalGame(PtySession& door) {
  EXPECT_TRUE(door.waitForText("Enter First and Last name:")) << door.screenText();
  door.send("joe smith\r");
  EXPECT_TRUE(door.waitForText("Use COLOR (Y/n)?")) << door.screenText();
  door.send("n");
  EXPECT_TRUE(door.waitForText(kErrorLine)) << door.screenText();
  EXPECT_TRUE(door.waitForExit().has_value());
  for (int row = 1; row <= 25; ++row) {
    if (door.row(row).find(kErrorLine) != std::string::npos) return door.row(row);
  }
  return {};
}

// The door's folder without the card pictures.
void installWithoutCards(const ScratchFolder& folder) {
  installShareFiles(folder);
  ::unlink(folder.pathOf("BRAVANO.CRD").c_str());
}

PtyCommand localGame(const ScratchFolder& folder) {
  return {.path = BRAVANO_BINARY, .env = {"PATH=/usr/bin:/bin"}, .cwd = folder.path()};
}

TEST(ErrorTrapOnDisk, AFolderNamedLikeTheLogDoesNotHideTheLine) {
  ScratchFolder folder;
  installWithoutCards(folder);
  ASSERT_EQ(::mkdir(folder.pathOf("ORLENBY.ERR").c_str(), 0755), 0);
  PtySession door(localGame(folder));
  EXPECT_EQ(errorLineOfALocalGame(door).substr(0, 11), "Error>  53 ");
}

TEST(ErrorTrapOnDisk, ALogOnAFullDeviceDoesNotHideTheLine) {
  ScratchFolder folder;
  installWithoutCards(folder);
  ASSERT_EQ(::symlink("/dev/full", folder.pathOf("ORLENBY.ERR").c_str()), 0);
  PtySession door(localGame(folder));
  EXPECT_EQ(errorLineOfALocalGame(door).substr(0, 11), "Error>  53 ");
}

// The door in a small tmpfs of its own mount namespace (gone with the door), with the
// door's files copied in, then spoilt.
PtyCommand localGameInATmpfs(const ScratchFolder& folder, const std::string& spoil) {
  const std::string script =
      "set -e; mkdir mnt; mount -t tmpfs -o size=256k tmpfs mnt; "
      "for f in \"$1\"/*; do if [ -f \"$f\" ]; then cp \"$f\" mnt/; fi; done; "
      "rm mnt/BRAVANO.CRD; " +
      spoil + "; cd mnt; exec \"$0\"";
  return {.path = kUnshare,
          .args = {"--map-root-user", "--mount", "/bin/sh", "-c", script, BRAVANO_BINARY,
                   BRAVANO_SHARE_DIR},
          .env = {"PATH=/usr/bin:/bin"},
          .cwd = folder.path()};
}

bool mountNamespacesAllowed() {
  ScratchFolder folder;
  const pid_t pid = test_support::startWithoutTerminal(
      {kUnshare, "--map-root-user", "--mount", "/bin/sh", "-c", "mount -t tmpfs tmpfs /mnt"},
      folder.path());
  return test_support::waitForExit(pid, 10s) == 0;
}

TEST(ErrorTrapOnDisk, AFullDiskOrAReadOnlyFolderDoesNotHideTheLine) {
  if (!mountNamespacesAllowed()) GTEST_SKIP() << "no mount namespace for a tmpfs of our own";
  struct Case {
    const char* what;
    const char* spoil;
    const char* error;
  };
  const Case cases[] = {
      {"full disk", "cat /dev/zero > mnt/FILL 2>/dev/null || true", "Error>  53 "},
      {"read-only folder", "mount -o remount,ro mnt", "Error>  70 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    PtySession door(localGameInATmpfs(folder, c.spoil));
    EXPECT_EQ(errorLineOfALocalGame(door).substr(0, 11), c.error);
  }
}

}  // namespace
}  // namespace bravano
