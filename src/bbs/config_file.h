#pragma once
// The sysop's configuration file BRAVANO.CFG: eight lines in a fixed order, read whole.

#include "core/door_session.h"
#include "platform/file_system.h"

namespace bravano {

constexpr const char* kConfigFileName = "BRAVANO.CFG";
constexpr int kConfigLineCount = 8;

// The longest line of BRAVANO.CFG and of a text drop file: the longest path Linux takes
// (PATH_MAX), which configuration line 3 and the folders CHAIN.TXT names may hold; every
// other line of them is a name, a number or a word. A longer line is a damaged file.
constexpr size_t kSettingLineLimit = 4096;

// Fills session.config from BRAVANO.CFG in the current folder. A missing file is error 53,
// fewer than eight lines (or a line past kSettingLineLimit) error 62; lines after the
// eighth are not read.
void readConfig(FileSystem& files, DoorSession& session);

}  // namespace bravano
