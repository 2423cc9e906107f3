#pragma once
// The one error trap of the run: a run-time error is appended to ORLENBY.ERR, shown to the
// caller and the sysop (also when the log cannot be written), and the program ends with
// nothing saved. The sysop alone reads, below the line, the file the error concerns and
// the system's reason ("BRAVANO.CRD: No such file or directory"); a log that cannot be
// written is told on standard error at the end ("ORLENBY.ERR: Permission denied").

#include <string>

#include "platform/clock.h"
#include "platform/run_time_error.h"

namespace bravano {

class Terminal;

constexpr const char* kErrorLogName = "ORLENBY.ERR";

// "Error>  53  File> Bravano! - Version 1.0  Date> 12-21-1990/10:15:07"
std::string errorLogLine(int errorNumber, const CalendarDate& date, int secondsSinceMidnight);

// Never returns: ends the program with ProgramEnd (a caller who has gone ends it silently,
// through the carrier check, without a log line).
[[noreturn]] void trapError(Terminal& terminal, const RunTimeError& error);

}  // namespace bravano
