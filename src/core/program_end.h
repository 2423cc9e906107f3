#pragma once
// The ways the program ends. Each one is thrown and unwinds to main, so files close by
// RAII on the way and a test can run a whole session in-process.

namespace bravano {

enum class EndReason {
  HelpDeclined,  // "N" at the help screen's last question
  Closed,        // the closing banner was shown
  SentBack,      // F8: the sysop sent the caller back, and the closing banner was shown
  IdleTimeout,   // no input for the idle minutes
  CarrierLost,   // the caller hung up
  TimeLimit,     // the session's minutes are used up
  ErrorTrap,     // a run-time error was shown and logged
  Terminated,    // SIGTERM or SIGINT at the sysop's side
};

struct ProgramEnd {
  EndReason reason;
};

const char* endReasonName(EndReason reason);

}  // namespace bravano
