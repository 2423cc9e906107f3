#include "start/session_line.h"

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr double kLowestRemoteSpeed = 1;

}  // namespace

void applyCommandLineSpeed(DoorSession& session) {
  if (session.lockedSpeed != 0 && session.connectSpeed != 0)
    session.connectSpeed = session.lockedSpeed;
  if (session.userSpeedGiven) session.connectSpeed = session.userSpeed;
}

LocalDecision decideLocalMode(const DoorSession& session,
                              const std::function<bool()>& carrierDetected) {
  LocalDecision decision;
  if (session.callerChannel == CallerChannelKind::Socket ||
      session.callerChannel == CallerChannelKind::StandardIo) {
    return decision;  // the serial port's settings do not concern this caller
  }
  if (session.callerChannel == CallerChannelKind::Local) decision.localMode = true;
  if (session.connectSpeed < kLowestRemoteSpeed) decision.localMode = true;
  const bool portConfigured = session.config.comPort != kNoModemPort;
  if (!portConfigured) {
    decision.noModemConfigured = true;
    decision.localMode = true;
  }
  // A sysop logged on at the BBS's own keyboard leaves no carrier on the modem. Looking
  // opens the port, so it is done only when nothing else has made the session local.
  if (!decision.localMode && session.callerFirstName == kSysopFirstName && !carrierDetected()) {
    decision.localMode = true;
  }
  return decision;
}

}  // namespace bravano
