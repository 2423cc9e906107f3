// BRAVANO.LOG as bravano-sysop log lists it: any bytes at all (lines a sysop edited, a line
// a full disk cut short, NUL bytes, CR alone, no text at all), listed whole and from a day
// on. The day is the input's first line when that is one, else 2027-01-02.
//
// The promises: nothing but whole lines of the log comes out, each as the log holds it with
// its control bytes but the tab shown as "?" and ended by LF, in the log's order; a line
// longer than the door's is never shown and is counted, as is (from a day on) a line without
// a date; and every line of the log is shown, passed over or before the day.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/fuzz_input.h"
#include "pctext/control_bytes.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/file_system.h"
#include "records/play_log.h"

using namespace bravano;

namespace {

constexpr size_t kDateLength = 10;

std::string shown(const std::string& line) {
  std::string text = line;
  for (char& c : text) {
    if (c != '\t' && isControlByte(static_cast<unsigned char>(c))) c = '?';
  }
  return text + "\n";
}

bool before(const CalendarDate& date, const CalendarDate& day) {
  if (date.year != day.year) return date.year < day.year;
  if (date.month != day.month) return date.month < day.month;
  return date.day < day.day;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string log(fuzz::textOf(data, size));
  const std::vector<std::string> lines = splitLines(log);
  std::optional<CalendarDate> firstDay;
  if (!lines.empty()) firstDay = parseLogDate(lines.front());
  const CalendarDate day = firstDay.value_or(CalendarDate{1, 2, 2027});

  for (const std::optional<CalendarDate>& since :
       {std::optional<CalendarDate>(), std::optional(day)}) {
    MemoryFileSystem files;
    files.files["bravano.log"] = log;
    std::ostringstream out;
    const PlayLogListing listing = printPlayLog(files, out, since);

    std::string expected;
    long tooLong = 0;
    long withoutDate = 0;
    long beforeTheDay = 0;
    for (const std::string& line : lines) {
      if (line.size() > kPlayLogLineLimit) {
        ++tooLong;
        continue;
      }
      if (since) {
        const std::optional<CalendarDate> date =
            parseLogDate(std::string_view(line).substr(0, kDateLength));
        if (!date) {
          ++withoutDate;
          continue;
        }
        if (before(*date, *since)) {
          ++beforeTheDay;
          continue;
        }
      }
      expected += shown(line);
    }
    fuzz::expect(out.str() == expected, "the listing is the log's whole lines, in order, shown");
    fuzz::expect(listing.linesTooLong == tooLong, "every line too long is counted");
    fuzz::expect(listing.linesWithoutDate == withoutDate, "every line without a date is counted");
    fuzz::expect(listing.linesShown + listing.linesPassedOver() + beforeTheDay ==
                     static_cast<long>(lines.size()),
                 "every line is shown, passed over or before the day");
    fuzz::expect(since || listing.linesWithoutDate == 0, "a whole listing wants no date");
  }
  return 0;
}
