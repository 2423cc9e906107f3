#pragma once
// bravano-sysop check: what the door would do in the current folder for a command line,
// found by the door's own readers (the command line, BRAVANO.CFG, the drop file, the name's
// split, the local decision, the card art, the advertisements) with no caller on the line
// and nothing written, created or set: a record drop file the door would create empty is
// read as empty, a file the door writes is only opened to see that it could be, and the
// serial port is opened and closed at once, its settings untouched.
//
// The report says, a line each: the mode and the node, the configuration and the drop file,
// the caller's name as the status line shows it and as the player file keys it, the player's
// record, local or remote and over which channel, the minutes, colour or plain, the files
// the door reads and writes, what confines it (or what the kernel lacks for that, or
// /NOSANDBOX); and every problem, with the file's name and the system's
// reason ("Problem: BRAVANO.USR: Permission denied").

#include <iosfwd>
#include <string>

namespace bravano {

// The report of the check to `out`; true when the door would start and play without a
// problem.
bool checkDoor(const std::string& commandLine, std::ostream& out);

}  // namespace bravano
