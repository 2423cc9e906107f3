// bravano-sysop check's line on the confinement, on kernels that lack a part of it: a
// missing system call stands in for such a kernel (it fails with ENOSYS, as there), in a
// child of the test.
#include "sysop/door_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/confinement.h"
#include "support/forked_child.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

// The check's line on the confinement, in an empty folder, on a kernel without the calls.
std::string confinementLine(const ScratchFolder& folder, const std::string& commandLine,
                            const std::vector<const char*>& missingCalls) {
  const auto said = test_support::inChildProcess([&] {
    for (const char* call : missingCalls) test_support::withoutSystemCall(call);
    if (::chdir(folder.path().c_str()) != 0) throw std::runtime_error("no folder");
    std::ostringstream out;
    checkDoor(commandLine, out);
    const std::string report = out.str();
    const size_t at = report.find("\nConfinement: ");
    if (at == std::string::npos) return std::string("no line in:\n") + report;
    return report.substr(at + 1, report.find('\n', at + 1) - at);
  });
  return said.value_or("the child failed");
}

TEST(DoorCheck, SaysWhatTheKernelLacksToConfineTheDoor) {
  const ConfinementSupport support = confinementSupport();
  if (support.landlockVersion == 0 || !support.seccomp) {
    GTEST_SKIP() << "this kernel cannot confine a process";
  }
  const std::string version = std::to_string(support.landlockVersion);
  const struct {
    std::vector<const char*> missing;
    const char* commandLine;
    std::string line;
  } cases[] = {
      {{"landlock_create_ruleset"},
       "1",
       "Confinement: once the session is open, the door runs no program and opens no connection "
       "(seccomp); this kernel has no Landlock, so the door may reach every file its user may\n"},
      {{"seccomp"},
       "LOCAL",
       "Confinement: once the session is open, the door reaches only the files above, the rest "
       "of its folder's files but its league key, and the caller's device (Landlock " +
           version + "); this kernel has no seccomp, so the door's system calls are not limited\n"},
      {{"landlock_create_ruleset", "seccomp"},
       "1",
       "Confinement: none: this kernel has neither Landlock nor seccomp; the door runs "
       "unconfined\n"},
      {{}, "1 /NOSANDBOX", "Confinement: none: /NOSANDBOX leaves the door unconfined\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    ScratchFolder folder;
    EXPECT_EQ(confinementLine(folder, c.commandLine, c.missing), c.line);
  }
}

}  // namespace
}  // namespace bravano
