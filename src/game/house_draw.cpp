#include "game/house_draw.h"

#include "poker/discard_advice.h"

namespace bravano {

DrawOutcome houseDraw(Door& door, GameState& game, const HandEvaluation& house) {
  Terminal& terminal = door.terminal;
  const int discards = house.recommendedDiscards;
  if (discards == 0) {
    terminal.showLine(Colour::LightRed, "I'll stick with what I got!");
  } else {
    terminal.showLine(Colour::LightRed, "I'll take " + std::to_string(discards) + " card(s).");
  }
  // Exactly the cards that the advice names; a joker is never among them, nor the ace
  // that a hand of nothing keeps.
  for (const int position : recommendedPositions(house)) {
    if (position != 0) {
      drawReplacement(game.deck, game.hand, slotBase(Side::House) + position, door.random);
    }
  }
  sortSide(game.hand, Side::House);
  terminal.showLine("");
  return terminal.pressAnyKey() ? DrawOutcome::Aborted : DrawOutcome::Drawn;
}

}  // namespace bravano
