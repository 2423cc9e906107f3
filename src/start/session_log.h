#pragma once
// The session's line in the play log, written once when the run has ended, whichever way
// it ended.

#include <optional>
#include <string>

#include "core/program_end.h"
#include "core/session_summary.h"
#include "term/door.h"

namespace bravano {

// How the session ended, as the play log says it: the game's own end after the closing
// banner (quit, abort, broke, house broke), F8, idle, carrier (the caller hung up, or
// SIGHUP), terminated (SIGTERM or SIGINT), time limit, or "error 53 BRAVANO.CRD: No such
// file or directory". Nothing for the help screen's "N": no one played. `signal` is the
// termination signal that came, 0 for none.
std::optional<std::string> sessionEndText(EndReason reason, const SessionSummary& summary,
                                          int signal);

// The end of a run that a fault of the program itself cut short.
constexpr const char* kProgramFaultEnd = "program fault";

// Appends the session's line, with `end` as its last field. A log that cannot be written
// stops nothing and holds up nothing: the sysop is told so, once, on the sysop's screen.
void writeSessionLog(Door& door, const std::string& end);

}  // namespace bravano
