#pragma once

#include <optional>
#include <stdexcept>

#include "platform/fakes/fake_clock.h"
#include "platform/input_waiter.h"

namespace bravano {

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
