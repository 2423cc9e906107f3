// The league at its largest: 1,000 boards of 100 players each.
//
//   build/league_bench [--benchmark_filter=...]
//
// 1. hubMerge: the hub's merge in memory: every board's snapshot checked (its signature
//    among them) and kept, the table made, written and signed.
// 2. hubCommand: the whole `league hub` on a folder on disk: 1,000 snapshot files read
//    from the inbound, kept, the table installed and queued for 1,000 members as held
//    mail (each file put on the disk before it is renamed into place).
// 3. standingsScreen: a board's door at the end of a game with the largest table the hub
//    sends (1,000 players, 1,000 boards): the settings and the standings read and checked,
//    and the first screen of the table shown, answered with the abort key. file_KB is the
//    size of that table.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "league/hub_merge.h"
#include "league/installed_standings.h"
#include "league/league_command.h"
#include "league/league_settings.h"
#include "league/signed_file.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/fakes/null_screen.h"
#include "platform/fakes/scripted_random.h"
#include "records/player_file.h"
#include "screens/league_standings_screen.h"
#include "term/door.h"

namespace {

using namespace bravano;

constexpr int kBoards = 1000;
constexpr size_t kPlayersPerBoard = 100;
constexpr const char* kLeague = "BENCHLEAGUE";
constexpr FtnAddress kHub{99, 1, 1};
constexpr const char* kDay = "2027-01-02";
constexpr double kKilobyte = 1024.0;

FtnAddress boardAddress(int i) {
  return {99, 2 + i / 1000, i % 1000};
}

std::string seedOf(int i) {
  std::string seed(32, '\0');
  for (size_t b = 0; b < 4; ++b) seed[b] = static_cast<char>((i + 1) >> (8 * b));
  return seed;
}

// The league: its members' keys, and a snapshot of each board, signed.
struct BenchLeague {
  BenchLeague() : hubKey(KeyPair::fromSeed(std::string(32, '\xff'))) {
    hub = {kLeague, kHub, {}};
    for (int i = 0; i < kBoards; ++i) {
      const KeyPair key = KeyPair::fromSeed(seedOf(i));
      hub.members.push_back({boardAddress(i), key.publicKey(), "Board " + std::to_string(i)});
      Snapshot snapshot{kLeague, kHub, boardAddress(i), kDay, 1, {}};
      for (size_t p = 0; p < kPlayersPerBoard; ++p) {
        snapshot.players.push_back({"PLAYER " + std::to_string(i) + "-" + std::to_string(p),
                                    static_cast<float>((i * 7919 + p * 104729) % 100000) / 4});
      }
      snapshots.push_back(signFile(snapshotBody(snapshot), key));
    }
  }
  KeyPair hubKey;
  LeagueHub hub;
  std::vector<std::string> snapshots;
};

const BenchLeague& league() {
  static const BenchLeague made;
  return made;
}

void hubMerge(benchmark::State& state) {
  const BenchLeague& l = league();
  for (auto _ : state) {
    KeptSnapshots kept;
    for (const std::string& file : l.snapshots) {
      if (mergeSnapshotFile(l.hub, kept, file).verdict != Verdict::Taken) {
        throw std::runtime_error("a snapshot was not taken");
      }
    }
    const Standings table = buildStandings(l.hub, kept, 1, kDay);
    benchmark::DoNotOptimize(signFile(standingsBody(table), l.hubKey));
  }
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

void hubCommand(benchmark::State& state) {
  const BenchLeague& l = league();
  char pattern[] = "/tmp/bravano-league-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  const std::string root = pattern;
  namespace fs = std::filesystem;
  std::ostringstream out;
  std::ostringstream err;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root);
    for (const char* folder : {"", "/hub", "/out", "/in"}) fs::create_directory(root + folder);
    if (runLeagueCommand({"create", "-C", root + "/hub", "--address", "99:1/1", "--name", kLeague,
                          "--outbound", root + "/out", "--inbound", root + "/in"},
                         out, err) != 0) {
      throw std::runtime_error("create: " + err.str());
    }
    writeFile(root + "/hub/LEAGUE.MBR", membersText(l.hub.members));
    for (size_t i = 0; i < l.snapshots.size(); ++i) {
      writeFile(root + "/in/S" + std::to_string(i) + ".LGS", l.snapshots[i]);
    }
    state.ResumeTiming();
    if (runLeagueCommand({"hub", "-C", root + "/hub"}, out, err) != 0) {
      throw std::runtime_error("hub: " + err.str());
    }
  }
  fs::remove_all(root);
}

// The largest table the hub sends.
std::string largestTable(const BenchLeague& l) {
  KeptSnapshots kept;
  for (const std::string& file : l.snapshots) mergeSnapshotFile(l.hub, kept, file);
  return signFile(standingsBody(buildStandings(l.hub, kept, 1, kDay)), l.hubKey);
}

// A door at the local keyboard whose sysop answers the table's first pause with A.
struct ScreenDoor {
  ScreenDoor()
      : devices{screen, keyboard, clock, files, waiter, nullptr, nullptr}, door(devices, random) {
    door.session.localMode = true;
    door.session.sessionOpen = true;
    door.session.playerName = "PLAYER 3-0";
    door.terminal.startSessionTimer();
  }
  FakeClock clock{10 * 3600, {12, 21, 1990}};
  FakeKeyboard keyboard{clock};
  FakeWaiter waiter{clock};
  NullScreen screen;
  MemoryFileSystem files;
  ScriptedRandom random;
  Devices devices;
  Door door;
};

void standingsScreen(benchmark::State& state) {
  const BenchLeague& l = league();
  ScreenDoor screen;
  LeagueSettings settings;
  settings.league = kLeague;
  settings.address = boardAddress(3);
  settings.hub = kHub;
  settings.hubKey = l.hubKey.publicKey();
  settings.players = kPlayersPerBoard;
  settings.outbound = "/out";
  settings.outboundZone = 99;
  settings.inbound = "/in";
  screen.files.files[kSettingsFileName] = settingsText(settings);
  const std::string table = largestTable(l);
  screen.files.files[kStandingsFileName] = table;
  for (auto _ : state) {
    screen.keyboard.type("A");
    const auto view = readLeagueView(screen.files);
    if (!view || !showLeagueStandings(screen.door, *view)) throw std::runtime_error("no pause");
  }
  state.counters["file_KB"] = static_cast<double>(table.size()) / kKilobyte;
}

BENCHMARK(hubMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(hubCommand)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(standingsScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
