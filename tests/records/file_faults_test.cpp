// Every file operation of a whole game fails in turn: the failure goes through the error
// trap with its number, shown and logged, and every record of the player file and the
// statistics file is whole afterwards, old or new, never torn.
#include "platform/fakes/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "records/play_log.h"
#include "records/player_file.h"
#include "records/stats_file.h"
#include "support/fake_door.h"
#include "support/game_table.h"
#include "term/error_trap.h"

namespace bravano {
namespace {

const std::string kCrLf = "\r\n";

// The keys of a whole game of one hand, one a second: no colour, the title's pause,
// instructions, the pause before the first round; a call and its pause, the three
// recommended discards and the pause after the draw, a call and its pause; the abort key
// at the pause after the showdown, both screens at the end and the statistics' pause.
const char* const kKeys[] = {"n", " ", "y", " ", "c", " ", "\r", "1", "2",
                             "3", " ", "c", " ", "a", "y", "y",  " "};

struct StartingFiles {
  std::string players;
  std::string stats;
};

// A whole game in door mode on the fakes: the caller at the BBS's own keyboard.
std::unique_ptr<FakeDoor> wholeGame(const StartingFiles& start, const std::string& caller,
                                    const std::optional<FileFault>& fault) {
  auto door = std::make_unique<FakeDoor>();
  door->loadFiles(BRAVANO_SHARE_DIR);
  door->files.files["BRAVANO.INS"] = "How to play." + kCrLf + "Have fun." + kCrLf;
  door->files.files["BRAVANO.CFG"] = "Sam" + kCrLf + "Sysop" + kCrLf + "DOOR32.SYS" + kCrLf +
                                     "COM0" + kCrLf + "Test BBS" + kCrLf + "3" + kCrLf + "60" +
                                     kCrLf + "Welcome!" + kCrLf;
  door->files.files["DOOR32.SYS"] = "0" + kCrLf + "-1" + kCrLf + "0" + kCrLf + "BBS" + kCrLf + "1" +
                                    kCrLf + caller + kCrLf + "x" + kCrLf + "20" + kCrLf + "45" +
                                    kCrLf + "0" + kCrLf + "1" + kCrLf;
  if (!start.players.empty()) door->files.files["BRAVANO.USR"] = start.players;
  door->files.files["BRAVANO.STS"] = start.stats;
  double at = 1;
  for (const char* key : kKeys) door->keyboard.typeAfter(at++, key);
  if (fault) door->files.faults.plan(*fault);
  return door;
}

// The errno each kind of operation fails with, and the error number the caller sees.
struct Failure {
  FileOperation kind;
  int error;
  int number;
};
constexpr Failure kFailures[] = {
    {FileOperation::Open, EACCES, ErrorNumber::PermissionDenied},
    {FileOperation::Read, EIO, ErrorNumber::DeviceIoError},
    {FileOperation::Write, ENOSPC, ErrorNumber::DiskFull},
    {FileOperation::Lock, ENOLCK, ErrorNumber::DeviceFault},
    {FileOperation::Sync, EIO, ErrorNumber::DeviceIoError},
};

const Failure& failureOf(FileOperation kind) {
  for (const Failure& failure : kFailures) {
    if (failure.kind == kind) return failure;
  }
  throw std::logic_error("no failure for this operation");
}

struct Board {
  const char* what;
  StartingFiles start;
  std::string caller;
};

void PrintTo(const Board& board, std::ostream* out) {
  *out << board.what;
}

class EveryFileOperationFails : public testing::TestWithParam<Board> {};

TEST_P(EveryFileOperationFails, ThroughTheTrapWithEveryRecordWhole) {
  const Board& board = GetParam();
  auto clean = wholeGame(board.start, board.caller, std::nullopt);
  ASSERT_EQ(clean->runProgram("1"), EndReason::Closed);
  const std::vector<FileFaults::Operation> operations = clean->files.faults.operations();
  const std::string playersAfter = clean->files.files.at("BRAVANO.USR");
  const std::string statsAfter = clean->files.files.at("BRAVANO.STS");
  const GameStats statsBefore =
      board.start.stats.empty() ? GameStats{} : decodeStats(board.start.stats);
  ASSERT_EQ(decodeStats(statsAfter).handsTotal, statsBefore.handsTotal + 2) << "a hand each";

  // Each record may hold what it held before the game, what the game left in it, or (a
  // new caller's) the welcome money: 200 for the first caller, 100 for any other.
  std::vector<std::set<std::string>> allowed(playersAfter.size() / kPlayerRecordLength);
  for (size_t i = 0; i < allowed.size(); ++i) {
    const size_t at = i * kPlayerRecordLength;
    allowed[i].insert(playersAfter.substr(at, kPlayerRecordLength));
    if (at < board.start.players.size()) {
      allowed[i].insert(board.start.players.substr(at, kPlayerRecordLength));
    } else {
      allowed[i].insert(playerRecordBytes(board.caller, board.start.players.empty() ? 200 : 100));
    }
  }

  int runs = 0;
  for (size_t n = 1; n <= operations.size(); ++n) {
    const Failure& failure = failureOf(operations[n - 1].kind);
    for (const bool shortWrite : {false, true}) {
      if (shortWrite && failure.kind != FileOperation::Write) continue;
      const std::string what = std::string(shortWrite ? "short " : "") +
                               fileOperationName(failure.kind) + " " + operations[n - 1].path +
                               " (operation " + std::to_string(n) + ")";
      auto door = wholeGame(
          board.start, board.caller,
          FileFault{.nth = static_cast<long>(n), .error = failure.error, .shortWrite = shortWrite});
      if (operations[n - 1].path == kPlayLogName) {
        // The play log is written once the game is over: one that cannot be written ends
        // nothing, and the sysop is told.
        ASSERT_EQ(door->runProgram("1"), EndReason::Closed) << what;
        EXPECT_NE(door->screenText().find("The play log was not written: BRAVANO.LOG: "),
                  std::string::npos)
            << what << "\n"
            << door->screenText();
        EXPECT_EQ(door->files.files["BRAVANO.USR"], playersAfter) << what;
        EXPECT_EQ(door->files.files["BRAVANO.STS"], statsAfter) << what;
        continue;
      }
      ASSERT_EQ(door->runProgram("1"), EndReason::ErrorTrap) << what;
      ++runs;
      EXPECT_TRUE(door->files.faults.struck()) << what;
      const std::string line =
          errorLogLine(failure.number, door->clock.today(), door->clock.secondsSinceMidnight());
      EXPECT_EQ(door->files.files["ORLENBY.ERR"], line + kCrLf) << what;
      EXPECT_NE(door->screenText().find(line), std::string::npos) << what;

      const std::string& players = door->files.files["BRAVANO.USR"];
      ASSERT_EQ(players.size() % kPlayerRecordLength, 0u) << what;
      ASSERT_LE(players.size(), playersAfter.size()) << what;
      for (size_t at = 0; at < players.size(); at += kPlayerRecordLength) {
        EXPECT_TRUE(
            allowed[at / kPlayerRecordLength].count(players.substr(at, kPlayerRecordLength)))
            << what << ": record " << at / kPlayerRecordLength + 1 << " is torn";
      }
      const std::string& stats = door->files.files["BRAVANO.STS"];
      EXPECT_TRUE(stats == board.start.stats || stats == statsAfter)
          << what << ": the statistics are torn";
    }
  }
  EXPECT_GT(runs, 30);
}

GameStats someStats() {
  GameStats stats;
  stats.handsTotal = 40;
  stats.nothingCount = 7;
  stats.houseMoney = 3000;
  return stats;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, EveryFileOperationFails,
    testing::Values(Board{"ReturningCaller",
                          {playerRecordBytes("Ann Lee", 50) + playerRecordBytes("John Smith", 75),
                           encodeStats(someStats())},
                          "John Smith"},
                    Board{"NewCaller",
                          {playerRecordBytes("Ann Lee", 50), encodeStats(someStats())},
                          "John Smith"},
                    Board{"FirstCallerOfANewBoard", {"", ""}, "John Smith"}),
    [](const testing::TestParamInfo<Board>& board) { return board.param.what; });

}  // namespace
}  // namespace bravano
