#pragma once
// The sysop's configuration file BRAVANO.CFG: eight lines in a fixed order, read whole.

#include "core/door_session.h"
#include "platform/file_system.h"

namespace bravano {

constexpr const char* kConfigFileName = "BRAVANO.CFG";
constexpr int kConfigLineCount = 8;

// Fills session.config from BRAVANO.CFG in the current folder. A missing file is error 53,
// fewer than eight lines error 62; lines after the eighth are not looked at.
void readConfig(FileSystem& files, DoorSession& session);

}  // namespace bravano
