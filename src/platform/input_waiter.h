#pragma once
// Blocks until the keyboard or the caller's line may have input, a deadline passes or a
// signal arrives. An idle door waits here and uses no processor time.

#include <optional>
#include <stdexcept>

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

// Thrown by the fake waiter when a test's script has nothing more to happen and no
// deadline to reach: the session would wait for ever.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the test script has no more input") {}
};

// Moves a fake clock straight to the next scripted key, line event or deadline.
class FakeWaiter : public InputWaiter {
 public:
  explicit FakeWaiter(FakeClock& clock) : clock_(clock) {}
  void waitForInput(LocalKeyboard& keyboard, CallerLine* line,
                    std::optional<SteadyTime> deadline) override;
  int waits = 0;

 private:
  static constexpr int kMaxWaitsWithoutProgress = 10000;
  FakeClock& clock_;
  int idleWaits_ = 0;
};

}  // namespace bravano
