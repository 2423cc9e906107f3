#include "lab/soak.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/money.h"
#include "core/program_end.h"
#include "core/random_source.h"
#include "game/game_state.h"
#include "game/hand_counting.h"
#include "game/round_driver.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/fakes/null_screen.h"
#include "platform/input_waiter.h"
#include "poker/hand_evaluation.h"
#include "records/stats_file.h"
#include "term/door.h"

namespace bravano {
namespace {

// Every few games the house starts nearly broke, 15 to 260 dollars, so that its calls
// beyond its money, its broke folds and its end are played often.
constexpr long kPoorHouseEvery = 3;
constexpr long kPoorHouseSteps = 50;
constexpr Money kPoorHouseStep = 5;
constexpr Money kPoorHouseLeast = 15;
constexpr Money kPotAfterAnte = 10;
// The scripted player draws from its own generator, apart from the game's.
constexpr std::uint32_t kPlayerSeedSalt = 0x9e3779b9u;

struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The message is only built when the check fails: the soak checks every card of every
// round.
template <typename Message>
void check(bool holds, Message message) {
  if (!holds) throw SoakFailure(message());
}

using Counters = std::array<double, kHandRankCount>;

// The statistics counters by HandRank.
Counters countersOf(const GameStats& stats) {
  Counters counters{};
  for (int rank = 0; rank < kHandRankCount; ++rank) {
    counters[rank] = categoryCounter(stats, static_cast<HandRank>(rank));
  }
  return counters;
}

double moneyInPlay(GameState& game) {
  return static_cast<double>(game.playerMoney) + game.houseMoney() + game.pot;
}

std::string sideCards(const Hand& hand, Side side) {
  std::string text;
  for (int p = 1; p <= kCardsPerSide; ++p) text += " " + std::to_string(hand.at(side, p).number);
  return text;
}

class Soak {
 public:
  Soak(long rounds, std::uint32_t seed) : target_(rounds), random_(seed) {
    auto line = std::make_unique<ScriptedPlayer>(clock_, seed ^ kPlayerSeedSalt);
    player_ = line.get();
    devices_.line = std::move(line);
    door_.session.localMode = false;
    door_.session.localDisplayOn = false;
    door_.session.sessionOpen = true;
    for (int number = 1; number <= kCardArtLines; ++number) {
      game_.cardArt.push_back("\x1b[0;37;40m[" + std::to_string(number) + "]");
    }
  }

  SoakReport run() {
    try {
      newGame();
      RoundState state = RoundState::RoundStart;
      while (report_.rounds < target_) state = step(state);
    } catch (const SoakFailure& failure) {
      fail(failure.what());
    } catch (const ProgramEnd& end) {
      fail(std::string("the program ended: ") + endReasonName(end.reason));
    } catch (const std::exception& error) {
      fail(error.what());
    }
    report_.answers = player_->answers();
    return report_;
  }

 private:
  void fail(const std::string& what) {
    std::ostringstream text;
    text << "round " << report_.rounds + 1 << " of game " << report_.games << ": " << what;
    report_.failure = text.str();
  }

  void newGame() {
    ++report_.games;
    game_.playerMoney = kNewPlayerMoney;
    // As at start-up: a broke house starts again with a fresh purse.
    game_.houseMoney() = startingHouseMoney(game_.houseMoney());
    if (report_.games % kPoorHouseEvery == 0) {
      game_.houseMoney() =
          kPoorHouseLeast + kPoorHouseStep * static_cast<Money>(report_.games % kPoorHouseSteps);
    }
    game_.pot = 0;
    game_.pawnLevel = 0;
    door_.session.graphicsMode = report_.games % 2 == 0 ? kAnsiGraphics : 0;
  }

  RoundState step(RoundState state) {
    if (state == RoundState::RoundStart) startOfRound();
    if (state == RoundState::Draw) beforeDraw();
    if (state == RoundState::SecondBetting) expectCounted(Side::Player);
    if (state == RoundState::Showdown) {
      expectCounted(Side::House);
      ++report_.showdowns;
    }
    const RoundState next = driver_.step(state);
    if (state == RoundState::Dealing) afterDeal();
    if (state == RoundState::Draw && next == RoundState::SecondBetting) afterDraw();
    if (state == RoundState::FirstBetting || state == RoundState::SecondBetting) {
      if (next == RoundState::RoundStart) ++report_.playerFolds;
      if (next == RoundState::RoundEnd) ++report_.houseFolds;
    }
    const bool roundOver = state != RoundState::RoundStart &&
                           (next == RoundState::RoundStart || next == RoundState::GameEnd);
    if (roundOver) endOfRound();
    if (next == RoundState::GameEnd) {
      check(state == RoundState::RoundStart, [] { return "the game ended inside a round"; });
      newGame();
      return RoundState::RoundStart;
    }
    return next;
  }

  void startOfRound() {
    moneyAtStart_ = moneyInPlay(game_);
    writtenOffAtStart_ = game_.houseDebtWrittenOff;
    countersAtStart_ = countersOf(game_.stats);
    handsTotalAtStart_ = game_.stats.handsTotal;
    expected_ = Counters{};
    expectedHands_ = 0;
  }

  // The evaluation that follows is the one the driver counts: the hand as it is now.
  void expectCounted(Side side) {
    HandEvaluation evaluation;
    evaluateHand(game_.hand, side, evaluation);
    expected_[rankIndex(evaluation.rank)] += 1;
    // A straight flush is also a straight and a flush.
    if (evaluation.rank == HandRank::StraightFlush) {
      expected_[rankIndex(HandRank::Straight)] += 1;
      expected_[rankIndex(HandRank::Flush)] += 1;
    }
    ++expectedHands_;
  }

  void checkSidesSorted() {
    for (Side side : {Side::Player, Side::House}) {
      for (int p = 1; p < kCardsPerSide; ++p) {
        check(sortKey(game_.hand.at(side, p).value) <= sortKey(game_.hand.at(side, p + 1).value),
              [&] { return "a side out of order:" + sideCards(game_.hand, side); });
      }
    }
  }

  // Every card in the hand is a real card, is in the deck and is there once.
  void checkHandCards() {
    std::bitset<kCardCount + 1> inHand;
    for (int slot = 1; slot <= kHandSlots; ++slot) {
      const Slot& card = game_.hand[slot];
      check(card.number >= 1 && card.number <= kCardCount,
            [] { return "an empty or unknown card"; });
      check(card.value == cardValue(card.number),
            [] { return "a card whose value is not its number's"; });
      check(!inHand.test(card.number),
            [&] { return "card " + std::to_string(card.number) + " twice in the hand"; });
      check(game_.deck.contains(card.number),
            [] { return "a card in the hand that is not in the deck"; });
      inHand.set(card.number);
    }
    checkSidesSorted();
  }

  void afterDeal() {
    check(game_.pot == kPotAfterAnte,
          [&] { return "the pot after the ante is " + std::to_string(game_.pot); });
    checkHandCards();
    check(game_.deck.dealt.count() == kHandSlots, [&] {
      return "the deck after the deal holds " + std::to_string(game_.deck.dealt.count());
    });
    seen_.reset();
    for (int slot = 1; slot <= kHandSlots; ++slot) seen_.set(game_.hand[slot].number);
  }

  void beforeDraw() {
    before_.reset();
    for (int slot = 1; slot <= kHandSlots; ++slot) before_.set(game_.hand[slot].number);
  }

  // A card that came in the draw was never out before in this deal.
  void afterDraw() {
    checkHandCards();
    for (int slot = 1; slot <= kHandSlots; ++slot) {
      const int number = game_.hand[slot].number;
      if (before_.test(number)) continue;
      check(!seen_.test(number),
            [&] { return "card " + std::to_string(number) + " dealt twice in one deal"; });
      seen_.set(number);
    }
    check(game_.deck.dealt == seen_,
          [] { return "the deck does not hold exactly the cards dealt"; });
  }

  void endOfRound() {
    ++report_.rounds;
    const double madeOutOfNothing = game_.houseDebtWrittenOff - writtenOffAtStart_;
    check(madeOutOfNothing >= 0, [] { return "written-off debt went down"; });
    check(moneyInPlay(game_) == moneyAtStart_ + madeOutOfNothing, [&] {
      std::ostringstream money;
      money << "money in play went from " << moneyAtStart_ << " to " << moneyInPlay(game_)
            << " with " << madeOutOfNothing << " written off";
      return money.str();
    });

    const double handsAdded = game_.stats.handsTotal - handsTotalAtStart_;
    check(handsAdded == expectedHands_, [&] {
      return "handsTotal went up by " + std::to_string(handsAdded) + ", the driver counted " +
             std::to_string(expectedHands_);
    });
    check(game_.handsCounted == game_.stats.handsTotal,
          [] { return "handsCounted is behind handsTotal"; });
    const Counters now = countersOf(game_.stats);
    for (int rank = 0; rank < kHandRankCount; ++rank) {
      check(now[rank] - countersAtStart_[rank] == expected_[rank], [&] {
        return std::string("the counter of ") + handRankName(static_cast<HandRank>(rank)) +
               " went up by " + std::to_string(now[rank] - countersAtStart_[rank]);
      });
    }
    report_.handsCounted += expectedHands_;
  }

  long target_;
  FakeClock clock_;
  NullScreen screen_;
  NullKeyboard keyboard_;
  MemoryFileSystem files_;
  FakeWaiter waiter_{clock_};
  Devices devices_{screen_, keyboard_, clock_, files_, waiter_, {}, {}};
  SeededRandom random_;
  Door door_{devices_, random_};
  GameState game_;
  RoundDriver driver_{door_, game_};
  ScriptedPlayer* player_ = nullptr;
  SoakReport report_;

  double moneyAtStart_ = 0;
  double writtenOffAtStart_ = 0;
  Counters countersAtStart_{};
  double handsTotalAtStart_ = 0;
  Counters expected_{};
  int expectedHands_ = 0;
  std::bitset<kCardCount + 1> seen_;
  std::bitset<kCardCount + 1> before_;
};

}  // namespace

SoakReport runSoak(long rounds, std::uint32_t seed) {
  return Soak(rounds, seed).run();
}

}  // namespace bravano
