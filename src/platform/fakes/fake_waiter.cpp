#include "platform/fakes/fake_waiter.h"

#include "platform/fakes/scripted_input.h"

namespace bravano {

void FakeWaiter::waitForInput(LocalKeyboard& keyboard, CallerLine* line,
                              std::optional<SteadyTime> deadline) {
  ++waits;
  std::optional<SteadyTime> next = deadline;
  auto earliest = [&](std::optional<SteadyTime> at) {
    if (at && (!next || *at < *next)) next = at;
  };
  if (const auto* scripted = dynamic_cast<const ScriptedInput*>(&keyboard)) {
    earliest(scripted->nextEventTime());
  }
  if (line) {
    if (const auto* scripted = dynamic_cast<const ScriptedInput*>(line)) {
      earliest(scripted->nextEventTime());
    }
  }
  if (!next) throw ScriptExhausted();
  if (*next > clock_.now()) {
    clock_.advance(*next - clock_.now());
    idleWaits_ = 0;
  } else if (++idleWaits_ > kMaxWaitsWithoutProgress) {
    // Something is due but the door does not take it: it would spin for ever.
    throw ScriptExhausted();
  }
}

}  // namespace bravano
