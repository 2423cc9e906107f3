#include "platform/fakes/fake_keyboard.h"

namespace bravano {

void FakeKeyboard::typeAfter(double seconds, std::string_view text) {
  const SteadyTime at =
      clock_.now() + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
  for (unsigned char c : text) pressAt(at, Key::character(c));
}

std::optional<Key> FakeKeyboard::readKey() {
  if (keys_.empty() || keys_.front().at > clock_.now()) return std::nullopt;
  const Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

std::optional<SteadyTime> FakeKeyboard::nextEventTime() const {
  if (keys_.empty()) return std::nullopt;
  return keys_.front().at;
}

}  // namespace bravano
