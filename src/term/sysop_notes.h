#pragma once
// What the door tells the sysop alone, never the caller: which file an error concerns and
// why, a play log that cannot be written, an error log that cannot be written.

#include <string>

#include "platform/local_screen.h"
#include "term/devices.h"

namespace bravano {

// A line for the sysop's screen (Devices::tellSysop), control bytes shown as "?".
void tellSysop(Devices& devices, const std::string& line);

// A line for standard error once the run is over (Devices::tellStandardError).
void tellStandardError(Devices& devices, const std::string& line);

// The line on the local screen, on a row of its own below what the screen shows.
void writeSysopLine(LocalScreen& screen, const std::string& line);

}  // namespace bravano
