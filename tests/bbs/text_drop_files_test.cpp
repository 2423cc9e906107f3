#include <gtest/gtest.h>

#include "bbs/drop_file.h"
#include "bbs/test_files.h"
#include "platform/fakes/memory_file_system.h"

namespace bravano {
namespace {

using test_files::errorNumberOf;
using test_files::joinLines;
using test_files::sessionReading;

constexpr const char* kCallInfoPath = "/wc/CALLINFO.BBS";
constexpr const char* kDorInfoPath = "/qbbs/DORINFO1.DEF";

// CALLINFO.BBS with the lines the reader looks at set, the others filled with other text.
std::vector<std::string> callInfoLines() {
  std::vector<std::string> lines(31, "other");
  lines[0] = "JOHN SMITH";
  lines[5] = "COLOR";
  lines[26] = "8";
  lines[27] = "REMOTE";
  lines[30] = "2400";
  return lines;
}

DoorSession readText(const char* path, const std::vector<std::string>& lines) {
  MemoryFileSystem files;
  files.files[path] = joinLines(lines);
  DoorSession session = sessionReading(path);
  readDropFile(files, session);
  return session;
}

TEST(CallInfoDropFile, ReadsTheCallerLines) {
  const DoorSession session = readText(kCallInfoPath, callInfoLines());
  EXPECT_EQ(session.callerFullName, "JOHN SMITH   ");
  EXPECT_EQ(session.graphicsMode, 2);
  EXPECT_TRUE(session.eightDataBits);
  EXPECT_EQ(session.connectSpeed, 2400);
  EXPECT_TRUE(session.localDisplayOn);
}

TEST(CallInfoDropFile, EdgeCases) {
  const struct {
    size_t line;  // counted from 1
    const char* text;
    const char* name;
    float graphics;
    bool eightBits;
    double speed;
  } cases[] = {
      {1, "Sysop", "SYSOP   ", 2, true, 2400},     {1, "SYSOP", "SYSOP   ", 2, true, 2400},
      {1, "sysop", "sysop   ", 2, true, 2400},     {1, "Sysop ", "Sysop    ", 2, true, 2400},
      {6, "MONO", "JOHN SMITH   ", 1, true, 2400}, {6, "color", "JOHN SMITH   ", 1, true, 2400},
      {6, "COL", "JOHN SMITH   ", 2, true, 2400},  {27, "7", "JOHN SMITH   ", 1, false, 2400},
      {27, " 7", "JOHN SMITH   ", 1, false, 2400}, {27, "7E1", "JOHN SMITH   ", 1, false, 2400},
      {27, "17", "JOHN SMITH   ", 2, true, 2400},  {28, "LOCAL", "JOHN SMITH   ", 2, true, 0},
      {28, "LOC", "JOHN SMITH   ", 2, true, 0},    {28, "local", "JOHN SMITH   ", 2, true, 2400},
  };
  for (const auto& c : cases) {
    auto lines = callInfoLines();
    lines[c.line - 1] = c.text;
    const DoorSession session = readText(kCallInfoPath, lines);
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    EXPECT_EQ(session.callerFullName, c.name);
    EXPECT_EQ(session.graphicsMode, c.graphics);
    EXPECT_EQ(session.eightDataBits, c.eightBits);
    EXPECT_EQ(session.connectSpeed, c.speed);
  }
}

TEST(CallInfoDropFile, LinesAfter31IgnoredFewerAreInputPastEnd) {
  auto lines = callInfoLines();
  lines.push_back("9600");
  EXPECT_EQ(readText(kCallInfoPath, lines).connectSpeed, 2400);
  lines.resize(30);
  EXPECT_EQ(errorNumberOf([&] { readText(kCallInfoPath, lines); }), ErrorNumber::InputPastEnd);
}

std::vector<std::string> dorInfoLines() {
  std::vector<std::string> lines(12, "other");
  lines[3] = "COM2";
  lines[4] = "2400 BAUD,N,8,1";
  lines[6] = "JOHN";
  lines[7] = "SMITH";
  lines[9] = "1";
  return lines;
}

TEST(DorInfoDropFile, ReadsTheCallerLines) {
  const DoorSession session = readText(kDorInfoPath, dorInfoLines());
  EXPECT_EQ(session.callerFullName, "JOHN SMITH");
  EXPECT_EQ(session.connectSpeed, 2400);
  EXPECT_TRUE(session.eightDataBits);
  EXPECT_EQ(session.graphicsMode, 2);
  EXPECT_TRUE(session.localDisplayOn);
}

TEST(DorInfoDropFile, EdgeCases) {
  const struct {
    const char* port;
    const char* speedLine;
    const char* graphicsLine;
    double speed;
    bool eightBits;
    float graphics;
  } cases[] = {
      {"COM0", "2400 BAUD,N,8,1", "1", 0, true, 2},
      {"", "2400 BAUD,N,8,1", "1", 0, true, 2},
      // The parity test looks at the speed after COM0 has made it 0.
      {"COM0", "2400 BAUD,E,7,1", "1", 0, true, 2},
      {"com0", "2400 BAUD,N,8,1", "1", 2400, true, 2},
      {"COM2", "2400 BAUD,E,7,1", "1", 2400, false, 2},
      {"COM2", "2400 baud,e,7,1", "1", 2400, true, 2},
      {"COM1", "19200", "0", 19200, true, 1},
      {"COM1", "19200", "2", 19200, true, 2},
      {"COM1", "19200", "3", 19200, true, 1},
      {"COM1", "BAUD", "", 0, true, 1},
  };
  for (const auto& c : cases) {
    auto lines = dorInfoLines();
    lines[3] = c.port;
    lines[4] = c.speedLine;
    lines[9] = c.graphicsLine;
    SCOPED_TRACE(std::string(c.port) + " / " + c.speedLine + " / " + c.graphicsLine);
    const DoorSession session = readText(kDorInfoPath, lines);
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_EQ(session.eightDataBits, c.eightBits);
    EXPECT_EQ(session.graphicsMode, c.graphics);
  }
}

TEST(DorInfoDropFile, FewerThan12LinesIsInputPastEnd) {
  auto lines = dorInfoLines();
  lines.resize(11);
  EXPECT_EQ(errorNumberOf([&] { readText(kDorInfoPath, lines); }), ErrorNumber::InputPastEnd);
}

TEST(TextDropFiles, MissingFileIsFileNotFound) {
  for (const char* path : {kCallInfoPath, kDorInfoPath}) {
    MemoryFileSystem files;
    DoorSession session = sessionReading(path);
    EXPECT_EQ(errorNumberOf([&] { readDropFile(files, session); }), ErrorNumber::FileNotFound);
    EXPECT_TRUE(files.files.empty());  // nothing is created
  }
}

}  // namespace
}  // namespace bravano
