#pragma once
// The door as the BBS runs it: the real program in a scratch folder of its own, its caller
// on a pseudo-terminal standing in for the modem, and the sysop's screen on a second one
// (or no terminal at all).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "support/child_programs.h"
#include "support/scratch_folder.h"
#include "support/terminal_screen.h"

namespace bravano::test_support {

using namespace std::chrono_literals;

// A pseudo-terminal pair. The test holds the master; the door opens the slave by its path
// (the caller's line) or has it as its standard input and output (the sysop's console).
class PtyPair {
 public:
  PtyPair() {
    char name[256] = {};
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master_, &slave_, name, nullptr, &size) != 0) return;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
  }
  ~PtyPair() {
    hangUp();
    if (slave_ >= 0) ::close(slave_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slavePath() const { return slavePath_; }

  // The next count bytes from the other end, or fewer when nothing more comes for a while.
  std::string receive(size_t count, std::chrono::milliseconds quiet = 3000ms) {
    while (arrived_.size() < count) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(quiet.count())) <= 0) break;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      arrived_.append(buffer, static_cast<size_t>(n));
    }
    const std::string got = arrived_.substr(0, count);
    arrived_.erase(0, got.size());
    return got;
  }
  void type(const std::string& text) {
    [[maybe_unused]] ssize_t n = ::write(master_, text.data(), text.size());
  }
  // The caller hangs up: the master end closes.
  void hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  std::string arrived_;  // read but not yet asked for
};

// The terminal at the other end. The sysop's console is a UTF-8 terminal. A caller's is a
// PC's: the PC character set, so that the card pictures, the suits and the discard mark
// show as the PC shows them, and the ANSI of the PC's console driver, where clearing the
// screen (ESC[2J, or a form feed) also homes the cursor and ESC[s and ESC[u save and
// restore its place.
enum class Charset { Utf8, Pc };

// What a PC terminal makes of the door's bytes, said to the emulator. A sequence split
// between two pieces waits in `pending` for the rest.
inline std::string asPcTerminal(std::string& pending, std::string_view piece) {
  std::string bytes = pending + std::string(piece);
  pending.clear();
  const size_t escape = bytes.rfind('\x1b');
  if (escape != std::string::npos) {
    size_t end = escape + 1;
    if (end < bytes.size() && bytes[end] == '[') {
      ++end;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
    }
    if (end >= bytes.size()) {
      pending = bytes.substr(escape);
      bytes.erase(escape);
    }
  }
  std::string said;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const std::string_view rest = std::string_view(bytes).substr(i);
    if (rest.starts_with("\x1b[s")) {
      said +=
          "\x1b"
          "7";
      i += 2;
    } else if (rest.starts_with("\x1b[u")) {
      said +=
          "\x1b"
          "8";
      i += 2;
    } else if (rest.starts_with("\x1b[2J")) {
      said += "\x1b[2J\x1b[H";
      i += 3;
    } else if (bytes[i] == '\f') {
      said += "\x1b[2J\x1b[H";
    } else {
      said += cp437ToUtf8(rest.substr(0, 1));
    }
  }
  return said;
}

// A screen as a terminal shows it: what the door draws on its console (the sysop's screen)
// or sends down the caller's line, read from the master end as it comes, on a thread of its
// own, and kept in a TerminalScreen (without an alternate screen).
class ConsoleMirror {
 public:
  explicit ConsoleMirror(PtyPair& console, Charset charset = Charset::Utf8)
      : console_(console), charset_(charset), screen_(kRows, kColumns, false) {
    reader_ = std::thread([this] { readAll(); });
  }
  ~ConsoleMirror() {
    stop_ = true;
    reader_.join();
  }
  ConsoleMirror(const ConsoleMirror&) = delete;
  ConsoleMirror& operator=(const ConsoleMirror&) = delete;

  // A row's characters (1-based), non-ASCII as '?'.
  std::string row(int row) {
    std::lock_guard<std::mutex> lock(mutex_);
    return rowText(row);
  }
  // Whether the text is on the screen, also where it wraps from one row to the next.
  bool shows(const std::string& text) {
    std::string screen;
    for (int r = 1; r <= kRows; ++r) screen += row(r);
    return screen.find(text) != std::string::npos;
  }
  // Waits until the screen shows the text.
  bool waitToShow(const std::string& text, std::chrono::milliseconds limit = 5000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!shows(text)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  // The cursor's place, 1-based.
  int cursorRow() {
    std::lock_guard<std::mutex> lock(mutex_);
    return screen_.cursorRow();
  }
  int cursorColumn() {
    std::lock_guard<std::mutex> lock(mutex_);
    return screen_.cursorColumn();
  }
  // The text left of the cursor on its row: a prompt that the door waits at ends there.
  std::string beforeCursor() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rowText(screen_.cursorRow()).substr(0, static_cast<size_t>(screen_.cursorColumn() - 1));
  }
  // Every row and the cursor's place, taken at one moment: it changes whenever the door
  // draws something.
  std::string snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string picture;
    for (int r = 1; r <= kRows; ++r) picture += rowText(r) + "\n";
    return picture + "cursor " + std::to_string(screen_.cursorRow()) + ";" +
           std::to_string(screen_.cursorColumn());
  }
  // Waits until the condition holds.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  // Everything received so far without its escape sequences: also text that was drawn
  // and cleared away again before a test could look.
  std::string transcriptText() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (size_t i = 0; i < received_.size(); ++i) {
      if (received_[i] != '\x1b') {
        text += received_[i];
        continue;
      }
      if (i + 1 < received_.size() && received_[i + 1] == '[') {
        i += 2;
        while (i < received_.size() && (received_[i] < 0x40 || received_[i] > 0x7e)) ++i;
      } else {
        ++i;
      }
    }
    return text;
  }

 private:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Every column, non-ASCII as '?'; with the mutex held.
  std::string rowText(int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
      const char32_t ch = screen_.cell(row, column).ch;
      text += ch < 128 ? static_cast<char>(ch) : '?';
    }
    return text;
  }

  void readAll() {
    while (!stop_) {
      pollfd ready{console_.master(), POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      if ((ready.revents & POLLIN) == 0) {
        std::this_thread::sleep_for(10ms);  // the door has closed its console
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::read(console_.master(), buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<size_t>(n));
      const std::string_view piece(buffer, static_cast<size_t>(n));
      const std::string shown =
          charset_ == Charset::Pc ? asPcTerminal(unsaid_, piece) : std::string(piece);
      screen_.write(shown);
    }
  }

  PtyPair& console_;
  const Charset charset_;
  TerminalScreen screen_;
  std::mutex mutex_;
  std::string received_;  // every byte, as it came
  std::string unsaid_;    // the start of a sequence, for a PC terminal
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

// The door program started in a folder with a command line; its standard input, output and
// error on the console's slave, or on /dev/null when there is no console.
class DoorProcess {
 public:
  DoorProcess(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
              const PtyPair* console)
      : program_(BRAVANO_BINARY), folder_(folder.string()), arguments_(arguments) {
    // Everything the child needs is made before the fork: the test has threads.
    std::vector<char*> argv{program_.data()};
    for (auto& argument : arguments_) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int screen = console ? console->slave() : ::open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_ = ::fork();
    if (pid_ == 0) {
      // A session of its own, so no terminal of the test's reaches it.
      ::setsid();
      if (::chdir(folder_.c_str()) != 0) ::_exit(127);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(screen, fd);
      ::execv(program_.c_str(), argv.data());
      ::_exit(127);
    }
    if (!console) ::close(screen);
  }
  ~DoorProcess() {
    if (!exitStatus_) endProcess(pid_);
  }
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // The exit status once the program has ended within the limit, else nothing.
  std::optional<int> waitForExit(std::chrono::milliseconds limit) {
    if (!exitStatus_) {
      exitStatus_ = test_support::waitForExit(pid_, static_cast<int>(limit.count()));
    }
    return exitStatus_;
  }

 private:
  std::string program_;
  std::string folder_;
  std::vector<std::string> arguments_;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
};

}  // namespace bravano::test_support
