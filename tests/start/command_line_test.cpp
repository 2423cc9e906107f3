#include "start/command_line.h"

#include <gtest/gtest.h>

namespace bravano {
namespace {

struct CommandLineCase {
  const char* text;
  StartMode mode;
  float node;
  bool pcboard14;
  float lockedSpeed;
  bool userSpeedGiven;
  float userSpeed;
};

TEST(CommandLine, WayOnAndDoorSwitches) {
  using enum StartMode;
  const CommandLineCase cases[] = {
      {"", Local, 0, false, 0, false, 0},
      {"LOCAL", Local, 0, false, 0, false, 0},
      {"local", Local, 0, false, 0, false, 0},
      {"3 /C=2400 LOCAL /P=14 /M=1200", Local, 3, false, 0, false, 0},  // switches not read
      {"?", Help, 0, false, 0, false, 0},
      {"/?", Door, 0, false, 0, false, 0},
      {"? /C", Door, 0, false, 19200, false, 0},
      {" ?", Door, 0, false, 0, false, 0},
      {"2 /C=19200", Door, 2, false, 19200, false, 0},
      {" 4 /C", Door, 4, false, 19200, false, 0},
      {"/C", Door, 0, false, 19200, false, 0},
      {"/C=2400", Door, 0, false, 2400, false, 0},
      {"/c=2400", Door, 0, false, 2400, false, 0},
      {"/C=", Door, 0, false, 19200, false, 0},
      {"/C=ABC", Door, 0, false, 0, false, 0},
      {"/C=1920000", Door, 0, false, 19200, false, 0},
      {"/C=9600 /C=2400", Door, 0, false, 9600, false, 0},
      {"/M", Door, 0, false, 0, false, 0},
      {"/M=", Door, 0, false, 0, false, 0},
      {"/M=1200", Door, 0, false, 0, true, 1200},
      {"/M=12345678", Door, 0, false, 0, true, 12345},
      {"/M=0", Door, 0, false, 0, true, 0},
      {"/M=X", Door, 0, false, 0, true, 0},
      {"/M= 2400", Door, 0, false, 0, true, 2400},
      {"/P=14", Door, 0, true, 0, false, 0},
      {"2 /C=19200 /M /P=14", Door, 2, true, 19200, false, 0},
      {"/P=12", Door, 0, false, 0, false, 0},
      {"0 /C", Door, 0, false, 19200, false, 0},
      {"-2 /C", Door, 0, false, 19200, false, 0},
      {"X2 /C", Door, 0, false, 19200, false, 0},
      {"12A", Door, 12, false, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    DoorSession session;
    EXPECT_EQ(parseCommandLine(c.text, session), c.mode);
    EXPECT_EQ(session.nodeNumber, c.node);
    EXPECT_EQ(session.pcboard14, c.pcboard14);
    EXPECT_EQ(session.lockedSpeed, c.lockedSpeed);
    EXPECT_EQ(session.userSpeedGiven, c.userSpeedGiven);
    if (c.userSpeedGiven) {
      EXPECT_EQ(session.userSpeed, c.userSpeed);
    }
  }
}

TEST(CommandLine, KeptUpperCased) {
  DoorSession session;
  parseCommandLine("2 /c=2400 /p=14", session);
  EXPECT_EQ(session.commandLine, "2 /C=2400 /P=14");
}

TEST(CommandLine, ChannelAndTerminalSwitches) {
  DoorSession session;
  EXPECT_EQ(parseCommandLine("1 /h=5 /utf8 /raw", session), StartMode::Door);
  EXPECT_EQ(session.socketHandleSwitch, 5);
  EXPECT_FALSE(session.useStdio);
  EXPECT_TRUE(session.utf8Caller);
  EXPECT_TRUE(session.rawTelnet);
  EXPECT_EQ(session.nodeNumber, 1);

  DoorSession stdio;
  parseCommandLine("/STDIO /C", stdio);
  EXPECT_TRUE(stdio.useStdio);
  EXPECT_FALSE(stdio.socketHandleSwitch);
  EXPECT_FALSE(stdio.utf8Caller);
  EXPECT_FALSE(stdio.rawTelnet);
  EXPECT_EQ(stdio.lockedSpeed, 19200);

  const struct {
    const char* text;
    std::optional<int> handle;
  } handles[] = {
      {"/H=0", 0},
      {"/H=-1", -1},
      {"/H=-7", -1},
      {"/H=", std::nullopt},
      {"/H=99999999999", INT_MAX},
      {"/H=12 /M=2400", 12},
      {"/HX=3", std::nullopt},
  };
  for (const auto& c : handles) {
    DoorSession s;
    parseCommandLine(c.text, s);
    EXPECT_EQ(s.socketHandleSwitch, c.handle) << c.text;
  }
}

TEST(CommandLine, LaterSwitchesLeaveTheOriginalSearchAlone) {
  for (const char* added :
       {"/STDIO", "/UTF8", "/RAW", "/H=3", "/H=-1", "/H=14", "/H=12345", "/NOSANDBOX"}) {
    SCOPED_TRACE(added);
    for (const char* original : {"/C", "/M", "/P=14", "LOCAL"}) {
      EXPECT_EQ(std::string(added).find(original), std::string::npos) << original;
    }
    DoorSession session;
    EXPECT_EQ(parseCommandLine(added, session), StartMode::Door);
    EXPECT_FALSE(session.pcboard14);
    EXPECT_EQ(session.lockedSpeed, 0);
    EXPECT_FALSE(session.userSpeedGiven);
  }
}

TEST(CommandLine, LaterSwitchesOnlyInDoorMode) {
  DoorSession session;
  EXPECT_EQ(parseCommandLine("LOCAL /STDIO /H=4 /UTF8", session), StartMode::Local);
  EXPECT_FALSE(session.useStdio);
  EXPECT_FALSE(session.socketHandleSwitch);
  EXPECT_FALSE(session.utf8Caller);
}

// /NOSANDBOX counts in local mode too, and holds none of the channel switches.
TEST(CommandLine, NoSandboxInEveryMode) {
  const struct {
    const char* text;
    StartMode mode;
    bool noSandbox;
  } cases[] = {
      {"2 /NOSANDBOX", StartMode::Door, true},
      {"/nosandbox", StartMode::Door, true},
      {"LOCAL /NoSandbox", StartMode::Local, true},
      {"2 /C /STDIO", StartMode::Door, false},
      {"", StartMode::Local, false},
      {"/NOSAND", StartMode::Door, false},
  };
  for (const auto& c : cases) {
    DoorSession session;
    EXPECT_EQ(parseCommandLine(c.text, session), c.mode) << c.text;
    EXPECT_EQ(session.noSandbox, c.noSandbox) << c.text;
  }
}

// /D=<path> names the drop file as typed; the rest of the line is read without it, so a
// path that holds LOCAL, /C, /RAW or /STDIO does not count as those.
TEST(CommandLine, DropFileSwitchKeepsItsCaseAndLeavesTheRestAlone) {
  const struct {
    const char* text;
    StartMode mode;
    std::optional<std::string> dropFile;
    const char* rest;  // commandLine
    float node;
  } cases[] = {
      {"1 /D=/bbs/node1/door32.sys", StartMode::Door, "/bbs/node1/door32.sys", "1", 1},
      {"2 /d=Door32.Sys /STDIO", StartMode::Door, "Door32.Sys", "2 /STDIO", 2},
      {"/D=/home/local/c/raw/DOOR32.SYS 3", StartMode::Door, "/home/local/c/raw/DOOR32.SYS", "3",
       3},
      {"/D=/doors/stdio/door.sys", StartMode::Door, "/doors/stdio/door.sys", "", 0},
      {"? /D=x.sys", StartMode::Door, "x.sys", "?", 0},
      {"1 /D= /C", StartMode::Door, std::nullopt, "1 /C", 1},
      {"1 /D=a.sys /D=b.sys", StartMode::Door, "a.sys", "1 /D=B.SYS", 1},
      {"LOCAL /D=x.sys", StartMode::Local, std::nullopt, "LOCAL", 0},
      {"1 /STDIO", StartMode::Door, std::nullopt, "1 /STDIO", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DoorSession session;
    EXPECT_EQ(parseCommandLine(c.text, session), c.mode);
    EXPECT_EQ(session.dropFileSwitch, c.dropFile);
    EXPECT_EQ(session.commandLine, c.rest);
    EXPECT_EQ(session.nodeNumber, c.node);
    EXPECT_EQ(session.lockedSpeed, std::string(c.rest).find("/C") != std::string::npos ? 19200 : 0);
    EXPECT_FALSE(session.rawTelnet);
    EXPECT_EQ(session.useStdio, std::string(c.rest).find("/STDIO") != std::string::npos);
  }
}

}  // namespace
}  // namespace bravano
