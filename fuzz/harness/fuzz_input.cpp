/*
 * Cuts a fuzzer's input into views of the caller's own bytes, uncopied, so those bytes must
 * outlive the pieces.
 */
#include "harness/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace bravano::fuzz {

std::vector<std::string_view> splitSections(std::string_view input) {
  std::vector<std::string_view> sections;
  while (!input.empty()) {
    const size_t end = input.find(kSectionSeparator);
    if (end == std::string_view::npos) {
      sections.push_back(input);
      break;
    }
    // A separator at the very end adds no empty section: "a\n%%\n" gives just "a", while "\n%%\na"
    // gives "" and "a".
    sections.push_back(input.substr(0, end));
    input.remove_prefix(end + kSectionSeparator.size());
  }
  return sections;
}

void expect(bool holds, std::string_view promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()), promise.data());
  std::abort();
}

unsigned char ByteReader::takeByte() {
  if (rest_.empty()) return 0;
  const auto byte = static_cast<unsigned char>(rest_.front());
  rest_.remove_prefix(1);
  return byte;
}

std::string_view ByteReader::take(size_t count) {
  const std::string_view taken = rest_.substr(0, count);
  // substr cuts count to what is left; removing count itself could run past the end.
  rest_.remove_prefix(taken.size());
  return taken;
}

}  // namespace bravano::fuzz
