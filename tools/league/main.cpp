// bravano-league: the league's commands on their own, until the sysop's tool carries them.
#include <iostream>
#include <string>
#include <vector>

#include "league/league_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return bravano::runLeagueCommand(args, std::cout, std::cerr, "bravano-league");
}
