// The sysop's tool: `bravano-sysop VERB [-C DIR] ...` (sysop/sysop_request.h).
#include <iostream>
#include <string>
#include <vector>

#include "sysop/run_sysop.h"
#include "sysop/sysop_request.h"

// Runs the arguments after the program name through runSysop and returns its status, flushing
// standard output first so that a failed write gives kSysopRefused instead.
int main(int argc, char** argv) {
  using namespace bravano;
  const int status =
      runSysop(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "bravano-sysop: cannot write to standard output\n";
    return kSysopRefused;
  }
  return status;
}
