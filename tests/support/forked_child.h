#pragma once
// A test's function run in a child process of its own (a fork), for what a test must not do
// to its own process: confine it for good, or take system calls away from it.
//
//   const auto said = inChildProcess([] {
//     withoutSystemCall("landlock_create_ruleset");  // a kernel without Landlock
//     return std::string(confine({}).landlock ? "confined" : "not confined");
//   });

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace bravano::test_support {

// What the function returned, from a child that runs it and ends at once (_exit: nothing
// of the test's runs at its end). Nothing when the child threw, failed or did not end
// within the time (it is then killed).
std::optional<std::string> inChildProcess(
    const std::function<std::string()>& run,
    std::chrono::milliseconds limit = std::chrono::seconds(10));

// From here on the process (and every program it runs) finds this system call missing, as
// on a kernel without it: the call fails with ENOSYS.
void withoutSystemCall(const char* name);

}  // namespace bravano::test_support
