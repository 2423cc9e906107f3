#include "term/error_trap.h"

#include <cstdio>
#include <string>

#include "core/door_session.h"
#include "core/number_text.h"
#include "core/program_end.h"
#include "term/sysop_notes.h"
#include "term/terminal.h"

namespace bravano {

std::string errorLogLine(int errorNumber, const CalendarDate& date, int secondsSinceMidnight) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d/%02d:%02d:%02d", date.month, date.day,
                date.year, secondsSinceMidnight / kSecondsPerHour,
                secondsSinceMidnight % kSecondsPerHour / kSecondsPerMinute,
                secondsSinceMidnight % kSecondsPerMinute);
  return "Error> " + numberText(static_cast<float>(errorNumber)) + "  File> " + kProgramTitle +
         "  Date> " + stamp;
}

void trapError(Terminal& terminal, const RunTimeError& error) {
  Devices& devices = terminal.devices();
  try {
    terminal.checkCarrier();
    const std::string line =
        errorLogLine(error.number(), devices.clock.today(), devices.clock.secondsSinceMidnight());
    // The log line is written before the line is shown: showing it runs the output checks,
    // and a time limit or F8 that ended the program there would lose the line. A log that
    // cannot be written (a folder of that name, a read-only folder, a full disk) keeps
    // nobody from reading the line: it is shown all the same.
    try {
      devices.files.append(kErrorLogName, line + "\r\n");
    } catch (const RunTimeError& logError) {
      // Where the BBS keeps its own log, the sysop learns that this folder keeps none.
      tellStandardError(devices, logError.detail());
    }
    try {
      terminal.showLine(line);
    } catch (const ProgramEnd&) {
      // The time limit, F8 or a hang-up met while the line went out: the door still ends
      // as the error it reports, so that the BBS learns it failed.
    }
    // Below the line, for the sysop alone: the file the error concerns, and why.
    if (!error.detail().empty()) tellSysop(devices, error.detail());
  } catch (const RunTimeError&) {
    // An error while the trap itself runs is not trapped again.
  }
  devices.screen.present();
  throw ProgramEnd{EndReason::ErrorTrap};
}

}  // namespace bravano
