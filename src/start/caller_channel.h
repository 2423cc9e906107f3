#pragma once
// Opens the caller's channel that the session asks for.

#include <memory>

#include "core/door_session.h"
#include "platform/caller_line.h"

namespace bravano {

// The serial port, the telnet socket the BBS handed down (raw bytes with /RAW), or
// standard I/O, by session.callerChannel; wrapped for a UTF-8 terminal with /UTF8.
std::unique_ptr<CallerLine> openCallerChannel(const DoorSession& session);

// Whether the command line alone already says that the caller is on standard input and
// output (/STDIO, or /H=-1), so that the door never takes the terminal for its console.
// DOOR32.SYS can say so too, but only once the drop file has been read.
bool commandLineSaysStandardIo(const std::string& commandLine);

}  // namespace bravano
