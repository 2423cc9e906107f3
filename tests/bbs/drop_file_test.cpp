#include "bbs/drop_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "bbs/config_file.h"
#include "bbs/door_kit_files.h"
#include "bbs/test_files.h"
#include "platform/disk_file_system.h"
#include "platform/fakes/memory_file_system.h"

namespace bravano {
namespace {

using test_files::joinLines;
using test_files::sessionReading;

TEST(DropFileKind, ChosenByNameOrLastThreeCharacters) {
  const struct {
    const char* path;
    DropFileKind kind;
  } cases[] = {
      {"C:\\BBS\\PCBOARD.SYS", DropFileKind::PcBoard},
      {"/BBS/PCBOARD.SYS", DropFileKind::PcBoard},
      {"C:\\BBS\\CALLINFO.BBS", DropFileKind::CallInfo},
      {"C:\\BBS\\DORINFO3.DEF", DropFileKind::DorInfo},
      {"ANYNAME.DEF", DropFileKind::DorInfo},
      {"C:\\RBBS\\MESSAGES", DropFileKind::Messages},
      {"CALLER.TXT", DropFileKind::Messages},
      {"", DropFileKind::Messages},
      {"YS", DropFileKind::Messages},
      {"SYS", DropFileKind::PcBoard},
      {"/BBS/NODE1/DOOR.SYS", DropFileKind::DoorSys},
      {"DOOR.SYS", DropFileKind::DoorSys},
      {"C:\\BBS\\DOOR.SYS", DropFileKind::DoorSys},
      {"/BBS/DOOR32.SYS", DropFileKind::Door32Sys},
      {"/BBS/XDOOR.SYS", DropFileKind::PcBoard},
      {"/BBS/DOOR.SYS.OLD", DropFileKind::Messages},
      {"/BBS/DOOR.SYS/", DropFileKind::Messages},
  };
  for (const auto& c : cases) EXPECT_EQ(dropFileKindOf(c.path), c.kind) << c.path;
}

std::vector<std::string> dorInfoNaming(const char* first, const char* last) {
  std::vector<std::string> lines(12, "");
  lines[3] = "COM1";
  lines[4] = "9600 BAUD,N,8,1";
  lines[6] = first;
  lines[7] = last;
  return lines;
}

TEST(DropFile, OpenedByThePathAsWrittenThenByNameInAnyCase) {
  MemoryFileSystem files;
  files.files["/bbs/dorinfo1.def"] = joinLines(dorInfoNaming("AS", "WRITTEN"));
  files.files["/bbs/DORINFO1.DEF"] = joinLines(dorInfoNaming("UPPER", "CASED"));
  files.files["/bbs/Dorinfo2.def"] = joinLines(dorInfoNaming("MIXED", "CASE"));

  DoorSession session = sessionReading("/bbs/dorinfo1.def");
  readDropFile(files, session);
  EXPECT_EQ(session.callerFullName, "AS WRITTEN");

  session = sessionReading("/bbs/DORINFO2.DEF");
  readDropFile(files, session);
  EXPECT_EQ(session.callerFullName, "MIXED CASE");
}

TEST(DropFile, ChannelSwitchesOverrideTheDropFile) {
  const std::string door32 =
      joinLines({"2", "7", "38400", "BBS", "1", "John Smith", "js", "20", "60", "1", "1"});
  const struct {
    const char* path;
    std::optional<int> handleSwitch;
    bool stdio;
    CallerChannelKind channel;
    int handle;
  } cases[] = {
      {"/bbs/DOOR32.SYS", std::nullopt, false, CallerChannelKind::Socket, 7},
      {"/bbs/DOOR32.SYS", std::nullopt, true, CallerChannelKind::StandardIo, 7},
      {"/bbs/DOOR32.SYS", 9, false, CallerChannelKind::Socket, 9},
      {"/bbs/DOOR32.SYS", -1, false, CallerChannelKind::StandardIo, -1},
      {"/bbs/DORINFO1.DEF", std::nullopt, false, CallerChannelKind::Serial, -1},
      {"/bbs/DORINFO1.DEF", 5, false, CallerChannelKind::Socket, 5},
      {"/bbs/DORINFO1.DEF", 5, true, CallerChannelKind::StandardIo, -1},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["/bbs/DOOR32.SYS"] = door32;
    files.files["/bbs/DORINFO1.DEF"] = joinLines(dorInfoNaming("JOHN", "SMITH"));
    DoorSession session = sessionReading(c.path);
    session.socketHandleSwitch = c.handleSwitch;
    session.useStdio = c.stdio;
    readDropFile(files, session);
    EXPECT_EQ(session.callerChannel, c.channel) << c.path << ' ' << c.stdio;
    EXPECT_EQ(session.socketHandle, c.handle) << c.path << ' ' << c.stdio;
    EXPECT_EQ(session.localDisplayOn, c.channel != CallerChannelKind::StandardIo)
        << c.path << ' ' << c.stdio;
  }
}

// Text files of random bytes and lines give whatever values they give, or too few lines.
// Several nodes share one folder and its configuration: /D= names this node's drop file,
// found by the same rule as line 3 (as typed, else by its name in any case), and its
// name chooses the format.
TEST(DropFile, CommandLinePathTakesPrecedenceOverLineThree) {
  MemoryFileSystem files;
  files.files["/bbs/node1/DOOR32.SYS"] =
      joinLines({"2", "-1", "38400", "BBS", "1", "Ann Lee", "ann", "20", "60", "1", "1"});
  files.files["/bbs/node2/door32.sys"] =
      joinLines({"2", "-1", "38400", "BBS", "1", "Bob King", "bob", "20", "60", "1", "2"});
  files.files["/bbs/node3/DORINFO3.DEF"] = joinLines(dorInfoNaming("CARL", "HOLT"));
  const struct {
    std::optional<std::string> dropFileSwitch;
    const char* name;
  } cases[] = {
      {std::nullopt, "Ann Lee"},
      {"/bbs/node2/DOOR32.SYS", "Bob King"},
      {"/bbs/node3/DORINFO3.DEF", "CARL HOLT"},
  };
  for (const auto& c : cases) {
    DoorSession session = sessionReading("/bbs/node1/DOOR32.SYS");
    session.dropFileSwitch = c.dropFileSwitch;
    readDropFile(files, session);
    EXPECT_EQ(session.callerFullName, c.name);
  }
  DoorSession missing = sessionReading("/bbs/node1/DOOR32.SYS");
  missing.dropFileSwitch = "/bbs/node4/DOOR32.SYS";
  EXPECT_EQ(test_files::errorNumberOf([&] { readDropFile(files, missing); }),
            ErrorNumber::FileNotFound);
}

// A name goes on to the player file and to other callers' screens, so an escape sequence
// or any other control character in it is dropped, whichever format brought it.
TEST(DropFile, ControlCharactersAreDroppedFromTheNameOfEveryFormat) {
  const std::string hostile = "\x1b[2J\x1b[31mEVIL\x7f \x07GUY\x01\x1f";
  const std::string kept = "[2J[31mEVIL GUY";
  std::string pcBoard12(128, ' ');
  pcBoard12.replace(14, hostile.size(), hostile);
  std::string pcBoard14(128, ' ');
  pcBoard14.replace(84, hostile.size(), hostile);
  std::string messages(128, ' ');
  messages.replace(0, hostile.size(), hostile);
  std::vector<std::string> callInfo(31, "");
  callInfo[0] = hostile;
  std::vector<std::string> doorSys(52, "");
  doorSys[9] = hostile;
  const struct {
    const char* path;
    std::string content;
    bool pcboard14;
    std::string name;
  } cases[] = {
      {"PCBOARD.SYS", pcBoard12, false, kept + std::string(27 - hostile.size(), ' ')},
      {"PCBOARD.SYS", pcBoard14, true, kept + std::string(25 - hostile.size(), ' ')},
      {"MESSAGES", messages, false, kept + std::string(31 - hostile.size(), ' ')},
      {"CALLINFO.BBS", joinLines(callInfo), false, kept + "   "},
      {"DORINFO1.DEF", joinLines(dorInfoNaming("\x1b[2JEVIL", "\x1b[0mGUY\x7f")), false,
       "[2JEVIL [0mGUY"},
      {"DOOR.SYS", joinLines(doorSys), false, kept},
      {"DOOR32.SYS", joinLines({"2", "-1", "0", "", "", hostile, "", "", "", "", ""}), false, kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    MemoryFileSystem files;
    files.files[c.path] = c.content;
    DoorSession session = sessionReading(c.path);
    session.pcboard14 = c.pcboard14;
    readDropFile(files, session);
    EXPECT_EQ(session.callerFullName, c.name);
    EXPECT_EQ(files.files[c.path], c.content);  // the BBS's file stays as it was
  }
}

// Each text format reads the lines it needs and no more; a line among them past the longest
// path Linux takes is a damaged file (error 62), as a file of endless zero bytes is.
TEST(DropFile, EveryTextFormatReadsItsLinesWithinTheirBound) {
  const struct {
    const char* path;
    size_t needed;
  } formats[] = {{"CALLINFO.BBS", 31}, {"DORINFO1.DEF", 12}, {"DOOR.SYS", 31},
                 {"DOOR32.SYS", 11},   {"CHAIN.TXT", 31},    {"DOORFILE.SR", 8},
                 {"SFDOORS.DAT", 24},  {"TRIBBS.SYS", 13}};
  const std::string longest(kSettingLineLimit, '7');
  for (const auto& format : formats) {
    SCOPED_TRACE(format.path);
    std::vector<std::string> lines(format.needed, "1");
    lines.back() = longest;
    lines.push_back(std::string(1 << 20, 'x'));  // beyond what the format needs
    const auto errorReading = [&](const std::string& content) {
      MemoryFileSystem files;
      files.files[format.path] = content;
      DoorSession session = sessionReading(format.path);
      return test_files::errorNumberOf([&] { readDropFile(files, session); });
    };
    EXPECT_EQ(errorReading(joinLines(lines)), 0);
    lines[format.needed - 1] += '7';
    EXPECT_EQ(errorReading(joinLines(lines)), ErrorNumber::InputPastEnd);
    EXPECT_EQ(errorReading(std::string(1 << 20, '\0')), ErrorNumber::InputPastEnd);
  }
}

// A minutes-left field that holds no number (empty, a word, a sign alone) says nothing:
// configuration line 7 stays the limit. A field with a number is that many minutes, "0"
// none at all.
TEST(DropFile, AMinutesLeftFieldWithoutANumberLeavesLineSevenInCharge) {
  using namespace test_files::door_kit;
  const struct {
    const char* path;
    std::vector<std::string> lines;
    size_t minutesLine;
    float perMinute;  // CHAIN.TXT gives seconds
  } formats[] = {
      {"DOOR.SYS", std::vector<std::string>(31, "1"), 19, 1},
      {"DOOR32.SYS", std::vector<std::string>(11, "1"), 9, 1},
      {"CHAIN.TXT", chainLines(), 16, 60},
      {"DOORFILE.SR", doorFileSrLines(), 7, 1},
      {"SFDOORS.DAT", sfDoorsLines(), 7, 1},
      {"TRIBBS.SYS", triBbsLines(), 7, 1},
  };
  const struct {
    const char* field;
    std::optional<float> value;
  } fields[] = {{"", std::nullopt},  {"abc", std::nullopt},  {"  ", std::nullopt},
                {"-", std::nullopt}, {".", std::nullopt},    {"0", 0.0f},
                {"30", 30.0f},       {" 30 minutes", 30.0f}, {"1.5", 1.5f}};
  constexpr float kLineSeven = 60;
  for (const auto& format : formats) {
    for (const auto& field : fields) {
      SCOPED_TRACE(std::string(format.path) + " \"" + field.field + "\"");
      std::vector<std::string> lines = format.lines;
      lines[format.minutesLine - 1] = field.field;
      MemoryFileSystem files;
      files.files[format.path] = joinLines(lines);
      DoorSession session = sessionReading(format.path);
      session.config.maxMinutes = kLineSeven;
      readDropFile(files, session);
      const std::optional<float> minutes =
          field.value ? std::optional<float>(*field.value / format.perMinute) : std::nullopt;
      EXPECT_EQ(session.dropFileMinutesLeft, minutes);
      EXPECT_EQ(effectiveMaxMinutes(session), minutes ? *minutes : kLineSeven);
    }
  }
}

TEST(DropFile, RandomTextIsReadWithoutFault) {
  std::mt19937 random(5);
  for (int i = 0; i < 400; ++i) {
    std::string content(random() % 600, '\0');
    for (char& c : content) c = random() % 8 == 0 ? '\n' : static_cast<char>(random());
    for (const char* path : {"CALLINFO.BBS", "DORINFO1.DEF", "DOOR.SYS", "DOOR32.SYS"}) {
      MemoryFileSystem files;
      files.files[path] = content;
      DoorSession session = sessionReading(path);
      const int error = test_files::errorNumberOf([&] { readDropFile(files, session); });
      EXPECT_TRUE(error == 0 || error == ErrorNumber::InputPastEnd) << path << ' ' << error;
      EXPECT_EQ(files.files[path], content);
    }
  }
}

// The same readers on the disk, where names differ by case.
class DiskDropFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("bravano-drop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void write(const std::string& name, const std::string& content) {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
  DiskFileSystem files_;
};

TEST_F(DiskDropFile, TextFileFoundByNameInAnyCase) {
  write("dorinfo1.def", joinLines(dorInfoNaming("JOHN", "SMITH")));
  DoorSession session = sessionReading(path("DORINFO1.DEF"));
  readDropFile(files_, session);
  EXPECT_EQ(session.callerFullName, "JOHN SMITH");
  EXPECT_EQ(session.connectSpeed, 9600);
}

TEST_F(DiskDropFile, RecordFileFoundInAnyCaseAndNotCreatedAgain) {
  std::string record(128, ' ');
  test_files::placeAt(record, 0, "-1");
  test_files::placeAt(record, 10, "2400");
  test_files::placeAt(record, 14, "JOHN SMITH");
  write("pcboard.sys", record);
  DoorSession session = sessionReading(path("PCBOARD.SYS"));
  readDropFile(files_, session);
  EXPECT_EQ(session.connectSpeed, 2400);
  // No second file under the upper-cased name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(DiskDropFile, MissingRecordFileIsCreatedEmpty) {
  DoorSession session = sessionReading(path("messages"));
  readDropFile(files_, session);
  // Zero bytes are no name: nothing of them is kept, and no space (error 5 comes later).
  EXPECT_EQ(session.callerFullName, "");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "MESSAGES"));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "MESSAGES"), 0u);
}

TEST_F(DiskDropFile, MissingTextFileIsFileNotFound) {
  DoorSession session = sessionReading(path("CALLINFO.BBS"));
  EXPECT_EQ(test_files::errorNumberOf([&] { readDropFile(files_, session); }),
            ErrorNumber::FileNotFound);
}

}  // namespace
}  // namespace bravano
