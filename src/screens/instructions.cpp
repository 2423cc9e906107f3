#include "screens/instructions.h"

#include <optional>
#include <string>

namespace bravano {
namespace {

// The pause comes before the 23rd line of a page is shown: the first page holds 22 lines
// (the pause prompt is the 23rd row), every later one 23.
constexpr int kPauseAtLine = 23;
// The file is read a page at a time, so it may be as long as the sysop likes; a line is one
// paragraph at most. 8,192 bytes wrap to over a hundred rows, four pages of the screen that
// the pause between pages does not stop: no sane paragraph, but a damaged file.
constexpr size_t kInstructionsLineLimit = 8192;

}  // namespace

TextReader openInstructions(FileSystem& files) {
  return files.readText(kInstructionsFileName, {.longestLine = kInstructionsLineLimit});
}

PlayStart offerInstructions(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.showText(Colour::Yellow, "Would you like instructions? (y/N): ");
  const std::string answer = terminal.askLine("", 1, {.colour = Colour::BrightWhite});
  if (answer != "Y" && answer != "y") return PlayStart::StartRound;

  terminal.clearScreen();
  TextReader lines = openInstructions(door.devices.files);
  int lineCount = 0;
  while (const std::optional<std::string> line = lines.nextLine()) {
    if (++lineCount >= kPauseAtLine) {
      lineCount = 0;
      if (terminal.pressAnyKey()) return PlayStart::StartRound;
    }
    // A key ends the listing. The caller's stays waiting for the pause that follows; the
    // sysop's is used up here.
    if (terminal.callerCharWaiting()) return PlayStart::BeginPlay;
    if (terminal.takeLocalKey()) return PlayStart::BeginPlay;
    terminal.showLine(Colour::BrightWhite, *line);
  }
  return PlayStart::BeginPlay;
}

}  // namespace bravano
