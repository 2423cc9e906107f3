#pragma once
// The door from start-up to its end. Every way the program ends (the closing banner, the
// help screen's "N", idle timeout, carrier loss, the time limit, the error trap) comes
// back here, so files close on the way and a test can run a whole session in-process.

#include <functional>
#include <optional>
#include <string>

#include "core/program_end.h"
#include "platform/devices.h"
#include "platform/random_source.h"
#include "term/door.h"

namespace bravano {

// commandLine is the program's arguments joined by spaces, as typed.
EndReason runDoor(Devices& devices, RandomSource& random, const std::string& commandLine);

// Runs steps of the door under the error trap until the program ends, and says how it
// ended; nothing when the steps returned without ending it. A run-time error, and the
// library's own failures of memory and text operations (errors 7 and 5), go to the trap.
std::optional<EndReason> runToEnd(Door& door, const std::function<void()>& steps);

}  // namespace bravano
