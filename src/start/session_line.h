#pragma once
// The caller's line as the session set-up settles it: the speed after the command-line
// switches, and whether the session is local.

#include <functional>

#include "core/door_session.h"

namespace bravano {

// /C replaces a connect speed that is not 0 by the locked speed (a drop file that says 0,
// a local log-on, stays 0); then /M=<speed> replaces it in any case, also by 0.
void applyCommandLineSpeed(DoorSession& session);

struct LocalDecision {
  bool localMode = false;
  // "Local Workstation Mode" is shown because configuration line 4 says COM0.
  bool noModemConfigured = false;
};

// Local or remote, from the split name (callerFirstName still as split), the speed, the
// configured port and the channel. A socket or standard-I/O caller is always remote, whatever
// the speed and port say. Otherwise the sysop's own log-on without carrier, a speed below 1,
// COM0, or a drop file that says local make the session local. carrierDetected is asked
// only for the sysop's log-on on a configured port, and only when nothing else has made
// the session local already (asking opens the port).
LocalDecision decideLocalMode(const DoorSession& session,
                              const std::function<bool()>& carrierDetected);

}  // namespace bravano
