// The player file of a large board.
//
//   build/high_scores_bench [--benchmark_filter=...]
//
// 1. The order of the high-score list, against the plain exchange procedure (N * N / 2
//    comparisons) that it replaces; for amounts as a board has them (second argument 0),
//    nearly all different (1) and a thousand amounts held in turn (2).
// 2. On a BRAVANO.USR of 100,000 and 1,000,000 records in a scratch folder on disk:
//    - logInLookup: the lookup of a caller whose record is the last one;
//    - firstScreen: the end of the game's list up to its first pause (read, order, the
//      player to beat and the first screen's lines), answered with the abort key;
//    - readSortPageBaseline: what that cannot beat by much: one read of the whole file, a
//      stable sort of the amounts and the first screen's lines.
//    Each reports peak_heap_MB, the most memory it held at once, beside file_MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/number_text.h"
#include "platform/disk_file_system.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/null_screen.h"
#include "platform/fakes/scripted_random.h"
#include "records/high_score_list.h"
#include "records/player_file.h"
#include "screens/high_scores_screen.h"
#include "term/door.h"

// The heap in use and its peak, for the memory figures.
namespace {
std::atomic<size_t> gHeapInUse{0};
std::atomic<size_t> gHeapPeak{0};

void* allocate(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const size_t now = gHeapInUse += malloc_usable_size(p);
  size_t peak = gHeapPeak.load();
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void release(void* p) {
  if (p == nullptr) return;
  gHeapInUse -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t size) {
  return allocate(size);
}
void* operator new[](size_t size) {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, size_t) noexcept {
  release(p);
}
void operator delete[](void* p, size_t) noexcept {
  release(p);
}

namespace {

using namespace bravano;

// Amounts as a board accumulates them: many players at the welcome amounts or broke, the
// rest spread out.
std::vector<float> boardMoney(size_t players) {
  std::mt19937 random(1990);
  std::vector<float> money(players);
  for (float& m : money) {
    const unsigned kind = random() % 4;
    m = kind == 0 ? 100.0f : kind == 1 ? 0.0f : static_cast<float>(random() % 100000) / 4;
  }
  return money;
}

// Nearly every amount different: the most exchanges.
std::vector<float> spreadMoney(size_t players) {
  std::mt19937 random(1991);
  std::vector<float> money(players);
  for (float& m : money) m = static_cast<float>(random() % 1000000) / 10;
  return money;
}

// A thousand amounts, each held by every thousandth player: the ties of one amount lie
// far apart with many smaller amounts between them, which makes the queue of equal
// amounts turn the most.
std::vector<float> interleavedTies(size_t players) {
  constexpr size_t kAmounts = 1000;
  std::vector<float> money(players);
  for (size_t i = 0; i < players; ++i) money[i] = static_cast<float>(kAmounts - i % kAmounts);
  return money;
}

// The amounts of a board by the benchmark's second argument: 0 as a board accumulates
// them, 1 nearly all different, 2 interleaved ties.
std::vector<float> amountsOf(const benchmark::State& state) {
  const auto players = static_cast<size_t>(state.range(0));
  switch (state.range(1)) {
    case 1:
      return spreadMoney(players);
    case 2:
      return interleavedTies(players);
    default:
      return boardMoney(players);
  }
}

void exchangeProcedure(benchmark::State& state) {
  const std::vector<float> board = boardMoney(state.range(0));
  for (auto _ : state) {
    std::vector<std::pair<float, int>> entries;
    for (size_t i = 0; i < board.size(); ++i) entries.push_back({board[i], static_cast<int>(i)});
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      for (size_t j = i + 1; j < entries.size(); ++j) {
        if (entries[i].first > entries[j].first) std::swap(entries[i], entries[j]);
      }
    }
    benchmark::DoNotOptimize(entries.data());
  }
}

// The same on whole entries, text and money exchanged together; argument 1 for amounts
// that are nearly all different.
void exchangeProcedureOnEntries(benchmark::State& state) {
  const std::vector<float> board =
      state.range(1) ? spreadMoney(state.range(0)) : boardMoney(state.range(0));
  for (auto _ : state) {
    std::vector<std::pair<std::string, float>> entries;
    for (size_t i = 0; i < board.size(); ++i) {
      entries.push_back({"PLAYER " + std::to_string(i) + std::string(13, ' '), board[i]});
    }
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      for (size_t j = i + 1; j < entries.size(); ++j) {
        if (entries[i].second > entries[j].second) std::swap(entries[i], entries[j]);
      }
    }
    benchmark::DoNotOptimize(entries.data());
  }
}

void orderOfTheList(benchmark::State& state) {
  const std::vector<float> board = amountsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(highScoreOrder(board));
}

// The list of players in memory, every line of it made.
void wholeList(benchmark::State& state) {
  const std::vector<float> board = boardMoney(state.range(0));
  std::string bytes;
  for (size_t i = 0; i < board.size(); ++i) {
    bytes += encodePlayerRecord({storedName("PLAYER " + std::to_string(i)), board[i]});
  }
  const PlayerList players(bytes);
  for (auto _ : state) {
    const HighScores scores(players);
    for (size_t position = 0; position < scores.size(); ++position) {
      benchmark::DoNotOptimize(scores.line(position));
    }
  }
}

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kFirstScreenLines = 22;
constexpr size_t kListNameLength = 20;

// A scratch folder holding one BRAVANO.USR per size, made once; the benchmarks run in it.
class BoardFolder {
 public:
  BoardFolder() {
    char pattern[] = "/tmp/bravano-board-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
  }
  ~BoardFolder() { std::filesystem::remove_all(folder_); }

  // Makes the player file of this many records the folder's BRAVANO.USR.
  void use(size_t players) {
    if (players == current_) return;
    std::string bytes;
    bytes.reserve(players * kPlayerRecordLength);
    const std::vector<float> money = boardMoney(players);
    for (size_t i = 0; i < players; ++i) bytes += encodePlayerRecord({nameOf(i), money[i]});
    std::ofstream(folder_ + "/BRAVANO.USR", std::ios::binary | std::ios::trunc) << bytes;
    if (::chdir(folder_.c_str()) != 0) throw std::runtime_error("chdir");
    current_ = players;
  }
  static std::string nameOf(size_t i) { return storedName("PLAYER " + std::to_string(i + 1)); }

 private:
  std::string folder_;
  size_t current_ = 0;
};

BoardFolder& board() {
  static BoardFolder folder;
  return folder;
}

void reportMemory(benchmark::State& state, size_t heapBefore) {
  state.counters["peak_heap_MB"] = static_cast<double>(gHeapPeak.load() - heapBefore) / kMegabyte;
  state.counters["file_MB"] = static_cast<double>(state.range(0) * kPlayerRecordLength) / kMegabyte;
}

size_t startMemoryWatch() {
  gHeapPeak = gHeapInUse.load();
  return gHeapInUse.load();
}

void logInLookup(benchmark::State& state) {
  const size_t players = static_cast<size_t>(state.range(0));
  board().use(players);
  DiskFileSystem files;
  const std::string name = BoardFolder::nameOf(players - 1);
  const size_t heapBefore = startMemoryWatch();
  for (auto _ : state) {
    PlayerFile file(files);
    const PlayerLookup found = file.findOrAdd(name);
    if (found.recordNumber != static_cast<long>(players)) throw std::runtime_error("not found");
  }
  reportMemory(state, heapBefore);
}

// A door at the local keyboard whose sysop answers the list's first pause with A.
struct ListDoor {
  ListDoor()
      : devices{screen, keyboard, clock, files, waiter, nullptr, nullptr}, door(devices, random) {
    door.session.localMode = true;
    door.session.sessionOpen = true;
    door.terminal.startSessionTimer();
  }
  FakeClock clock{10 * 3600, {12, 21, 1990}};
  FakeKeyboard keyboard{clock};
  FakeWaiter waiter{clock};
  NullScreen screen;
  DiskFileSystem files;
  ScriptedRandom random;
  Devices devices;
  Door door;
};

void firstScreen(benchmark::State& state) {
  board().use(static_cast<size_t>(state.range(0)));
  ListDoor list;
  const size_t heapBefore = startMemoryWatch();
  for (auto _ : state) {
    list.keyboard.type("A");
    PlayerFile players(list.files);
    if (!showHighScores(list.door, players.readAll())) throw std::runtime_error("no pause");
  }
  reportMemory(state, heapBefore);
}

void readSortPageBaseline(benchmark::State& state) {
  const size_t players = static_cast<size_t>(state.range(0));
  board().use(players);
  const size_t heapBefore = startMemoryWatch();
  for (auto _ : state) {
    const int fd = ::open("BRAVANO.USR", O_RDONLY);
    std::string bytes(players * kPlayerRecordLength, '\0');
    if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("short read");
    }
    ::close(fd);
    std::vector<std::pair<float, int>> entries(players);
    for (size_t i = 0; i < players; ++i) {
      entries[i] = {decodePlayerRecord(std::string_view(bytes).substr(i * kPlayerRecordLength,
                                                                      kPlayerRecordLength))
                        .money,
                    static_cast<int>(i)};
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> page;
    for (int k = 0; k < kFirstScreenLines; ++k) {
      const auto& [money, index] = entries[static_cast<size_t>(k)];
      page.push_back(
          std::to_string(k + 1) + "    " +
          bytes.substr(static_cast<size_t>(index) * kPlayerRecordLength, kListNameLength) + "$" +
          moneyText(money));
    }
    benchmark::DoNotOptimize(page.data());
  }
  reportMemory(state, heapBefore);
}

BENCHMARK(logInLookup)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(firstScreen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(readSortPageBaseline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK(exchangeProcedure)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(exchangeProcedureOnEntries)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(orderOfTheList)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholeList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
