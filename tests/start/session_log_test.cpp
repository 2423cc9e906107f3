// The play log's line for each way a run ends: how the end reads, and whole runs of the
// door on the fakes, which write it once, whichever way they end.
#include "start/session_log.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "records/play_log.h"
#include "records/player_file.h"
#include "start/run_door.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

const std::string kCrLf = "\r\n";

TEST(SessionEnd, ReadsAsThePlayLogSaysIt) {
  SessionSummary quit;
  quit.gameEnd = GameEnd::Quit;
  SessionSummary aborted;
  aborted.gameEnd = GameEnd::Aborted;
  SessionSummary broke;
  broke.gameEnd = GameEnd::PlayerBroke;
  SessionSummary houseBroke;
  houseBroke.gameEnd = GameEnd::HouseBroke;
  SessionSummary missingCards;
  missingCards.errorNumber = 53;
  missingCards.errorDetail = "BRAVANO.CRD: No such file or directory";
  SessionSummary outOfMemory;
  outOfMemory.errorNumber = 7;
  const SessionSummary nothing;
  const struct {
    EndReason reason;
    const SessionSummary& summary;
    int signal;
    std::optional<std::string> text;
  } cases[] = {
      {EndReason::Closed, quit, 0, "quit"},
      {EndReason::Closed, aborted, 0, "abort"},
      {EndReason::Closed, broke, 0, "broke"},
      {EndReason::Closed, houseBroke, 0, "house broke"},
      {EndReason::Closed, nothing, 0, "closed"},
      // F8 and the rest are how the session ended, even after the game had ended.
      {EndReason::SentBack, quit, 0, "F8"},
      {EndReason::IdleTimeout, nothing, 0, "idle"},
      {EndReason::TimeLimit, quit, 0, "time limit"},
      {EndReason::CarrierLost, nothing, 0, "carrier"},
      {EndReason::CarrierLost, nothing, SIGHUP, "carrier"},
      {EndReason::CarrierLost, nothing, SIGTERM, "terminated"},
      {EndReason::Terminated, nothing, SIGINT, "terminated"},
      {EndReason::Terminated, nothing, SIGHUP, "carrier"},
      {EndReason::ErrorTrap, missingCards, 0, "error 53 BRAVANO.CRD: No such file or directory"},
      {EndReason::ErrorTrap, outOfMemory, 0, "error 7"},
      {EndReason::HelpDeclined, nothing, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(endReasonName(c.reason));
    EXPECT_EQ(sessionEndText(c.reason, c.summary, c.signal), c.text);
  }
}

// Splits a line of the play log into its fields.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else if (c != '\n') {
      fields.back() += c;
    }
  }
  return fields;
}

// The door in door mode on the fakes, its caller at the BBS's own keyboard, the keys typed
// one a second.
struct DoorRun {
  explicit DoorRun(const std::vector<std::string>& keys) {
    door.loadFiles(BRAVANO_SHARE_DIR);
    door.files.files["BRAVANO.CFG"] = "Sam" + kCrLf + "Sysop" + kCrLf + "DOOR32.SYS" + kCrLf +
                                      "COM0" + kCrLf + "Test BBS" + kCrLf + "3" + kCrLf + "60" +
                                      kCrLf + "Welcome!" + kCrLf;
    door.files.files["DOOR32.SYS"] = "0" + kCrLf + "-1" + kCrLf + "0" + kCrLf + "BBS" + kCrLf +
                                     "1" + kCrLf + "John Smith" + kCrLf + "x" + kCrLf + "20" +
                                     kCrLf + "45" + kCrLf + "0" + kCrLf + "4" + kCrLf;
    double at = 1;
    for (const std::string& key : keys) door.keyboard.typeAfter(at++, key);
  }
  // The log's one line, as fields.
  std::vector<std::string> logged() {
    const std::string log = door.files.files["BRAVANO.LOG"];
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    return fieldsOf(log);
  }
  FakeDoor door;
};

// No colour, the title's pause, no instructions; then at the first betting choice:
const std::vector<std::string> kWayIn = {"n", " ", "n"};

std::vector<std::string> keys(std::vector<std::string> more) {
  std::vector<std::string> all = kWayIn;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

TEST(SessionLog, AGameQuitWithQ) {
  DoorRun run(keys({"q", "n", "n"}));
  EXPECT_EQ(run.door.runProgram("4"), EndReason::Closed);
  const std::vector<std::string> fields = run.logged();
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0].substr(0, 11), "1990-12-21T");
  EXPECT_EQ(fields[0].substr(19), "+00:00");
  EXPECT_EQ(fields[1], "4");
  EXPECT_EQ(fields[2], "John Smith");
  EXPECT_EQ(fields[3], "200");  // the first player's welcome money
  // The ante is lost with the quit hand.
  EXPECT_EQ(fields[4], "195");
  EXPECT_EQ(decodePlayerRecord(run.door.files.files["BRAVANO.USR"]).money, 195);
  EXPECT_EQ(fields[5], "1");
  EXPECT_EQ(fields[6], "quit");
}

// F8 at the betting choice: the caller goes back with the closing banner, and nothing was
// saved.
TEST(SessionLog, F8SavesNothingAndLeavesTheEndMoneyEmpty) {
  DoorRun run(keys({}));
  run.door.keyboard.pressAt(run.door.clock.now() + std::chrono::seconds(10), Key{Key::Kind::F8});
  EXPECT_EQ(run.door.runProgram("4"), EndReason::SentBack);
  const std::vector<std::string> fields = run.logged();
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[2], "John Smith");
  EXPECT_EQ(fields[3], "200");
  EXPECT_EQ(fields[4], "");
  EXPECT_EQ(fields[5], "1");
  EXPECT_EQ(fields[6], "F8");
}

// Before the session knew its caller: a line all the same, for the sysop to find the error.
TEST(SessionLog, AnErrorBeforeTheSessionOpened) {
  FakeDoor door;
  EXPECT_EQ(door.runProgram("2 /C"), EndReason::ErrorTrap);
  EXPECT_EQ(door.files.files["BRAVANO.LOG"],
            "1990-12-21T10:00:00+00:00\t2\t\t\t\t0\terror 53 BRAVANO.CFG: No such file or "
            "directory\n");
}

TEST(SessionLog, ALocalGameHasNodeZero) {
  FakeDoor door;
  door.loadFiles(BRAVANO_SHARE_DIR);
  door.clock.setUtcOffset(-5 * 3600);
  door.keyboard.type("ann lee\r");
  double at = 1;
  for (const std::string& key : keys({"q", "n", "n"})) door.keyboard.typeAfter(at++, key);
  EXPECT_EQ(door.runProgram("LOCAL"), EndReason::Closed);
  const std::vector<std::string> fields = fieldsOf(door.files.files["BRAVANO.LOG"]);
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0].substr(19), "-05:00");
  EXPECT_EQ(fields[1], "0");
  EXPECT_EQ(fields[2], "ANN LEE");
  EXPECT_EQ(fields[6], "quit");
}

// The help screen's "N": no one played, and the log is not touched.
TEST(SessionLog, TheHelpScreensNoWritesNothing) {
  FakeDoor door;
  door.keyboard.type(" N");
  EXPECT_EQ(door.runProgram("?"), EndReason::HelpDeclined);
  EXPECT_EQ(door.files.files.count("BRAVANO.LOG"), 0u);
}

// A fault of the program itself still leaves its line before it goes on to main.
TEST(SessionLog, AFaultOfTheProgramIsLoggedToo) {
  FakeDoor door;
  door.loadFiles(BRAVANO_SHARE_DIR);
  EXPECT_THROW(door.runProgram("LOCAL"), ScriptExhausted);
  EXPECT_EQ(door.files.files["BRAVANO.LOG"],
            "1990-12-21T10:00:00+00:00\t0\t\t\t\t0\tprogram fault\n");
}

// A log that cannot be written (here a read-only disk) ends nothing: the game was saved,
// the run ends as it would have, and the sysop is told once.
class ReadOnlyLog : public MemoryFileSystem {
 public:
  void append(const std::string& path, std::string_view bytes) override {
    if (path == kPlayLogName) {
      throw RunTimeError(ErrorNumber::PermissionDenied, path, "Read-only file system");
    }
    MemoryFileSystem::append(path, bytes);
  }
};

TEST(SessionLog, ALogThatCannotBeWrittenIsSaidToTheSysopOnce) {
  DoorRun run(keys({"q", "n", "n"}));
  FakeDoor& fake = run.door;
  ReadOnlyLog files;
  files.files = fake.files.files;
  Devices devices{fake.screen, fake.keyboard, fake.clock, files, fake.waiter, nullptr, nullptr};
  std::vector<std::string> told;
  devices.tellSysop = [&](const std::string& line) { told.push_back(line); };
  EXPECT_EQ(runDoor(devices, fake.random, "4"), EndReason::Closed);
  EXPECT_EQ(told, std::vector<std::string>{
                      "The play log was not written: BRAVANO.LOG: Read-only file system"});
  EXPECT_EQ(decodePlayerRecord(files.files["BRAVANO.USR"]).money, 195);
  EXPECT_EQ(files.files.count("ORLENBY.ERR"), 0u);
}

}  // namespace
}  // namespace bravano
