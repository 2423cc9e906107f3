#include "records/play_log.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "core/number_text.h"
#include "pctext/control_bytes.h"
#include "platform/run_time_error.h"
#include "records/player_file.h"

namespace bravano {
namespace {

constexpr char kFieldSeparator = '\t';
constexpr char kLineEnd = '\n';
constexpr size_t kDateLength = 10;  // YYYY-MM-DD
constexpr int kMonthsPerYear = 12;

std::string optionalMoney(const std::optional<Money>& money) {
  return money ? moneyText(*money) : std::string();
}

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) {
  static constexpr int kDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool digitsAt(std::string_view text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

int numberAt(std::string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool onOrAfter(const CalendarDate& date, const CalendarDate& since) {
  return std::tie(date.year, date.month, date.day) >= std::tie(since.year, since.month, since.day);
}

// A line as it is listed: control bytes but the separating tabs shown as "?".
std::string listed(std::string_view line) {
  std::string shown(line);
  for (char& c : shown) {
    if (c != kFieldSeparator && isControlByte(static_cast<unsigned char>(c))) c = '?';
  }
  return shown;
}

// Whether the log's last line lacks its LF (a disk that filled up in the middle of a line, a
// sysop's edit): the next line then starts a line of its own instead of finishing that one,
// which would take it out of the listing from a day on. A log that cannot be looked at this
// way (a pipe, a device, none yet) is taken as ended; its append says what is wrong with it.
bool endsInsideALine(FileSystem& files) {
  const std::optional<std::string> found = files.find(kPlayLogName);
  if (!found) return false;
  try {
    const std::unique_ptr<FileHandle> log = files.openFile(*found, RecordAccess::ReadOnly);
    const long size = log->size();
    char last = kLineEnd;
    if (size > 0 && log->readAt(&last, 1, size - 1) != 1) return false;
    return last != kLineEnd;
  } catch (const RunTimeError&) {
    return false;
  }
}

}  // namespace

std::string isoLocalTime(const LocalTime& time) {
  const int offset = std::abs(time.utcOffsetSeconds);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.date.year,
                time.date.month, time.date.day, time.secondsSinceMidnight / kSecondsPerHour,
                time.secondsSinceMidnight % kSecondsPerHour / kSecondsPerMinute,
                time.secondsSinceMidnight % kSecondsPerMinute,
                time.utcOffsetSeconds < 0 ? '-' : '+', offset / kSecondsPerHour,
                offset % kSecondsPerHour / kSecondsPerMinute);
  return text;
}

std::string playLogLine(const PlayLogEntry& entry) {
  const std::vector<std::string> fields = {
      isoLocalTime(entry.endedAt),
      moneyText(entry.node),
      entry.playerName.substr(0, kPlayerNameLength),
      optionalMoney(entry.moneyAtStart),
      optionalMoney(entry.moneyAtEnd),
      std::to_string(entry.handsPlayed),
  };
  std::string line;
  for (const std::string& field : fields) line += controlBytesShown(field) + kFieldSeparator;
  // The end, as much of it as the line has room for besides its LF.
  const size_t room = kPlayLogLineLimit - 1 - std::min(line.size(), kPlayLogLineLimit - 1);
  line += controlBytesShown(entry.end).substr(0, room);
  line += kLineEnd;
  return line;
}

void appendToPlayLog(FileSystem& files, const PlayLogEntry& entry) {
  const std::string line = playLogLine(entry);
  files.append(kPlayLogName, endsInsideALine(files) ? kLineEnd + line : line);
}

std::optional<CalendarDate> parseLogDate(std::string_view text) {
  if (text.size() != kDateLength || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!digitsAt(text, 0, 4) || !digitsAt(text, 5, 2) || !digitsAt(text, 8, 2)) return std::nullopt;
  const CalendarDate date{numberAt(text, 5, 2), numberAt(text, 8, 2), numberAt(text, 0, 4)};
  if (date.month < 1 || date.month > kMonthsPerYear) return std::nullopt;
  if (date.day < 1 || date.day > daysInMonth(date.month, date.year)) return std::nullopt;
  return date;
}

PlayLogListing printPlayLog(FileSystem& files, std::ostream& out,
                            const std::optional<CalendarDate>& since, const std::string& path) {
  const std::optional<std::string> found = files.find(path);
  if (!found) return {};
  TextReader log =
      files.readText(*found, {.longestLine = kPlayLogLineLimit, .mostBytes = kLargestPlayLog});
  PlayLogListing listing;
  while (const std::optional<TextReader::Line> line = log.nextLineOrCut()) {
    // A line too long, or without the date a listing since a day goes by, is passed over.
    if (line->cut) {
      ++listing.linesTooLong;
      continue;
    }
    if (since) {
      const std::optional<CalendarDate> date =
          parseLogDate(std::string_view(line->text).substr(0, kDateLength));
      if (!date) {
        ++listing.linesWithoutDate;
        continue;
      }
      if (!onOrAfter(*date, *since)) continue;
    }
    out << listed(line->text) << kLineEnd;
    ++listing.linesShown;
  }
  return listing;
}

}  // namespace bravano
