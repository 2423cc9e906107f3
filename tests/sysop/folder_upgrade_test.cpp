// bravano-sysop upgrade on real folders: a copy as it was copied, or as a release laid it
// out, is replaced by the release's; an edited one is kept; a new share file is added and
// linked into the node folders; what the sysop removed stays removed; BRAVANO.SUM follows.
#include "sysop/folder_upgrade.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/sha256.h"
#include "platform/run_time_error.h"
#include "start/share_manifest.h"
#include "support/scratch_folder.h"
#include "sysop/sysop_refusal.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FolderUpgradeTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"BRAVANO.ADS", "BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.CRD", "BRAVANO.INS"}) {
      share_.write(name, std::string("release 2 of ") + name + "\r\n");
    }
    share_.write("BRAVANO.CFG", "the sample\r\n");
    fs::create_directory(share_.pathOf("released"));
    share_.write("released/SHA256SUMS", sha256Hex("release 1 card art\r\n") + "  BRAVANO.CRD\n");
    folder_.write("BRAVANO.CFG", "the sysop's\r\n");
  }

  std::vector<std::string> upgrade() {
    std::ostringstream report;
    upgradeDoorFolder(folder_.path(), share_.path(), report);
    return linesOf(report.str());
  }

  std::string refusal() {
    std::ostringstream report;
    try {
      upgradeDoorFolder(folder_.path(), share_.path(), report);
    } catch (const SysopRefusal& refusal) {
      EXPECT_EQ(report.str(), "");
      return refusal.what();
    }
    return "";
  }

  std::string release(const std::string& name) { return share_.read(name); }

  ScratchFolder share_;
  ScratchFolder folder_;
};

TEST_F(FolderUpgradeTest, UneditedCopiesAreReplacedAndEditedOnesKept) {
  const std::string d = folder_.path();
  folder_.write("BRAVANO.CRD", "release 1 card art\r\n");      // an earlier release's
  folder_.write("BRAVANO.INS", "instructions as copied\r\n");  // as BRAVANO.SUM says
  folder_.write("BRAVANO.ANS", "the sysop's own title\r\n");   // edited
  folder_.write("bravano.asc", release("BRAVANO.ASC"));        // this release's already
  folder_.write("BRAVANO.SUM", sha256Hex("instructions as copied\r\n") + "  BRAVANO.INS\n" +
                                   sha256Hex("the title as copied\r\n") + "  BRAVANO.ANS\n");
  ::chmod(folder_.pathOf("BRAVANO.CRD").c_str(), 0640);

  EXPECT_EQ(upgrade(), (std::vector<std::string>{
                           "Share files from " + share_.path(),
                           "Added " + d + "/BRAVANO.ADS (new in this release)",
                           "Kept " + d +
                               "/BRAVANO.ANS: edited since it was copied (to take this "
                               "release's, remove it and upgrade again)",
                           "Kept " + d + "/bravano.asc: it is this release's already",
                           "Replaced " + d + "/BRAVANO.CRD (unedited: an earlier release's)",
                           "Replaced " + d + "/BRAVANO.INS (unedited: as it was copied)",
                           "Noted the copies in " + d + "/BRAVANO.SUM",
                       }));
  EXPECT_EQ(folder_.read("BRAVANO.ADS"), release("BRAVANO.ADS"));
  EXPECT_EQ(folder_.read("BRAVANO.ANS"), "the sysop's own title\r\n");
  EXPECT_EQ(folder_.read("BRAVANO.CRD"), release("BRAVANO.CRD"));
  EXPECT_EQ(folder_.read("BRAVANO.INS"), release("BRAVANO.INS"));
  EXPECT_EQ(folder_.read("BRAVANO.CFG"), "the sysop's\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(folder_.pathOf("BRAVANO.CRD").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  // The edited title keeps the sum of what was copied, so it stays edited.
  EXPECT_EQ(folder_.read("BRAVANO.SUM"), sha256Hex(release("BRAVANO.ADS")) + "  BRAVANO.ADS\n" +
                                             sha256Hex("the title as copied\r\n") +
                                             "  BRAVANO.ANS\n" + sha256Hex(release("BRAVANO.ASC")) +
                                             "  BRAVANO.ASC\n" + sha256Hex(release("BRAVANO.CRD")) +
                                             "  BRAVANO.CRD\n" + sha256Hex(release("BRAVANO.INS")) +
                                             "  BRAVANO.INS\n");
  EXPECT_FALSE(folder_.exists("BRAVANO.CFG.new"));
  for (const std::string& name : folder_.names()) EXPECT_NE(name.front(), '.') << name;

  // Once upgraded, an upgrade changes nothing.
  for (const std::string& line : upgrade()) {
    EXPECT_TRUE(line.rfind("Share files", 0) == 0 || line.rfind("Kept ", 0) == 0) << line;
  }
}

// A node folder of --init --nodes shares the folder's files through links: a new share
// file is linked there too. A folder named like one but without a configuration is not one.
TEST_F(FolderUpgradeTest, ANewShareFileIsLinkedIntoTheNodeFolders) {
  for (const char* name : {"BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.CRD", "BRAVANO.INS"}) {
    folder_.write(name, release(name));
  }
  fs::create_directory(folder_.pathOf("node1"));
  folder_.write("node1/BRAVANO.CFG", "node 1's\r\n");
  for (const char* name : {"BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.CRD", "BRAVANO.INS"}) {
    fs::create_symlink(std::string("../") + name, folder_.pathOf(std::string("node1/") + name));
  }
  fs::create_directory(folder_.pathOf("node2"));
  const auto report = upgrade();
  EXPECT_EQ(report[report.size() - 2], "Noted the copies in " + folder_.pathOf("BRAVANO.SUM"));
  EXPECT_EQ(report.back(), "Created " + folder_.pathOf("node1/BRAVANO.ADS") + " -> ../BRAVANO.ADS");
  EXPECT_EQ(fs::read_symlink(folder_.pathOf("node1/BRAVANO.ADS")), "../BRAVANO.ADS");
  EXPECT_EQ(folder_.read("node1/BRAVANO.ADS"), release("BRAVANO.ADS"));
  EXPECT_TRUE(fs::is_symlink(folder_.pathOf("node1/BRAVANO.INS")));
  EXPECT_TRUE(fs::is_empty(folder_.pathOf("node2")));
}

// Without BRAVANO.ADS the door shows its own closing lines: a sysop who removed the file is
// taken at the word.
TEST_F(FolderUpgradeTest, AFileTheSysopRemovedStaysRemoved) {
  folder_.write("BRAVANO.SUM", sha256Hex("old lines\r\n") + "  BRAVANO.ADS\n");
  const auto report = upgrade();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "Left out BRAVANO.ADS: the folder had it, and it was removed (remove its "
                      "line from BRAVANO.SUM to have it again)"),
            report.end());
  EXPECT_FALSE(folder_.exists("BRAVANO.ADS"));
}

TEST_F(FolderUpgradeTest, ALinkIsKept) {
  folder_.write("elsewhere.txt", "the sysop's own");
  fs::create_symlink("elsewhere.txt", folder_.pathOf("BRAVANO.INS"));
  const auto report = upgrade();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "Kept " + folder_.pathOf("BRAVANO.INS") + ": a link, not a copy"),
            report.end());
  EXPECT_EQ(folder_.read("elsewhere.txt"), "the sysop's own");
}

// Nothing the folder holds leads an upgrade to write outside it: a BRAVANO.SUM or a node
// folder that is a link to elsewhere is left alone and said so, a share file that is a pipe
// is neither read nor replaced, and a name BRAVANO.SUM lists with a path is no share file's.
TEST_F(FolderUpgradeTest, WritesNothingThroughALinkOrAPathOutOfTheFolder) {
  ScratchFolder elsewhere;
  const std::string d = folder_.path();
  for (const char* name : {"BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.CRD"}) {
    folder_.write(name, release(name));
  }
  elsewhere.write("sums", sha256Hex("outside\n") + "  ../" +
                              fs::path(elsewhere.path()).filename().string() + "/victim\n");
  elsewhere.write("victim", "outside\n");
  fs::create_symlink(elsewhere.pathOf("sums"), folder_.pathOf("BRAVANO.SUM"));
  fs::create_directory(elsewhere.pathOf("node"));
  elsewhere.write("node/BRAVANO.CFG", "another door's node\r\n");
  fs::create_symlink(elsewhere.pathOf("node"), folder_.pathOf("node1"));
  ASSERT_EQ(::mkfifo(folder_.pathOf("BRAVANO.INS").c_str(), 0600), 0);

  EXPECT_EQ(upgrade(), (std::vector<std::string>{
                           "Share files from " + share_.path(),
                           "Added " + d + "/BRAVANO.ADS (new in this release)",
                           "Kept " + d + "/BRAVANO.ANS: it is this release's already",
                           "Kept " + d + "/BRAVANO.ASC: it is this release's already",
                           "Kept " + d + "/BRAVANO.CRD: it is this release's already",
                           "Kept " + d + "/BRAVANO.INS: not a plain file, not a copy",
                           "Left " + d +
                               "/BRAVANO.SUM alone: a link, so the copies' sums are "
                               "not noted in it",
                           "Left " + d + "/node1 alone: a link, not a node folder --nodes made",
                       }));
  EXPECT_EQ(namesIn(elsewhere.path()), (std::vector<std::string>{"node", "sums", "victim"}));
  EXPECT_EQ(elsewhere.read("victim"), "outside\n");
  EXPECT_EQ(elsewhere.read("sums"), sha256Hex("outside\n") + "  ../" +
                                        fs::path(elsewhere.path()).filename().string() +
                                        "/victim\n");
  EXPECT_EQ(namesIn(elsewhere.pathOf("node")), std::vector<std::string>{"BRAVANO.CFG"});
  EXPECT_TRUE(fs::is_fifo(folder_.pathOf("BRAVANO.INS")));
}

// A file larger than any share file (a sparse gigabyte) is no copy: kept, and not read.
TEST_F(FolderUpgradeTest, ACopyLargerThanAnyShareFileIsKeptUnread) {
  constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;
  folder_.write("BRAVANO.INS", "");
  fs::resize_file(folder_.pathOf("BRAVANO.INS"), kGigabyte);
  const auto report = upgrade();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "Kept " + folder_.pathOf("BRAVANO.INS") +
                          ": edited since it was copied (to take this release's, remove it and "
                          "upgrade again)"),
            report.end());
  EXPECT_EQ(fs::file_size(folder_.pathOf("BRAVANO.INS")), kGigabyte);
}

// A sums file that never ends is refused as damaged, and the folder is left as it was.
TEST_F(FolderUpgradeTest, ASumsFileWithoutEndIsRefused) {
  fs::create_symlink("/dev/zero", folder_.pathOf("BRAVANO.SUM"));
  std::ostringstream report;
  try {
    upgradeDoorFolder(folder_.path(), share_.path(), report);
    ADD_FAILURE() << "read a sums file without end";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::InputPastEnd);
    EXPECT_EQ(error.detail(), folder_.pathOf("BRAVANO.SUM") + " is damaged: more than " +
                                  std::to_string(kLargestSumFile) + " bytes");
  }
  EXPECT_EQ(namesIn(folder_.path()), (std::vector<std::string>{"BRAVANO.CFG", "BRAVANO.SUM"}));
}

TEST_F(FolderUpgradeTest, OnlyADoorFolderIsUpgraded) {
  ScratchFolder above;
  fs::remove(folder_.pathOf("BRAVANO.CFG"));
  EXPECT_EQ(refusal(), folder_.path() +
                           " is no door folder (no BRAVANO.CFG or BRAVANO.CRD): -C DIR names the "
                           "folder --init laid out");
  above.write("BRAVANO.CRD", "card art");
  fs::create_symlink(above.pathOf("BRAVANO.CRD"), folder_.pathOf("BRAVANO.CRD"));
  EXPECT_EQ(refusal(), folder_.path() +
                           " is a node folder, its files links to the folder above: upgrade that "
                           "one");
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"BRAVANO.CRD"});
}

}  // namespace
}  // namespace bravano
