#pragma once
// Escape sequences screened before they reach a terminal emulator (libvterm), which
// mishandles some of them: a control sequence of more than 16 parameters overflows its
// argument array and crashes it, and a parameter of many digits overflows its numbers.
// Sysops install downloaded ANSI art, so the title and card files may hold anything.
//
// Every control sequence (ESC [ ...) passes with at most 16 parameters, each at most 9999;
// the rest of a longer list is cut. For the local screen, which shows what a DOS console
// driver would, only what such a driver acts on passes: the cursor moves (A B C D H f), the
// clears (J K), the colours (m) and saving and restoring the cursor (s u), with numbers as
// parameters; any other sequence, and an ESC that starts none, is left out. A sequence that
// is broken off by a byte that cannot belong to it is left out, and that byte is text again.
//
// The filter keeps its place between pieces, so a sequence may be split between two of
// them; it passes a sequence only once it is complete.

#include <string>
#include <string_view>

namespace bravano {

class ControlSequenceFilter {
 public:
  enum class Reach {
    AnyTerminal,   // every sequence, its parameters cut to what the emulator holds (the
                   // tests' terminal, which stands for the sysop's and the caller's)
    ConsoleDriver  // only what a DOS console driver acts on
  };

  explicit ControlSequenceFilter(Reach reach) : reach_(reach) {}

  // Appends the bytes to out, their control sequences screened.
  void filter(std::string_view bytes, std::string& out);

 private:
  void text(char c, std::string& out);
  void sequenceByte(char c, std::string& out);
  void parameterByte(char c);
  void endParameter();
  void finish(char final, std::string& out);

  enum class State { Text, Escape, Sequence };
  const Reach reach_;
  State state_ = State::Text;
  std::string kept_;   // the sequence so far, as it will be passed
  int parameter_ = 0;  // the index of the parameter under way
  long value_ = 0;     // its value so far, no more than the largest kept
  bool hasDigits_ = false;
  int intermediates_ = 0;
  bool leftOut_ = false;
};

}  // namespace bravano
