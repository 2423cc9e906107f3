#include "pctext/pc_colour.h"

namespace bravano {
namespace {

constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBaseColours = 7;

}  // namespace

int ansiDigitOfPcColour(int pcColour) {
  return kPcToAnsi[pcColour & kBaseColours];
}

int pcColourOfAnsiDigit(int ansiDigit) {
  for (int pc = 0; pc <= kBaseColours; ++pc) {
    if (kPcToAnsi[pc] == ansiDigit) return pc;
  }
  return kBaseColours;
}

std::string pcColourSequence(int foreground, int background) {
  std::string sequence = "\x1b[0;";
  if ((foreground & kPcBright) != 0) sequence += "1;";
  if ((foreground & kPcBlinking) != 0) sequence += "5;";
  sequence += '3';
  sequence += static_cast<char>('0' + ansiDigitOfPcColour(foreground));
  sequence += ";4";
  sequence += static_cast<char>('0' + ansiDigitOfPcColour(background));
  sequence += 'm';
  return sequence;
}

}  // namespace bravano
