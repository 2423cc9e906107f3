#pragma once
// BRAVANO.LOG, the play log: one line for every session, appended when the session ends,
// for the sysop to read (with bravano-sysop log, grep or a spreadsheet). Several nodes
// append to it at once; each line goes in with one write, so lines never mix.
//
// A line is seven fields separated by tabs and ended by LF, every control byte of a field
// (a tab too) shown as "?", so that a line stays one line:
//
//   1. when the session ended, local time with its offset from UTC:
//      2027-01-02T14:05:09+01:00
//   2. the node number (from the command line, else from the drop file), 0 for none
//   3. the caller's name as the player file keys it (its first 40 bytes), empty when the
//      session ended before it knew the name
//   4. the player's money when the game began (after the welcome money or the loan of a
//      broke player), empty when the session never reached the player file
//   5. the player's money as the end of the game saved it, empty when nothing was saved
//   6. the hands dealt in the session
//   7. how the session ended: quit, abort, broke, house broke, F8, idle, carrier,
//      terminated, time limit, program fault, or the error with its number and the file and
//      reason it concerns: "error 53 BRAVANO.CRD: No such file or directory"
//
// A line is kPlayLogLineLimit bytes at most: the end field is cut to fit.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/money.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace bravano {

constexpr const char* kPlayLogName = "BRAVANO.LOG";
constexpr size_t kPlayLogLineLimit = 512;
// The most bytes a listing reads: some three million sessions at the door's 80 bytes or so
// a line, decades of a busy board's. A file larger than this is no log of the door's (a link
// to /dev/zero, a disk image), or one to start anew, and is refused as damaged (error 62).
constexpr size_t kLargestPlayLog = size_t{256} << 20;

struct PlayLogEntry {
  LocalTime endedAt{};
  float node = 0;
  std::string playerName{};
  std::optional<Money> moneyAtStart{};
  std::optional<Money> moneyAtEnd{};
  long handsPlayed = 0;
  std::string end{};
};

// "2027-01-02T14:05:09+01:00": ISO 8601, local time with its offset from UTC.
std::string isoLocalTime(const LocalTime& time);

// The entry's line, LF included.
std::string playLogLine(const PlayLogEntry& entry);

// Appends the entry's line to BRAVANO.LOG (found in any letter case, created upper-case)
// in one write that never waits; a log that cannot be written is a RunTimeError naming it.
// A log whose last line lacks its LF (cut short by a full disk) gets it first, so that the
// entry stays a line of its own. Nothing else of the log is read: whatever it holds, the
// line goes in.
void appendToPlayLog(FileSystem& files, const PlayLogEntry& entry);

// A date as the sysop types it and a line begins with, YYYY-MM-DD; nothing for anything
// else (a day the month does not have, too).
std::optional<CalendarDate> parseLogDate(std::string_view text);

struct PlayLogListing {
  long linesShown = 0;
  // Lines left out that are no line of the door's: longer than kPlayLogLineLimit, or (when
  // a day is given) without a date to begin with.
  long linesTooLong = 0;
  long linesWithoutDate = 0;
  long linesPassedOver() const { return linesTooLong + linesWithoutDate; }
};

// Prints the lines of the play log at `path` to `out`, each ended by LF, from the day
// `since` on when one is given (by the local date each line begins with), all otherwise.
// Lines end as the door's other text files do (platform/text_reader.h): at LF, CR LF or a CR
// alone. A control byte other than the tab is shown as "?", so that no line acts on the
// sysop's terminal. A log that is not there prints nothing. The log is read a block at a
// time and holds at most one line in memory; a log of more than kLargestPlayLog bytes, or
// one whose next line does not come in time (a pipe nobody writes), is error 62 once the
// lines before are printed. A log that cannot be read is a RunTimeError naming it.
PlayLogListing printPlayLog(FileSystem& files, std::ostream& out,
                            const std::optional<CalendarDate>& since = std::nullopt,
                            const std::string& path = kPlayLogName);

}  // namespace bravano
