#pragma once
// What stops a league command: a fault of its input or of the folders it works on, said to
// the sysop in one line (exit status 1); and a command line that cannot be understood
// (exit status 2).

#include <stdexcept>
#include <string>

namespace bravano {

class LeagueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LeagueUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace bravano
