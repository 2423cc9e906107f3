#pragma once

#include <optional>

#include "platform/clock.h"

namespace bravano {

// Something a fake input waiter can ask for the time of its next scripted event.
class ScriptedInput {
 public:
  virtual ~ScriptedInput() = default;
  virtual std::optional<SteadyTime> nextEventTime() const = 0;
};

}  // namespace bravano
