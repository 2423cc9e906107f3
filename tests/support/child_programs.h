#pragma once
// Running the real door, and the programs that stand in for a BBS and a caller, as child
// processes of a test: on a pseudo-terminal of their own or without any terminal, in a
// scratch folder. Every wait is bounded, and a child still running at the end is killed.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano::test_support {

// The exit status once the process has ended, or nothing when it still runs after the time.
std::optional<int> waitForExit(pid_t pid, int milliseconds);

// Kills the process if it still runs, and reaps it.
void endProcess(pid_t pid);

// Starts a program in the folder with no terminal: standard input, output and error are
// /dev/null. Descriptors without close-on-exec (a socket to hand down) are inherited.
pid_t startWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder);

// A program on a pseudo-terminal of 80 x 25, as a BBS runs a door, or as a caller runs a
// terminal program, with the test's own environment; its bytes are what the tests read
// (the screen they draw is the PtySession's).
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& argv, const std::string& folder);

  // Waits until the text appears after what earlier waits found; true when it did.
  bool waitFor(const std::string& text, int milliseconds);
  void type(const std::string& keys) { session_.send(keys); }
  // Everything the program has written so far.
  const std::string& transcript() const { return session_.transcript(); }
  // Where the search of the next waitFor starts.
  size_t searchedUpTo() const { return searchFrom_; }
  void skipTo(size_t position) { searchFrom_ = position; }
  // Reads whatever has arrived, waiting at most this long for the first byte.
  void readAvailable(int milliseconds) {
    session_.readAvailable(std::chrono::milliseconds(milliseconds));
  }
  // The terminal's own device, for a test that looks at its settings.
  const std::string& terminalName() const { return session_.terminalName(); }
  // The other side of the terminal closes: the program gets SIGHUP, as on a hang-up.
  void closeTerminal() { session_.hangUp(); }
  // The exit status once the program has ended, or nothing when it still runs after the time.
  std::optional<int> waitForExit(int milliseconds) {
    return session_.waitForExit(std::chrono::milliseconds(milliseconds));
  }
  pid_t pid() const { return session_.pid(); }

 private:
  PtySession session_;
  size_t searchFrom_ = 0;
};

}  // namespace bravano::test_support
