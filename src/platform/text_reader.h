#pragma once
// A text file read a line at a time, and only as far as its reader goes: a file that never
// ends (a link to /dev/zero, a pipe that a program holds open, a file of gigabytes) costs no
// more than the lines taken from it. A line ends at CR LF, at LF or at a CR alone, the last
// line may lack its ending, and lines are not trimmed.
//
// What a reader takes is bounded: a longer line, more bytes in all, or a line that does not
// come whole in time is a damaged file, error 62 (input past end), as a file that ends too
// soon is.

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace bravano {

// How long one line may take to come. From a disk every line is there at once; this wait
// only ever runs for a pipe (a named one, or a shell's <(...)) that a program writes while
// the door reads it, and such a program writes a drop file in milliseconds. A pipe that a
// program holds open and never writes ends here instead of holding the door for ever.
constexpr std::chrono::milliseconds kTextLinePatience{5000};

struct TextBounds {
  // The bytes of one line, without its ending.
  size_t longestLine;
  // The bytes the reader takes from the file in all, line endings included; by default the
  // lines the reader asks for are the bound.
  size_t mostBytes = std::numeric_limits<size_t>::max();
  std::chrono::milliseconds patience = kTextLinePatience;
};

// A text file opened for reading from its start.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // Up to size of the next bytes; 0 at the end of the file. Where the bytes are still to be
  // written (a pipe) it waits for them until the deadline, and a deadline that passes with
  // nothing read is error 62. May throw RunTimeError.
  virtual size_t read(char* buffer, size_t size, SteadyTime deadline) = 0;
};

class TextReader {
 public:
  TextReader(std::unique_ptr<TextSource> source, std::string path, const TextBounds& bounds);

  // The next line without its ending; nothing at the end of the file.
  std::optional<std::string> nextLine();

  // A line as nextLine takes it, for a file whose longer lines are no damage but lines to
  // pass over (a log a sysop may have edited): `cut` says that the line was longer than the
  // bound; only its first longestLine bytes come, and the rest is read past, not held. The
  // bytes in all and the patience bound it still.
  struct Line {
    std::string text;
    bool cut = false;
  };
  std::optional<Line> nextLineOrCut();

 private:
  std::optional<Line> takeLine(bool cutLongLines);
  // Reads the next block; false at the end of the file.
  bool fill(SteadyTime deadline);
  [[noreturn]] void damaged(const std::string& why) const;

  std::unique_ptr<TextSource> source_;
  std::string path_;
  TextBounds bounds_;
  std::string block_;
  size_t at_ = 0;
  size_t taken_ = 0;
  bool ended_ = false;
  // The last line ended at a CR: an LF that follows belongs to that ending.
  bool afterCr_ = false;
};

}  // namespace bravano
