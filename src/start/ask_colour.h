#pragma once

#include "term/door.h"

namespace bravano {

// Offers colour to a caller whose BBS settings say plain text; may change graphicsMode.
// The session's time limit counts from this question when it is asked.
void askColour(Door& door);

}  // namespace bravano
