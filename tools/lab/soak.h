#pragma once
// The soak: whole rounds through the real round driver, played by a caller who answers
// by chance, with the game's invariants checked after every round: money is neither made
// nor lost except where the game does so (the house's debt written off when its money is
// raised back to 0), no card is dealt twice in a deal, the pot is 10 after every ante,
// and the statistics counted exactly the hands the driver asked to count.
//
// A game that ends (a side broke) is followed by the next one with a new player of 100
// dollars; the house keeps its money unless it is broke, as at start-up, except that every
// third game it starts nearly broke. Games alternate between plain text and colour mode,
// so both forms of the draw are played.

#include <array>
#include <cstdint>
#include <string>

#include "lab/scripted_player.h"

namespace bravano {

struct SoakReport {
  long rounds = 0;
  long games = 0;
  long showdowns = 0;
  long playerFolds = 0;
  long houseFolds = 0;
  long handsCounted = 0;
  std::array<long, kPromptKindCount> answers{};
  // Empty when every check held; otherwise the first check that failed, with its round.
  std::string failure;
};

SoakReport runSoak(long rounds, std::uint32_t seed);

}  // namespace bravano
