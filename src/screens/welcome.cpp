#include "screens/welcome.h"

#include <cmath>

#include "core/number_text.h"
#include "records/file_lock.h"
#include "term/caller_lock_wait.h"

namespace bravano {
namespace {

// A returning player with nothing left gets a fresh start: without it such a name could
// never play again, since every round starts by ending the game of a broke player.
constexpr Money kBrokePlayerLoan = 100;

// A damaged amount (not a finite number) counts as broke too.
bool broke(Money money) {
  return !std::isfinite(money) || money <= 0;
}

}  // namespace

void findOrAddPlayer(Door& door, GameState& game, PlayerFile& players) {
  Terminal& terminal = door.terminal;
  game.playerRecordNumber = 0;
  const PlayerLookup lookup = players.findOrAdd(door.session.playerName, callerLockWait(terminal));
  game.playerRecordNumber = lookup.recordNumber;
  game.playerMoney = lookup.money;
  // A gift, not a pawn: nothing is owed for it.
  const bool lent = lookup.arrival == Arrival::Returning && broke(game.playerMoney);
  if (lent) game.playerMoney = kBrokePlayerLoan;
  door.summary.moneyAtStart = game.playerMoney;
  switch (lookup.arrival) {
    case Arrival::First:
      terminal.showLine("Since you're first, I'll give you $200 to play with!");
      break;
    case Arrival::New:
      terminal.showLine("Since you're new, I'll give you $100 to play with!");
      break;
    case Arrival::Returning:
      if (lent) {
        terminal.showLine("Since you're broke, I'll lend you $100!");
      } else {
        terminal.showLine("You have $" + moneyText(game.playerMoney) + " to play with.");
      }
      break;
  }
  terminal.showLine("");
}

void savePlayer(Door& door, const GameState& game, PlayerFile& players) {
  players.save(game.playerRecordNumber, door.session.playerName, game.playerMoney,
               callerLockWait(door.terminal));
  door.summary.moneyAtEnd = game.playerMoney;
}

}  // namespace bravano
