#pragma once
// Running the real door, and the programs that stand in for a BBS and a caller, as child
// processes of a test: on a pseudo-terminal of their own or without any terminal, in a
// scratch folder. Every wait is bounded, and a child still running at the end is killed.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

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
// terminal program.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& argv, const std::string& folder);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Waits until the text appears after what earlier waits found; true when it did.
  bool waitFor(const std::string& text, int milliseconds);
  void type(const std::string& keys);
  // Everything the program has written so far.
  const std::string& transcript() const { return transcript_; }
  // Where the search of the next waitFor starts.
  size_t searchedUpTo() const { return searchFrom_; }
  void skipTo(size_t position) { searchFrom_ = position; }
  // Reads whatever has arrived, waiting at most this long for the first byte.
  void readAvailable(int milliseconds);
  // The terminal's own device, for a test that looks at its settings.
  std::string terminalName() const { return terminalName_; }
  // The other side of the terminal closes: the program gets SIGHUP, as on a hang-up.
  void closeTerminal();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string terminalName_;
  std::string transcript_;
  size_t searchFrom_ = 0;
};

}  // namespace bravano::test_support
