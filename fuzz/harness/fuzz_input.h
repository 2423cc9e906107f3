#pragma once
// Reading a fuzzer's input: as text, as several files in one, or byte by byte; and the
// check that turns a broken promise of the door into a crash the fuzzer reports.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bravano::fuzz {

inline std::string_view textOf(const std::uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An input that stands for several files holds them in a fixed order, each ended by a line
// of its own holding "%%" (the line break before it belongs to the separator, so a file may
// end with or without its own).
constexpr std::string_view kSectionSeparator = "\n%%\n";
std::vector<std::string_view> splitSections(std::string_view input);

// Section n of the input, or nothing when the input has fewer.
inline std::optional<std::string_view> section(const std::vector<std::string_view>& sections,
                                               size_t n) {
  if (n >= sections.size()) return std::nullopt;
  return sections[n];
}

// A promise the door makes: when it is broken, says which one and aborts, which libFuzzer
// reports as a crash with the input that broke it, and the corpus replay as a failed test.
void expect(bool holds, std::string_view promise);

// Takes the input apart from the front: bytes for choices and piece sizes, then the rest.
class ByteReader {
 public:
  explicit ByteReader(std::string_view input) : rest_(input) {}

  bool empty() const { return rest_.empty(); }
  // The next byte, 0 once the input is used up.
  unsigned char takeByte();
  // Up to count bytes.
  std::string_view take(size_t count);
  std::string_view takeRest() { return take(rest_.size()); }

 private:
  std::string_view rest_;
};

}  // namespace bravano::fuzz
