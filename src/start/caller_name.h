#pragma once
// The caller's name: split into first and last name, and proper-cased for the status line.

#include <string>

namespace bravano {

struct CallerName {
  std::string firstName;
  std::string lastName;
  std::string playerName;  // first + " " + last as split, before proper-casing
};

// The first name runs to the first space; the last name from there to the first double
// space or the end, so trailing padding drops off and MARY ANN SMITH has the last name
// ANN SMITH. A name without any space cannot be split: error 5 (illegal function call),
// which names the file the name came from, `source`, when there is one.
CallerName splitCallerName(const std::string& fullName, const std::string& source = {});

struct DoorConfig;

// The caller's names as the status line shows them: the sysop's own log-on ("SYSOP" first)
// under the names of configuration lines 1 and 2, and proper-cased.
CallerName shownCallerNames(const CallerName& split, const DoorConfig& config);

// Each word capitalised: a letter after a character below 'A', from '[' to '_', or above
// '{' starts a word; '`' and '{' count as part of one. O'BRIEN gives O'Brien, MCDONALD
// gives Mcdonald.
std::string properCase(std::string text);

}  // namespace bravano
