#pragma once
// The command line: which way the program goes on, and the switches a BBS passes.
//
//   BRAVANO                 local mode (also BRAVANO LOCAL, with or without switches)
//   BRAVANO ?               the help screen
//   BRAVANO 2 /C=19200 ...  door mode, node 2
//
// Door-mode switches, found anywhere in the upper-cased line:
//   /P=14    the drop file PCBOARD.SYS has the version 14 layout
//   /C       the modem is locked at 19200; /C=<speed> at that speed
//   /M=<speed>  the caller's speed, whatever the drop file says (/M alone changes nothing)
//   /H=<handle> the caller is on this inherited telnet socket (-1: on standard I/O)
//   /STDIO   the caller is on standard input and output
//   /UTF8    the caller's terminal wants UTF-8 rather than the PC character set
//   /RAW     the socket carries bytes without telnet negotiation
//   /NOSANDBOX  the door does not confine itself (also in local mode)
//   /D=<path>   the drop file, instead of configuration line 3 (the path as typed, up to
//               the next blank; it is taken out of the line before the rest is searched)

#include <string>

#include "core/door_session.h"

namespace bravano {

enum class StartMode { Help, Local, Door };

// Upper-cases the text, without any /D=<path>, into session.commandLine, takes the node
// number and, in door mode, the switches; returns the way on.
StartMode parseCommandLine(std::string text, DoorSession& session);

// The door-mode switches of session.commandLine (already upper-cased), each searched for
// on its own anywhere in the line.
void readDoorSwitches(DoorSession& session);

}  // namespace bravano
