// The league over the real mailer: a hub and two boards, each with a binkd of its own on a
// free port of 127.0.0.1, and a game on each board through the real door. The boards send
// their snapshots, poll the hub (binkd -p -P, one-shot), the hub merges and queues the
// standings as held mail, the boards poll again and install them, and board two's door
// shows board one's player among the league's standings. A forged snapshot and a replayed
// one, carried by the mailer as well, change nothing. The addresses are in zone 99, which
// no FTN network uses; every binkd started here is ended by the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/child_programs.h"
#include "support/game_player.h"
#include "support/league_files.h"
#include "support/league_tool.h"
#include "support/loopback.h"
#include "support/program_output.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
namespace fs = std::filesystem;

constexpr const char* kBinkd = "/usr/sbin/binkd";
// A poll is over in well under a second; this bounds a mailer that hangs.
constexpr std::chrono::milliseconds kPollLimit{15000};
constexpr std::chrono::milliseconds kListenWait{5000};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

int freePort() {
  const LoopbackListener listener;
  return listener.port();
}

// One machine of the league: a door folder, the mailer's outbound and inbound, and the
// binkd configuration that links it with the others.
struct Machine {
  std::string name;
  std::string address;
  int port = 0;
  std::string folder, outbound, inbound, unsecure, config;
};

Machine machine(const ScratchFolder& root, const std::string& name, const std::string& address) {
  Machine m;
  m.name = name;
  m.address = address;
  m.port = freePort();
  m.folder = root.pathOf(name);
  m.outbound = root.pathOf(name + "-out");
  m.inbound = root.pathOf(name + "-in");
  m.unsecure = root.pathOf(name + "-unsecure");
  m.config = root.pathOf(name + ".cfg");
  for (const std::string& folder : {m.folder, m.outbound, m.inbound, m.unsecure}) {
    fs::create_directory(folder);
  }
  return m;
}

// The lines every machine's binkd has; its node lines follow.
std::string binkdConfig(const Machine& m) {
  return "domain league " + m.outbound +
         " 99\n"
         "address " +
         m.address +
         "@league\n"
         "sysname \"" +
         m.name +
         "\"\nsysop \"Test\"\nlocation \"Loopback\"\n"
         "nodeinfo 115200,TCP,BINKP\n"
         "log " +
         m.folder +
         "-binkd.log\nloglevel 4\nconlog 0\n"
         "listen 127.0.0.1:" +
         std::to_string(m.port) +
         "\n"
         "inbound " +
         m.inbound + "\ninbound-nonsecure " + m.unsecure +
         "\n"
         "skip unsecure 0 *\n";
}

// The board's folder as the sysop installs the door.
void installDoor(const Machine& m) {
  for (const auto& entry : fs::directory_iterator(BRAVANO_SHARE_DIR)) {
    if (!entry.is_regular_file()) continue;  // released/, the sums of earlier releases
    fs::copy_file(entry.path(), m.folder + "/" + entry.path().filename().string());
  }
}

// A local game of the door in the board's folder: the player quits at the first bet. In a
// folder that holds the league's standings, `standings` is called at their question.
void playAGame(const Machine& board, const std::string& name,
               const std::function<void(GamePlayer&)>& standings = {}) {
  PtySession screen({.path = BRAVANO_BINARY, .cwd = board.folder, .keepEnvironment = true},
                    {.alternateScreen = false});
  GamePlayer player(screen, screen);
  player.answer(Prompt::Name, name + "\r");
  player.answer(Prompt::Colour, standings ? "Y" : "n");
  player.expect(Prompt::Pause);
  player.type(" ");
  player.answer(Prompt::Instructions, "n");
  const Prompt bet = player.next();
  ASSERT_TRUE(bet == Prompt::Choice || bet == Prompt::OpeningChoice) << promptName(bet);
  player.type("Q");
  player.answer(Prompt::HighScores, "n");
  if (standings) standings(player);
  player.answer(Prompt::Statistics, "n");
  EXPECT_EQ(screen.waitForExit(kDoorWait), 0);
}

class LeagueOverBinkd : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBinkd)) GTEST_SKIP() << "binkd is not installed (scripts/setup installs it)";
    hub_ = machine(root_, "hub", "99:1/100");
    one_ = machine(root_, "one", "99:1/101");
    two_ = machine(root_, "two", "99:1/102");
    writeFile(hub_.config, binkdConfig(hub_) +
                               // The boards call in; the hub never calls them.
                               "node 99:1/101@league - pass-one\n"
                               "node 99:1/102@league - pass-two\n");
    for (Machine* board : {&one_, &two_}) {
      const std::string password = board == &one_ ? "pass-one" : "pass-two";
      writeFile(board->config, binkdConfig(*board) + "node 99:1/100@league 127.0.0.1:" +
                                   std::to_string(hub_.port) + " " + password + "\n");
    }
    const ProgramOutput check = runProgram({kBinkd, "-d", hub_.config});
    if (check.exitCode != 0) {
      GTEST_SKIP() << "binkd cannot run as this user: " << check.out << check.err;
    }
  }
  void TearDown() override {
    if (hubMailer_ > 0) endProcess(hubMailer_);
  }

  static void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  // The hub's binkd, as a server only, until the test ends.
  void startHubsMailer() {
    hubMailer_ = startWithoutTerminal({kBinkd, "-s", hub_.config}, hub_.folder);
    const auto giveUp = std::chrono::steady_clock::now() + kListenWait;
    for (;;) {
      const int fd = connectToLoopback(hub_.port);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the hub's binkd does not listen";
      pauseBriefly();
    }
  }

  // One call of the board's binkd to the hub: it sends what waits for the hub and takes
  // what the hub holds for it. binkd's exit status says nothing of how the session went
  // (a bad password or a refused call ends it with 0 too), so the outbound is looked at.
  void poll(const Machine& board) {
    const ProgramOutput polled =
        runProgram({kBinkd, "-q", "-p", "-P", "99:1/100", board.config}, board.folder, kPollLimit);
    ASSERT_EQ(polled.exitCode, 0) << polled.out << polled.err;
    EXPECT_TRUE(fs::is_empty(board.outbound))
        << board.name << "'s outbound did not empty; binkd's log:\n"
        << readFile(board.folder + "-binkd.log");
  }

  std::string ok(const std::vector<std::string>& args) {
    const ProgramOutput output = runLeague(args);
    EXPECT_EQ(output.exitCode, 0) << args[0] << ": " << output.out << output.err;
    return output.out;
  }

  ScratchFolder root_;
  Machine hub_, one_, two_;
  pid_t hubMailer_ = 0;
};

TEST_F(LeagueOverBinkd, TwoBoardsAndAHubPlayOneTable) {
  const std::string hubKey =
      trimmed(ok({"create", "-C", hub_.folder, "--address", hub_.address, "--name", kTestLeague,
                  "--outbound", hub_.outbound, "--inbound", hub_.inbound}));
  for (Machine* board : {&one_, &two_}) {
    installDoor(*board);
    const std::string key =
        trimmed(ok({"join", "-C", board->folder, "--address", board->address, "--hub", hub_.address,
                    "--hub-key", hubKey, "--name", kTestLeague, "--outbound", board->outbound,
                    "--inbound", board->inbound}));
    ok({"admit", "-C", hub_.folder, "--address", board->address, "--board",
        board == &one_ ? "Board One" : "Board Two", "--key", key});
  }
  playAGame(one_, "Ann Lee");
  playAGame(two_, "Bob Ray");

  // The boards send; the hub merges and holds the standings for them.
  ok({"send", "-C", one_.folder});
  ok({"send", "-C", two_.folder});
  startHubsMailer();
  poll(one_);
  poll(two_);
  const std::vector<std::string> arrived = namesIn(hub_.inbound);
  ASSERT_EQ(arrived.size(), 2u);
  const std::string replayed = readFile(hub_.inbound + "/" + arrived[0]);
  EXPECT_NE(ok({"hub", "-C", hub_.folder}).find("queued for 2 members"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(hub_.inbound));

  // The boards poll again: the held standings come with the session.
  poll(one_);
  poll(two_);
  EXPECT_TRUE(fs::is_empty(hub_.outbound)) << "held mail left at the hub";
  ok({"receive", "-C", one_.folder});
  ok({"receive", "-C", two_.folder});
  const std::string table = ok({"show", "-C", two_.folder, "--tsv"});
  EXPECT_NE(table.find("\t99:1/101\tANN LEE\t"), std::string::npos) << table;
  EXPECT_NE(table.find("\t99:1/102\tBOB RAY\t"), std::string::npos) << table;

  // Board one's mailer carries a forged snapshot and a copy of an old one.
  const std::string forged = root_.pathOf("FORGED01.LGS");
  writeFile(forged, signedSnapshot(testSnapshot(kBoardTwo, 99999999999, {{"MALLORY", 1e9f}}),
                                   strangersKey()));
  const std::string copy = root_.pathOf(arrived[0]);
  writeFile(copy, replayed);
  writeFile(one_.outbound + "/00010064.flo", "^" + forged + "\n^" + copy + "\n");
  poll(one_);
  const std::string standingsBefore = readFile(hub_.folder + "/LEAGUE.STD");
  const ProgramOutput hub = runLeague({"hub", "-C", hub_.folder});
  EXPECT_EQ(hub.exitCode, 1);
  EXPECT_NE(hub.err.find("rejected FORGED01.LGS"), std::string::npos) << hub.err;
  EXPECT_NE(hub.out.find("the standings are unchanged"), std::string::npos) << hub.out;
  EXPECT_EQ(readFile(hub_.folder + "/LEAGUE.STD"), standingsBefore);
  EXPECT_TRUE(fs::is_empty(hub_.outbound));
  EXPECT_EQ(namesIn(hub_.inbound), (std::vector<std::string>{"FORGED01.LGS.bad"}));

  // Board two's door shows board one's player.
  playAGame(two_, "Bob Ray", [](GamePlayer& player) {
    player.expect(Prompt::LeagueStandings);
    player.type("Y");
    PtySession& screen = player.screen();
    ASSERT_TRUE(screen.waitForText("League TESTLEAGUE, standings of", kDoorWait))
        << screen.snapshot();
    EXPECT_TRUE(screen.waitFor([&] { return screen.shows("ANN LEE"); }, kDoorWait));
    bool sawAnn = false;
    for (int row = 1; row <= 23; ++row) {
      const std::string text = screen.asciiRow(row);
      if (text.find("ANN LEE") != std::string::npos) {
        sawAnn = true;
        EXPECT_NE(text.find("Board One"), std::string::npos) << text;
      }
      // The caller's own line in light green.
      if (text.find("BOB RAY") != std::string::npos) {
        const PtyCell cell = screen.cell(row, 6);
        EXPECT_EQ(cell.foreground % 8, 2) << text;
        EXPECT_TRUE(cell.bold || cell.foreground >= 8) << text;
      }
    }
    EXPECT_TRUE(sawAnn) << screen.snapshot();
  });
}

}  // namespace
}  // namespace bravano
