#pragma once
// Blocks until the keyboard or the caller's line may have input, a deadline passes or a
// signal arrives, or the sysop's terminal takes bytes again after the screen fell behind
// it. An idle door waits here and uses no processor time.

#include <optional>

#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace bravano {

class InputWaiter {
 public:
  virtual ~InputWaiter() = default;
  virtual void waitForInput(LocalKeyboard& keyboard, CallerLine* line,
                            std::optional<SteadyTime> deadline) = 0;
};

// Waits in poll on the keyboard's and the line's descriptors and the signal pipe.
class PollWaiter : public InputWaiter {
 public:
  void waitForInput(LocalKeyboard& keyboard, CallerLine* line,
                    std::optional<SteadyTime> deadline) override;
};

}  // namespace bravano
