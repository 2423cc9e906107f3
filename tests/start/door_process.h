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
#include <vterm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bravano::test_door {

using namespace std::chrono_literals;

// A folder of its own for one run, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bravano-door-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::filesystem::path path_;
};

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

// The sysop's screen as a terminal shows it: what the door draws on its console, read
// from the console's master end as it comes and kept in a terminal emulator.
class ConsoleMirror {
 public:
  explicit ConsoleMirror(PtyPair& console) : console_(console), vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    reader_ = std::thread([this] { readAll(); });
  }
  ~ConsoleMirror() {
    stop_ = true;
    reader_.join();
    vterm_free(vt_);
  }
  ConsoleMirror(const ConsoleMirror&) = delete;
  ConsoleMirror& operator=(const ConsoleMirror&) = delete;

  // A row's characters (1-based), non-ASCII as '?'.
  std::string row(int row) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (int column = 0; column < 80; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
      const uint32_t ch = cell.chars[0];
      text += ch == 0 ? ' ' : ch < 128 ? static_cast<char>(ch) : '?';
    }
    return text;
  }
  // Whether the text is on the screen, also where it wraps from one row to the next.
  bool shows(const std::string& text) {
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += row(r);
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

 private:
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
      vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    }
  }

  PtyPair& console_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::mutex mutex_;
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
    if (pid_ > 0 && !exitStatus_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // The exit status once the program has ended within the limit, else nothing.
  std::optional<int> waitForExit(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!exitStatus_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(5ms);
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

}  // namespace bravano::test_door
