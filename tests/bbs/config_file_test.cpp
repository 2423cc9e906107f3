#include "bbs/config_file.h"

#include <gtest/gtest.h>

#include "bbs/test_files.h"
#include "platform/fakes/memory_file_system.h"

namespace bravano {
namespace {

using test_files::errorNumberOf;
using test_files::joinLines;

std::vector<std::string> sampleLines() {
  return {"Jim",
          "Turner",
          "c:\\bbs\\dorinfo1.def",
          "COM1",
          "The Board Room",
          "5 ",
          " 60",
          "Welcome, callers of the Board Room!"};
}

DoorSession readFrom(const std::string& content, const char* fileName = kConfigFileName) {
  MemoryFileSystem files;
  files.files[fileName] = content;
  DoorSession session;
  readConfig(files, session);
  return session;
}

TEST(ConfigFile, ReadsTheEightLinesAsTyped) {
  const DoorConfig config = readFrom(joinLines(sampleLines())).config;
  EXPECT_EQ(config.sysopFirstName, "Jim");
  EXPECT_EQ(config.sysopLastName, "Turner");
  EXPECT_EQ(config.dropFilePath, "C:\\BBS\\DORINFO1.DEF");
  EXPECT_EQ(config.dropFilePathAsWritten, "c:\\bbs\\dorinfo1.def");
  EXPECT_EQ(config.comPort, "COM1");
  EXPECT_EQ(config.bbsName, "The Board Room");
  EXPECT_EQ(config.idleMinutesText, "5 ");  // shown with its space in the idle message
  EXPECT_EQ(config.idleMinutes, 5);         // read as a number once
  EXPECT_EQ(config.maxMinutes, 60);
  EXPECT_EQ(config.sysopMessage, "Welcome, callers of the Board Room!");
}

TEST(ConfigFile, ThePortIsTakenAsTyped) {
  for (const char* port : {"COM1", "COM2", "COM3", "com1", "COM1 ", "COM1:", "COM0", ""}) {
    auto lines = sampleLines();
    lines[3] = port;
    EXPECT_EQ(readFrom(joinLines(lines)).config.comPort, port);
  }
}

TEST(ConfigFile, MaxMinutesByTheTextToNumberRule) {
  const struct {
    const char* line;
    float minutes;
  } cases[] = {
      {"60", 60},      {"   60", 60}, {"45 minutes", 45}, {"minutes", 0}, {"", 0},
      {"90.5", 90.5f}, {"-5", -5},    {"\t60", 0},        {"1,000", 1},
  };
  for (const auto& c : cases) {
    auto lines = sampleLines();
    lines[6] = c.line;
    EXPECT_EQ(readFrom(joinLines(lines)).config.maxMinutes, c.minutes) << '"' << c.line << '"';
  }
}

TEST(ConfigFile, NinthLineIgnoredAndLineEndingsTolerated) {
  auto lines = sampleLines();
  lines.push_back("a ninth line");
  EXPECT_EQ(readFrom(joinLines(lines)).config.sysopMessage, lines[7]);
  // LF endings, and a last line without its ending.
  std::string lfOnly = joinLines(sampleLines(), "\n");
  lfOnly.pop_back();
  EXPECT_EQ(readFrom(lfOnly).config.sysopMessage, lines[7]);
}

TEST(ConfigFile, FoundByItsNameInAnyCase) {
  EXPECT_EQ(readFrom(joinLines(sampleLines()), "bravano.cfg").config.bbsName, "The Board Room");
}

TEST(ConfigFile, FewerThanEightLinesIsInputPastEnd) {
  for (size_t count = 0; count < kConfigLineCount; ++count) {
    auto lines = sampleLines();
    lines.resize(count);
    EXPECT_EQ(errorNumberOf([&] { readFrom(joinLines(lines)); }), ErrorNumber::InputPastEnd)
        << count;
  }
}

// A line may hold the longest path Linux takes; a longer one is a damaged file, and so is
// a file that never ends. What follows the eighth line is not read at all.
TEST(ConfigFile, ALinePastTheLongestPathIsADamagedFile) {
  auto lines = sampleLines();
  lines[2] = std::string(kSettingLineLimit, 'p');
  EXPECT_EQ(readFrom(joinLines(lines)).config.dropFilePathAsWritten, lines[2]);
  lines.push_back(std::string(1 << 20, 'n'));  // a ninth line of a megabyte
  EXPECT_EQ(errorNumberOf([&] { readFrom(joinLines(lines)); }), 0);
  lines[2] += 'p';
  EXPECT_EQ(errorNumberOf([&] { readFrom(joinLines(lines)); }), ErrorNumber::InputPastEnd);
  EXPECT_EQ(errorNumberOf([&] { readFrom(std::string(1 << 20, '\0')); }),
            ErrorNumber::InputPastEnd);
}

TEST(ConfigFile, MissingFileIsFileNotFound) {
  MemoryFileSystem files;
  DoorSession session;
  EXPECT_EQ(errorNumberOf([&] { readConfig(files, session); }), ErrorNumber::FileNotFound);
}

}  // namespace
}  // namespace bravano
