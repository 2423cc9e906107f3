#include <gtest/gtest.h>

#include "bbs/drop_file.h"
#include "bbs/test_files.h"
#include "platform/fakes/memory_file_system.h"

namespace bravano {
namespace {

using test_files::errorNumberOf;
using test_files::joinLines;
using test_files::sessionReading;

constexpr const char* kDoorSysPath = "/bbs/node2/DOOR.SYS";
constexpr const char* kDoor32Path = "/bbs/node2/DOOR32.SYS";

std::vector<std::string> doorSysLines(size_t count = 52) {
  std::vector<std::string> lines(count, "Y");
  lines[0] = "COM1:";
  lines[1] = "19200";
  lines[2] = "8";
  lines[3] = "2";
  lines[9] = "JOHN SMITH";
  lines[18] = "45";
  lines[19] = "GR";
  if (count >= 35) lines[34] = "Jim Turner";
  return lines;
}

DoorSession readContent(const char* path, const std::string& content, float node = 0) {
  MemoryFileSystem files;
  files.files[path] = content;
  DoorSession session = sessionReading(path);
  session.nodeNumber = node;
  readDropFile(files, session);
  return session;
}

TEST(DoorSysDropFile, Reads52LineLayout) {
  const DoorSession session = readContent(kDoorSysPath, joinLines(doorSysLines()));
  EXPECT_EQ(session.callerChannel, CallerChannelKind::Serial);
  EXPECT_EQ(session.connectSpeed, 19200);
  EXPECT_TRUE(session.eightDataBits);
  EXPECT_EQ(session.nodeNumber, 2);
  EXPECT_EQ(session.callerFullName, "JOHN SMITH");
  EXPECT_EQ(session.dropFileMinutesLeft, 45);
  EXPECT_EQ(session.graphicsMode, 2);
  EXPECT_TRUE(session.localDisplayOn);
  EXPECT_EQ(session.config.comPort, "COM0");  // the configured port is left alone
}

TEST(DoorSysDropFile, Reads31LineLayoutWithLfEndingsAndNoLastEnding) {
  std::string content = joinLines(doorSysLines(31), "\n");
  content.pop_back();
  const DoorSession session = readContent(kDoorSysPath, content);
  EXPECT_EQ(session.callerFullName, "JOHN SMITH");
  EXPECT_EQ(session.dropFileMinutesLeft, 45);
  // The last line still counts without its ending.
  EXPECT_EQ(
      errorNumberOf([&] { readContent(kDoorSysPath, content.substr(0, content.rfind('\n'))); }),
      ErrorNumber::InputPastEnd);
}

TEST(DoorSysDropFile, EdgeCases) {
  const struct {
    size_t line;
    const char* text;
    CallerChannelKind channel;
    double speed;
    bool eightBits;
    float graphics;
  } cases[] = {
      {1, "COM1", CallerChannelKind::Serial, 19200, true, 2},
      {1, "COM2:", CallerChannelKind::Serial, 19200, true, 2},
      {1, "COM0:", CallerChannelKind::Local, 0, true, 2},
      {1, "COM0", CallerChannelKind::Local, 0, true, 2},
      {1, "com0:", CallerChannelKind::Local, 0, true, 2},
      {1, "", CallerChannelKind::Local, 0, true, 2},
      {3, "7", CallerChannelKind::Serial, 19200, false, 2},
      {20, "NG", CallerChannelKind::Serial, 19200, true, 0},
      {20, "7E", CallerChannelKind::Serial, 19200, false, 0},
      {20, "gr", CallerChannelKind::Serial, 19200, true, 2},
  };
  for (const auto& c : cases) {
    auto lines = doorSysLines();
    lines[c.line - 1] = c.text;
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    const DoorSession session = readContent(kDoorSysPath, joinLines(lines));
    EXPECT_EQ(session.callerChannel, c.channel);
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_EQ(session.eightDataBits, c.eightBits);
    EXPECT_EQ(session.graphicsMode, c.graphics);
  }
}

TEST(DoorSysDropFile, NodeOfTheCommandLineStays) {
  EXPECT_EQ(readContent(kDoorSysPath, joinLines(doorSysLines()), 5).nodeNumber, 5);
}

std::vector<std::string> door32Lines(const char* commType, const char* handle) {
  return {commType, handle, "38400", "Harbour BBS 2.0", "17", "John Smith", "Jsmith", "20",
          "546",    "1",    "3"};
}

TEST(Door32SysDropFile, CommTypes) {
  const struct {
    const char* commType;
    const char* handle;
    CallerChannelKind channel;
    int socketHandle;
    double speed;
  } cases[] = {
      {"0", "0", CallerChannelKind::Local, -1, 0},
      {"1", "3", CallerChannelKind::Serial, -1, 38400},
      {"2", "7", CallerChannelKind::Socket, 7, 38400},
      {"2", "0", CallerChannelKind::Socket, 0, 38400},
      {"2", "-1", CallerChannelKind::StandardIo, -1, 38400},
      {"2", "99999999999", CallerChannelKind::Socket, INT_MAX, 38400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.commType) + " / " + c.handle);
    const DoorSession session =
        readContent(kDoor32Path, joinLines(door32Lines(c.commType, c.handle)));
    EXPECT_EQ(session.callerChannel, c.channel);
    EXPECT_EQ(session.socketHandle, c.socketHandle);
    EXPECT_EQ(session.connectSpeed, c.speed);
    EXPECT_EQ(session.callerFullName, "John Smith");
    EXPECT_EQ(session.dropFileMinutesLeft, 546);
    EXPECT_EQ(session.graphicsMode, 2);
    EXPECT_EQ(session.nodeNumber, 3);
    EXPECT_TRUE(session.eightDataBits);
    // A caller on standard I/O has the terminal: there is no local screen.
    EXPECT_EQ(session.localDisplayOn, c.channel != CallerChannelKind::StandardIo);
  }
}

TEST(Door32SysDropFile, EmulationNameAndMinutes) {
  const struct {
    size_t line;
    const char* text;
    float graphics;
    const char* name;
    float minutesLeft;
  } cases[] = {
      {10, "0", 0, "John Smith", 546}, {10, "2", 2, "John Smith", 546},
      {10, "4", 2, "John Smith", 546}, {6, "", 2, "Jsmith ", 546},
      {6, "  ", 2, "Jsmith ", 546},    {9, "32767", 2, "John Smith", 32767},
      {9, "0", 2, "John Smith", 0},
  };
  for (const auto& c : cases) {
    auto lines = door32Lines("2", "7");
    lines[c.line - 1] = c.text;
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    const DoorSession session = readContent(kDoor32Path, joinLines(lines, "\n"));
    EXPECT_EQ(session.graphicsMode, c.graphics);
    EXPECT_EQ(session.callerFullName, c.name);
    EXPECT_EQ(session.dropFileMinutesLeft, c.minutesLeft);
  }
}

TEST(Door32SysDropFile, ShortOrMissingFile) {
  auto lines = door32Lines("2", "7");
  lines.resize(10);
  EXPECT_EQ(errorNumberOf([&] { readContent(kDoor32Path, joinLines(lines)); }),
            ErrorNumber::InputPastEnd);
  MemoryFileSystem files;
  DoorSession session = sessionReading(kDoor32Path);
  EXPECT_EQ(errorNumberOf([&] { readDropFile(files, session); }), ErrorNumber::FileNotFound);
}

// Today's BBSes allow a one-word name: it is the first name, with an empty last name. The
// real name of DOOR32.SYS gives way to the alias only when it holds nothing.
TEST(ModernDropFiles, OneWordNamesAreFirstNames) {
  const struct {
    const char* what;
    const char* realName;  // DOOR32.SYS line 6, DOOR.SYS line 10
    const char* alias;     // DOOR32.SYS line 7
    const char* fullName;
  } cases[] = {
      {"one word", "Cher", "cher99", "Cher "},
      {"two words", "Mary Ann Smith", "mas", "Mary Ann Smith"},
      {"padded", "Cher   ", "x", "Cher   "},
      {"no real name: the alias", "", "Cher", "Cher "},
      {"a real name of control characters only", "\x1b\x07", "Cher", "Cher "},
      {"no name at all", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto door32 = door32Lines("2", "7");
    door32[5] = c.realName;
    door32[6] = c.alias;
    EXPECT_EQ(readContent(kDoor32Path, joinLines(door32)).callerFullName, c.fullName);
    if (*c.realName == '\0' || *c.realName == '\x1b') continue;  // DOOR.SYS has no alias
    auto doorSys = doorSysLines();
    doorSys[9] = c.realName;
    EXPECT_EQ(readContent(kDoorSysPath, joinLines(doorSys)).callerFullName, c.fullName);
  }
}

TEST(ModernDropFiles, MinutesLeftBoundTheSession) {
  DoorSession session;
  session.config.maxMinutes = 60;
  EXPECT_EQ(effectiveMaxMinutes(session), 60);
  session.dropFileMinutesLeft = 546;
  EXPECT_EQ(effectiveMaxMinutes(session), 60);
  session.dropFileMinutesLeft = 45;
  EXPECT_EQ(effectiveMaxMinutes(session), 45);
  session.dropFileMinutesLeft = 0;
  EXPECT_EQ(effectiveMaxMinutes(session), 0);
}

}  // namespace
}  // namespace bravano
