// The sysop's key decoder over whatever the terminal sends: escape sequences whole, cut off
// or broken, UTF-8 characters, lone escapes, in pieces as they arrive.
//
// The promises: every key takes at least one byte, so a reader always gets on; with nothing
// more to come every byte ends up in a key; only the terminal's own F8 and F9 sequences are
// taken for those keys; and a sequence waited for while more may follow comes out the same
// once it is complete.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/fuzz_input.h"
#include "platform/keyboard.h"
#include "platform/tty_console.h"

using namespace bravano;

namespace {

constexpr std::string_view kF8Sequence = "\x1b[19~";
constexpr std::string_view kF9Sequence = "\x1b[20~";

// All the keys of the bytes, with nothing more to come; checks each key's share of them.
std::vector<Key> allKeys(const std::string& original) {
  std::vector<Key> keys;
  std::string bytes = original;
  size_t taken = 0;
  while (!bytes.empty()) {
    const std::optional<Key> key = takeKey(bytes, false);
    fuzz::expect(key.has_value(), "with nothing more to come, every byte ends up in a key");
    const size_t takenBefore = taken;
    taken = original.size() - bytes.size();
    fuzz::expect(taken > takenBefore && (bytes.empty() || bytes.front() == original[taken]),
                 "a key takes bytes from the front");
    const std::string_view sequence =
        std::string_view(original).substr(takenBefore, taken - takenBefore);
    if (key->kind == Key::Kind::F8) fuzz::expect(sequence == kF8Sequence, "F8 is its sequence");
    if (key->kind == Key::Kind::F9) fuzz::expect(sequence == kF9Sequence, "F9 is its sequence");
    keys.push_back(*key);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string bytes(fuzz::textOf(data, size));
  allKeys(bytes);

  // As the keyboard reads them: whatever has arrived, while more may follow.
  std::string pending = bytes;
  std::vector<Key> whileMoreMayFollow;
  while (const std::optional<Key> key = takeKey(pending, true)) whileMoreMayFollow.push_back(*key);
  const std::vector<Key> rest = allKeys(pending);
  whileMoreMayFollow.insert(whileMoreMayFollow.end(), rest.begin(), rest.end());
  fuzz::expect(whileMoreMayFollow == allKeys(bytes),
               "waiting for the rest of a sequence changes no key");
  return 0;
}
