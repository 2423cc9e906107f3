#include "game/round_driver.h"

namespace bravano {

void playRounds(Door& door, GameState& game, PlayStart start) {
  // Until the round driver is built: deal one hand, list it, and pause.
  (void)start;
  Terminal& terminal = door.terminal;
  shuffle(game.deck, game.hand);
  dealHands(game.deck, game.hand, door.random);
  terminal.clearScreen();
  terminal.showLine(Colour::Yellow, "Your hand:");
  for (int p = 1; p <= kCardsPerSide; ++p) {
    const int value = game.hand.at(Side::Player, p).value;
    terminal.showLine(" " + std::to_string(p) + " -" +
                      (isJoker(value) ? std::string(" * Joker! *") : cardName(value)));
  }
  terminal.showLine("");
  terminal.pressAnyKey();
}

}  // namespace bravano
