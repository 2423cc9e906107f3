#pragma once

namespace bravano {

// How play begins after the instructions offer: with the pause of beginPlay (after a
// listing) or straight at the first round.
enum class PlayStart { BeginPlay, StartRound };

}  // namespace bravano
