#pragma once
// The verbs of bravano-lab, one file each.

#include <iosfwd>

namespace bravano::lab {

// Evaluates the hands read from in, one a line; returns the exit status.
int runEval(std::istream& in, std::ostream& out, std::ostream& err);
// Prints the engine's signature and its speed; returns the exit status.
int runBench(std::ostream& out, std::ostream& err);
// Plays the rounds its arguments ask for (N [SEED]) and checks them; returns the exit status.
int runSoak(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace bravano::lab
