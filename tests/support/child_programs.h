#pragma once
// Running the real door, and the programs that stand in for a BBS and a caller, as child
// processes of a test without any terminal, in a scratch folder (a program on a terminal
// is a PtySession's). Every wait is bounded.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace bravano::test_support {

// The exit status once the process has ended, or nothing when it still runs after the time.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit);

// How a process ended: its exit status (128 + the signal that killed it) and the most
// memory it held at any time (its peak resident set).
struct ChildEnd {
  int exitCode;
  long peakKilobytes;
};
// As waitForExit, with the memory the process held at most.
std::optional<ChildEnd> waitForEnd(pid_t pid, std::chrono::milliseconds limit);

// Kills the process if it still runs, and reaps it.
void endProcess(pid_t pid);

// What a child's standard input or output is, besides a descriptor of the test's.
inline constexpr int kNullDevice = -1;  // /dev/null
inline constexpr int kClosed = -2;      // no descriptor at all

struct ChildSetup {
  int input = kNullDevice;   // a descriptor of the test's, or one of the two above
  int output = kNullDevice;  // the same
  int error = kNullDevice;   // the same, for standard error
  // When the test runs as root (who may write any file), the child runs as nobody, as a
  // door the BBS starts as another user would.
  bool asAnotherUser = false;
};

// Whether a child started with asAnotherUser may run the program at path. A tree in a
// folder that other users cannot enter (what mktemp -d makes, and many home folders) is out
// of that user's reach, and so is its build folder's door.
bool anotherUserMayRun(const std::string& path);

// Starts a program in the folder with no terminal, in a session of its own so that no
// terminal of the test's reaches it. Descriptors without close-on-exec (a socket to hand
// down) are inherited.
pid_t startWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder,
                           const ChildSetup& setup = {});

}  // namespace bravano::test_support
