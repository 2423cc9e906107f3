// Several nodes of one BBS run the door in the same folder at the same time. Each node is
// a process of its own with its own open files, as on a real board.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/disk_file_system.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/scripted_random.h"
#include "platform/input_waiter.h"
#include "platform/vterm_screen.h"
#include "records/stats_file.h"
#include "screens/end_game.h"
#include "screens/start_game.h"
#include "screens/welcome.h"

namespace bravano {
namespace {

constexpr int kNodes = 16;
constexpr int kSessionsPerNode = 40;
constexpr float kHouseAtStart = 100000;
constexpr float kHandsAtStart = 1000;
constexpr int kChildTimeLimitSeconds = 120;

// Each node's game changes the house's money by its own amount.
float houseChange(int node) {
  return node % 2 == 0 ? 7.0f : -3.0f;
}
float moneyAtEnd(int node, int session) {
  return static_cast<float>(node * 1000 + session);
}
std::string returningName(int node) {
  return "NODE " + std::to_string(node);
}
std::string guestName(int node, int session) {
  return "NODE " + std::to_string(node) + " GUEST " + std::to_string(session);
}

// One node: sessions one after the other, each from the statistics load to the end of
// the game. Even sessions are new callers; odd ones the node's regular caller.
void runNode(int node) {
  FakeClock clock;
  FakeKeyboard keyboard(clock);
  FakeWaiter waiter(clock);
  VtermScreen screen;
  DiskFileSystem files;
  Devices devices{screen, keyboard, clock, files, waiter, {}, nullptr};
  ScriptedRandom random;
  Door door(devices, random);
  for (int session = 0; session < kSessionsPerNode; ++session) {
    door.session.playerName = session % 2 == 0 ? guestName(node, session) : returningName(node);
    GameState game;
    loadStartingStats(files, game);
    {
      PlayerFile players(files);
      findOrAddPlayer(door, game, players);
    }
    // The game: two hands counted, the house's money moved.
    game.stats.handsTotal += 2;
    game.stats.nothingCount += 1;
    game.stats.onePairCount += 1;
    game.stats.houseMoney += houseChange(node);
    game.playerMoney = moneyAtEnd(node, session);
    // No high scores, no statistics: one key for each question (two keys at once would be
    // one answer and a key lost).
    keyboard.type("n");
    keyboard.typeAfter(1, "n");
    endGame(door, game);
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

float floatAt(const std::string& bytes, size_t offset) {
  float value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(MultiNode, SixteenNodesLoseNoRecordNoHandAndNoHouseMoney) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bravano-nodes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  GameStats initial;
  initial.handsTotal = kHandsAtStart;
  initial.houseMoney = kHouseAtStart;
  std::ofstream(folder / "BRAVANO.STS", std::ios::binary) << encodeStats(initial);

  // The nodes wait at a gate until all of them are running, then start together.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int node = 0; node < kNodes; ++node) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(kChildTimeLimitSeconds);
      ::close(gate[1]);
      char unused;
      while (::read(gate[0], &unused, 1) > 0) {
      }
      int status = 0;
      try {
        if (::chdir(folder.c_str()) != 0) ::_exit(2);
        runNode(node);
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a node failed: " << status;
  }

  // Every caller has exactly one record, holding the money of that caller's last game.
  const std::string players = readFile(folder / "BRAVANO.USR");
  ASSERT_EQ(players.size() % 44, 0u);
  std::map<std::string, std::vector<float>> records;
  for (size_t at = 0; at < players.size(); at += 44) {
    std::string name = players.substr(at, 40);
    name.erase(name.find_last_not_of(' ') + 1);
    records[name].push_back(floatAt(players, at + 40));
  }
  std::map<std::string, float> expected;
  for (int node = 0; node < kNodes; ++node) {
    for (int session = 0; session < kSessionsPerNode; ++session) {
      expected[session % 2 == 0 ? guestName(node, session) : returningName(node)] =
          moneyAtEnd(node, session);
    }
  }
  EXPECT_EQ(records.size(), expected.size());
  EXPECT_EQ(players.size() / 44, expected.size());
  for (const auto& [name, money] : expected) {
    ASSERT_EQ(records[name].size(), 1u) << name;
    EXPECT_EQ(records[name].front(), money) << name;
  }

  // Every hand and every dollar of every game is in the statistics.
  const std::string stats = readFile(folder / "BRAVANO.STS");
  ASSERT_EQ(stats.size(), 48u);
  const int games = kNodes * kSessionsPerNode;
  float houseExpected = kHouseAtStart;
  for (int node = 0; node < kNodes; ++node) houseExpected += kSessionsPerNode * houseChange(node);
  EXPECT_EQ(floatAt(stats, 0), kHandsAtStart + 2 * games);
  EXPECT_EQ(floatAt(stats, 4), games);
  EXPECT_EQ(floatAt(stats, 8), games);
  EXPECT_EQ(floatAt(stats, 44), houseExpected);

  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bravano
