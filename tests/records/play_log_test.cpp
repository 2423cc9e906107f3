// The play log: its lines byte for byte, and the listing of its lines since a day.
#include "records/play_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk_file_system.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/folder_file_system.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

constexpr int kHour = 3600;
const LocalTime kTwoPastTwo{{1, 2, 2027}, 14 * kHour + 5 * 60 + 9, kHour};

TEST(PlayLogTime, IsIsoLocalTimeWithItsOffset) {
  const struct {
    LocalTime time;
    const char* text;
  } cases[] = {
      {kTwoPastTwo, "2027-01-02T14:05:09+01:00"},
      {{{12, 31, 1999}, 23 * kHour + 59 * 60 + 59, 0}, "1999-12-31T23:59:59+00:00"},
      {{{7, 4, 2026}, 0, -5 * kHour}, "2026-07-04T00:00:00-05:00"},
      {{{3, 1, 2030}, 61, 5 * kHour + 45 * 60}, "2030-03-01T00:01:01+05:45"},
      {{{3, 1, 2030}, 61, -30 * 60}, "2030-03-01T00:01:01-00:30"},
  };
  for (const auto& c : cases) EXPECT_EQ(isoLocalTime(c.time), c.text);
}

TEST(PlayLogLine, IsSevenFieldsSeparatedByTabs) {
  PlayLogEntry entry{.endedAt = kTwoPastTwo,
                     .node = 3,
                     .playerName = "JOHN SMITH",
                     .moneyAtStart = 200,
                     .moneyAtEnd = 187.5f,
                     .handsPlayed = 12,
                     .end = "quit"};
  EXPECT_EQ(playLogLine(entry), "2027-01-02T14:05:09+01:00\t3\tJOHN SMITH\t200\t187.5\t12\tquit\n");
  // A session that never reached the player file, or never saved.
  entry.node = 0;
  entry.playerName = "";
  entry.moneyAtStart.reset();
  entry.moneyAtEnd.reset();
  entry.handsPlayed = 0;
  entry.end = "error 53 BRAVANO.CFG: No such file or directory";
  EXPECT_EQ(playLogLine(entry),
            "2027-01-02T14:05:09+01:00\t0\t\t\t\t0\terror 53 BRAVANO.CFG: No such file or "
            "directory\n");
  entry.moneyAtStart = -40;
  entry.moneyAtEnd = 0;
  EXPECT_EQ(playLogLine(entry).substr(26),
            "0\t\t-40\t0\t0\terror 53 BRAVANO.CFG: No such file or directory\n");
}

// A drop file may bring control bytes into a name: the line stays one line of seven fields.
TEST(PlayLogLine, ControlBytesAndTabsStandAsQuestionMarks) {
  const PlayLogEntry entry{.endedAt = kTwoPastTwo,
                           .node = 1,
                           .playerName = "JOE\tBLOW\r\n\x1b[2J",
                           .end = "error 53 /bbs/\x1b[1mDOOR.SYS\t: No such file"};
  EXPECT_EQ(playLogLine(entry),
            "2027-01-02T14:05:09+01:00\t1\tJOE?BLOW???[2J\t\t\t0\terror 53 /bbs/?[1mDOOR.SYS?: "
            "No such file\n");
}

// The name as the player file keys it: its first 40 bytes. However long the end, the line
// keeps its bound and its LF.
TEST(PlayLogLine, IsBounded) {
  const PlayLogEntry entry{.endedAt = kTwoPastTwo,
                           .node = 65535,
                           .playerName = std::string(60, 'N'),
                           .moneyAtStart = -1.5e30f,
                           .moneyAtEnd = 3.4e38f,
                           .handsPlayed = 2147483647,
                           .end = "error 76 /" + std::string(4096, 'x') + ": Not a directory"};
  const std::string line = playLogLine(entry);
  EXPECT_EQ(line.size(), kPlayLogLineLimit);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_NE(line.find("\t" + std::string(40, 'N') + "\t"), std::string::npos);
  EXPECT_NE(line.find("\terror 76 /xxx"), std::string::npos);
}

TEST(PlayLog, IsAppendedToInAnyLetterCaseAndCreatedUpperCase) {
  MemoryFileSystem files;
  const PlayLogEntry entry{.endedAt = kTwoPastTwo, .end = "idle"};
  appendToPlayLog(files, entry);
  appendToPlayLog(files, entry);
  EXPECT_EQ(files.files.at("BRAVANO.LOG"), playLogLine(entry) + playLogLine(entry));
  MemoryFileSystem lower;
  lower.files["bravano.log"] = "older\n";
  appendToPlayLog(lower, entry);
  EXPECT_EQ(lower.files.count("BRAVANO.LOG"), 0u);
  EXPECT_EQ(lower.files.at("bravano.log"), "older\n" + playLogLine(entry));
}

// A damaged log never harms the door's line: one whose last line a full disk cut short gets
// its line end first, so the new line is one of its own; a log that cannot be read back (a
// pipe, a device) takes the line as it is.
TEST(PlayLog, ALineGoesInWholeAfterALogCutShort) {
  const PlayLogEntry entry{.endedAt = kTwoPastTwo, .node = 1, .end = "quit"};
  const std::string line = playLogLine(entry);
  const struct {
    std::string log;
    std::string after;
  } cases[] = {
      {"", line},
      {"older\n", "older\n" + line},
      {"2027-01-02T14:00:00+01:00\t3\tCU", "2027-01-02T14:00:00+01:00\t3\tCU\n" + line},
      {"older\r", "older\r\n" + line},
      {std::string(5000, '\0'), std::string(5000, '\0') + "\n" + line},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["BRAVANO.LOG"] = c.log;
    appendToPlayLog(files, entry);
    EXPECT_EQ(files.files.at("BRAVANO.LOG"), c.after);
  }

  char pattern[] = "/tmp/bravano-log-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  DiskFileSystem disk;
  FolderFileSystem inFolder(disk, folder);
  const std::string path = folder + "/BRAVANO.LOG";
  disk.append(path, "cut sho");
  appendToPlayLog(inFolder, entry);
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "cut sho\n" + line);
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/dev/zero", path);
  appendToPlayLog(inFolder, entry);
  std::filesystem::remove_all(folder);
}

TEST(PlayLogDate, IsYearMonthDayOfADayThatIs) {
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"2027-01-02", CalendarDate{1, 2, 2027}},
      {"2024-02-29", CalendarDate{2, 29, 2024}},
      {"2000-02-29", CalendarDate{2, 29, 2000}},
      {"1999-12-31", CalendarDate{12, 31, 1999}},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2027-04-31", std::nullopt},
      {"2027-13-01", std::nullopt},
      {"2027-00-10", std::nullopt},
      {"2027-01-00", std::nullopt},
      {"2027-1-02", std::nullopt},
      {"2027/01/02", std::nullopt},
      {"2027-01-02T", std::nullopt},
      {"", std::nullopt},
      {"+027-01-02", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto date = parseLogDate(c.text);
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) {
      EXPECT_EQ(date->year, c.date->year);
      EXPECT_EQ(date->month, c.date->month);
      EXPECT_EQ(date->day, c.date->day);
    }
  }
}

std::string lineOn(const std::string& day, const std::string& end) {
  return day + "T10:00:00+01:00\t1\tANN LEE\t100\t120\t3\t" + end + "\n";
}

TEST(PlayLogListing, ShowsTheLinesFromTheDayOn) {
  MemoryFileSystem files;
  files.files["BRAVANO.LOG"] = lineOn("2026-12-31", "quit") + lineOn("2027-01-01", "broke") +
                               lineOn("2027-01-02", "F8") + lineOn("2027-02-01", "idle");
  const struct {
    std::optional<CalendarDate> since;
    std::string shown;
  } cases[] = {
      {std::nullopt, files.files["BRAVANO.LOG"]},
      {CalendarDate{1, 1, 2027},
       lineOn("2027-01-01", "broke") + lineOn("2027-01-02", "F8") + lineOn("2027-02-01", "idle")},
      {CalendarDate{1, 15, 2027}, lineOn("2027-02-01", "idle")},
      {CalendarDate{3, 1, 2027}, ""},
      {CalendarDate{1, 1, 1990}, files.files["BRAVANO.LOG"]},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    const PlayLogListing listing = printPlayLog(files, out, c.since);
    EXPECT_EQ(out.str(), c.shown);
    EXPECT_EQ(listing.linesShown, std::count(c.shown.begin(), c.shown.end(), '\n'));
    EXPECT_EQ(listing.linesPassedOver(), 0);
  }
}

TEST(PlayLogListing, ALogThatIsNotThereShowsNothing) {
  MemoryFileSystem files;
  std::ostringstream out;
  const PlayLogListing listing = printPlayLog(files, out, CalendarDate{1, 1, 2027});
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(listing.linesShown, 0);
}

// Whatever else a log holds (lines a sysop edited, a line a full disk cut short, CR LF
// endings), the listing stays lines of text that act on no terminal.
TEST(PlayLogListing, TakesWhatALogHolds) {
  MemoryFileSystem files;
  files.files["bravano.log"] =
      lineOn("2027-01-02", "quit") +                                 // shown
      "a note the sysop added\n" +                                   // no date: passed over
      std::string(kPlayLogLineLimit + 1, 'x') + "\n" +               // too long: passed over
      "2027-01-03T09:00:00+01:00\t2\tBAD\x1b[2J\t\t\t0\tidle\r\n" +  // CR LF, ESC shown as ?
      "\n" +                                                         // empty: passed over
      "2027-01-04T09:00:00+01:00\t3\tCUT";                           // cut short by a full disk
  std::ostringstream out;
  const PlayLogListing listing = printPlayLog(files, out, CalendarDate{1, 2, 2027});
  EXPECT_EQ(out.str(), lineOn("2027-01-02", "quit") +
                           "2027-01-03T09:00:00+01:00\t2\tBAD?[2J\t\t\t0\tidle\n" +
                           "2027-01-04T09:00:00+01:00\t3\tCUT\n");
  EXPECT_EQ(listing.linesShown, 3);
  EXPECT_EQ(listing.linesTooLong, 1);
  EXPECT_EQ(listing.linesWithoutDate, 2);
  // Without a day every line that is one is shown: the sysop's note too.
  std::ostringstream all;
  EXPECT_EQ(printPlayLog(files, all).linesShown, 5);
}

// Several nodes end their sessions at the same moment: every line goes in whole.
TEST(PlayLog, LinesThatSeveralProcessesAppendAtOnceNeverMix) {
  constexpr int kProcesses = 8;
  constexpr int kLinesEach = 200;
  // Each node's line, some 400 bytes long.
  auto lineOfNode = [](int node) {
    return playLogLine({.endedAt = kTwoPastTwo,
                        .node = static_cast<float>(node),
                        .playerName = std::string(40, static_cast<char>('A' + node)),
                        .end = "error 53 " + std::string(300, static_cast<char>('a' + node))});
  };
  char pattern[] = "/tmp/bravano-log-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  const std::string path = folder + "/BRAVANO.LOG";
  std::vector<pid_t> children;
  for (int node = 1; node <= kProcesses; ++node) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DiskFileSystem files;
      for (int i = 0; i < kLinesEach; ++i) files.append(path, lineOfNode(node));
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
  }
  std::map<std::string, int> count;
  std::ifstream log(path);
  for (std::string line; std::getline(log, line);) ++count[line + "\n"];
  std::map<std::string, int> expected;
  for (int node = 1; node <= kProcesses; ++node) expected[lineOfNode(node)] = kLinesEach;
  EXPECT_EQ(count, expected);
  std::filesystem::remove_all(folder);
}

// Lines end as in the door's other text files, at a CR alone too; bytes that are no text (NUL,
// bytes of no character in UTF-8) are kept or shown as "?" like any other, and a line that
// runs on past the bound is passed over however long it is.
TEST(PlayLogListing, EndsLinesAsTheDoorsTextFilesAndPassesOverLongOnes) {
  const struct {
    std::string log;
    std::string shown;
    long tooLong;
  } cases[] = {
      {"2027-01-02 one\r2027-01-02 two\r", "2027-01-02 one\n2027-01-02 two\n", 0},
      {"2027-01-02 a\r\r\n2027-01-02 b", "2027-01-02 a\n\n2027-01-02 b\n", 0},
      {std::string("2027-01-02 \0\xff\xc3(\x80", 16) + "\n", "2027-01-02 ?\xff\xc3(\x80\n", 0},
      {std::string(kPlayLogLineLimit, 'x') + "\n", std::string(kPlayLogLineLimit, 'x') + "\n", 0},
      {std::string(100000, '\0') + "\n2027-01-02 after\n", "2027-01-02 after\n", 1},
      {std::string(3 * (kPlayLogLineLimit + 1), 'x'), "", 1},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["BRAVANO.LOG"] = c.log;
    std::ostringstream out;
    const PlayLogListing listing = printPlayLog(files, out);
    EXPECT_EQ(out.str(), c.shown);
    EXPECT_EQ(listing.linesTooLong, c.tooLong);
  }
}

// A log that never ends (a link to /dev/zero, a program's output) is refused as damaged once
// the listing has read as much as a log may hold, having printed the lines before.
TEST(PlayLogListing, RefusesALogPastTheLargestALogIs) {
  class EndlessLog : public TextSource {
   public:
    size_t read(char* buffer, size_t size, SteadyTime) override {
      if (first_) {
        first_ = false;
        return line_.copy(buffer, size);
      }
      std::fill(buffer, buffer + size, 'x');
      return size;
    }

   private:
    const std::string line_ = lineOn("2027-01-02", "quit");
    bool first_ = true;
  };
  class EndlessLogFiles : public MemoryFileSystem {
   public:
    std::optional<std::string> find(const std::string& path) override { return path; }
    std::unique_ptr<TextSource> openText(const std::string&) override {
      return std::make_unique<EndlessLog>();
    }
  };
  EndlessLogFiles files;
  std::ostringstream out;
  try {
    printPlayLog(files, out);
    ADD_FAILURE() << "listed a log without end";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::InputPastEnd);
    EXPECT_EQ(error.detail(),
              "BRAVANO.LOG: more than " + std::to_string(kLargestPlayLog) + " bytes");
  }
  EXPECT_EQ(out.str(), lineOn("2027-01-02", "quit"));
}

// A log far larger than a block is listed a block at a time: here one that is made as it is
// read, and never held whole.
TEST(PlayLogListing, ReadsAHugeLogAsItComes) {
  constexpr long kLines = 200000;
  class MadeLog : public TextSource {
   public:
    size_t read(char* buffer, size_t size, SteadyTime) override {
      size_t done = 0;
      while (made_ < kLines && done + line_.size() <= size) {
        line_.copy(buffer + done, line_.size());
        done += line_.size();
        ++made_;
      }
      return done;
    }

   private:
    const std::string line_ = lineOn("2027-01-02", "quit");
    long made_ = 0;
  };
  class MadeLogFiles : public MemoryFileSystem {
   public:
    std::optional<std::string> find(const std::string& path) override { return path; }
    std::unique_ptr<TextSource> openText(const std::string&) override {
      return std::make_unique<MadeLog>();
    }
  };
  MadeLogFiles files;
  class CountingBuffer : public std::streambuf {
   public:
    long lines = 0;

   protected:
    int overflow(int c) override {
      if (c == '\n') ++lines;
      return c;
    }
  } counted;
  std::ostream out(&counted);
  EXPECT_EQ(printPlayLog(files, out, CalendarDate{1, 1, 2027}).linesShown, kLines);
  EXPECT_EQ(counted.lines, kLines);
}

// The reader reads the log as the door writes it on the disk; one it cannot read is an
// error that names it.
TEST(PlayLogListing, ReadsWhatTheDoorWroteOnTheDisk) {
  char pattern[] = "/tmp/bravano-log-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  DiskFileSystem files;
  const PlayLogEntry entry{
      .endedAt = kTwoPastTwo, .node = 2, .playerName = "ANN LEE", .end = "carrier"};
  files.append(folder + "/BRAVANO.LOG", playLogLine(entry));
  std::ostringstream out;
  printPlayLog(files, out, CalendarDate{1, 2, 2027}, folder + "/bravano.log");
  EXPECT_EQ(out.str(), playLogLine(entry));

  std::filesystem::create_directory(folder + "/elsewhere");
  std::filesystem::create_directory(folder + "/elsewhere/BRAVANO.LOG");
  try {
    printPlayLog(files, out, std::nullopt, folder + "/elsewhere/BRAVANO.LOG");
    ADD_FAILURE() << "read a folder as the log";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::BadFileName);
    EXPECT_EQ(error.detail(), folder + "/elsewhere/BRAVANO.LOG: Is a directory");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bravano
