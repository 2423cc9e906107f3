#pragma once
// The keys of today's terminals as the game reads them. Enter arrives as CR alone, CR LF or
// CR NUL (a telnet client), or LF alone (a terminal behind a pipe), and is read as one CR;
// Backspace arrives as DEL (127) and is read as BS, which erases.

#include <string>
#include <string_view>

namespace bravano {

class KeyFolding {
 public:
  // Appends the keys in `in` to `out`. A CR is passed on at once; the LF or NUL that may
  // follow it is dropped even when it comes in the next piece.
  void fold(std::string_view in, std::string& out);

 private:
  bool afterCr_ = false;
};

}  // namespace bravano
