#pragma once
// The door from start-up to its end. Every way the program ends (the closing banner, the
// help screen's "N", idle timeout, carrier loss, the time limit, the error trap) comes
// back here, so files close on the way and a test can run a whole session in-process.

#include <string>

#include "game/random_source.h"
#include "platform/devices.h"
#include "term/program_end.h"

namespace bravano {

// commandLine is the program's arguments joined by spaces, as typed.
EndReason runDoor(Devices& devices, RandomSource& random, const std::string& commandLine);

}  // namespace bravano
