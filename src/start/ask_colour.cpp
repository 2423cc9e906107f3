#include "start/ask_colour.h"

#include <string>

namespace bravano {

void askColour(Door& door) {
  DoorSession& session = door.session;
  Terminal& terminal = door.terminal;
  // Callers already in ANSI mode, and 7-bit lines, are not asked.
  if (session.ansi() || !session.eightDataBits) return;
  const float chosenAtTheBbs = session.graphicsMode;
  // The question itself is sent in colour: a terminal that shows the second paragraph in
  // another colour, or the question blinking, understands ANSI.
  session.graphicsMode = kAnsiGraphics;
  terminal.startSessionTimer();
  terminal.showLine(Colour::Brown, "");
  terminal.showLine("Your color selection mode indicates that in the main BBS you prefer plain");
  terminal.showLine("ASCII text. Color is recommended for this game.  You may change to color");
  terminal.showLine("mode inside this game (affects this game only and this session only)");
  terminal.showLine(Colour::Blue, "");
  terminal.showLine("Your system is capable of supporting Ansi-Color if this paragraph is");
  terminal.showLine("a different color than the last  -- or if the question below blinks.");
  terminal.showLine("");
  terminal.showText(Colour::BrightWhite | Colour::Blink, "      Use COLOR (Y/n)? ");
  terminal.showText(Colour::White, "");
  const std::string answer = terminal.askLine("", 1);
  if (answer == "N" || answer == "n") session.graphicsMode = chosenAtTheBbs;
}

}  // namespace bravano
