// The control sequences that reach a terminal emulator: lists of parameters cut to what
// libvterm holds, numbers bounded, and for the local screen only what a DOS console driver
// acts on.
#include "pctext/control_sequence_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bravano {
namespace {

using Reach = ControlSequenceFilter::Reach;

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::string screened(Reach reach, const std::vector<std::string>& pieces) {
  ControlSequenceFilter filter(reach);
  std::string out;
  for (const std::string& piece : pieces) filter.filter(piece, out);
  return out;
}

const std::string kSixteenOnes = "1" + repeated(";1", 15);

struct Case {
  const char* what;
  std::vector<std::string> pieces;
  std::string console;  // what the local screen's emulator gets
  std::string anyTerminal;
};

TEST(ControlSequenceFilter, PassesWhatEachEmulatorHandlesAndCutsTheRest) {
  const Case cases[] = {
      {"text and colours", {"\x1b[0;1;33;40mHi\x1b[m\r\n"}, "\x1b[0;1;33;40mHi\x1b[m\r\n", ""},
      {"the card pictures' moves", {"\x1b[B\x1b[15D\x1b[2;16H"}, "\x1b[B\x1b[15D\x1b[2;16H", ""},
      {"17 parameters", {"\x1b[" + kSixteenOnes + ";31mX"}, "\x1b[" + kSixteenOnes + "mX", ""},
      {"hundreds of parameters",
       {"\x1b[" + repeated("1;", 500) + "mX"},
       "\x1b[" + kSixteenOnes + "mX",
       ""},
      {"numbers of many digits", {"\x1b[99999999999999999999;0003A"}, "\x1b[9999;3A", ""},
      {"split between pieces", {"\x1b", "[1;3", "1m", "X"}, "\x1b[1;31mX", ""},
      {"broken off by a control byte", {"\x1b[12\rX"}, "\rX", ""},
      {"modes and the scroll region", {"\x1b[?25l\x1b[5;10rX"}, "X", "\x1b[?25l\x1b[5;10rX"},
      {"an intermediate byte", {"\x1b[1 qX"}, "X", "\x1b[1 qX"},
      {"sub-parameters", {"\x1b[38:5:1mX"}, "X", "\x1b[38:5:1mX"},
      {"an ESC that starts no control sequence",
       {"\x1b"
        "7X\x1b"
        "c"},
       "7Xc",
       "\x1b"
       "7X\x1b"
       "c"},
      {"a report request", {"\x1b[6nX"}, "X", "\x1b[6nX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(screened(Reach::ConsoleDriver, c.pieces), c.console);
    const std::string any = c.anyTerminal.empty() ? c.console : c.anyTerminal;
    EXPECT_EQ(screened(Reach::AnyTerminal, c.pieces), any);
  }
}

}  // namespace
}  // namespace bravano
