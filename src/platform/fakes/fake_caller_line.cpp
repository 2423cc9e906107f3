#include "platform/fakes/fake_caller_line.h"

#include "platform/run_time_error.h"

namespace bravano {
namespace {

SteadyTime after(Clock& clock, double seconds) {
  return clock.now() + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void FakeCallerLine::typeAfter(double seconds, std::string_view text) {
  typeAt(after(clock_, seconds), text);
}

void FakeCallerLine::typeAt(SteadyTime at, std::string_view text) {
  for (unsigned char c : text) input_.push_back({at, c, true});
}

void FakeCallerLine::typeAtOnce(std::string_view text) {
  for (unsigned char c : text) input_.push_back({clock_.now(), c, false});
}

void FakeCallerLine::hangUpAfter(double seconds) {
  hangUpAt_ = after(clock_, seconds);
}

void FakeCallerLine::write(std::string_view bytes) {
  if (failingWrites_ > 0) {
    --failingWrites_;
    throw RunTimeError(ErrorNumber::DeviceIoError, "line noise");
  }
  ++writes;
  (carrierPresent() ? received : sentAfterHangUp).append(bytes);
}

bool FakeCallerLine::charWaiting() {
  const bool there = carrierPresent() && !input_.empty() && input_.front().at <= clock_.now() &&
                     (lookedSinceLastKey_ || !input_.front().typedAfterTheOneBefore);
  if (!there) lookedSinceLastKey_ = true;
  return there;
}

std::optional<unsigned char> FakeCallerLine::readChar() {
  if (!charWaiting()) return std::nullopt;
  const unsigned char c = input_.front().ch;
  input_.pop_front();
  lookedSinceLastKey_ = false;
  return c;
}

bool FakeCallerLine::carrierPresent() {
  return !hangUpAt_ || clock_.now() < *hangUpAt_;
}

std::optional<SteadyTime> FakeCallerLine::nextEventTime() const {
  std::optional<SteadyTime> next;
  if (!input_.empty()) next = input_.front().at;
  if (hangUpAt_ && *hangUpAt_ > clock_.now() && (!next || *hangUpAt_ < *next)) next = hangUpAt_;
  return next;
}

}  // namespace bravano
