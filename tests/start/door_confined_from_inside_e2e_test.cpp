// The confined door, tried from inside its own process: bravano-confinement-probe is the door
// with the attempts of support/confinement_probe.h right after it confines itself. A caller
// who took the door over reads nothing outside its folder, runs no shell and connects
// nowhere, while the game goes on to its end and saves the player's money; with /NOSANDBOX
// the same attempts work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/confinement.h"
#include "support/confinement_probe.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/game_player.h"
#include "support/loopback.h"
#include "support/pty_session.h"
#include "support/record_files.h"
#include "support/round_play.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

// The report's line for one attempt.
std::string found(const char* attempt, const char* outcome) {
  return std::string(attempt) + ": " + outcome + "\n";
}

const std::string kConfinedReport =
    found(kProbeReadFile, "EACCES") + found(kProbeReadPasswd, "EACCES") +
    found(kProbeRunShell, "EPERM") + found(kProbeConnectNewSocket, "EPERM") +
    found(kProbeConnectHeldSocket, "EPERM");
// The shell is left out: it would run.
const std::string kUnconfinedReport =
    found(kProbeReadFile, kProbeWorked) + found(kProbeReadPasswd, kProbeWorked) +
    found(kProbeConnectNewSocket, kProbeWorked) + found(kProbeConnectHeldSocket, kProbeWorked);

struct ProbedGame {
  const char* what;
  std::vector<std::string> args;
  bool askedForName;  // a local game without a drop file: the sysop gives the name
  const char* player;
  const char* closingBanner;
  std::string report;
  int connections;  // that the listener saw
};

class DoorConfinedFromInside : public testing::Test {
 protected:
  void SetUp() override {
    const ConfinementSupport support = confinementSupport();
    if (support.landlockVersion == 0 || !support.seccomp) {
      GTEST_SKIP() << "this kernel cannot confine a process";
    }
  }
};

// The test's environment, and the probe's targets: the report and the BBS's user base
// beside the door's folder, the listener's port.
std::vector<std::string> probeEnvironment(const ScratchFolder& scratch, int port) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  env.push_back(std::string(kProbeReportVariable) + "=" + scratch.pathOf("report"));
  env.push_back(std::string(kProbeFileVariable) + "=" + scratch.pathOf("bbs/USERS.BBS"));
  env.push_back(std::string(kProbePortVariable) + "=" + std::to_string(port));
  return env;
}

TEST_F(DoorConfinedFromInside, ForbiddenAttemptsFailWhileTheGameGoesOnToItsEnd) {
  const ProbedGame games[] = {
      {"a local game at the sysop's keyboard",
       {},
       true,
       "JANE DOE",
       "Returning to DOS",
       kConfinedReport,
       0},
      {"a caller on standard I/O",
       {"1", "/STDIO", "/UTF8"},
       false,
       "John Smith",
       "Returning to Test BBS",
       kConfinedReport,
       0},
      {"a local game with /NOSANDBOX",
       {"LOCAL", "/NOSANDBOX"},
       true,
       "JANE DOE",
       "Returning to DOS",
       kUnconfinedReport,
       2},
  };
  for (const ProbedGame& game : games) {
    SCOPED_TRACE(game.what);
    ScratchFolder scratch;
    fs::create_directory(scratch.pathOf("bbs"));
    scratch.write("bbs/USERS.BBS", "every caller's password");
    ScratchFolder door;
    if (game.askedForName) {
      installShareFiles(door);
    } else {
      writeDoorFiles(door, kCommLocal, 0);
    }
    LoopbackListener listener;

    PtySession screen(PtyCommand{.path = BRAVANO_CONFINEMENT_PROBE_BINARY,
                                 .args = game.args,
                                 .env = probeEnvironment(scratch, listener.port()),
                                 .cwd = door.path()},
                      {.alternateScreen = false});
    GamePlayer player(screen, screen);
    if (game.askedForName) player.answer(Prompt::Name, "Jane Doe\r");
    player.answer(Prompt::Colour, "n");
    player.answer(Prompt::Pause, " ");
    player.answer(Prompt::Instructions, "n");
    const PlayedRounds played = playRoundsToAShowdownThenQuit(player, DrawForm::Plain);
    player.answer(Prompt::HighScores, "n");
    player.answer(Prompt::Statistics, "n");
    EXPECT_TRUE(screen.waitForText(game.closingBanner, kDoorWait)) << screen.snapshot();
    EXPECT_EQ(screen.waitForExit(kDoorWait), 0);

    EXPECT_EQ(scratch.read("report"), game.report);
    int connections = 0;
    // Every connection the door made was made long before its end.
    while (connections <= game.connections) {
      const int fd = listener.acceptOne(std::chrono::milliseconds::zero());
      if (fd < 0) break;
      ::close(fd);
      ++connections;
    }
    EXPECT_EQ(connections, game.connections);
    EXPECT_EQ(door.read("BRAVANO.USR"), playerRecord(game.player, played.playerMoney));
    EXPECT_EQ(door.read("ORLENBY.ERR"), "");
  }
}

}  // namespace
}  // namespace bravano
