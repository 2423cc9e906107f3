#pragma once
// PC text colours and the ANSI sequences that show them: PC colour 1 is blue, ANSI 4.

#include <string>

namespace bravano {

constexpr int kPcBright = 8;     // foreground 8..15
constexpr int kPcBlinking = 16;  // foreground 16..31

// The ANSI colour digit of a PC colour 0..7, and back.
int ansiDigitOfPcColour(int pcColour);
int pcColourOfAnsiDigit(int ansiDigit);

// ESC "[0;" then "1;" if bright, "5;" if blinking, "3" the foreground digit, ";4" the
// background digit, "m": 14 on 0 is ESC[0;1;33;40m.
std::string pcColourSequence(int foreground, int background);

}  // namespace bravano
