#include "records/play_log.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "core/number_text.h"
#include "pctext/control_bytes.h"
#include "records/player_file.h"

namespace bravano {
namespace {

constexpr char kFieldSeparator = '\t';
constexpr char kLineEnd = '\n';
constexpr size_t kDateLength = 10;  // YYYY-MM-DD
// What one read of the log takes.
constexpr size_t kReadBlock = 16384;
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

// Splits the log into lines a block at a time, keeping at most kPlayLogLineLimit bytes of
// the line under way.
class LineLister {
 public:
  LineLister(std::ostream& out, const std::optional<CalendarDate>& since)
      : out_(out), since_(since) {}

  void take(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == kLineEnd) {
        endLine();
      } else if (line_.size() < kPlayLogLineLimit) {
        line_ += c;
      } else {
        tooLong_ = true;
      }
    }
  }

  // The end of the log: a last line without its LF (a disk that filled up) counts too.
  void finish() {
    if (!line_.empty() || tooLong_) endLine();
  }

  const PlayLogListing& listing() const { return listing_; }

 private:
  void endLine() {
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // A line too long, or without the date a listing since a day goes by, is passed over.
    std::optional<CalendarDate> date;
    if (since_ && !tooLong_) date = parseLogDate(std::string_view(line_).substr(0, kDateLength));
    if (tooLong_ || (since_ && !date)) {
      ++listing_.linesPassedOver;
    } else if (!since_ || onOrAfter(*date, *since_)) {
      show();
    }
    line_.clear();
    tooLong_ = false;
  }

  void show() {
    out_ << listed(line_) << kLineEnd;
    ++listing_.linesShown;
  }

  std::ostream& out_;
  const std::optional<CalendarDate>& since_;
  std::string line_;
  bool tooLong_ = false;
  PlayLogListing listing_;
};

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
  files.append(kPlayLogName, playLogLine(entry));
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
  const std::unique_ptr<TextSource> log = files.openText(*found);
  LineLister lister(out, since);
  std::string block(kReadBlock, '\0');
  for (;;) {
    const size_t n =
        log->read(block.data(), block.size(), std::chrono::steady_clock::now() + kTextLinePatience);
    if (n == 0) break;
    lister.take(std::string_view(block).substr(0, n));
  }
  lister.finish();
  return lister.listing();
}

}  // namespace bravano
