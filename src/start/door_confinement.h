#pragma once
// What the door may touch once its session is open. A caller who takes the door over (by a
// fault in the code that reads the caller's bytes) reaches the door's own files and nothing
// else: not the BBS's user base beside it, no program to run, no network.
//
// Read: the door's folder, and the files its links lead to (a node folder of bravano --init
// links the files of the folder above it); the drop file. Written: BRAVANO.USR, BRAVANO.STS,
// ORLENBY.ERR and BRAVANO.LOG where they are (confineDoor makes a missing one empty first,
// so that no other file of the folder can be written), or, when one of them cannot be made
// yet, the folder it is to be made in. The caller's serial device. Nothing else: every other file
// is refused, and so is running a program, making a socket, tracing a process.

#include <string>

#include "core/door_session.h"
#include "platform/confinement.h"

namespace bravano {

// The command-line switch that leaves the door unconfined.
constexpr const char* kNoSandboxSwitch = "/NOSANDBOX";

// What the door in `folder` may reach for this session.
FileAccessRules doorAccessRules(const DoorSession& session, const std::string& folder = ".");

// Confines the door, in its current folder, to doorAccessRules for the rest of its run;
// nothing when the session's command line says /NOSANDBOX. A kernel without Landlock or
// seccomp leaves the door without that part.
void confineDoor(const DoorSession& session);

}  // namespace bravano
