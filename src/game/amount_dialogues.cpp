#include "game/amount_dialogues.h"

#include <cmath>
#include <string>

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr int kAmountLength = 4;

// The answer's leading number, made positive.
Money readAmount(Terminal& terminal) {
  const std::string answer = terminal.askLine("", kAmountLength, {.colour = Colour::BrightWhite});
  return std::fabs(static_cast<Money>(textToNumber(answer)));
}

Money withinHouseLimit(Money most) {
  return most > kHouseLimit ? kHouseLimit : most;
}

void tooMuch(Terminal& terminal) {
  terminal.showLine(Colour::LightRed, "You don't have that much!");
}

}  // namespace

AmountResult raiseDialogue(Door& door, GameState& game, BettingState& betting) {
  Terminal& terminal = door.terminal;
  const Money houseAmount = betting.houseAmount;
  for (;;) {
    const Money most = withinHouseLimit(game.playerMoney - houseAmount);
    // Below the house's bet not even a raise of 0 can be paid: rather than ask for an
    // amount that every answer fails, say so and let the player choose again.
    if (most < 0) {
      tooMuch(terminal);
      return AmountResult::NoneAffordable;
    }
    terminal.showText(Colour::Yellow, "How much more than $" + moneyText(houseAmount) +
                                          " to raise? (Max = $" + moneyText(most) + "): ");
    const Money raise = readAmount(terminal);
    if (raise > kHouseLimit) {
      terminal.showLine("");
      terminal.showLine(Colour::LightRed, "Sorry, House Limit is $500... try that again!");
      continue;
    }
    betting.playerAmount = raise;
    if (raise + houseAmount > game.playerMoney) {
      tooMuch(terminal);
      continue;
    }
    game.payIntoPot(Side::Player, houseAmount + raise);
    betting.bettingActions += 1;
    return AmountResult::Placed;
  }
}

AmountResult betDialogue(Door& door, GameState& game, BettingState& betting) {
  Terminal& terminal = door.terminal;
  for (;;) {
    const Money most = withinHouseLimit(game.playerMoney);
    // A player below 0 cannot even bet 0 (a refused pawn offer leaves one there).
    if (most < 0) {
      tooMuch(terminal);
      return AmountResult::NoneAffordable;
    }
    terminal.showText(Colour::Yellow,
                      "How much do you want to bet? (Max = $" + moneyText(most) + "): ");
    const Money bet = readAmount(terminal);
    if (bet > kHouseLimit) {
      // Only this dialogue follows the house-limit text with an empty line.
      terminal.showLine("");
      terminal.showLine(Colour::LightRed, "Sorry, House Limit is $500... try it again!");
      terminal.showLine("");
      continue;
    }
    betting.playerAmount = bet;
    if (bet > game.playerMoney) {
      tooMuch(terminal);
      continue;
    }
    game.payIntoPot(Side::Player, bet);
    betting.bettingActions += 1;
    return AmountResult::Placed;
  }
}

}  // namespace bravano
