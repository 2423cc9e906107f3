// bravano-lab: the developer's bench beside the door.
#include <cstdio>
#include <iostream>
#include <string_view>

#include "lab/verbs.h"

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: bravano-lab eval          evaluate hands read from standard input\n"
      "       bravano-lab bench         evaluate every five-card set, print the signature\n"
      "       bravano-lab soak N [SEED] play N rounds through the round driver\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view verb = argv[1];
  if (verb == "eval" && argc == 2) return bravano::lab::runEval(std::cin, std::cout, std::cerr);
  if (verb == "bench" && argc == 2) return bravano::lab::runBench(std::cout, std::cerr);
  if (verb == "soak") return bravano::lab::runSoak(argc - 2, argv + 2, std::cout, std::cerr);
  return usage();
}
