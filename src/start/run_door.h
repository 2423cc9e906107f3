#pragma once
// The door from start-up to its end. Every way the program ends (the closing banner, the
// help screen's "N", idle timeout, carrier loss, the time limit, the error trap) comes
// back here, so files close on the way and a test can run a whole session in-process.

#include <functional>
#include <optional>
#include <string>

#include "core/program_end.h"
#include "core/random_source.h"
#include "term/devices.h"
#include "term/door.h"

namespace bravano {

// The program's exit status: 0 for every end at which the BBS simply takes its caller
// back (the closing banner, F8 and its banner, the help screen's "N", idle timeout, carrier loss,
// the time limit, a termination signal), 1 after the error trap, so that a BBS or a script can tell
// that the door failed.
constexpr int kExitTakenBack = 0;
constexpr int kExitErrorTrap = 1;
// Not one of the door's ways to end: a fault of the program itself, told on standard error.
constexpr int kExitProgramFault = 2;
int exitStatusOf(EndReason reason);

// commandLine is the program's arguments joined by spaces, as typed. Every run but the help
// screen's "N" appends its line to the play log when it ends, however it ended.
EndReason runDoor(Devices& devices, RandomSource& random, const std::string& commandLine);

// Runs steps of the door under the error trap until the program ends, and says how it
// ended; nothing when the steps returned without ending it. A run-time error, and the
// library's own failures of memory and text operations (errors 7 and 5), go to the trap.
// F8 ends the steps where they stand, and the closing banner follows.
std::optional<EndReason> runToEnd(Door& door, const std::function<void()>& steps);

}  // namespace bravano
