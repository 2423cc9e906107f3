// The door as a multi-node BBS runs it: every node's door in one folder with one
// BRAVANO.CFG, each told its own drop file with /D=; and drop files in the BBS's own
// folder that the door's user may read and no more.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/pty_session.h"
#include "support/record_files.h"

namespace bravano {
namespace {

using namespace test_support;

constexpr float kNewHousesMoney = 5000;
constexpr float kAnte = 5;
// Before every betting choice: "You have $195 and the pot now contains $10."
constexpr const char* kPotShown = "the pot now contains $";
constexpr int kExitTakenBack = 0;
constexpr int kExitErrorTrap = 1;
constexpr std::chrono::milliseconds kEndsWithin{10000};

const std::string kCrLf = "\r\n";

// Line 3 names a drop file that is no node's: /D= must win over it.
std::string sharedConfig() {
  return "Sam" + kCrLf + "Sysop" + kCrLf + "nowhere/DOOR32.SYS" + kCrLf + "COM0" + kCrLf +
         kTestBbsName + kCrLf + "3" + kCrLf + "60" + kCrLf + "Welcome!" + kCrLf;
}

std::string door32For(const std::string& name, int node) {
  return std::to_string(kCommTelnet) + kCrLf + "-1" + kCrLf + "38400" + kCrLf + "Test BBS 1.0" +
         kCrLf + "7" + kCrLf + name + kCrLf + "x" + kCrLf + "20" + kCrLf + "45" + kCrLf +
         std::to_string(kAsciiEmulation) + kCrLf + std::to_string(node) + kCrLf;
}

// BRAVANO.USR as names (padding removed) and money.
std::map<std::string, float> playerRecords(const std::string& file) {
  std::map<std::string, float> records;
  for (size_t at = 0; at + kPlayerRecordLength <= file.size(); at += kPlayerRecordLength) {
    std::string name = file.substr(at, kNameLength);
    name.erase(name.find_last_not_of(' ') + 1);
    records[name] = floatAt(file, at + kNameLength);
  }
  return records;
}

struct NodeCaller {
  int node;
  std::string name;
  std::unique_ptr<PtySession> terminal;
};

// Two callers on nodes 1 and 2 play at the same time, from one folder: each is the caller
// of their own drop file and gets their own record, and the statistics of both games are
// kept.
TEST(SharedFolder, TwoNodesAtOnceEachWithTheirOwnDropFile) {
  ScratchFolder folder;
  installShareFiles(folder);
  folder.write("BRAVANO.CFG", sharedConfig());
  NodeCaller callers[] = {{1, "Ann Lee", nullptr}, {2, "Bob King", nullptr}};
  for (NodeCaller& caller : callers) {
    const std::string nodeFolder = "node" + std::to_string(caller.node);
    std::filesystem::create_directory(folder.pathOf(nodeFolder));
    // The BBS writes its drop file's name in its own case; the door finds it in any.
    folder.write(nodeFolder + "/door32.sys", door32For(caller.name, caller.node));
    caller.terminal = std::make_unique<PtySession>(
        PtyCommand{.path = BRAVANO_BINARY,
                   .args = {std::to_string(caller.node), "/STDIO",
                            "/D=" + folder.pathOf(nodeFolder + "/DOOR32.SYS")},
                   .cwd = folder.path(),
                   .keepEnvironment = true});
  }
  // Both games are under way before either ends.
  for (NodeCaller& caller : callers) {
    PtySession& terminal = *caller.terminal;
    ASSERT_TRUE(terminal.waitForOutput(kColourQuestion, kShowsWithin)) << terminal.transcript();
    terminal.send("n");
    ASSERT_TRUE(answerUntil(terminal, kFirstHand, kWayIn)) << terminal.transcript();
  }
  for (NodeCaller& caller : callers) {
    PtySession& terminal = *caller.terminal;
    ASSERT_TRUE(answerUntil(terminal, kClosingBanner, kWayOut)) << terminal.transcript();
    EXPECT_EQ(terminal.waitForExit(kShowsWithin), kExitTakenBack);
  }
  EXPECT_EQ(folder.read("ORLENBY.ERR"), "") << folder.read("ORLENBY.ERR");
  // Each node's session is a line of its own in the one play log of the folder.
  const std::string played = folder.read("BRAVANO.LOG");
  EXPECT_EQ(std::count(played.begin(), played.end(), '\n'), 2) << played;
  for (const NodeCaller& caller : callers) {
    EXPECT_NE(played.find("\t" + std::to_string(caller.node) + "\t" + caller.name + "\t"),
              std::string::npos)
        << played;
  }

  // Each caller has a record of their own, with the welcome money they were told of, less
  // the ante the quit lost.
  const std::map<std::string, float> records = playerRecords(folder.read("BRAVANO.USR"));
  ASSERT_EQ(records.size(), std::size(callers));
  for (const NodeCaller& caller : callers) {
    SCOPED_TRACE(caller.name);
    ASSERT_EQ(records.count(caller.name), 1u);
    const std::string& seen = caller.terminal->transcriptText();
    const bool first = seen.find("Since you're first, I'll give you $200") != std::string::npos;
    EXPECT_EQ(records.at(caller.name), (first ? 200 : 100) - kAnte);
  }
  // The house lost what it had put into both pots, each game's quit losing its pot: both
  // games' changes are in the file, neither overwrote the other. (A quit before the
  // showdown counts no hand.)
  float houseMoney = kNewHousesMoney;
  for (const NodeCaller& caller : callers) {
    const std::string& seen = caller.terminal->transcriptText();
    const size_t pot = seen.rfind(kPotShown);
    ASSERT_NE(pot, std::string::npos) << seen;
    houseMoney -= std::stof(seen.substr(pot + std::string(kPotShown).size())) - kAnte;
  }
  const std::string stats = folder.read("BRAVANO.STS");
  ASSERT_EQ(stats.size(), kStatsLength);
  EXPECT_EQ(floatAt(stats, 4 * kHandsField), 0);
  EXPECT_EQ(floatAt(stats, 4 * kHouseMoneyField), houseMoney);
}

struct ReadOnlyCase {
  const char* what;
  const char* dropFile;  // in the BBS's folder, which the door may not write in
  bool present;
  bool pcboard14;
  int exitStatus;
  int error;  // logged; 0 for none
};

std::string pcBoardRecord(bool version14) {
  std::string record(128, ' ');
  if (version14) {
    record.replace(0, 2, "-1");
    record.replace(11, 1, "N");
    record.replace(18, 5, "2400 ");
    record.replace(84, 9, "ANN LEE  ");
  } else {
    record.replace(0, 2, "-1");
    record.replace(10, 4, "2400");
    record.replace(14, 7, "ANN LEE");
  }
  return record;
}

// Drop files in the BBS's folder, 0444, in a folder of 0555: the door reads what is there
// (the caller on standard I/O then hangs up at once, standard input being empty). A
// record drop file that is missing must be created, which that folder does not allow.
//
// The door runs as another user, as a BBS runs its doors, so it runs from a copy in the
// scratch folder: the build folder may stand in a folder other users cannot enter.
TEST(BbsDropFolder, DropFilesAreOnlyRead) {
  const ReadOnlyCase cases[] = {
      {"PCBOARD.SYS, version 12", "PCBOARD.SYS", true, false, kExitTakenBack, 0},
      {"PCBOARD.SYS, version 14", "PCBOARD.SYS", true, true, kExitTakenBack, 0},
      {"MESSAGES", "MESSAGES", true, false, kExitTakenBack, 0},
      {"DOOR32.SYS", "DOOR32.SYS", true, false, kExitTakenBack, 0},
      {"PCBOARD.SYS missing", "PCBOARD.SYS", false, false, kExitErrorTrap, 70},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    installShareFiles(folder);
    folder.write("BRAVANO.CFG", sharedConfig());
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::string doorCopy = folder.pathOf("bravano");
    std::filesystem::copy_file(BRAVANO_BINARY, doorCopy);
    if (!anotherUserMayRun(doorCopy)) {
      GTEST_SKIP() << "the folder for temporary files (" << folder.path()
                   << ") is out of the other user's reach: set TMPDIR to one it may enter";
    }
    const std::string bbs = folder.pathOf("bbs");
    std::filesystem::create_directory(bbs);
    const std::string dropFile = std::string("bbs/") + c.dropFile;
    std::string content;
    if (c.present) {
      const std::string name = c.dropFile;
      content = name == "DOOR32.SYS" ? door32For("Ann Lee", 1)
                : name == "MESSAGES" ? std::string("ANN LEE") + std::string(121, ' ')
                                     : pcBoardRecord(c.pcboard14);
      folder.write(dropFile, content);
      ::chmod(folder.pathOf(dropFile).c_str(), 0444);
    }
    ::chmod(bbs.c_str(), 0555);

    std::vector<std::string> argv = {doorCopy, "1", "/STDIO", "/D=" + folder.pathOf(dropFile)};
    if (c.pcboard14) argv.push_back("/P=14");
    const pid_t door = startWithoutTerminal(argv, folder.path(), {.asAnotherUser = true});
    const std::optional<int> exitStatus = waitForExit(door, kEndsWithin);
    if (!exitStatus) endProcess(door);
    EXPECT_EQ(exitStatus, c.exitStatus);
    const std::string log = folder.read("ORLENBY.ERR");
    if (c.error == 0) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_EQ(log.substr(0, 11), "Error>  " + std::to_string(c.error) + " ") << log;
    }
    EXPECT_EQ(folder.read(dropFile), content);
    EXPECT_EQ(std::filesystem::exists(folder.pathOf(dropFile)), c.present);
    ::chmod(bbs.c_str(), 0755);  // for the folder's removal
  }
}

}  // namespace
}  // namespace bravano
