#include "game/card_display.h"

#include <string>

#include "pctext/cursor_sequence.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

int cardRow(Side side) {
  return side == Side::Player ? kPlayerCardRow : kHouseCardRow;
}

std::string positionedPicture(const GameState& game, Side side, int position) {
  const Slot& slot = game.hand.at(side, position);
  return cursorSequence(cardRow(side), cardColumn(position)) + cardPicture(game, slot.number);
}

}  // namespace

const std::string& cardPicture(const GameState& game, int line) {
  if (line < 1 || line > static_cast<int>(game.cardArt.size())) {
    throw RunTimeError(ErrorNumber::SubscriptOutOfRange, "no card picture " + std::to_string(line));
  }
  return game.cardArt[line - 1];
}

int cardColumn(int position) {
  return position * 15 - 14;
}

void writePicture(Door& door, const std::string& picture) {
  door.terminal.writeConsole(picture, true);
  door.terminal.writeSerial(picture, true);
}

HandEvaluation showHand(Door& door, const GameState& game, Side side) {
  const HandEvaluation evaluation = evaluateHand(game.hand, side);
  Terminal& terminal = door.terminal;
  if (door.session.ansi()) {
    for (int p = 1; p <= kCardsPerSide; ++p) writePicture(door, positionedPicture(game, side, p));
    terminal.moveCursor(kPositionRow, 1);
    return evaluation;
  }
  for (int p = 1; p <= kCardsPerSide; ++p) {
    const int value = game.hand.at(side, p).value;
    terminal.showLine(" " + std::to_string(p) + " -" +
                      (isJoker(value) ? std::string(" * Joker! *") : cardName(value)));
  }
  return evaluation;
}

}  // namespace bravano
