#pragma once
// Money: dollars in single precision, as the player file and the statistics file keep
// them. Every amount the game moves, shows or reads from an answer is Money, and its
// arithmetic is single precision throughout.

namespace bravano {

using Money = float;

}  // namespace bravano
