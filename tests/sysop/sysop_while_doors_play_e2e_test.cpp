// The sysop changes the player file while four nodes play in the folder: the real door on
// four terminals, the real tool. Every record stays whole, no record moves, and every game
// is saved to its own caller: one whose record was merged keeps it, one removed or renamed
// meanwhile comes back as a record of their own, one whose money was set gets the game's.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/program_output.h"
#include "support/pty_session.h"
#include "support/record_files.h"

namespace bravano {
namespace {

using namespace test_support;

const std::string kCrLf = "\r\n";
// How often the tool sets a money while the games end.
constexpr int kSetsWhileTheGamesEnd = 15;

std::string playerRecord(const std::string& name, float money) {
  std::string record = name;
  record.resize(kNameLength, ' ');
  return record + littleEndian(money);
}

struct Record {
  long number;
  std::string name;  // without its padding; empty for a freed record
  float money;
  bool freed;
};

std::vector<Record> recordsOf(const std::string& file) {
  std::vector<Record> records;
  for (size_t at = 0; at + kPlayerRecordLength <= file.size(); at += kPlayerRecordLength) {
    const std::string stored = file.substr(at, kNameLength);
    std::string name = stored;
    name.erase(name.find_last_not_of(' ') + 1);
    records.push_back({static_cast<long>(at / kPlayerRecordLength) + 1, name,
                       floatAt(file, at + kNameLength), stored == std::string(kNameLength, '\0')});
  }
  return records;
}

// The records that hold a name, by name.
std::map<std::string, std::vector<Record>> liveRecords(const std::vector<Record>& records) {
  std::map<std::string, std::vector<Record>> live;
  for (const Record& record : records) {
    if (!record.freed) live[record.name].push_back(record);
  }
  return live;
}

// "You have $245 left." at the end of a game.
float moneyLeft(const std::string& seen) {
  const std::string before = "You have $";
  const size_t at = seen.rfind(before);
  const size_t end = seen.find(" left.", at);
  if (at == std::string::npos || end == std::string::npos) return NAN;
  return std::stof(seen.substr(at + before.size(), end - at - before.size()));
}

ProgramOutput sysop(const ScratchFolder& folder, const std::vector<std::string>& args) {
  std::vector<std::string> argv{BRAVANO_SYSOP_BINARY, "-C", folder.path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv);
}

struct Node {
  int number;
  std::string caller;
  std::unique_ptr<PtySession> terminal;
};

TEST(SysopWhileDoorsPlay, EveryGameIsSavedToItsCallerAndEveryRecordStaysWhole) {
  ScratchFolder folder;
  installShareFiles(folder);
  folder.write("BRAVANO.CFG", "Sam" + kCrLf + "Sysop" + kCrLf + "nowhere/DOOR32.SYS" + kCrLf +
                                  "COM0" + kCrLf + kTestBbsName + kCrLf + "3" + kCrLf + "60" +
                                  kCrLf + "Welcome!" + kCrLf);
  folder.write("BRAVANO.USR", playerRecord("Ann Lee", 500) + playerRecord("ANN LEE", 50) +
                                  playerRecord("Bob King", 300) + playerRecord("Cal Day", 250) +
                                  playerRecord("Dee Fox", 40) + playerRecord("Eve Ray", 10) +
                                  playerRecord("Fay Orr", 60));
  Node nodes[] = {{1, "Ann Lee", nullptr},
                  {2, "Bob King", nullptr},
                  {3, "Cal Day", nullptr},
                  {4, "Dee Fox", nullptr}};
  for (Node& node : nodes) {
    const std::string nodeFolder = "node" + std::to_string(node.number);
    std::filesystem::create_directory(folder.pathOf(nodeFolder));
    folder.write(nodeFolder + "/DOOR32.SYS",
                 std::to_string(kCommTelnet) + kCrLf + "-1" + kCrLf + "38400" + kCrLf +
                     "Test BBS 1.0" + kCrLf + "7" + kCrLf + node.caller + kCrLf + "x" + kCrLf +
                     "20" + kCrLf + "45" + kCrLf + std::to_string(kAsciiEmulation) + kCrLf +
                     std::to_string(node.number) + kCrLf);
    node.terminal = std::make_unique<PtySession>(
        PtyCommand{.path = BRAVANO_BINARY,
                   .args = {std::to_string(node.number), "/STDIO",
                            "/D=" + folder.pathOf(nodeFolder + "/DOOR32.SYS")},
                   .cwd = folder.path(),
                   .keepEnvironment = true});
  }
  // Every caller has logged in and plays.
  for (Node& node : nodes) {
    PtySession& terminal = *node.terminal;
    ASSERT_TRUE(terminal.waitForOutput(kColourQuestion, kShowsWithin)) << terminal.transcript();
    terminal.send("n");
    ASSERT_TRUE(answerUntil(terminal, kFirstHand, kWayIn)) << terminal.transcript();
  }

  // The sysop's changes, under the games.
  for (const std::vector<std::string>& change : std::vector<std::vector<std::string>>{
           {"players", "merge"},
           {"players", "remove", "Bob King"},
           {"players", "rename", "Cal Day", "Cal Dayton"},
           {"players", "set", "Dee Fox", "1000"},
           {"players", "remove", "Fay Orr"},
       }) {
    const auto run = sysop(folder, change);
    ASSERT_EQ(run.exitCode, 0) << change[1] << ": " << run.err;
  }
  // And more while the games end.
  std::atomic<int> failedSets{0};
  std::thread sets([&] {
    for (int money = 1; money <= kSetsWhileTheGamesEnd; ++money) {
      if (sysop(folder, {"players", "set", "Eve Ray", std::to_string(money)}).exitCode != 0) {
        ++failedSets;
      }
    }
  });
  std::map<std::string, float> gameEnded;
  for (Node& node : nodes) {
    PtySession& terminal = *node.terminal;
    EXPECT_TRUE(answerUntil(terminal, kClosingBanner, kWayOut)) << terminal.transcript();
    EXPECT_EQ(terminal.waitForExit(kShowsWithin), 0);
    gameEnded[node.caller] = moneyLeft(terminal.transcriptText());
  }
  sets.join();
  EXPECT_EQ(failedSets, 0);
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "");

  const std::string file = folder.read("BRAVANO.USR");
  ASSERT_EQ(file.size() % kPlayerRecordLength, 0u) << "whole records only";
  const std::vector<Record> records = recordsOf(file);
  for (const Record& record : records) {
    SCOPED_TRACE(record.number);
    EXPECT_TRUE(std::isfinite(record.money));
    if (record.freed) {
      EXPECT_EQ(record.money, 0);
    }
  }
  // No record moved: those the sysop freed are free, the others where they were.
  ASSERT_EQ(records.size(), 9u);
  EXPECT_TRUE(records[1].freed);  // ANN LEE, merged into Ann Lee
  EXPECT_TRUE(records[2].freed);  // Bob King, removed
  EXPECT_TRUE(records[6].freed);  // Fay Orr, removed
  EXPECT_EQ(records[0].name, "Ann Lee");
  EXPECT_EQ(records[3].name, "Cal Dayton");
  EXPECT_EQ(records[3].money, 250) << "the renamed record keeps the money it had";
  EXPECT_EQ(records[4].name, "Dee Fox");
  EXPECT_EQ(records[5].name, "Eve Ray");
  EXPECT_EQ(records[5].money, kSetsWhileTheGamesEnd);

  // Every caller's game is in one record of the caller's own.
  const auto live = liveRecords(records);
  for (const Node& node : nodes) {
    SCOPED_TRACE(node.caller);
    ASSERT_EQ(live.count(node.caller), 1u);
    ASSERT_EQ(live.at(node.caller).size(), 1u);
    EXPECT_EQ(live.at(node.caller).front().money, gameEnded.at(node.caller));
  }
  EXPECT_EQ(live.at("Ann Lee").front().number, 1);
  EXPECT_EQ(live.at("Dee Fox").front().number, 5);
  // A caller removed or renamed during the game comes back at the end of the file.
  EXPECT_GT(live.at("Bob King").front().number, 7);
  EXPECT_GT(live.at("Cal Day").front().number, 7);
  EXPECT_EQ(live.count("ANN LEE"), 0u);
  EXPECT_EQ(live.count("Fay Orr"), 0u);
}

}  // namespace
}  // namespace bravano
