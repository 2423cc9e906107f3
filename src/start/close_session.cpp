#include "core/program_end.h"
#include "start/stages.h"

namespace bravano {

void closeDoorSession(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.state.closing = true;
  terminal.clearScreen();
  terminal.showLine(Colour::LightBlue, "Returning to " + door.session.config.bbsName);
  terminal.showLine(Colour::Yellow, "Closing the DOOR... Try out some of these boards:");
  terminal.showLine("");
  terminal.showLine(
      Colour::BrightWhite,
      "  The Dealer's Table BBS .. (555) 014-2400 .. five-card draw and chat all night");
  terminal.showLine(
      "  Jokers Wild Online ...... telnet jokerswild.example .. doors, files, friends");
  terminal.showLine("");
  terminal.showLine(Colour::LightBlue, "Thanks for playing Bravano! The house will be waiting...");
  throw ProgramEnd{EndReason::Closed};
}

}  // namespace bravano
