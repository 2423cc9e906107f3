#include "pctext/key_folding.h"

#include "pctext/control_bytes.h"

namespace bravano {
namespace {

constexpr unsigned char kNul = 0;

}  // namespace

void KeyFolding::fold(std::string_view in, std::string& out) {
  for (const char c : in) {
    const auto byte = static_cast<unsigned char>(c);
    const bool secondHalfOfEnter = afterCr_ && (byte == kLineFeed || byte == kNul);
    afterCr_ = byte == kEnter;
    if (secondHalfOfEnter) continue;
    out += static_cast<char>(byte == kLineFeed ? kEnter : byte == kDelete ? kBackspace : byte);
  }
}

}  // namespace bravano
