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
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bravano {
namespace {

constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
constexpr int kPollSliceMs = 20;
constexpr int kExitBySignal = 128;

}  // namespace

PtySession::PtySession(const PtyCommand& command) : screen_(command.rows, command.columns, true) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(command.rows);
  size.ws_col = static_cast<unsigned short>(command.columns);
  constexpr size_t kTerminalNameSize = 256;
  char name[kTerminalNameSize] = {};
  if (::openpty(&master_, &slave_, name, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  terminalName_ = name;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  // The program has it as its standard input and output; nothing else started later does.
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  ::tcgetattr(slave_, &initialSettings_);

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
    if (!command.cwd.empty() && ::chdir(command.cwd.c_str()) != 0) ::_exit(126);
    if (command.keepEnvironment) {
      ::execv(command.path.c_str(), argv.data());
    } else {
      ::execve(command.path.c_str(), argv.data(), envp.data());
    }
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exitCode_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  hangUp();
  ::close(slave_);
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

void PtySession::readAvailable(std::chrono::milliseconds wait) {
  feedSome(static_cast<int>(wait.count()));
}

void PtySession::hangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

bool PtySession::feedSome(int waitMs) {
  if (unfed_.empty()) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, waitMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    unfed_.append(buffer, static_cast<size_t>(n));
    transcript_.append(buffer, static_cast<size_t>(n));
  }
  // Stop before the program leaves the alternate screen, so that a wait sees what it
  // drew there last.
  size_t end = unfed_.find(kLeaveAlternateScreen, 1);
  if (end == std::string::npos) end = unfed_.size();
  screen_.write(std::string_view(unfed_).substr(0, end));
  unfed_.erase(0, end);
  return true;
}

bool PtySession::waitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!feedSome(kPollSliceMs)) {
      reap(false);
      // A program that has ended and said everything will not change the screen again.
      if (exitCode_ && unfed_.empty() && !feedSome(0)) return condition();
    }
  }
}

bool PtySession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return waitFor(
      [&] {
        for (int r = 1; r <= screen_.rows(); ++r) {
          if (row(r).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
  waitFor(
      [&] {
        reap(false);
        return exitCode_.has_value();
      },
      timeout);
  // What the program wrote before it ended is all there.
  while (feedSome(0)) {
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

std::string PtySession::row(int row) const {
  return screen_.row(row);
}

std::string PtySession::screenText() const {
  std::string text;
  for (int r = 1; r <= screen_.rows(); ++r) text += row(r) + "\n";
  return text;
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
