#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "pctext/cp437.h"

namespace bravano {
namespace {

constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
constexpr int kPollSliceMs = 20;
constexpr auto kPollSlice = std::chrono::milliseconds(kPollSliceMs);
// The reader's look again after the program has closed its end.
constexpr auto kClosedLook = std::chrono::milliseconds(10);
// The most the rest of a program's output may take to arrive once it has ended.
constexpr auto kRestArrives = std::chrono::milliseconds(2000);
constexpr int kExitBySignal = 128;
constexpr int kCannotStart = 127;
constexpr int kNoFolder = 126;
constexpr size_t kReadSize = 4096;

bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7e;
}

// What a PC terminal makes of the door's bytes, said to the emulator. A sequence split
// between two pieces waits in `pending` for the rest.
std::string asPcTerminal(std::string& pending, std::string_view piece) {
  std::string bytes = pending + std::string(piece);
  pending.clear();
  const size_t escape = bytes.rfind('\x1b');
  if (escape != std::string::npos) {
    size_t end = escape + 1;
    if (end < bytes.size() && bytes[end] == '[') {
      ++end;
      while (end < bytes.size() && !isFinalByte(bytes[end])) ++end;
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

}  // namespace

PtySession::PtySession(const PtyTerminal& terminal)
    : terminal_(terminal), screen_(terminal.rows, terminal.columns, terminal.alternateScreen) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(terminal.rows);
  size.ws_col = static_cast<unsigned short>(terminal.columns);
  constexpr size_t kTerminalNameSize = 256;
  char name[kTerminalNameSize] = {};
  if (::openpty(&master_, &slave_, name, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  terminalName_ = name;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  // A program started here has it as its standard input and output; nothing else started
  // later does.
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  ::tcgetattr(slave_, &initialSettings_);
  reader_ = std::thread([this] { readAll(); });
}

PtySession::PtySession(const PtyCommand& command, const PtyTerminal& terminal)
    : PtySession(terminal) {
  start(command);
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exitCode_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  hangUp();
  ::close(slave_);
}

void PtySession::start(const PtyCommand& command) {
  if (pid_ > 0) throw std::logic_error("a program runs on this terminal already");
  // Everything the child needs is made before the fork: the test has threads.
  std::vector<std::string> env = command.env;
  if (std::none_of(env.begin(), env.end(),
                   [](const std::string& v) { return v.rfind("TERM=", 0) == 0; })) {
    env.push_back("TERM=xterm");
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(command.path.c_str()));
  for (const auto& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& value : env) envp.push_back(const_cast<char*>(value.c_str()));
  envp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A session of its own, with this terminal as its controlling terminal.
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    ::dup2(slave_, STDERR_FILENO);
    if (slave_ > STDERR_FILENO) ::close(slave_);
    // The test runner may have blocked or ignored signals; the program starts clean.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) ::signal(signal, SIG_DFL);
    if (!command.cwd.empty() && ::chdir(command.cwd.c_str()) != 0) ::_exit(kNoFolder);
    if (command.keepEnvironment) {
      ::execv(command.path.c_str(), argv.data());
    } else {
      ::execve(command.path.c_str(), argv.data(), envp.data());
    }
    ::_exit(kCannotStart);
  }
}

void PtySession::send(std::string_view bytes) {
  if (master_ < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("writing to the pseudo-terminal failed");
    }
    done += static_cast<size_t>(n);
  }
}

void PtySession::hangUp() {
  stopReading();
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void PtySession::readAvailable(std::chrono::milliseconds wait) {
  feedSome(wait);
}

void PtySession::resize(int rows, int columns) {
  while (feedSome(std::chrono::milliseconds(0))) {
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
  screen_.resize(rows, columns);
}

void PtySession::stopTakingOutput() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
}

void PtySession::takeOutputAgain() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
}

bool PtySession::full() const {
  pollfd room{slave_, POLLOUT, 0};
  return ::poll(&room, 1, 0) == 0;
}

void PtySession::readAll() {
  for (;;) {
    bool paused = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      paused = paused_;
    }
    if (paused) {
      std::this_thread::sleep_for(kPollSlice);
      continue;
    }
    pollfd ready{master_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, kPollSliceMs);
    if (polled > 0 && (ready.revents & POLLIN) == 0) {
      std::this_thread::sleep_for(kClosedLook);  // nothing holds the other end any more
    }
    if (polled <= 0 || (ready.revents & POLLIN) == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++quietPolls_;
      arrived_.notify_all();
      continue;
    }
    char buffer[kReadSize];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.append(buffer, static_cast<size_t>(n));
    arrived_.notify_all();
  }
}

void PtySession::stopReading() {
  if (!reader_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  reader_.join();
}

bool PtySession::take(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  arrived_.wait_for(lock, wait, [&] { return !incoming_.empty(); });
  if (incoming_.empty()) return false;
  unfed_ += incoming_;
  transcript_ += incoming_;
  incoming_.clear();
  return true;
}

bool PtySession::feedSome(std::chrono::milliseconds wait) {
  if (unfed_.empty() && !take(wait)) return false;
  // Stop before the program leaves the alternate screen, so that a wait sees what it
  // drew there last.
  size_t end = unfed_.find(kLeaveAlternateScreen, 1);
  if (end == std::string::npos) end = unfed_.size();
  show(std::string_view(unfed_).substr(0, end));
  unfed_.erase(0, end);
  return true;
}

void PtySession::show(std::string_view piece) {
  if (terminal_.charset == Charset::Pc) {
    screen_.write(asPcTerminal(pcPending_, piece));
  } else {
    screen_.write(piece);
  }
}

bool PtySession::waitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!feedSome(kPollSlice)) {
      reap(false);
      // A program that has ended and said everything will not change the screen again.
      if (exitCode_ && unfed_.empty()) {
        takeTheRest();
        if (!feedSome(std::chrono::milliseconds(0))) return condition();
      }
    }
  }
}

bool PtySession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return waitFor([&] { return shows(text); }, timeout);
}

std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
  waitFor(
      [&] {
        reap(false);
        return exitCode_.has_value();
      },
      timeout);
  // What the program wrote before it ended is all there.
  if (exitCode_) takeTheRest();
  while (feedSome(std::chrono::milliseconds(0))) {
  }
  return exitCode_;
}

void PtySession::reap(bool block) {
  if (exitCode_ || pid_ <= 0) return;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done != pid_) return;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exitCode_ = kExitBySignal + WTERMSIG(status);
}

void PtySession::takeTheRest() {
  if (restTaken_) return;
  {
    // Two polls that found nothing after the end: the second began after all of it had
    // come, and the reader had read it. A reader stopped by the test reads it later.
    std::unique_lock<std::mutex> lock(mutex_);
    if (paused_) return;
    restTaken_ = true;
    const long seen = quietPolls_;
    arrived_.wait_for(lock, kRestArrives, [&] { return stop_ || quietPolls_ >= seen + 2; });
  }
  take(std::chrono::milliseconds(0));
}

std::string PtySession::receive(size_t count, std::chrono::milliseconds quiet) {
  while (transcript_.size() - readUpTo_ < count && take(quiet)) {
  }
  std::string got = transcript_.substr(readUpTo_, count);
  readUpTo_ += got.size();
  return got;
}

bool PtySession::waitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
  size_t at = std::string::npos;
  if (!waitFor(
          [&] {
            at = transcript_.find(text, readUpTo_);
            return at != std::string::npos;
          },
          timeout)) {
    return false;
  }
  readUpTo_ = at + text.size();
  return true;
}

std::string PtySession::transcriptText() const {
  std::string text;
  for (size_t i = 0; i < transcript_.size(); ++i) {
    if (transcript_[i] != '\x1b') {
      text += transcript_[i];
      continue;
    }
    if (i + 1 < transcript_.size() && transcript_[i + 1] == '[') {
      i += 2;
      while (i < transcript_.size() && !isFinalByte(transcript_[i])) ++i;
    } else {
      ++i;
    }
  }
  return text;
}

std::string PtySession::row(int row) const {
  return screen_.row(row);
}

std::string PtySession::asciiRow(int row) const {
  std::string text;
  for (int column = 1; column <= screen_.columns(); ++column) {
    const char32_t ch = screen_.cell(row, column).ch;
    text += ch < 128 ? static_cast<char>(ch) : '?';
  }
  return text;
}

bool PtySession::shows(std::string_view text) const {
  std::string screen;
  for (int r = 1; r <= screen_.rows(); ++r) {
    for (int column = 1; column <= screen_.columns(); ++column) {
      appendUtf8(screen, screen_.cell(r, column).ch);
    }
  }
  return screen.find(text) != std::string::npos;
}

std::string PtySession::beforeCursor() const {
  return asciiRow(cursorRow()).substr(0, static_cast<size_t>(cursorColumn() - 1));
}

std::string PtySession::screenText() const {
  std::string text;
  for (int r = 1; r <= screen_.rows(); ++r) text += row(r) + "\n";
  return text;
}

std::string PtySession::snapshot() const {
  return screenText() + "cursor " + std::to_string(cursorRow()) + ";" +
         std::to_string(cursorColumn());
}

PtyCell PtySession::cell(int row, int column) const {
  return screen_.cell(row, column);
}

int PtySession::cursorRow() const {
  return screen_.cursorRow();
}

int PtySession::cursorColumn() const {
  return screen_.cursorColumn();
}

termios PtySession::currentSettings() const {
  termios settings{};
  ::tcgetattr(slave_, &settings);
  return settings;
}

}  // namespace bravano
