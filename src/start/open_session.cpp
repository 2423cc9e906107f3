// Opening the session: the caller's name, local or remote, the caller's line, the session
// clock and the sysop's status line.
#include <string>

#include "start/caller_name.h"
#include "start/session_line.h"
#include "start/stages.h"

namespace bravano {
namespace {

// Configuration line 4 says COM0: there is no modem, and the sysop is told so.
void announceLocalWorkstation(Door& door) {
  LocalScreen& screen = door.devices.screen;
  screen.clearAll();
  screen.write("\r\n");
  screen.write("Local Workstation Mode\r\n");
}

}  // namespace

void openDoorSession(Door& door) {
  DoorSession& session = door.session;
  Devices& devices = door.devices;

  // A name without a space cannot be split: error 5, before any port is opened.
  const CallerName name = splitCallerName(session.callerFullName);
  session.callerFirstName = name.firstName;
  session.callerLastName = name.lastName;
  session.playerName = name.playerName;
  // The configuration and drop-file readers have closed their files already.

  applyCommandLineSpeed(session);

  // Looking at the carrier for the sysop's own log-on means opening the port, at the
  // session's speed and line settings; when a caller is there it stays open for the
  // session.
  const LocalDecision decision = decideLocalMode(session, [&] {
    devices.line = devices.openCallerLine(session);
    return devices.line->carrierPresent();
  });
  // The sysop is shown under the names of the configuration; playerName, the key of the
  // player file, stays as split.
  if (session.callerFirstName == kSysopFirstName) {
    session.callerFirstName = session.config.sysopFirstName;
    session.callerLastName = session.config.sysopLastName;
  }
  if (decision.noModemConfigured) announceLocalWorkstation(door);

  // A local session has no caller's line at all. The session counts as remote only once
  // its line is open: a line that cannot be opened is an error of its own (the trap shows
  // and logs it), not a caller who hung up.
  if (decision.localMode) {
    devices.line.reset();
  } else if (!devices.line) {
    devices.line = devices.openCallerLine(session);
  }
  session.localMode = decision.localMode;
  if (devices.sessionOpened) devices.sessionOpened();

  // A BBS that says how many minutes the caller has left keeps the door within them.
  session.config.maxMinutes = effectiveMaxMinutes(session);
  door.terminal.startSessionTimer();
  // From here on F8 has a caller to send back.
  session.sessionOpen = true;
  session.callerFirstName = properCase(session.callerFirstName);
  session.callerLastName = properCase(session.callerLastName);
  if (session.localDisplayOn || session.localMode) door.terminal.drawStatusLine();
}

}  // namespace bravano
