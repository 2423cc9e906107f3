/*
 * Runs a function in a forked child and brings its string back through a pipe. The exit status
 * tells a complete answer from a broken one, so the parent returns text after status 0 and nothing
 * otherwise. A single deadline covers both reading the text and waiting for the exit.
 */
#include "support/forked_child.h"

#include <poll.h>
#include <seccomp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/child_programs.h"

namespace bravano::test_support {
namespace {

constexpr int kChildFailed = 3;
constexpr size_t kReadSize = 4096;

// Everything the child writes until it closes its end, or until the deadline.
std::string readToTheEnd(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string bytes;
  for (;;) {
    // Worked out afresh on each pass, so many small pieces cannot stretch the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return bytes;
    pollfd look{fd, POLLIN, 0};
    if (::poll(&look, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[kReadSize];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Zero means that the write end is closed everywhere.
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

std::optional<std::string> inChildProcess(const std::function<std::string()>& run,
                                          std::chrono::milliseconds limit) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    // An exception must not escape, or the child would carry on as a second copy of the test
    // program.
    try {
      const std::string said = run();
      size_t written = 0;
      // A write may take just part of the text, so the loop resumes where the last one stopped.
      while (written < said.size()) {
        const ssize_t n = ::write(pipeEnds[1], said.data() + written, said.size() - written);
        if (n <= 0) ::_exit(kChildFailed);
        written += static_cast<size_t>(n);
      }
    } catch (...) {
      ::_exit(kChildFailed);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  if (child < 0) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // End of file can arrive because the parent has closed its own write end by now.
  std::string said = readToTheEnd(pipeEnds[0], deadline);
  ::close(pipeEnds[0]);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // With a limit of 10 s and 4 s spent reading, about 6 s remain for the exit.
  const auto status = waitForExit(child, std::max(left, std::chrono::milliseconds(0)));
  if (!status) endProcess(child);
  // An empty status also differs from 0, so a timeout and a failure both end here.
  if (status != 0) return std::nullopt;
  return said;
}

void withoutSystemCall(const char* name) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr) throw std::runtime_error("no seccomp filter");
  const int call = seccomp_syscall_resolve_name(name);
  const bool loaded = call != __NR_SCMP_ERROR &&
                      seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), call, 0) == 0 &&
                      seccomp_load(filter) == 0;
  // Frees the library's description; a filter already loaded stays in force.
  seccomp_release(filter);
  if (!loaded) throw std::runtime_error(std::string("cannot take away ") + name);
}

}  // namespace bravano::test_support
