// The real door started with each of CHAIN.TXT, DOORFILE.SR, SFDOORS.DAT and TRIBBS.SYS, its
// caller on standard input and output of a pseudo-terminal: a whole short game, and the
// caller's money saved under the name the drop file gives.
#include <gtest/gtest.h>

#include "bbs/door_kit_files.h"
#include "bbs/test_files.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace test_files::door_kit;
using test_files::joinLines;

constexpr size_t kStoredNameLength = 40;  // the name field of a BRAVANO.USR record

struct DoorKitCaller {
  const char* fileName;
  std::vector<std::string> lines;
  size_t nameLine;
  const char* name;
  size_t ansiLine;
  const char* plain;  // the ANSI line's text for a caller without ANSI
  const char* storedName;
};

TEST(DoorKitDropFiles, WholeShortGameUnderTheDropFilesName) {
  const DoorKitCaller callers[] = {
      {"CHAIN.TXT", chainLines(), 3, "Bob Marx", 14, "0", "Bob Marx"},
      {"DOORFILE.SR", doorFileSrLines(), 8, "Ann Archer", 2, "-1", "Ann Archer"},
      // A one-word name keys the record by that word.
      {"SFDOORS.DAT", sfDoorsLines(), 2, "Cher", 10, "FALSE", "Cher"},
      {"TRIBBS.SYS", triBbsLines(), 2, "Dave Dent", 6, "N", "Dave Dent"},
  };
  for (const DoorKitCaller& c : callers) {
    SCOPED_TRACE(c.fileName);
    ScratchFolder folder;
    installShareFiles(folder);
    folder.write("BRAVANO.CFG", joinLines({"Sam", "Sysop", folder.pathOf(c.fileName), "COM0",
                                           kTestBbsName, "3", "60", "Welcome to the table!"}));
    std::vector<std::string> lines = c.lines;
    lines[c.nameLine - 1] = c.name;
    lines[c.ansiLine - 1] = c.plain;
    folder.write(c.fileName, joinLines(lines));

    PtySession caller({.path = BRAVANO_BINARY,
                       .args = {"1", "/STDIO"},
                       .cwd = folder.path(),
                       .keepEnvironment = true});
    // A caller without ANSI is asked about colour.
    ASSERT_TRUE(caller.waitForOutput(kColourQuestion, kShowsWithin)) << caller.transcript();
    caller.send("n");
    ASSERT_TRUE(answerUntil(caller, kFirstHand, kWayIn)) << caller.transcript();
    ASSERT_TRUE(answerUntil(caller, kClosingBanner, kWayOut)) << caller.transcript();
    EXPECT_EQ(caller.waitForExit(kShowsWithin), 0);

    EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
    std::string stored = c.storedName;
    stored.resize(kStoredNameLength, ' ');
    EXPECT_EQ(folder.read("BRAVANO.USR").substr(0, kStoredNameLength), stored);
  }
}

}  // namespace
}  // namespace bravano
