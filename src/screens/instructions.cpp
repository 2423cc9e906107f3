#include "screens/instructions.h"

#include <string>
#include <vector>

namespace bravano {
namespace {

// The pause comes before the 23rd line of a page is shown: the first page holds 22 lines
// (the pause prompt is the 23rd row), every later one 23.
constexpr int kPauseAtLine = 23;

}  // namespace

PlayStart offerInstructions(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.showText(Colour::Yellow, "Would you like instructions? (y/N): ");
  const std::string answer = terminal.askLine("", 1, {.colour = Colour::BrightWhite});
  if (answer != "Y" && answer != "y") return PlayStart::StartRound;

  terminal.clearScreen();
  const std::vector<std::string> lines = door.devices.files.readLines(kInstructionsFileName);
  int lineCount = 0;
  for (const std::string& line : lines) {
    if (++lineCount >= kPauseAtLine) {
      lineCount = 0;
      if (terminal.pressAnyKey()) return PlayStart::StartRound;
    }
    // A key ends the listing. The caller's stays waiting for the pause that follows; the
    // sysop's is used up here.
    if (terminal.callerCharWaiting()) return PlayStart::BeginPlay;
    if (terminal.takeLocalKey()) return PlayStart::BeginPlay;
    terminal.showLine(Colour::BrightWhite, line);
  }
  return PlayStart::BeginPlay;
}

}  // namespace bravano
