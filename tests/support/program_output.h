#pragma once
// Running a program to its end without a terminal and taking what it printed: for the
// door's options (--version, --help, --init) and the tools the tests call (groff, dpkg,
// cmake). The wait is bounded.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bravano::test_support {

struct ProgramOutput {
  // The exit code, 128 + the signal for a program killed by one; nothing when it did not
  // end in time (it is then killed).
  std::optional<int> exitCode;
  std::string out;  // standard output
  std::string err;  // standard error
};

constexpr std::chrono::milliseconds kProgramTimeLimit{30000};

// Runs argv[0] (a path, or a name looked up in PATH) in the folder (empty: the test's own)
// with standard input from /dev/null.
ProgramOutput runProgram(const std::vector<std::string>& argv, const std::string& folder = {},
                         std::chrono::milliseconds limit = kProgramTimeLimit);

}  // namespace bravano::test_support
