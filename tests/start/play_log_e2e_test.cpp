// The real door's play log in a real folder: the line of a whole local game with the
// machine's own clock and zone, the ends of the termination signals, and a log that
// cannot be written (a folder of its name, a full device, a named pipe nobody reads, a
// full disk, a read-only one) that ends nothing and is told on the sysop's screen alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

constexpr const char* kUnshare = "/usr/bin/unshare";
constexpr int kExitTakenBack = 0;
constexpr int kExitErrorTrap = 1;
constexpr std::chrono::milliseconds kEndsWithin{10000};
// Where the sysop reads that the log was not written.
constexpr const char* kNotWritten = "The play log was not written: ";

// A local game: the sysop's name, no colour, the title's pause, no instructions, and the
// quit at the first betting choice with both screens at the end declined.
const std::vector<Answer> kLocalGame = {
    {"Enter First and Last name:", "joe smith\r"},
    {kColourQuestion, "n"},
    {"ANY KEY", " "},
    {"instructions?", "N"},
    {"<Q>uit?", "Q"},
    {"High Scores?", "N"},
    {"statistics?", "N"},
};

// Answers each question in turn as the sysop's screen shows it; false when one does not
// come in time.
bool play(PtySession& door, const std::vector<Answer>& answers) {
  for (const Answer& answer : answers) {
    if (!door.waitForText(answer.prompt)) return false;
    door.send(answer.keys);
  }
  return true;
}

PtyCommand localGame(const std::string& folder, const std::string& zone = "UTC0") {
  return {.path = BRAVANO_BINARY, .env = {"PATH=/usr/bin:/bin", "TZ=" + zone}, .cwd = folder};
}

constexpr int kZoneOffsetSeconds = 5 * 3600 + 45 * 60;

// Today in the zone of kZoneOffsetSeconds.
std::string dayInTheZone() {
  const time_t now = ::time(nullptr) + kZoneOffsetSeconds;
  tm utc{};
  ::gmtime_r(&now, &utc);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
  return day;
}

// In a zone five hours and 45 minutes ahead of UTC (a POSIX zone: no zone files needed).
TEST(PlayLogOnDisk, AWholeGameIsOneLineInTheMachinesOwnTime) {
  ScratchFolder folder;
  installShareFiles(folder);
  const std::string dayBefore = dayInTheZone();
  PtySession door(localGame(folder.path(), "BRV-5:45"));
  ASSERT_TRUE(play(door, kLocalGame)) << door.screenText();
  EXPECT_EQ(door.waitForExit(kEndsWithin), kExitTakenBack);
  const std::string log = folder.read("BRAVANO.LOG");
  EXPECT_TRUE(std::regex_match(log, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\+05:"
                                               "45\\t0\\tJOE SMITH\\t200\\t195\\t1\\tquit\\n")))
      << log;
  // The machine's own date in that zone (the game may have run past its midnight).
  const std::string day = log.substr(0, 10);
  EXPECT_TRUE(day == dayBefore || day == dayInTheZone()) << day;
  EXPECT_FALSE(door.shows(kNotWritten));
}

TEST(PlayLogOnDisk, TerminationSignalsEndAsTheirLineSays) {
  const struct {
    int signal;
    const char* end;
  } cases[] = {{SIGTERM, "terminated"}, {SIGINT, "terminated"}, {SIGHUP, "carrier"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    ScratchFolder folder;
    installShareFiles(folder);
    PtySession door(localGame(folder.path()));
    const std::vector<Answer> wayIn(kLocalGame.begin(), kLocalGame.begin() + 4);
    ASSERT_TRUE(play(door, wayIn)) << door.screenText();
    ASSERT_TRUE(door.waitForText("<Q>uit?")) << door.screenText();
    ::kill(door.pid(), c.signal);
    EXPECT_EQ(door.waitForExit(kEndsWithin), kExitTakenBack);
    // The money the game began with; nothing saved.
    EXPECT_TRUE(std::regex_match(
        folder.read("BRAVANO.LOG"),
        std::regex(std::string("[-0-9T:+]{25}\\t0\\tJOE SMITH\\t200\\t\\t1\\t") + c.end + "\\n")))
        << folder.read("BRAVANO.LOG");
  }
}

// A log that cannot be written ends nothing: the game is played to its end and saved, the
// door goes back with status 0, and the sysop's screen says why below the closing banner.
TEST(PlayLogOnDisk, ALogThatCannotBeWrittenEndsNothing) {
  const struct {
    const char* what;
    void (*spoil)(const ScratchFolder&);
    const char* reason;
  } cases[] = {
      {"a folder of its name",
       [](const ScratchFolder& f) { ::mkdir(f.pathOf("BRAVANO.LOG").c_str(), 0755); },
       "BRAVANO.LOG: Is a directory"},
      {"a device that is always full",
       [](const ScratchFolder& f) { ::symlink("/dev/full", f.pathOf("bravano.log").c_str()); },
       "bravano.log: No space left on device"},
      {"a named pipe that nobody reads",
       [](const ScratchFolder& f) { ::mkfifo(f.pathOf("BRAVANO.LOG").c_str(), 0644); },
       "BRAVANO.LOG: No such device or address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    installShareFiles(folder);
    c.spoil(folder);
    PtySession door(localGame(folder.path()), {.alternateScreen = false});
    ASSERT_TRUE(play(door, kLocalGame)) << door.screenText();
    EXPECT_EQ(door.waitForExit(kEndsWithin), kExitTakenBack);
    EXPECT_TRUE(door.shows(std::string(kNotWritten) + c.reason)) << door.screenText();
    EXPECT_EQ(folder.read("BRAVANO.USR").size(), 44u) << "the game was saved";
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "");
  }
}

bool mountNamespacesAllowed() {
  ScratchFolder folder;
  const pid_t pid = startWithoutTerminal(
      {kUnshare, "--map-root-user", "--mount", "/bin/sh", "-c", "mount -t tmpfs tmpfs /mnt"},
      folder.path());
  return waitForExit(pid, 10s) == 0;
}

// The local game in a small tmpfs of its own mount namespace (gone with the door), mounted
// in `work`, with the files of `door` copied in, then spoilt.
PtyCommand localGameInATmpfs(const ScratchFolder& work, const ScratchFolder& door,
                             const std::string& spoil) {
  const std::string script =
      "set -e; mkdir mnt; mount -t tmpfs -o size=256k tmpfs mnt; cp \"$1\"/* mnt/; " + spoil +
      "; cd mnt; exec \"$0\"";
  return {
      .path = kUnshare,
      .args = {"--map-root-user", "--mount", "/bin/sh", "-c", script, BRAVANO_BINARY, door.path()},
      .env = {"PATH=/usr/bin:/bin", "TZ=UTC0"},
      .cwd = work.path()};
}

// A disk that has filled up: the player file and the statistics are rewritten in the room
// they hold already, so the game ends as ever; the log's new line finds none. A read-only
// disk stops the game at its first write (error 70), and the log is not written either.
TEST(PlayLogOnDisk, AFullOrReadOnlyDiskIsToldOnTheSysopsScreen) {
  if (!mountNamespacesAllowed()) GTEST_SKIP() << "no mount namespace for a tmpfs of our own";
  const std::string joe =
      std::string("JOE SMITH") + std::string(31, ' ') + std::string("\0\0\x48\x43", 4);
  const struct {
    const char* what;
    const char* spoil;
    int exitStatus;
    const char* reason;
  } cases[] = {
      {"full disk", "cat /dev/zero > mnt/FILL 2>/dev/null || true", kExitTakenBack,
       "BRAVANO.LOG: No space left on device"},
      {"read-only disk", "mount -o remount,ro mnt", kExitErrorTrap,
       "BRAVANO.LOG: Read-only file system"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder share;
    share.copyFrom(BRAVANO_SHARE_DIR);
    // A returning player with $200, and statistics, as a folder in use holds them.
    share.write("BRAVANO.USR", joe);
    share.write("BRAVANO.STS", std::string(44, '\0') + std::string("\0\x40\x9c\x45", 4));
    ScratchFolder work;
    PtySession door(localGameInATmpfs(work, share, c.spoil), {.alternateScreen = false});
    if (c.exitStatus == kExitTakenBack) {
      ASSERT_TRUE(play(door, kLocalGame)) << door.screenText();
    } else {
      const std::vector<Answer> wayIn(kLocalGame.begin(), kLocalGame.begin() + 2);
      ASSERT_TRUE(play(door, wayIn)) << door.screenText();
    }
    EXPECT_EQ(door.waitForExit(kEndsWithin), c.exitStatus);
    EXPECT_TRUE(door.shows(std::string(kNotWritten) + c.reason)) << door.screenText();
  }
}

}  // namespace
}  // namespace bravano
