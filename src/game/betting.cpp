#include "game/betting.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <string>

#include "core/number_text.h"
#include "game/amount_dialogues.h"
#include "game/out_of_money.h"

namespace bravano {
namespace {

using namespace std::chrono_literals;

// The pause after a fold, so the player can read who took the pot.
constexpr Duration kFoldPause = 500ms;
constexpr Money kStakeStep = 5;
// The divisor of the house's stake is 15 - houseDiscards: 15 for its strongest hands
// down to 12, so the more cards it wants to change, the larger its share of the money.
constexpr int kStakeDivisorBase = 15;
constexpr double kHopelessFoldChance = 0.75;  // folds when the draw is above it
constexpr double kReraiseChance = 0.5;        // re-raises when the draw is above it
// A stake is drawn again while it is above the house limit; a money value so large that
// hardly any draw comes below it (a damaged player file) ends at the limit instead.
constexpr int kMostStakeDraws = 100000;

// The turns of a betting round. A house turn settles what is owed first (House), then the
// house acts (HouseActs). Where the house's hand is hopeless the player opens: the house's
// turn before the opening only settles.
enum class Turn { HouseBeforeOpening, PlayerOpens, House, HouseActs, Player, Over };

class BettingRound {
 public:
  BettingRound(Door& door, GameState& game, int round, int houseDiscards)
      : door_(door),
        terminal_(door.terminal),
        game_(game),
        round_(round),
        houseDiscards_(houseDiscards) {}

  BettingOutcome run() {
    Turn turn = Turn::House;
    if (houseDiscards_ == kHopelessHand) {
      terminal_.showLine(Colour::BrightWhite, "Your Bet...");
      turn = Turn::HouseBeforeOpening;
    }
    while (turn != Turn::Over) turn = take(turn);
    return outcome_;
  }

 private:
  // Plays one turn and returns the next.
  Turn take(Turn turn) {
    switch (turn) {
      case Turn::HouseBeforeOpening:
        return houseSettles(Turn::PlayerOpens);
      case Turn::PlayerOpens:
        return playerOpens();
      case Turn::House:
        return houseSettles(Turn::HouseActs);
      case Turn::HouseActs:
        return houseActs();
      case Turn::Player:
        return playerTurn();
      case Turn::Over:
        break;
    }
    return Turn::Over;
  }

  Turn over(BettingOutcome outcome) {
    outcome_ = outcome;
    return Turn::Over;
  }

  Money houseStake(Money money) {
    const float divisor = static_cast<float>(kStakeDivisorBase - houseDiscards_);
    return kStakeStep + kStakeStep * std::floor(door_.random.next() * money / divisor);
  }

  bool drawAbove(double chance) { return door_.random.next() > chance; }

  // The start of every house turn: the house's debt, the player's debts, a pawn offer to a
  // broke player. Then next, unless the betting ends here.
  Turn houseSettles(Turn next) {
    game_.writeOffHouseDebt();
    repayDebts(door_, game_);
    if (game_.playerMoney <= 0 && game_.pawnLevel < kNothingLeftToPawn) {
      if (offerPawn(door_, game_) == PawnOffer::Aborted) return over(BettingOutcome::Aborted);
    }
    // A broke player with nothing left to pawn sits out the betting of this hand.
    if (game_.playerMoney <= 0 && game_.pawnLevel == kNothingLeftToPawn) {
      return over(BettingOutcome::Settled);
    }
    return next;
  }

  // The house's bet, raise, call or fold.
  Turn houseActs() {
    const Money houseMoney = game_.houseMoney();
    Money& stake = betting_.houseAmount;
    stake = houseStake(game_.playerMoney);
    for (int draws = 1; stake > kHouseLimit; ++draws) {
      stake = draws < kMostStakeDraws ? houseStake(game_.playerMoney) : kHouseLimit;
    }
    if (stake > game_.playerMoney) stake = game_.playerMoney;
    // Against its own money the stake is drawn once more, with no further limit.
    if (stake >= houseMoney) stake = houseStake(houseMoney);

    terminal_.showLine(Colour::LightRed, "");
    const bool hopeless = houseDiscards_ == kHopelessHand;
    const bool dropsHopelessHand =
        drawAbove(kHopelessFoldChance) && round_ == kAfterTheDraw && hopeless;
    if (dropsHopelessHand || houseMoney <= 0) {
      terminal_.showLine("I fold... you win!");
      game_.payOutPot(Side::Player);
      terminal_.pause(kFoldPause);
      return over(BettingOutcome::HouseFolded);
    }

    const Money playerAmount = betting_.playerAmount;
    const bool mayAct =
        betting_.bettingActions < kMostHouseActions && game_.playerMoney > 0 && !hopeless;
    if (drawAbove(kReraiseChance) && mayAct && playerAmount != 0) {
      terminal_.showLine("I'll see your $" + moneyText(playerAmount) + " and raise you $" +
                         moneyText(stake));
      game_.payIntoPot(Side::House, playerAmount + stake);
      betting_.bettingActions += 1;
      return Turn::Player;
    }
    if (mayAct) {
      // After a raise that it did not see, the house bets afresh without paying it.
      terminal_.showLine("I'll bet $" + moneyText(stake));
      game_.payIntoPot(Side::House, stake);
      betting_.bettingActions += 1;
      return Turn::Player;
    }
    // The house calls the full amount even when that takes it below zero.
    terminal_.showLine("I'll call...");
    game_.payIntoPot(Side::House, playerAmount);
    return over(BettingOutcome::Settled);
  }

  // The player's key, upper-cased; empty for no answer.
  char askChoice(const char* prompt) {
    terminal_.showLine(Colour::LightBlue, "");
    terminal_.showLine("You have $" + moneyText(game_.playerMoney) + " and the pot now contains $" +
                       moneyText(game_.pot) + ".");
    terminal_.showText(Colour::Yellow, prompt);
    const std::string key = terminal_.askLine("", 1, {.colour = Colour::BrightWhite});
    return key.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  }

  Turn playerFolds(const char* thanks) {
    terminal_.showLine("");
    terminal_.showLine(Colour::BrightWhite, thanks);
    game_.payOutPot(Side::House);
    terminal_.pause(kFoldPause);
    return over(BettingOutcome::PlayerFolded);
  }

  Turn playerOpens() {
    for (;;) {
      const char key = askChoice("Do you wish to <B>et, <F>old, or <Q>uit? ");
      if (key == 'Q') return over(BettingOutcome::Quit);
      if (key == 'F') return playerFolds("Thank's for the dough!");
      if (key == 'B' && betDialogue(door_, game_, betting_) == AmountResult::Placed) {
        return Turn::House;
      }
      // A wrong key, or nothing could be bet: the same choice again.
    }
  }

  Turn playerTurn() {
    for (;;) {
      const char key = askChoice("Do you wish to <C>all, <R>aise, <F>old, or <Q>uit? ");
      switch (key) {
        case 'Q':
          return over(BettingOutcome::Quit);
        case 'C':
          betting_.playerAmount = betting_.houseAmount;
          game_.payIntoPot(Side::Player, betting_.houseAmount);
          betting_.bettingActions += 1;
          return over(BettingOutcome::Settled);
        case 'R':
          if (raiseDialogue(door_, game_, betting_) == AmountResult::Placed) return Turn::House;
          continue;
        case 'F':
          return playerFolds("Thank's for the moolah!");
        default:
          continue;  // nothing is said about a wrong key: the money line and prompt again
      }
    }
  }

  Door& door_;
  Terminal& terminal_;
  GameState& game_;
  const int round_;
  const int houseDiscards_;
  BettingState betting_;
  BettingOutcome outcome_ = BettingOutcome::Settled;
};

}  // namespace

BettingOutcome runBettingRound(Door& door, GameState& game, int round, int houseDiscards) {
  return BettingRound(door, game, round, houseDiscards).run();
}

}  // namespace bravano
