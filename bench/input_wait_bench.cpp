// What the door costs while it waits for a key, and how fast a key comes back as its echo.
//
//   build/input_wait_bench [path/to/bravano]
//
// 1. Processor time while waiting 10 seconds at a prompt:
//    a. in-process, a remote session at askLine on a pseudo-terminal line with the real
//       clock and poll-based wait, ended by its idle timeout (so the wait has a deadline);
//    b. the door program itself at a local prompt (the colour question): its processor
//       time over a 10 second wait, read from its own processor-time clock before and after.
// 2. The median time from a key sent on a pseudo-terminal to its echo coming back:
//    a. a remote caller's key, echoed by askLine on the caller's line;
//    b. a sysop's key at the door program's name prompt, echoed on the rendered screen.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/number_text.h"
#include "core/program_end.h"
#include "core/random_source.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/disk_file_system.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/input_waiter.h"
#include "platform/vterm_screen.h"
#include "term/door.h"

namespace bravano {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWaitSeconds = 10;
constexpr int kEchoSamples = 200;
constexpr int kCharactersPerLine = 40;
constexpr int kQuietMs = 300;
constexpr int kReplyTimeoutMs = 5000;
constexpr unsigned char kDelete = 127;

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}
double cpuSeconds(const rusage& usage) {
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double selfCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return cpuSeconds(usage);
}

// Reads what is there within waitMs; the bytes read, or nothing when none came.
std::optional<std::string> readSome(int fd, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, waitMs) <= 0) return std::nullopt;
  char buffer[8192];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(n));
}

// Reads until the program has been silent for kQuietMs.
void readUntilQuiet(int fd) {
  while (readSome(fd, kQuietMs)) {
  }
}

void sendKey(int fd, unsigned char key) {
  if (::write(fd, &key, 1) != 1) throw std::runtime_error("the key could not be sent");
}

// Sends a key and times the first byte of the answer, then takes the rest of it.
double keyToEcho(int fd, unsigned char key) {
  const auto sent = Clock::now();
  sendKey(fd, key);
  if (!readSome(fd, kReplyTimeoutMs)) throw std::runtime_error("no echo came back");
  const auto echoed = Clock::now();
  while (readSome(fd, 0)) {
  }
  return std::chrono::duration<double>(echoed - sent).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void printEchoFigures(const char* label, const std::vector<double>& samples) {
  std::printf("%s\n  median %.4f ms, 90th percentile %.4f ms, fastest %.4f ms (%zu keys)\n", label,
              median(samples) * 1e3, percentile(samples, 0.9) * 1e3,
              *std::min_element(samples.begin(), samples.end()) * 1e3, samples.size());
}

// The caller's line on a pseudo-terminal.
class PtyCallerLine : public CallerLine {
 public:
  explicit PtyCallerLine(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  bool charWaiting() override {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }
  std::optional<unsigned char> readChar() override {
    if (!charWaiting()) return std::nullopt;
    unsigned char c = 0;
    return ::read(fd_, &c, 1) == 1 ? std::optional<unsigned char>(c) : std::nullopt;
  }
  bool carrierPresent() override {
    pollfd p{fd_, POLLIN, 0};
    return !(::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0);
  }
  int waitDescriptor() const override { return fd_; }

 private:
  int fd_;
};

// A remote session on the line, with nothing on the local side but the emulated screen.
struct RemoteDoor {
  explicit RemoteDoor(int lineFd, const std::string& idleMinutes)
      : devices{screen,
                keyboard,
                clock,
                files,
                waiter,
                nullptr,
                std::make_unique<PtyCallerLine>(lineFd)},
        door(devices, random) {
    DoorSession& session = door.session;
    session.localMode = false;
    session.sessionOpen = true;
    session.config.idleMinutesText = idleMinutes;
    session.config.idleMinutes = textToNumber(idleMinutes);
    session.callerFirstName = "Bench";
    session.callerLastName = "Caller";
    door.terminal.startSessionTimer();
    door.terminal.drawStatusLine();
  }
  SystemClock clock;
  DiskFileSystem files;
  PollWaiter waiter;
  VtermScreen screen;
  NullKeyboard keyboard;
  SeededRandom random{1};
  Devices devices;
  Door door;
};

struct PtyPair {
  PtyPair() {
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
      throw std::runtime_error("openpty");
  }
  ~PtyPair() {
    ::close(master);
    ::close(slave);
  }
  int master = -1;
  int slave = -1;
};

void sleepUntilTheNextWholeSecond() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::this_thread::sleep_for(std::chrono::nanoseconds(1000000000L - now.tv_nsec));
}

// 1a: askLine waits for the idle timeout of 9 seconds after the second it began in, so a
// wait begun at a whole second lasts 10 seconds.
void remoteIdleWait() {
  PtyPair pty;
  RemoteDoor remote(pty.slave, "0.15");
  sleepUntilTheNextWholeSecond();
  const double cpuBefore = selfCpuSeconds();
  const auto start = Clock::now();
  try {
    remote.door.terminal.askLine("Your bet? ", 4);
  } catch (const ProgramEnd&) {
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = selfCpuSeconds() - cpuBefore;
  std::printf(
      "1a. processor time of a remote session waiting at askLine (in-process, %.2f s wait)\n"
      "  %.6f CPU seconds (%.6f per 10 s), goal below 0.01\n",
      wall, cpu, cpu * kWaitSeconds / wall);
}

// 2a: the caller types on the line; askLine echoes each key.
void remoteKeyToEcho() {
  PtyPair pty;
  const pid_t child = ::fork();
  if (child == 0) {
    RemoteDoor remote(pty.slave, "10");
    try {
      for (;;) remote.door.terminal.askLine("", 0);
    } catch (...) {
    }
    ::_exit(0);
  }
  readUntilQuiet(pty.master);
  std::vector<double> samples;
  for (int i = 0; i < kEchoSamples; ++i) {
    samples.push_back(keyToEcho(pty.master, static_cast<unsigned char>('a' + i % 26)));
    if (i % kCharactersPerLine == kCharactersPerLine - 1) keyToEcho(pty.master, '\r');
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  printEchoFigures("2a. caller's key to its echo on the caller's line (askLine, remote session)",
                   samples);
}

// The door program on a pseudo-terminal of 80 x 25, in a scratch folder. The binary's path
// is taken from the current folder, before the child changes to the scratch folder.
class DoorProgram {
 public:
  DoorProgram(const std::string& binary, const std::string& folder) {
    const std::string path = std::filesystem::absolute(binary).string();
    // Closed by a successful exec; a failed one writes its errno there first.
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
      ::close(failure[0]);
      int error = 0;
      if (::chdir(folder.c_str()) == 0) {
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        char term[] = "TERM=xterm";
        char* const envp[] = {term, nullptr};
        ::execve(path.c_str(), argv, envp);
      }
      error = errno;
      (void)!::write(failure[1], &error, sizeof error);
      ::_exit(127);
    }
    ::close(failure[1]);
    int error = 0;
    const ssize_t n = ::read(failure[0], &error, sizeof error);
    ::close(failure[0]);
    if (n == static_cast<ssize_t>(sizeof error)) {
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      throw std::runtime_error("cannot start " + path + ": " + std::strerror(error));
    }
  }
  ~DoorProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
  }
  int master() const { return master_; }
  void type(const std::string& text) {
    for (unsigned char c : text) sendKey(master_, c);
  }
  // The processor time the program has used so far, all its threads.
  double cpuSeconds() const {
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(pid_, &clock) != 0 || ::clock_gettime(clock, &used) != 0) {
      throw std::runtime_error("the door program's processor time cannot be read");
    }
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
  }
  // Ends the door (SIGTERM ends it through its carrier path).
  void end() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) readSome(master_, 10);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
};

// 1b: the processor time of the door program over 10 s at its prompt, in the same run: the
// difference of two runs would hold the noise of two start-ups.
void programIdleWait(const std::string& binary, const std::string& folder) {
  DoorProgram door(binary, folder);
  readUntilQuiet(door.master());
  door.type("Bench Sysop\r");
  readUntilQuiet(door.master());
  const double cpuBefore = door.cpuSeconds();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kWaitSeconds));
  const double cpuAfter = door.cpuSeconds();
  const double cpu = cpuAfter - cpuBefore;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  door.end();
  std::printf(
      "1b. processor time of the door program waiting 10 s at a local prompt\n"
      "  %.6f CPU seconds (%.6f per 10 s; %.6f s since it started), goal below 0.01\n",
      cpu, cpu * kWaitSeconds / wall, cpuAfter);
}

// 2b: the sysop types at the name prompt; each key comes back drawn on the screen.
void programKeyToEcho(const std::string& binary, const std::string& folder) {
  DoorProgram door(binary, folder);
  readUntilQuiet(door.master());
  std::vector<double> samples;
  for (int i = 0; i < kEchoSamples; ++i) {
    samples.push_back(keyToEcho(door.master(), static_cast<unsigned char>('a' + i % 26)));
    keyToEcho(door.master(), kDelete);
  }
  door.end();
  printEchoFigures(
      "2b. sysop's key to its echo on the rendered screen (the door program, name prompt)",
      samples);
}

std::string siblingProgram(const char* name) {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return name;
  std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/') + 1) + name;
}

}  // namespace
}  // namespace bravano

int main(int argc, char** argv) {
  using namespace bravano;
  const std::string binary = argc > 1 ? argv[1] : siblingProgram("bravano");
  char pattern[] = "/tmp/bravano-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::signal(SIGPIPE, SIG_IGN);
  try {
    remoteIdleWait();
    programIdleWait(binary, folder);
    remoteKeyToEcho();
    programKeyToEcho(binary, folder);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "input_wait_bench: %s (door program: %s)\n", failure.what(),
                 binary.c_str());
    std::filesystem::remove_all(folder);
    return 1;
  }
  // With whatever the door made there.
  std::filesystem::remove_all(folder);
  return 0;
}
