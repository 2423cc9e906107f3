#include "support/child_programs.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace bravano::test_support {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kExitLook = std::chrono::milliseconds(5);
constexpr int kChildFailed = 127;
constexpr int kUserNotTaken = 126;
constexpr uid_t kNobody = 65534;

std::vector<char*> argumentsOf(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const std::optional<ChildEnd> end = waitForEnd(pid, limit);
  if (!end) return std::nullopt;
  return end->exitCode;
}

std::optional<ChildEnd> waitForEnd(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) {
      return ChildEnd{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                      usage.ru_maxrss};
    }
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

namespace {

// Takes on the other user in a child; false when the system refuses.
bool becomeAnotherUser() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace

bool anotherUserMayRun(const std::string& path) {
  if (::getuid() != 0) return ::access(path.c_str(), X_OK) == 0;
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) ::_exit(becomeAnotherUser() && ::access(path.c_str(), X_OK) == 0 ? 0 : 1);
  const std::optional<int> status = waitForExit(pid, std::chrono::seconds(5));
  if (!status) endProcess(pid);
  return status == 0;
}

pid_t startWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder,
                           const ChildSetup& setup) {
  std::vector<char*> arguments = argumentsOf(argv);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (const auto& [given, standard] : {std::pair{setup.input, STDIN_FILENO},
                                          {setup.output, STDOUT_FILENO},
                                          {setup.error, STDERR_FILENO}}) {
      if (given == kClosed) {
        ::close(standard);
      } else {
        ::dup2(given == kNullDevice ? nothing : given, standard);
      }
    }
    if (setup.asAnotherUser && ::getuid() == 0 && !becomeAnotherUser()) ::_exit(kUserNotTaken);
    if (::chdir(folder.c_str()) == 0) ::execv(arguments[0], arguments.data());
    ::_exit(kChildFailed);
  }
  return pid;
}

}  // namespace bravano::test_support
