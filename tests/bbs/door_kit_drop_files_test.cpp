// CHAIN.TXT, DOORFILE.SR, SFDOORS.DAT and TRIBBS.SYS: a small file of each as its BBS writes
// it, and the lines that change what the door makes of the caller.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "bbs/door_kit_files.h"
#include "bbs/drop_file.h"
#include "bbs/test_files.h"
#include "platform/fakes/memory_file_system.h"
#include "start/caller_name.h"

namespace bravano {
namespace {

using test_files::errorNumberOf;
using test_files::joinLines;
using test_files::sessionReading;
using namespace test_files::door_kit;

constexpr const char* kChainPath = "/bbs/node2/CHAIN.TXT";
constexpr const char* kDoorFileSrPath = "/bbs/node2/DOORFILE.SR";
constexpr const char* kSfDoorsPath = "/bbs/node2/SFDOORS.DAT";
constexpr const char* kTriBbsPath = "/bbs/node2/TRIBBS.SYS";

struct Format {
  const char* path;
  std::vector<std::string> (*lines)();
  size_t linesNeeded;
};

const Format kFormats[] = {
    {kChainPath, chainLines, 31},
    {kDoorFileSrPath, doorFileSrLines, 8},
    {kSfDoorsPath, sfDoorsLines, 24},
    {kTriBbsPath, triBbsLines, 13},
};

DoorSession readContent(const std::string& path, const std::string& content, float node = 0) {
  MemoryFileSystem files;
  files.files[path] = content;
  DoorSession session = sessionReading(path);
  session.nodeNumber = node;
  readDropFile(files, session);
  return session;
}

// What the door makes of the caller.
struct Caller {
  const char* name;
  CallerChannelKind channel;
  double speed;
  float graphics;
  std::optional<float> minutesLeft;
  float node;
  bool eightBits;
};

void expectCaller(const DoorSession& session, const Caller& caller) {
  EXPECT_EQ(session.callerFullName, caller.name);
  EXPECT_EQ(session.callerChannel, caller.channel);
  EXPECT_EQ(session.connectSpeed, caller.speed);
  EXPECT_EQ(session.graphicsMode, caller.graphics);
  EXPECT_EQ(session.dropFileMinutesLeft, caller.minutesLeft);
  EXPECT_EQ(session.nodeNumber, caller.node);
  EXPECT_EQ(session.eightDataBits, caller.eightBits);
  EXPECT_TRUE(session.localDisplayOn);
  EXPECT_EQ(session.config.comPort, "COM0");  // the configured port is left alone
}

TEST(DoorKitDropFiles, ChosenByFileName) {
  const struct {
    const char* path;
    DropFileKind kind;
  } cases[] = {
      {"/BBS/NODE1/CHAIN.TXT", DropFileKind::ChainTxt},
      {"C:\\WWIV\\CHAIN.TXT", DropFileKind::ChainTxt},
      {"CHAIN.TXT", DropFileKind::ChainTxt},
      {"/BBS/DOORFILE.SR", DropFileKind::DoorFileSr},
      {"/BBS/SFDOORS.DAT", DropFileKind::SfDoorsDat},
      {"/BBS/TRIBBS.SYS", DropFileKind::TriBbsSys},
      // Other names keep the rule of their last three characters.
      {"/BBS/XCHAIN.TXT", DropFileKind::Messages},
      {"/BBS/TRIBBS.SYS.OLD", DropFileKind::Messages},
      {"/BBS/XTRIBBS.SYS", DropFileKind::PcBoard},
      {"/BBS/SFDOORS.DAT/", DropFileKind::Messages},
  };
  for (const auto& c : cases) EXPECT_EQ(dropFileKindOf(c.path), c.kind) << c.path;
}

TEST(DoorKitDropFiles, ReadAsTheBbsWritesThem) {
  const struct {
    const char* path;
    std::vector<std::string> lines;
    Caller caller;
  } cases[] = {
      {kChainPath,
       chainLines(),
       {"Bob Marx", CallerChannelKind::Serial, 2400, kAnsiGraphics, 45, 0, true}},
      {kDoorFileSrPath,
       doorFileSrLines(),
       {"Ann Archer", CallerChannelKind::Serial, 14400, kAnsiGraphics, 30, 0, true}},
      {kSfDoorsPath,
       sfDoorsLines(),
       {"CAROL WHITE", CallerChannelKind::Serial, 9600, kAnsiGraphics, 50, 3, true}},
      {kTriBbsPath,
       triBbsLines(),
       {"Dave Dent", CallerChannelKind::Serial, 14400, kAnsiGraphics, 60, 4, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    expectCaller(readContent(c.path, joinLines(c.lines)), c.caller);
    // Lines ended by LF alone, the last without an ending, read the same.
    std::string lfOnly = joinLines(c.lines, "\n");
    lfOnly.pop_back();
    expectCaller(readContent(c.path, lfOnly), c.caller);
  }
}

// One line of a format's file changed, and what the door then makes of the caller.
struct LineCase {
  const char* path;
  size_t line;
  const char* text;
  Caller caller;
};

void expectLineCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " line " + std::to_string(c.line) + ": " + c.text);
    for (const Format& format : kFormats) {
      if (std::string(format.path) != c.path) continue;
      std::vector<std::string> lines = format.lines();
      lines[c.line - 1] = c.text;
      expectCaller(readContent(c.path, joinLines(lines)), c.caller);
    }
  }
}

constexpr auto kSerial = CallerChannelKind::Serial;
constexpr auto kLocal = CallerChannelKind::Local;
constexpr float kAnsi = kAnsiGraphics;
constexpr float kPlain = kPlainGraphics;

TEST(DoorKitDropFiles, ChainTxtLines) {
  expectLineCases({
      // Line 21: "KB" is a log-on at the keyboard.
      {kChainPath, 21, "KB", {"Bob Marx", kLocal, 0, kAnsi, 45, 0, true}},
      {kChainPath, 21, "kb", {"Bob Marx", kLocal, 0, kAnsi, 45, 0, true}},
      {kChainPath, 21, "0", {"Bob Marx", kLocal, 0, kAnsi, 45, 0, true}},
      {kChainPath, 21, "38400", {"Bob Marx", kSerial, 38400, kAnsi, 45, 0, true}},
      // Line 14: 0 no ANSI, 1 ANSI.
      {kChainPath, 14, "0", {"Bob Marx", kSerial, 2400, kPlain, 45, 0, true}},
      // Line 16: seconds left, to the second.
      {kChainPath, 16, "86220", {"Bob Marx", kSerial, 2400, kAnsi, 1437, 0, true}},
      {kChainPath, 16, "90", {"Bob Marx", kSerial, 2400, kAnsi, 1.5f, 0, true}},
      {kChainPath, 16, "0", {"Bob Marx", kSerial, 2400, kAnsi, 0, 0, true}},
      // Line 31: a 7-bit line with even parity.
      {kChainPath, 31, "7E1", {"Bob Marx", kSerial, 2400, kAnsi, 45, 0, false}},
      // Line 3 blank: the handle of line 2, one word.
      {kChainPath, 3, "", {"EDITOR ", kSerial, 2400, kAnsi, 45, 0, true}},
  });
}

TEST(DoorKitDropFiles, DoorFileSrLines) {
  expectLineCases({
      // Line 6: port 0 is a log-on at the keyboard, whatever line 5 says.
      {kDoorFileSrPath, 6, "0", {"Ann Archer", kLocal, 0, kAnsi, 30, 0, true}},
      {kDoorFileSrPath, 6, "4", {"Ann Archer", kSerial, 14400, kAnsi, 30, 0, true}},
      // Line 2: 0 no ANSI, -1 unknown (plain, so the door asks the caller).
      {kDoorFileSrPath, 2, "0", {"Ann Archer", kSerial, 14400, kPlain, 30, 0, true}},
      {kDoorFileSrPath, 2, "-1", {"Ann Archer", kSerial, 14400, kPlain, 30, 0, true}},
      // Line 7: -1 means the BBS does not know; BRAVANO.CFG line 7 alone then rules.
      {kDoorFileSrPath, 7, "-1", {"Ann Archer", kSerial, 14400, kAnsi, std::nullopt, 0, true}},
      {kDoorFileSrPath, 7, "0", {"Ann Archer", kSerial, 14400, kAnsi, 0, 0, true}},
      // Line 8 blank: the name or handle of line 1.
      {kDoorFileSrPath, 8, "", {"Ace ", kSerial, 14400, kAnsi, 30, 0, true}},
  });
}

TEST(DoorKitDropFiles, SfDoorsDatLines) {
  expectLineCases({
      // Line 5: speed 0 is a log-on at the keyboard.
      {kSfDoorsPath, 5, "0", {"CAROL WHITE", kLocal, 0, kAnsi, 50, 3, true}},
      {kSfDoorsPath, 10, "FALSE", {"CAROL WHITE", kSerial, 9600, kPlain, 50, 3, true}},
      {kSfDoorsPath, 10, "true ", {"CAROL WHITE", kSerial, 9600, kAnsi, 50, 3, true}},
      {kSfDoorsPath, 7, "546", {"CAROL WHITE", kSerial, 9600, kAnsi, 546, 3, true}},
      // Line 24 0 names no node.
      {kSfDoorsPath, 24, "0", {"CAROL WHITE", kSerial, 9600, kAnsi, 50, 0, true}},
      // Line 2 blank: the first name of line 4.
      {kSfDoorsPath, 2, "", {"CAROL ", kSerial, 9600, kAnsi, 50, 3, true}},
  });
}

TEST(DoorKitDropFiles, TriBbsSysLines) {
  expectLineCases({
      // Line 13: speed 0 is a log-on at the keyboard.
      {kTriBbsPath, 13, "0", {"Dave Dent", kLocal, 0, kAnsi, 60, 4, true}},
      {kTriBbsPath, 6, "N", {"Dave Dent", kSerial, 14400, kPlain, 60, 4, true}},
      {kTriBbsPath, 6, "y", {"Dave Dent", kSerial, 14400, kAnsi, 60, 4, true}},
      {kTriBbsPath, 7, "5", {"Dave Dent", kSerial, 14400, kAnsi, 5, 4, true}},
      {kTriBbsPath, 11, "12", {"Dave Dent", kSerial, 14400, kAnsi, 60, 12, true}},
  });
}

TEST(DoorKitDropFiles, NodeOfTheCommandLineStays) {
  EXPECT_EQ(readContent(kSfDoorsPath, joinLines(sfDoorsLines()), 7).nodeNumber, 7);
  EXPECT_EQ(readContent(kTriBbsPath, joinLines(triBbsLines()), 7).nodeNumber, 7);
}

TEST(DoorKitDropFiles, NamesAsTheCallerUsesThem) {
  const struct {
    const char* text;
    const char* fullName;
    const char* firstName;
    const char* lastName;
  } cases[] = {
      {"Dave Dent", "Dave Dent", "Dave", "Dent"},
      // A one-word name or handle: the first name, the last name empty.
      {"Zorro", "Zorro ", "Zorro", ""},
      {"  Zorro  ", "Zorro ", "Zorro", ""},
      {"Mary Ann Smith ", "Mary Ann Smith", "Mary", "Ann Smith"},
      // Control characters never reach the player file or the high scores.
      {"Da\x1b[2Jve\tDent\x7f", "Da[2JveDent ", "Da[2JveDent", ""},
      {"\x01"
       "Dave Dent\r",
       "Dave Dent", "Dave", "Dent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = triBbsLines();
    lines[1] = c.text;
    const DoorSession session = readContent(kTriBbsPath, joinLines(lines, "\n"));
    EXPECT_EQ(session.callerFullName, c.fullName);
    const CallerName name = splitCallerName(session.callerFullName);
    EXPECT_EQ(name.firstName, c.firstName);
    EXPECT_EQ(name.lastName, c.lastName);
  }
}

TEST(DoorKitDropFiles, NoNameAtAllStopsWithError5) {
  for (const char* blank : {"", "   ", "\x1b\x07"}) {
    auto lines = triBbsLines();
    lines[1] = blank;
    const DoorSession session = readContent(kTriBbsPath, joinLines(lines));
    EXPECT_EQ(session.callerFullName, "");
    EXPECT_EQ(errorNumberOf([&] { splitCallerName(session.callerFullName); }),
              ErrorNumber::IllegalFunctionCall);
  }
}

TEST(DoorKitDropFiles, ShortOrMissingFile) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.path);
    std::vector<std::string> lines = format.lines();
    lines.resize(format.linesNeeded);
    EXPECT_EQ(errorNumberOf([&] { readContent(format.path, joinLines(lines)); }), 0);
    lines.pop_back();
    EXPECT_EQ(errorNumberOf([&] { readContent(format.path, joinLines(lines)); }),
              ErrorNumber::InputPastEnd);
    EXPECT_EQ(errorNumberOf([&] { readContent(format.path, ""); }), ErrorNumber::InputPastEnd);

    MemoryFileSystem files;
    DoorSession session = sessionReading(format.path);
    EXPECT_EQ(errorNumberOf([&] { readDropFile(files, session); }), ErrorNumber::FileNotFound);
  }
}

TEST(DoorKitDropFiles, StdioSwitchTakesTheCallerOffTheLocalScreen) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.path);
    MemoryFileSystem files;
    files.files[format.path] = joinLines(format.lines());
    DoorSession session = sessionReading(format.path);
    session.useStdio = true;
    readDropFile(files, session);
    EXPECT_EQ(session.callerChannel, CallerChannelKind::StandardIo);
    EXPECT_FALSE(session.localDisplayOn);
  }
}

TEST(DoorKitDropFiles, RandomTextIsReadWithoutFault) {
  std::mt19937 random(13);
  for (int i = 0; i < 400; ++i) {
    std::string content(random() % 600, '\0');
    for (char& c : content) c = random() % 8 == 0 ? '\n' : static_cast<char>(random());
    for (const Format& format : kFormats) {
      MemoryFileSystem files;
      files.files[format.path] = content;
      DoorSession session = sessionReading(format.path);
      const int error = errorNumberOf([&] { readDropFile(files, session); });
      EXPECT_TRUE(error == 0 || error == ErrorNumber::InputPastEnd) << format.path << ' ' << error;
      EXPECT_EQ(files.files[format.path], content);
      for (const char c : session.callerFullName) {
        EXPECT_FALSE(static_cast<unsigned char>(c) < ' ' || c == '\x7f') << format.path;
      }
    }
  }
}

}  // namespace
}  // namespace bravano
