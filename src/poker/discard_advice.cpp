#include "poker/discard_advice.h"

#include <string>

namespace bravano {

std::string HandEvaluation::discardLine() const {
  std::string line = "Recommended Discards:";
  if (recommendedDiscards == 0) return line + " None.";
  for (int position : recommendedPositions(*this)) {
    if (position != 0) line += " " + std::to_string(position);
  }
  return line;
}

}  // namespace bravano
