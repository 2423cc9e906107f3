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

// Kills the process if it still runs, and reaps it.
void endProcess(pid_t pid);

// Starts a program in the folder with no terminal: standard input, output and error are
// /dev/null, in a session of its own so that no terminal of the test's reaches it.
// Descriptors without close-on-exec (a socket to hand down) are inherited.
pid_t startWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder);

}  // namespace bravano::test_support
