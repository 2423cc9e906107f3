// How many write() calls a round makes on the caller's line, with the caller's output sent
// piece by piece (as before) and collected into one write per screen (as the door does).
//
//   build/caller_writes_bench [rounds] [seed]
//
// The round driver plays seeded rounds in-process, in colour and in plain text, on a
// standard I/O line over a pseudo-terminal, with the sysop watching; a caller on the
// terminal's other end answers every question (call, bet 10, no discards, no pawn, any key
// at a pause) as it comes. The rounds' pauses are real: ten rounds take a few seconds.
// Every write() the door makes is counted, and the bytes the caller received both ways are
// compared: they must be the same, byte for byte.
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/money.h"
#include "core/random_source.h"
#include "game/game_state.h"
#include "game/round_driver.h"
#include "platform/clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/fakes/null_screen.h"
#include "platform/file_system.h"
#include "platform/input_waiter.h"
#include "platform/stdio_line.h"
#include "term/door.h"

namespace {

// Only the door's thread counts its writes, not the caller's keys on the other thread.
std::atomic<long> gDoorWrites{0};
thread_local bool tCountWrites = false;

}  // namespace

// Every write() of this program comes here, the door's own included. The C library
// declares it with reserved names for the parameters, which this definition may not take.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (tCountWrites) gDoorWrites.fetch_add(1);
  return ::syscall(SYS_write, fd, bytes, count);
}

namespace bravano {
namespace {

constexpr long kDefaultRounds = 10;
constexpr std::uint32_t kDefaultSeed = 20240611;
constexpr int kReadSize = 65536;
constexpr int kQuietMs = 50;
constexpr Money kPlayersMoney = 100000;
constexpr Money kHousesMoney = 1000000;
constexpr long kGoalWritesPerRound = 30;

struct Answer {
  const char* prompt;
  const char* keys;  // nullptr: the card's own number, for the plain form's "Card #n: "
};

// Every question of a round and the answer it gets.
const Answer kAnswers[] = {
    {"Do you wish to <C>all, <R>aise, <F>old, or <Q>uit? ", "C"},
    {"Do you wish to <B>et, <F>old, or <Q>uit? ", "B"},
    {"How much do you want to bet? (Max = $", "10\r"},
    {" to raise? (Max = $", "10\r"},
    {"How many cards do you wish to discard? (Default=", "\r"},
    {"Card #", nullptr},
    {"Space Bar to select, P to Pick, and D to Draw: ", "D"},
    {"Do you want to do this? (Y/n): ", "n"},
    {" to continue... (A aborts to ", " "},
};

// The caller at the terminal's other end: reads everything the door sends and answers each
// question once it has come.
class AnsweringCaller {
 public:
  explicit AnsweringCaller(int master) : master_(master), thread_([this] { run(); }) {}
  ~AnsweringCaller() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  AnsweringCaller(const AnsweringCaller&) = delete;
  AnsweringCaller& operator=(const AnsweringCaller&) = delete;

  // Everything received, once the door has stopped sending.
  std::string received() {
    for (;;) {
      const size_t before = size_.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(4 * kQuietMs));
      if (size_.load() == before) break;
    }
    stop_ = true;
    thread_.join();
    return seen_;
  }

 private:
  void run() {
    std::vector<char> buffer(kReadSize);
    while (!stop_) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, kQuietMs) <= 0) continue;
      const ssize_t n = ::read(master_, buffer.data(), buffer.size());
      if (n <= 0) continue;
      seen_.append(buffer.data(), static_cast<size_t>(n));
      size_ = seen_.size();
      answerWhatCame();
    }
  }

  void answerWhatCame() {
    for (;;) {
      size_t earliest = std::string::npos;
      const Answer* answer = nullptr;
      for (const Answer& candidate : kAnswers) {
        const size_t at = seen_.find(candidate.prompt, answeredUpTo_);
        if (at < earliest) {
          earliest = at;
          answer = &candidate;
        }
      }
      if (answer == nullptr) return;
      const size_t end = earliest + std::string(answer->prompt).size();
      std::string keys;
      if (answer->keys != nullptr) {
        keys = answer->keys;
      } else if (end < seen_.size()) {
        keys = seen_.substr(end, 1);  // "Card #2: " is answered 2
      } else {
        return;  // the number has not come yet
      }
      answeredUpTo_ = end;
      if (::syscall(SYS_write, master_, keys.data(), keys.size()) < 0) return;
    }
  }

  int master_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> size_{0};
  std::string seen_;
  size_t answeredUpTo_ = 0;
  std::thread thread_;
};

std::vector<std::string> cardArt() {
  std::FILE* file = std::fopen(BRAVANO_SHARE_DIR "/BRAVANO.CRD", "rb");
  if (file == nullptr) throw std::runtime_error("no " BRAVANO_SHARE_DIR "/BRAVANO.CRD");
  std::string content;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) content.append(chunk, n);
  std::fclose(file);
  return splitLines(content);
}

struct Played {
  std::string received;
  long writes = 0;
  long rounds = 0;
};

// The rounds of one seeded game, on a pseudo-terminal.
Played playRounds(bool colour, bool collecting, long rounds, std::uint32_t seed) {
  termios raw{};
  cfmakeraw(&raw);
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) throw std::runtime_error("openpty");

  SystemClock clock;
  NullScreen screen;
  NullKeyboard keyboard;
  MemoryFileSystem files;
  PollWaiter waiter;
  SeededRandom random(seed);
  Devices devices{
      screen, keyboard, clock, files, waiter, {}, std::make_unique<StdioLine>(slave, slave)};
  Door door(devices, random);
  door.session.localMode = false;
  // The sysop watches: every piece in colour is followed by its colour again.
  door.session.localDisplayOn = true;
  door.session.sessionOpen = true;
  door.session.graphicsMode = colour ? kAnsiGraphics : kPlainGraphics;
  door.session.config.bbsName = "Bench BBS";
  door.terminal.startSessionTimer();
  door.terminal.drawStatusLine();
  door.terminal.collectCallerOutput(collecting);
  GameState game;
  game.cardArt = cardArt();
  game.playerMoney = kPlayersMoney;
  game.houseMoney() = kHousesMoney;

  Played played;
  {
    AnsweringCaller caller(master);
    RoundDriver driver(door, game);
    tCountWrites = true;
    gDoorWrites = 0;
    RoundState state = RoundState::RoundStart;
    for (; played.rounds < rounds && state != RoundState::GameEnd; ++played.rounds) {
      do {
        state = driver.step(state);
      } while (state != RoundState::RoundStart && state != RoundState::GameEnd);
    }
    door.terminal.sendCollectedOutput();
    tCountWrites = false;
    played.writes = gDoorWrites.load();
    played.received = caller.received();
  }
  devices.line.reset();
  ::close(master);
  ::close(slave);
  return played;
}

int run(long rounds, std::uint32_t seed) {
  std::printf("caller_writes_bench: %ld seeded rounds (seed %u) on a pseudo-terminal\n", rounds,
              seed);
  bool allSame = true;
  for (const bool colour : {true, false}) {
    const Played before = playRounds(colour, false, rounds, seed);
    const Played after = playRounds(colour, true, rounds, seed);
    const bool same = before.received == after.received && before.rounds == after.rounds;
    allSame = allSame && same;
    const double perRoundBefore =
        static_cast<double>(before.writes) / static_cast<double>(before.rounds);
    const double perRoundAfter =
        static_cast<double>(after.writes) / static_cast<double>(after.rounds);
    std::printf("%-7s piece by piece: %6.1f writes a round (%ld in %ld rounds, %zu bytes)\n",
                colour ? "colour" : "plain", perRoundBefore, before.writes, before.rounds,
                before.received.size());
    std::printf(
        "%-7s collected:      %6.1f writes a round (%ld in %ld rounds, %zu bytes), "
        "%.0f bytes a write; bytes %s; goal %ld or fewer: %s\n",
        "", perRoundAfter, after.writes, after.rounds, after.received.size(),
        static_cast<double>(after.received.size()) / static_cast<double>(after.writes),
        same ? "identical" : "DIFFERENT", kGoalWritesPerRound,
        perRoundAfter <= static_cast<double>(kGoalWritesPerRound) ? "met" : "MISSED");
  }
  return allSame ? 0 : 1;
}

}  // namespace
}  // namespace bravano

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? std::atol(argv[1]) : bravano::kDefaultRounds;
  const auto seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))
                             : bravano::kDefaultSeed;
  try {
    return bravano::run(rounds, seed);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "caller_writes_bench: %s\n", failure.what());
    return 2;
  }
}
