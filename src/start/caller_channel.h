#pragma once
// Opens the caller's channel that the session asks for.

#include <memory>

#include "core/door_session.h"
#include "platform/caller_line.h"

namespace bravano {

// The channel the caller is on. What the drop file and the switches say, except that a
// socket handle is looked at first: standard input or output that is no socket (a BBS
// that runs the door on a pseudo-terminal or pipes and writes handle 0) means the caller
// is on standard I/O. A handle that is not open is error 52 (bad file number); one that
// is open but no connection, error 68 (device unavailable).
CallerChannelKind channelInUse(const DoorSession& session);

// The serial port, the telnet socket the BBS handed down (raw bytes with /RAW), or
// standard I/O, by channelInUse; wrapped for a UTF-8 terminal with /UTF8.
std::unique_ptr<CallerLine> openCallerChannel(const DoorSession& session);

// Whether the command line alone already says that the caller is on standard input and
// output (/STDIO, or /H=-1), so that the door never takes the terminal for its console.
// DOOR32.SYS can say so too, but only once the drop file has been read.
bool commandLineSaysStandardIo(const std::string& commandLine);

// Whether the command line starts the door for a BBS's caller (not the help screen or a
// local game): the console then waits until the session knows where the caller is.
bool commandLineSaysDoorMode(const std::string& commandLine);

}  // namespace bravano
