// The door run as a BBS runs it: BRAVANO.CFG names a pseudo-terminal as the modem's port,
// the drop file names the caller, and the test plays the caller on the other end.
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/child_programs.h"
#include "support/colour_question_bytes.h"
#include "support/door_dialogue.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

constexpr size_t kRecordLength = 128;

// What the run left in the folder beyond what was put there. A statistics file that the
// game's start created empty holds nothing and does not count.
std::vector<std::string> filesWritten(const ScratchFolder& folder,
                                      const std::vector<std::string>& before) {
  std::vector<std::string> written;
  for (const std::string& name : folder.names()) {
    if (std::find(before.begin(), before.end(), name) != before.end()) continue;
    if (name == "BRAVANO.STS" && folder.read(name).empty()) continue;
    written.push_back(name);
  }
  return written;
}

std::string configFile(const std::string& dropFile, const std::string& port) {
  return "JANE\r\nDOE\r\n" + dropFile + "\r\n" + port + "\r\nTEST BBS\r\n3\r\n60\r\nWelcome!\r\n";
}

std::string lines(const std::vector<std::string>& text) {
  std::string joined;
  for (const auto& line : text) joined += line + "\r\n";
  return joined;
}

std::string record(std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string bytes(kRecordLength, ' ');
  for (const auto& [offset, text] : fields) bytes.replace(offset, text.size(), text);
  return bytes;
}

struct DropFileCase {
  const char* label;
  const char* fileName;
  std::string content;
  const char* commandLine;
  bool localDisplayOn;
  const char* statusName;  // as the status line shows it
  speed_t lineRate;
};

std::vector<DropFileCase> dropFileCases() {
  std::vector<std::string> callInfo(31, "");
  callInfo[0] = "BOB JONES";
  callInfo[5] = "MONO";  // plain text at the BBS
  callInfo[26] = "8";
  callInfo[27] = "REMOTE";
  callInfo[30] = "9600";
  return {
      {"DORINFO1.DEF", "DORINFO1.DEF",
       lines({"TEST BBS", "JANE", "DOE", "COM1", "2400 BAUD,N,8,1", "0", "ANN", "LEE", "PARIS, TX",
              "0", "30", "45"}),
       "1", true, " Ann Lee", B2400},
      {"CALLINFO.BBS", "CALLINFO.BBS", lines(callInfo), "1", true, " Bob Jones", B9600},
      {"PCBOARD.SYS, version 12, local display off", "PCBOARD.SYS",
       record({{0, " 0"}, {10, "2400"}, {14, "CARL HOLT"}, {56, " 0"}}), "1", false, nullptr,
       B2400},
      {"PCBOARD.SYS, version 14", "PCBOARD.SYS",
       record({{0, "-1"}, {11, "N"}, {18, "14400"}, {84, "DORA KING"}}), "/P=14", true,
       " Dora King", B19200},
      {"MESSAGES", "MESSAGES",
       record({{0, "EVE MARSH"}, {41, "-1"}, {52, " 0"}, {57, "-1"}, {59, "2400"}}), "1", true,
       " Eve Marsh", B2400},
  };
}

TEST(DoorSessionEndToEnd, ColourQuestionOnTheLineThenTheCallerHangsUp) {
  for (const DropFileCase& c : dropFileCases()) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    PtySession caller;
    PtySession sysopScreen({.alternateScreen = false});
    ASSERT_FALSE(caller.terminalName().empty());
    installShareFiles(folder);
    folder.write("BRAVANO.CFG", configFile(c.fileName, caller.terminalName()));
    folder.write(c.fileName, c.content);
    const std::vector<std::string> installed = folder.names();

    sysopScreen.start({.path = BRAVANO_BINARY,
                       .args = {c.commandLine},
                       .cwd = folder.path(),
                       .keepEnvironment = true});

    // The game's first screen is cleared in plain text: form feed and CR.
    const std::string question = "\x0c\r" + colourQuestionBytes(c.localDisplayOn);
    EXPECT_EQ(caller.receive(question.size()), question);
    const termios line = caller.currentSettings();
    EXPECT_EQ(cfgetospeed(&line), c.lineRate);

    caller.send("Y");
    const std::string answer = colourAnswerBytes(c.localDisplayOn, 'Y');
    EXPECT_EQ(caller.receive(answer.size()), answer);

    if (c.statusName != nullptr) {
      ASSERT_TRUE(sysopScreen.waitForText("(Remote)"));
      const std::string status = sysopScreen.asciiRow(24);
      EXPECT_EQ(status.substr(0, std::string(c.statusName).size()), c.statusName);
      EXPECT_EQ(status.substr(64, 8), "(Remote)");
    }

    caller.hangUp();
    EXPECT_EQ(sysopScreen.waitForExit(kEndsAtOnceWithin), 0);
    if (c.localDisplayOn) {
      EXPECT_TRUE(sysopScreen.waitForText("(**CARRIER DROPPED**)"));
    } else {
      EXPECT_FALSE(sysopScreen.shows("(**CARRIER DROPPED**)"));
    }
    // Nothing is saved, no error is logged (the files the door may write are made empty
    // before it confines itself); the play log tells of the session.
    for (const std::string& name : filesWritten(folder, installed)) {
      if (name != "BRAVANO.LOG") {
        EXPECT_EQ(folder.read(name), "") << name;
      }
    }
    const std::string played = folder.read("BRAVANO.LOG");
    EXPECT_TRUE(played.ends_with("\t\t\t0\tcarrier\n")) << played;
  }
}

// PCBOARD.SYS whose name field is zero bytes, as a BBS leaves it for a local log-on.
TEST(DoorSessionEndToEnd, NameWithoutSpaceIsLoggedAsErrorFiveAndThePortIsNotTouched) {
  ScratchFolder folder;
  PtySession caller;
  const termios before = caller.currentSettings();
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  folder.write("BRAVANO.CFG", configFile("PCBOARD.SYS", caller.terminalName()));
  std::string pcboard(kRecordLength, '\0');
  pcboard.replace(0, 2, "-1");
  pcboard.replace(10, 4, "2400");
  folder.write("PCBOARD.SYS", pcboard);

  // The sysop's side is no terminal.
  const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1"}, folder.path());
  const std::optional<int> exitCode = waitForExit(door, 10000ms);
  if (!exitCode) endProcess(door);
  ASSERT_EQ(exitCode, 1);  // the door failed: the BBS can tell

  EXPECT_TRUE(std::regex_match(folder.read("ORLENBY.ERR"),
                               std::regex("Error>  5  File> Bravano! - Version 1\\.0  Date> "
                                          "\\d\\d-\\d\\d-\\d{4}/\\d\\d:\\d\\d:\\d\\d\r\n")));
  // The line was never opened: its settings are as they were, and the caller heard nothing.
  const termios after = caller.currentSettings();
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(caller.receive(1, 100ms), "");
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"BRAVANO.CFG", "BRAVANO.LOG", "ORLENBY.ERR", "PCBOARD.SYS"}));
  // The session never knew the caller's name.
  EXPECT_TRUE(std::regex_match(folder.read("BRAVANO.LOG"),
                               std::regex("[-0-9T:+]{25}\t1\t\t\t\t0\terror 5 PCBOARD\\.SYS: the "
                                          "caller's name has no space\n")))
      << folder.read("BRAVANO.LOG");
}

}  // namespace
}  // namespace bravano
