#include "platform/key_folding.h"

namespace bravano {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kNul = '\0';
constexpr char kDelete = 127;
constexpr char kBackspace = 8;

}  // namespace

void KeyFolding::fold(std::string_view in, std::string& out) {
  for (const char c : in) {
    const bool secondHalfOfEnter = afterCr_ && (c == kLf || c == kNul);
    afterCr_ = c == kCr;
    if (secondHalfOfEnter) continue;
    out += c == kLf ? kCr : c == kDelete ? kBackspace : c;
  }
}

}  // namespace bravano
