#include "game/out_of_money.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "core/number_text.h"

namespace bravano {
namespace {

struct PawnItem {
  Money amount;
  const char* offerLine;
};

// By level 1..4.
constexpr std::array<PawnItem, 4> kPawnItems = {{
    {25, "I'll give you $25 for your belt..."},
    {45, "I'll give you $45 for your watch..."},
    {60, "I'll give you $60 for your nude poster of Varelle..."},
    {70, "I'll give you $70 for your Hi-Fi stereo..."},
}};

constexpr int kMarginSteps = 5;
constexpr Money kMarginStep = 5;
constexpr double kEvenChance = 0.5;

const PawnItem* itemAt(int level) {
  if (level < 1 || level > static_cast<int>(kPawnItems.size())) return nullptr;
  return &kPawnItems[static_cast<size_t>(level) - 1];
}

}  // namespace

Money pawnAmount(int level) {
  const PawnItem* item = itemAt(level);
  return item ? item->amount : 0;
}

void repayDebts(Door& door, GameState& game) {
  if (game.pawnLevel >= kNothingLeftToPawn) return;
  Terminal& terminal = door.terminal;
  const int passes = game.pawnLevel;
  for (int pass = 0; pass < passes; ++pass) {
    // Every pass draws a margin, also once everything has been paid back; a pass that
    // fails on a large margin is tried again in the next pass with a new one.
    const Money margin = kMarginStep + kMarginStep * std::floor(kMarginSteps * door.random.next());
    const Money amount = pawnAmount(game.pawnLevel);
    if (game.pawnLevel != 0 && amount + margin <= game.playerMoney) {
      terminal.showLine(Colour::LightRed, "");
      terminal.showLine("I'll take back the $" + moneyText(amount) + " you owe me...");
      game.playerMoney -= amount;
      game.houseMoney() += amount;
      game.pawnLevel -= 1;
    }
  }
}

PawnOffer offerPawn(Door& door, GameState& game) {
  Terminal& terminal = door.terminal;
  if (door.random.next() > kEvenChance) {
    game.pawnLevel += 1;
  } else {
    game.pawnLevel = kNothingLeftToPawn;
  }
  terminal.showLine(Colour::LightRed, "");
  terminal.showLine("You're out of money, huh?  Well...");
  // There is no fifth item: a player who pawned four has nothing left, whatever the draw.
  const PawnItem* item = itemAt(game.pawnLevel);
  if (item == nullptr) {
    game.pawnLevel = kNothingLeftToPawn;
    terminal.showLine("You don't have anything worth buying, but we'll continue this hand!");
    return terminal.pressAnyKey() ? PawnOffer::Aborted : PawnOffer::Continue;
  }
  terminal.showLine(item->offerLine);
  terminal.showLine("Of course you'll have to pay me back when you have enough...");
  const std::string answer = terminal.askLine("Do you want to do this? (Y/n): ", 1);
  if (answer.size() == 1 && std::toupper(static_cast<unsigned char>(answer[0])) == 'N') {
    game.pawnLevel -= 1;  // the offer is withdrawn; the same item comes next time
    return PawnOffer::Continue;
  }
  // The house pays even when that leaves its own money at or below 0.
  game.playerMoney += item->amount;
  game.houseMoney() -= item->amount;
  return PawnOffer::Continue;
}

}  // namespace bravano
