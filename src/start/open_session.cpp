#include <string>

#include "platform/run_time_error.h"
#include "start/stages.h"

namespace bravano {

void openDoorSession(Door& door) {
  DoorSession& session = door.session;
  const size_t space = session.callerFullName.find(' ');
  if (space == std::string::npos || space == 0) {
    throw RunTimeError(ErrorNumber::IllegalFunctionCall, "a caller name without a space");
  }
  session.callerFirstName = session.callerFullName.substr(0, space);
  std::string rest = session.callerFullName.substr(space + 1) + "  ";
  session.callerLastName = rest.substr(0, rest.find("  "));
  session.playerName = session.callerFirstName + " " + session.callerLastName;
  session.localMode = true;
  door.terminal.startSessionTimer();
  session.sessionOpen = true;
  door.terminal.state.shownLines = 0;
  if (session.localDisplayOn || session.localMode) door.terminal.drawStatusLine();
}

}  // namespace bravano
