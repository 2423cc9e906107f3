#include "poker/discard_advice.h"

#include <string>

namespace bravano {

std::string HandEvaluation::discardLine() const {
  std::string line = "Recommended Discards:";
  if (recommendedDiscards == 0) return line + " None.";
  for (int position : recommendedPositions(*this)) {
    if (position == 0) break;
    line += ' ';
    line += static_cast<char>('0' + position);
  }
  return line;
}

}  // namespace bravano
