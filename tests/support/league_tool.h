#pragma once
// The league's commands as the sysop runs them, for the tests: the program and the words
// before the verb ("send", "hub", ...). The sysop's tool carries them as "league VERB".

#include <string>
#include <vector>

#include "support/program_output.h"

namespace bravano::test_support {

inline const std::vector<std::string> kLeagueCommand = {BRAVANO_SYSOP_BINARY, "league"};

inline ProgramOutput runLeague(const std::vector<std::string>& verbAndArguments) {
  std::vector<std::string> argv = kLeagueCommand;
  argv.insert(argv.end(), verbAndArguments.begin(), verbAndArguments.end());
  return runProgram(argv);
}

}  // namespace bravano::test_support
