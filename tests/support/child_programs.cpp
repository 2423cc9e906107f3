#include "support/child_programs.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace bravano::test_support {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kExitLook = std::chrono::milliseconds(5);
constexpr int kChildFailed = 127;
constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;

std::vector<char*> argumentsOf(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

int millisecondsUntil(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

std::optional<int> waitForExit(pid_t pid, int milliseconds) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || SteadyClock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kExitLook);
  }
}

void endProcess(pid_t pid) {
  if (pid <= 0) return;
  if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

pid_t startWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<char*> arguments = argumentsOf(argv);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int nothing = ::open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nothing, fd);
    if (::chdir(folder.c_str()) == 0) ::execv(arguments[0], arguments.data());
    ::_exit(kChildFailed);
  }
  return pid;
}

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<char*> arguments = argumentsOf(argv);
  winsize size{kRows, kColumns, 0, 0};
  char name[256] = {};
  pid_ = ::forkpty(&master_, name, nullptr, &size);
  if (pid_ == 0) {
    if (::chdir(folder.c_str()) == 0) ::execv(arguments[0], arguments.data());
    ::_exit(kChildFailed);
  }
  terminalName_ = name;
}

PtyProgram::~PtyProgram() {
  endProcess(pid_);
  if (master_ >= 0) ::close(master_);
}

void PtyProgram::readAvailable(int milliseconds) {
  if (master_ < 0) return;
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, milliseconds) <= 0) return;
  char buffer[4096];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) transcript_.append(buffer, static_cast<size_t>(n));
  if (n == 0 || (n < 0 && errno == EIO)) {
    // The program has closed its side of the terminal; nothing more will come.
    ::close(master_);
    master_ = -1;
  }
}

bool PtyProgram::waitFor(const std::string& text, int milliseconds) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const size_t at = transcript_.find(text, searchFrom_);
    if (at != std::string::npos) {
      searchFrom_ = at + text.size();
      return true;
    }
    if (master_ < 0 || SteadyClock::now() >= deadline) return false;
    readAvailable(millisecondsUntil(deadline));
  }
}

void PtyProgram::type(const std::string& keys) {
  if (master_ >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(master_, keys.data(), keys.size());
  }
}

void PtyProgram::closeTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

}  // namespace bravano::test_support
