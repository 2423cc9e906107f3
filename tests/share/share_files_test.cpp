// The data files a sysop installs beside the door: title screens, instructions and the
// sample configuration keep to what the door's screen and readers expect.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bbs/config_file.h"
#include "bbs/drop_file.h"
#include "core/sha256.h"
#include "platform/disk_file_system.h"
#include "platform/fakes/memory_file_system.h"
#include "start/door_folder.h"
#include "start/share_manifest.h"

namespace bravano {
namespace {

// The game's window is 23 rows; a title file is followed by a prompt on the last one.
constexpr size_t kTitleLines = 22;
// A line reaching column 80 would wrap before its line end and push the screen up.
constexpr size_t kMaxColumns = 79;
constexpr size_t kMaxSysopMessage = 80;

std::string sharePath(const std::string& name) {
  return BRAVANO_SHARE_DIR "/" + name;
}

std::vector<std::string> linesOf(const std::string& name) {
  return DiskFileSystem().readAllLines(sharePath(name), {.longestLine = 65536, .mostBytes = 65536});
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The width on screen of a line whose only escape sequences are SGR colours; any other
// sequence (a cursor move, an erase) fails the test.
size_t visibleColumns(const std::string& line) {
  size_t columns = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      ++columns;
      continue;
    }
    const size_t end = line.find_first_not_of("0123456789;", i + 2);
    EXPECT_EQ(line.compare(i, 2, "\x1b["), 0) << line;
    EXPECT_TRUE(end != std::string::npos && line[end] == 'm') << "only colours: " << line;
    if (end == std::string::npos) break;
    i = end;
  }
  return columns;
}

bool isPrintableAscii(const std::string& line) {
  for (char c : line) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

TEST(ShareFiles, EveryLineEndsWithCrLf) {
  for (const char* name :
       {"BRAVANO.CRD", "BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.INS", "BRAVANO.CFG", "BRAVANO.ADS"}) {
    const std::string bytes = bytesOf(sharePath(name));
    ASSERT_GE(bytes.size(), 2u) << name;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " byte " << i;
      }
      if (bytes[i] == '\r') {
        EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << name << " byte " << i;
      }
    }
  }
}

TEST(ShareFiles, TitleScreensFitTheWindowWithoutScrolling) {
  for (const char* name : {"BRAVANO.ANS", "BRAVANO.ASC"}) {
    const auto lines = linesOf(name);
    EXPECT_GT(lines.size(), 0u) << name;
    EXPECT_LE(lines.size(), kTitleLines) << name;
    for (const auto& line : lines) EXPECT_LE(visibleColumns(line), kMaxColumns) << name;
  }
  for (const auto& line : linesOf("BRAVANO.ASC")) EXPECT_TRUE(isPrintableAscii(line)) << line;
}

TEST(ShareFiles, InstructionsArePlainTextLinesThatFitTheScreen) {
  const auto lines = linesOf("BRAVANO.INS");
  EXPECT_GT(lines.size(), kTitleLines);  // long enough to show the paging
  for (const auto& line : lines) {
    EXPECT_TRUE(isPrintableAscii(line)) << line;
    EXPECT_LE(line.size(), kMaxColumns) << line;
  }
}

// A later page is 23 lines and its pause prompt follows on a row of its own: 24 rows in a
// window of 23, so the page's first line scrolls out of the sysop's sight at once. Those
// lines are kept blank.
TEST(ShareFiles, InstructionsLoseNothingWhenALaterPageScrolls) {
  constexpr size_t kFirstPage = 22;
  constexpr size_t kLaterPage = 23;
  const auto lines = linesOf("BRAVANO.INS");
  for (size_t first = kFirstPage; first < lines.size(); first += kLaterPage) {
    EXPECT_EQ(lines[first], "") << "line " << first + 1;
  }
}

// The closing banner's two rows, which the sysop fills with the boards to tell callers of;
// until then they say so.
TEST(ShareFiles, AdvertisementsAreTwoPlainLinesThatFitTheBanner) {
  const auto lines = linesOf("BRAVANO.ADS");
  EXPECT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    EXPECT_TRUE(isPrintableAscii(line)) << line;
    EXPECT_LE(line.size(), kMaxColumns) << line;
  }
  EXPECT_NE(lines[0].find("edit BRAVANO.ADS"), std::string::npos) << lines[0];
}

// bravano-sysop upgrade takes a folder's copy that equals a released share file for
// unedited: the released sums hold every share file as it is now, so that the next release
// knows the copies this one lays out. (A change of a share file adds its new sum.)
TEST(ShareFiles, TheReleasedSumsHoldEveryShareFileAsItIsNow) {
  const ReleasedSums released = parseSumLines(bytesOf(sharePath("released/SHA256SUMS")));
  for (const std::string& name : shareFileNames(BRAVANO_SHARE_DIR)) {
    const std::string sum = sha256Hex(bytesOf(sharePath(name)));
    EXPECT_TRUE(released.count(name) && released.at(name).count(sum))
        << "add to share/released/SHA256SUMS: " << sum << "  " << name;
  }
}

// The sample is read by the door's own reader and names one of the classic drop files.
TEST(ShareFiles, SampleConfigurationReadsAsTheDoorReadsIt) {
  const std::string content = bytesOf(sharePath(kConfigFileName));
  EXPECT_EQ(splitLines(content).size(), static_cast<size_t>(kConfigLineCount));
  MemoryFileSystem files;
  files.files[kConfigFileName] = content;
  DoorSession session;
  readConfig(files, session);
  const DoorConfig& config = session.config;
  EXPECT_FALSE(config.sysopFirstName.empty() || config.sysopLastName.empty() ||
               config.bbsName.empty());
  EXPECT_EQ(dropFileKindOf(config.dropFilePath), DropFileKind::DorInfo);
  EXPECT_EQ(config.comPort, "COM1");
  EXPECT_EQ(config.idleMinutesText, "3");
  EXPECT_EQ(config.maxMinutes, 60);
  EXPECT_FALSE(config.sysopMessage.empty());
  EXPECT_LE(config.sysopMessage.size(), kMaxSysopMessage);
}

// The pictures and titles are drawn by scripts; the files beside the door must be what
// the scripts draw now.
TEST(ShareFiles, GeneratedFilesMatchTheirScripts) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bravano-share-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string scripts = BRAVANO_SOURCE_DIR "/scripts/";
  ASSERT_EQ(
      std::system(
          ("python3 " + scripts + "make-cards.py " + (folder / "BRAVANO.CRD").string()).c_str()),
      0);
  ASSERT_EQ(std::system(("python3 " + scripts + "make-titles.py " + folder.string()).c_str()), 0);
  for (const char* name : {"BRAVANO.CRD", "BRAVANO.ANS", "BRAVANO.ASC"}) {
    EXPECT_EQ(bytesOf((folder / name).string()), bytesOf(sharePath(name))) << name;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bravano
