// bravano-lab: the developer's bench beside the door.
#include <cstdio>
#include <string>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: bravano-lab eval          evaluate hands read from standard input\n"
               "       bravano-lab bench         evaluate every five-card set, print the signature\n"
               "       bravano-lab soak N [SEED] play N rounds through the round driver\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) return usage();
  return usage();
}
