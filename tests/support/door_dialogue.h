#pragma once
// The door's texts that the end-to-end tests wait for, and the way from the first hand
// back to the BBS.

#include <string>

#include "support/child_programs.h"
#include "support/door_files.h"

namespace bravano::test_support {

constexpr const char* kColourQuestion = "Use COLOR (Y/n)?";
constexpr const char* kFirstHand = "Your hand:";
constexpr const char* kClosingBanner = "Returning to Test BBS";

// How long a door under test may take to show the next text (generous for slow builds).
constexpr int kShowsWithinMs = 10000;

struct Answer {
  const char* prompt;
  const char* keys;
};

// From the first hand to the closing banner: what the door asks and what the caller
// answers. A pause prompt answered with A goes back to the BBS. Questions the game asks
// on that way (before it lets the caller go) are answered from here too.
constexpr Answer kWayOut[] = {
    {"ANY KEY", "A"},
};

// Answers the door's questions from kWayOut until it shows the closing banner; false when
// the banner does not come in time.
inline bool leaveTheGame(PtyProgram& caller, int milliseconds = kShowsWithinMs) {
  for (int step = 0; step < 50; ++step) {
    const size_t from = caller.searchedUpTo();
    const std::string& seen = caller.transcript();
    if (seen.find(kClosingBanner, from) != std::string::npos) return true;
    size_t earliest = std::string::npos;
    const Answer* answer = nullptr;
    for (const Answer& candidate : kWayOut) {
      const size_t at = seen.find(candidate.prompt, from);
      if (at < earliest) {
        earliest = at;
        answer = &candidate;
      }
    }
    if (answer != nullptr) {
      caller.skipTo(earliest + std::string(answer->prompt).size());
      caller.type(answer->keys);
      continue;
    }
    const size_t before = seen.size();
    caller.readAvailable(milliseconds);
    if (caller.transcript().size() == before) return false;  // nothing more came
  }
  return false;
}

}  // namespace bravano::test_support
