// The player file of a large board.
//
//   build/high_scores_bench [--benchmark_filter=...]
//
// 1. The order of the high-score list, against the plain exchange procedure (N * N / 2
//    comparisons) that it replaces; for amounts as a board has them (second argument 0),
//    nearly all different (1), a thousand amounts held in turn (2) and one amount held by
//    all (3). richestEntries: the first screen's 18 entries alone.
// 2. On a BRAVANO.USR of 100,000 and 1,000,000 records in a scratch folder on disk, each
//    against what the machine allows, the two run in turn (one pass each per iteration) so
//    that both meet the same load of a shared machine; each reports the median of its own
//    passes, their ratio, and peak_heap_MB, the most memory the door's pass held at once:
//    - logInAgainstScan: the lookup of a caller whose record is the last one, against a
//      plain streaming scan of the file for the name (read block after block into one
//      buffer, each name's first eight bytes compared as one word and the rest only where
//      they match; with whichever of three block sizes is fastest here);
//    - firstScreenAgainstBestPage: the end of the game's list up to its first pause (the
//      reading, the order of the first entries, the player to beat and the first screen's
//      lines through the terminal), answered with the abort key, against one streaming
//      pass over the file that keeps the best 18 entries with their names and makes their
//      lines;
//    - secondScreen, wholeList: the list on to its second pause, and every line of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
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
// them, 1 nearly all different, 2 interleaved ties, 3 every player at the welcome amount
// (a board where nobody has played yet: the first screen's amount has a million entries).
std::vector<float> amountsOf(const benchmark::State& state) {
  const auto players = static_cast<size_t>(state.range(0));
  switch (state.range(1)) {
    case 3:
      return std::vector<float>(players, 100.0f);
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

constexpr double kMegabyte = 1024.0 * 1024.0;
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

// Runs the door's pass and the limit's pass in turn, one of each per iteration, and reports
// the median of each and their ratio.
template <typename Door, typename Limit>
void againstLimit(benchmark::State& state, Door door, Limit limit) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> doorMs;
  std::vector<double> limitMs;
  size_t peak = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    limit();
    limitMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    const size_t heapBefore = startMemoryWatch();
    start = Clock::now();
    door();
    doorMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    peak = std::max(peak, gHeapPeak.load() - heapBefore);
  }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["door_ms"] = median(doorMs);
  state.counters["limit_ms"] = median(limitMs);
  state.counters["ratio"] = median(doorMs) / median(limitMs);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / kMegabyte;
  state.counters["file_MB"] = static_cast<double>(state.range(0) * kPlayerRecordLength) / kMegabyte;
}

// Reads BRAVANO.USR block after block into one buffer of blockRecords records and hands
// each block to visit(records, count); stops when visit returns true.
template <typename Visit>
void streamRecords(size_t blockRecords, Visit visit) {
  const int fd = ::open(kPlayerFileName, O_RDONLY);
  if (fd < 0) throw std::runtime_error("open");
  std::vector<char> buffer(blockRecords * kPlayerRecordLength);
  for (;;) {
    size_t filled = 0;
    while (filled < buffer.size()) {
      const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
      if (n <= 0) break;
      filled += static_cast<size_t>(n);
    }
    const size_t records = filled / kPlayerRecordLength;
    if (records == 0 || visit(buffer.data(), records)) break;
  }
  ::close(fd);
}

// The block sizes the streaming passes are tried with, in records: 64 KB, 704 KB, 2.8 MB.
constexpr size_t kScanBlocks[] = {1489, 16384, 65536};

// The block size with which the pass is fastest on this machine.
template <typename Pass>
size_t fastestBlock(Pass pass) {
  size_t fastest = kScanBlocks[0];
  double best = 0;
  for (const size_t block : kScanBlocks) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      const auto start = std::chrono::steady_clock::now();
      pass(block);
      times.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    if (block == kScanBlocks[0] || times[2] < best) {
      best = times[2];
      fastest = block;
    }
  }
  return fastest;
}

long streamingNameScan(const std::string& key, size_t blockRecords) {
  std::uint64_t head;
  std::memcpy(&head, key.data(), sizeof head);
  long seen = 0;
  long found = 0;
  streamRecords(blockRecords, [&](const char* records, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const char* name = records + i * kPlayerRecordLength;
      std::uint64_t word;
      std::memcpy(&word, name, sizeof word);
      if (word == head && std::memcmp(name, key.data(), kPlayerNameLength) == 0) {
        found = seen + static_cast<long>(i) + 1;
        return true;
      }
    }
    seen += static_cast<long>(count);
    return false;
  });
  return found;
}

void logInAgainstScan(benchmark::State& state) {
  const size_t players = static_cast<size_t>(state.range(0));
  board().use(players);
  DiskFileSystem files;
  const std::string name = BoardFolder::nameOf(players - 1);
  const size_t block = fastestBlock(
      [&](size_t records) { benchmark::DoNotOptimize(streamingNameScan(name, records)); });
  againstLimit(
      state,
      [&] {
        PlayerFile file(files);
        if (file.findOrAdd(name).recordNumber != static_cast<long>(players)) {
          throw std::runtime_error("not found");
        }
      },
      [&] {
        if (streamingNameScan(name, block) != static_cast<long>(players)) {
          throw std::runtime_error("not found");
        }
      });
  state.counters["scan_block_records"] = static_cast<double>(block);
}

// A door at the local keyboard whose sysop answers the list's pauses as typed.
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

constexpr size_t kFirstScreenEntries = 18;

// The best entries so far, smallest first: amount, then file order.
struct PageEntry {
  float money;
  long index;
  char name[kListNameLength];
};

void bestPagePass(size_t blockRecords) {
  std::vector<PageEntry> best;
  best.reserve(kFirstScreenEntries + 1);
  // The smaller entry of two: the lower amount, or the later one of the same amount.
  auto smaller = [](const PageEntry& a, const PageEntry& b) {
    return a.money < b.money || (a.money == b.money && a.index > b.index);
  };
  auto larger = [&](const PageEntry& a, const PageEntry& b) { return smaller(b, a); };
  // Once the page is full, an amount not above its smallest is later than it, or smaller.
  float floor = -std::numeric_limits<float>::infinity();
  long seen = 0;
  streamRecords(blockRecords, [&](const char* records, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const char* record = records + i * kPlayerRecordLength;
      float money;
      std::memcpy(&money, record + kPlayerMoneyOffset, sizeof money);
      if (!std::isfinite(money)) money = 0;
      if (money <= floor) continue;
      PageEntry entry{money, seen + static_cast<long>(i), {}};
      std::memcpy(entry.name, record, kListNameLength);
      best.push_back(entry);
      std::push_heap(best.begin(), best.end(), larger);
      if (best.size() > kFirstScreenEntries) {
        std::pop_heap(best.begin(), best.end(), larger);
        best.pop_back();
      }
      if (best.size() == kFirstScreenEntries) floor = best.front().money;
    }
    seen += static_cast<long>(count);
    return false;
  });
  std::sort(best.begin(), best.end(), larger);
  std::vector<std::string> page;
  for (size_t k = 0; k < best.size(); ++k) {
    std::string line = std::to_string(k + 1);
    line.resize(5, ' ');
    page.push_back(line + std::string(best[k].name, kListNameLength) + "$" +
                   moneyText(best[k].money));
  }
  benchmark::DoNotOptimize(page.data());
}

void firstScreenAgainstBestPage(benchmark::State& state) {
  board().use(static_cast<size_t>(state.range(0)));
  ListDoor list;
  const size_t block = fastestBlock(bestPagePass);
  againstLimit(
      state,
      [&] {
        list.keyboard.type("A");
        if (!showHighScores(list.door)) throw std::runtime_error("no pause");
      },
      [&] { bestPagePass(block); });
  state.counters["pass_block_records"] = static_cast<double>(block);
}

// On to the second pause, answered with the abort key.
void secondScreen(benchmark::State& state) {
  board().use(static_cast<size_t>(state.range(0)));
  ListDoor list;
  const size_t heapBefore = startMemoryWatch();
  for (auto _ : state) {
    // A key typed before a pause would be a key after a full answer: the second comes later.
    list.keyboard.type(" ");
    list.keyboard.typeAfter(1, "A");
    if (!showHighScores(list.door)) throw std::runtime_error("no pause");
  }
  reportMemory(state, heapBefore);
}

// Every line of the list made.
void wholeList(benchmark::State& state) {
  board().use(static_cast<size_t>(state.range(0)));
  DiskFileSystem files;
  const size_t heapBefore = startMemoryWatch();
  for (auto _ : state) {
    HighScores scores(files, kFirstScreenEntries);
    for (size_t position = 0; position < scores.size(); ++position) {
      benchmark::DoNotOptimize(scores.line(position));
    }
  }
  reportMemory(state, heapBefore);
}

void richestEntriesOfTheList(benchmark::State& state) {
  const std::vector<float> board = amountsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(richestEntries(board, kFirstScreenEntries));
}

BENCHMARK(logInAgainstScan)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstScreenAgainstBestPage)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(secondScreen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(richestEntriesOfTheList)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({1000000, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
