#include "game/cards.h"
#include "start/stages.h"

namespace bravano {

void playDoorGame(Door& door) {
  // Until the game itself is wired in: deal a hand and list it.
  Terminal& terminal = door.terminal;
  Deck deck;
  Hand hand;
  shuffle(deck, hand);
  dealHands(deck, hand, door.random);
  terminal.clearScreen();
  terminal.showLine(Colour::Yellow, "Your hand:");
  for (int p = 1; p <= kCardsPerSide; ++p) {
    const int value = hand.at(Side::Player, p).value;
    terminal.showLine(" " + std::to_string(p) + " -" + (isJoker(value) ? " * Joker! *" : cardName(value)));
  }
  terminal.showLine("");
  terminal.pressAnyKey();
}

}  // namespace bravano
