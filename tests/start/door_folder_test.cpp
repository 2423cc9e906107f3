// bravano --init's folder on the real file system: the one-folder and the per-node layouts,
// a configuration the door reads, nothing that is there already touched (whatever the case
// of its name), and failures said in one line.
#include "start/door_folder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bbs/config_file.h"
#include "core/door_session.h"
#include "core/sha256.h"
#include "platform/disk_file_system.h"
#include "support/record_files.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kShareData = {"BRAVANO.ADS", "BRAVANO.ANS", "BRAVANO.ASC",
                                             "BRAVANO.CRD", "BRAVANO.INS"};
const std::vector<std::string> kShared = {"BRAVANO.ADS", "BRAVANO.ANS", "BRAVANO.ASC",
                                          "BRAVANO.CRD", "BRAVANO.INS", "BRAVANO.STS",
                                          "BRAVANO.USR"};
constexpr size_t kMaxSysopMessage = 80;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DoorFolder : public testing::Test {
 protected:
  // Lays the folder out from the source tree's share files; the report's lines.
  std::vector<std::string> init(int nodes = 0) {
    std::ostringstream report;
    initDoorFolder({.folder = door_, .shareFolder = BRAVANO_SHARE_DIR, .nodes = nodes}, report);
    return linesOf(report.str());
  }

  // The configuration of a folder as the door reads it there.
  DoorConfig configIn(const fs::path& folder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    DiskFileSystem files;
    DoorSession session;
    readConfig(files, session);
    fs::current_path(before);
    return session.config;
  }

  ScratchFolder scratch_;
  // A folder that is not there yet.
  fs::path door_ = fs::path(scratch_.path()) / "doors" / "bravano";
};

TEST_F(DoorFolder, OneFolderHoldsTheShareFilesAConfigurationAndEmptyRecordFiles) {
  const auto report = init();
  EXPECT_EQ(namesIn(door_), (std::set<std::string>{"BRAVANO.ADS", "BRAVANO.ANS", "BRAVANO.ASC",
                                                   "BRAVANO.CFG", "BRAVANO.CRD", "BRAVANO.INS",
                                                   "BRAVANO.STS", "BRAVANO.SUM", "BRAVANO.USR"}));
  for (const std::string& name : kShareData) {
    EXPECT_EQ(contentOf(door_ / name), contentOf(fs::path(BRAVANO_SHARE_DIR) / name)) << name;
  }
  EXPECT_EQ(fs::file_size(door_ / "BRAVANO.USR"), 0u);
  EXPECT_EQ(fs::file_size(door_ / "BRAVANO.STS"), 0u);

  const std::string d = door_.string();
  EXPECT_EQ(report, (std::vector<std::string>{
                        std::string("Share files from ") + BRAVANO_SHARE_DIR,
                        "Created folder " + d,
                        "Created " + d + "/BRAVANO.ADS",
                        "Created " + d + "/BRAVANO.ANS",
                        "Created " + d + "/BRAVANO.ASC",
                        "Created " + d + "/BRAVANO.CRD",
                        "Created " + d + "/BRAVANO.INS",
                        "Noted the copies in " + d + "/BRAVANO.SUM",
                        "Created " + d + "/BRAVANO.USR (empty)",
                        "Created " + d + "/BRAVANO.STS (empty)",
                        "Created " + d + "/BRAVANO.CFG",
                        "Next: edit " + d +
                            "/BRAVANO.CFG (see bravano(6)), then start the door in " + d + ".",
                    }));
}

TEST_F(DoorFolder, TheConfigurationIsTheDoorsAndItsMessageSaysToEditIt) {
  init();
  EXPECT_EQ(contentOf(door_ / "BRAVANO.CFG"), initialConfig(door_.string() + "/DOOR32.SYS"));
  const DoorConfig config = configIn(door_);
  EXPECT_EQ(config.sysopFirstName, "Sysop");
  EXPECT_EQ(config.dropFilePathAsWritten, door_.string() + "/DOOR32.SYS");
  EXPECT_EQ(config.comPort, "COM0");
  EXPECT_EQ(config.bbsName, "Your BBS");
  EXPECT_EQ(config.maxMinutes, 60);
  EXPECT_LE(config.sysopMessage.size(), kMaxSysopMessage);
  EXPECT_NE(config.sysopMessage.find("edit BRAVANO.CFG"), std::string::npos) << config.sysopMessage;
  const std::string text = contentOf(door_ / "BRAVANO.CFG");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "CR LF line ends, as the door's files";
}

// A relative folder is made absolute, so line 3 names the drop file wherever the door runs.
TEST_F(DoorFolder, ARelativeFolderIsNamedAbsolutely) {
  const fs::path before = fs::current_path();
  fs::current_path(scratch_.path());
  std::ostringstream report;
  initDoorFolder({.folder = "door/", .shareFolder = BRAVANO_SHARE_DIR}, report);
  fs::current_path(before);
  const fs::path folder = fs::path(scratch_.path()) / "door";
  EXPECT_EQ(contentOf(folder / "BRAVANO.CFG"), initialConfig(folder.string() + "/DOOR32.SYS"));
  EXPECT_EQ(linesOf(report.str())[1], "Created folder " + folder.string());
}

TEST_F(DoorFolder, WhatIsThereAlreadyIsKeptWhateverTheCaseOfItsName) {
  fs::create_directories(door_);
  std::string annLee = "ANN LEE";  // her record, with $200
  annLee.resize(test_support::kNameLength, ' ');
  annLee += test_support::littleEndian(200);
  const std::vector<std::pair<std::string, std::string>> existing = {
      {"bravano.usr", annLee},
      {"BRAVANO.STS", std::string(48, '\x01')},
      {"Bravano.Cfg", "edited\r\n"},
      {"BRAVANO.INS", "our own instructions\r\n"},
  };
  for (const auto& [name, content] : existing) std::ofstream(door_ / name) << content;

  const auto report = init();
  for (const auto& [name, content] : existing) {
    EXPECT_EQ(contentOf(door_ / name), content) << name;
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "Kept " + (door_ / name).string() + " (it is there already)"),
              report.end())
        << name;
  }
  // No second file beside one in another case.
  EXPECT_EQ(namesIn(door_), (std::set<std::string>{"BRAVANO.ADS", "BRAVANO.ANS", "BRAVANO.ASC",
                                                   "Bravano.Cfg", "BRAVANO.CRD", "BRAVANO.INS",
                                                   "BRAVANO.STS", "BRAVANO.SUM", "bravano.usr"}));
  // The list of copies names only what was copied: not the sysop's own instructions.
  const std::string sums = contentOf(door_ / "BRAVANO.SUM");
  EXPECT_EQ(sums.find("BRAVANO.INS"), std::string::npos) << sums;
  EXPECT_NE(sums.find("BRAVANO.CRD"), std::string::npos) << sums;
}

// BRAVANO.SUM holds the SHA-256 of each copy as sha256sum writes it, so that a later
// release can tell a copy the sysop edited from one as it was copied.
TEST_F(DoorFolder, TheSumsOfTheCopiesAreNoted) {
  init();
  std::string expected;
  for (const std::string& name : kShareData) {
    expected += sha256Hex(contentOf(fs::path(BRAVANO_SHARE_DIR) / name)) + "  " + name + "\n";
  }
  EXPECT_EQ(contentOf(door_ / "BRAVANO.SUM"), expected);
}

TEST_F(DoorFolder, ASecondRunCreatesNothing) {
  init(2);
  std::ofstream(door_ / "BRAVANO.USR") << "a player";
  const auto again = init(2);
  for (const std::string& line : again) {
    EXPECT_NE(line.rfind("Created", 0), 0u) << line;
    EXPECT_NE(line.rfind("Noted", 0), 0u) << line;
  }
  EXPECT_EQ(contentOf(door_ / "BRAVANO.USR"), "a player");
}

TEST_F(DoorFolder, EachNodeHasItsConfigurationAndLinksToTheSharedFiles) {
  constexpr int kNodes = 3;
  const auto report = init(kNodes);
  std::set<std::string> top(kShared.begin(), kShared.end());
  for (int node = 1; node <= kNodes; ++node) top.insert("node" + std::to_string(node));
  // A BBS that starts every node's door in the folder, with /D=, reads its configuration.
  top.insert("BRAVANO.CFG");
  top.insert("BRAVANO.SUM");
  EXPECT_EQ(namesIn(door_), top);
  EXPECT_EQ(configIn(door_).dropFilePathAsWritten, door_.string() + "/DOOR32.SYS");

  for (int node = 1; node <= kNodes; ++node) {
    const fs::path folder = door_ / ("node" + std::to_string(node));
    SCOPED_TRACE(folder.string());
    std::set<std::string> names(kShared.begin(), kShared.end());
    names.insert("BRAVANO.CFG");
    EXPECT_EQ(namesIn(folder), names);
    for (const std::string& name : kShared) {
      EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
      EXPECT_EQ(fs::read_symlink(folder / name), fs::path("..") / name);
      EXPECT_TRUE(fs::equivalent(folder / name, door_ / name)) << name;
    }
    EXPECT_EQ(configIn(folder).dropFilePathAsWritten, folder.string() + "/DOOR32.SYS");
  }
  const std::string d = door_.string();
  EXPECT_EQ(report.back(), "Next: for a BBS that starts every node's door in " + d +
                               " with /D=, edit " + d +
                               "/BRAVANO.CFG; for one that starts node n's door in " + d +
                               "/noden, edit BRAVANO.CFG in each of node1 to node3 (see "
                               "bravano(6)).");
}

// A line end in the folder's path would cut line 3 of the configuration in two. Given
// through the current folder, it is found all the same, and nothing is made.
TEST_F(DoorFolder, APathWithAControlCharacterIsRefusedAndNothingIsMade) {
  const fs::path odd = fs::path(scratch_.path()) / "doors\nCOM1";
  fs::create_directories(odd);
  const fs::path before = fs::current_path();
  fs::current_path(odd);
  std::ostringstream report;
  try {
    initDoorFolder({.folder = "bravano", .shareFolder = BRAVANO_SHARE_DIR}, report);
    ADD_FAILURE() << "no error";
  } catch (const DoorFolderError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot use " + scratch_.path() +
                  "/doors\\x0aCOM1/bravano: its path holds a control character (byte 10), "
                  "which line 3 of BRAVANO.CFG cannot hold");
  }
  fs::current_path(before);
  EXPECT_EQ(report.str(), "");
  EXPECT_TRUE(fs::is_empty(odd));
}

// A node's link leads to the file as it is named in the folder above, so that a player
// file kept under a lower-case name is the one every node shares.
TEST_F(DoorFolder, ANodesLinkLeadsToAFileKeptInAnotherCase) {
  fs::create_directories(door_);
  std::ofstream(door_ / "bravano.usr") << "players";
  init(1);
  EXPECT_EQ(fs::read_symlink(door_ / "node1" / "bravano.usr"), fs::path("../bravano.usr"));
  EXPECT_FALSE(fs::exists(door_ / "node1" / "BRAVANO.USR"));
  EXPECT_EQ(contentOf(door_ / "node1" / "bravano.usr"), "players");
}

TEST_F(DoorFolder, AFolderThatCannotBeMadeIsAnError) {
  scratch_.write("file", "");
  const fs::path underAFile = fs::path(scratch_.path()) / "file" / "door";
  std::ostringstream report;
  try {
    initDoorFolder({.folder = underAFile, .shareFolder = BRAVANO_SHARE_DIR}, report);
    FAIL() << "no error";
  } catch (const DoorFolderError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot create the folder " + underAFile.string() + ": Not a directory");
  }
  try {
    initDoorFolder({.folder = scratch_.pathOf("file"), .shareFolder = BRAVANO_SHARE_DIR}, report);
    FAIL() << "no error";
  } catch (const DoorFolderError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot use " + scratch_.pathOf("file") + ": it is not a folder");
  }
}

// A disk that fills part way through: what could not be written whole is removed again, so
// that a second run, once there is room, lays the folder out whole instead of keeping a
// damaged file. The disk is a small tmpfs, where the test may mount one.
TEST_F(DoorFolder, AFullDiskLeavesNoHalfWrittenFile) {
  constexpr size_t kKilobyte = 1024;
  const struct {
    const char* what;
    std::vector<std::pair<std::string, size_t>> shareFiles;  // on a disk of 64 KB
  } cases[] = {
      {"a share file", {{"BRAVANO.ANS", 40 * kKilobyte}, {"BRAVANO.CRD", 40 * kKilobyte}}},
      {"the configuration", {{"BRAVANO.CRD", 64 * kKilobyte}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder share;
    for (const auto& [name, size] : c.shareFiles) share.write(name, std::string(size, 'x'));
    ScratchFolder disk;
    if (::mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "no right to mount a file system here";
    }
    const struct Unmount {
      std::string at;
      ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk.path()};
    const fs::path door = fs::path(disk.path()) / "door";
    std::ostringstream report;
    try {
      initDoorFolder({.folder = door, .shareFolder = share.path()}, report);
      ADD_FAILURE() << "no error";
    } catch (const DoorFolderError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("cannot write ", 0), 0u) << message;
      EXPECT_NE(message.find(": No space left on device"), std::string::npos) << message;
    }
    // Each file there is whole.
    for (const std::string& name : namesIn(door)) {
      const std::string content = contentOf(door / name);
      if (share.exists(name)) {
        EXPECT_TRUE(content == share.read(name)) << name << ": " << content.size() << " bytes";
      } else if (name == "BRAVANO.CFG") {
        EXPECT_EQ(content, initialConfig((door / kInitDropFileName).string()));
      } else {
        EXPECT_EQ(content, "") << name;
      }
    }

    ASSERT_EQ(::mount(nullptr, disk.path().c_str(), nullptr, MS_REMOUNT, "size=1m"), 0);
    initDoorFolder({.folder = door, .shareFolder = share.path()}, report);
    for (const auto& [name, size] : c.shareFiles) {
      EXPECT_TRUE(contentOf(door / name) == share.read(name)) << name;
    }
    EXPECT_EQ(contentOf(door / "BRAVANO.CFG"), initialConfig((door / kInitDropFileName).string()));
  }
}

}  // namespace
}  // namespace bravano
