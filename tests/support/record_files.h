#pragma once
// BRAVANO.USR and BRAVANO.STS as a test outside the door reads and writes them: the layouts
// stated here on their own, so that a change of the door's layout shows as a failure.
// Numbers are single-precision floats, least significant byte first.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bravano::test_support {

// A player record: the name padded with blanks to 40 bytes, then the money.
constexpr size_t kNameLength = 40;
constexpr size_t kPlayerRecordLength = 44;
// The statistics: twelve numbers, the hands counted first and the house's money last.
constexpr int kStatsFields = 12;
constexpr size_t kStatsLength = 48;
constexpr int kHandsField = 0;
constexpr int kHouseMoneyField = 11;

constexpr size_t kFloatBytes = 4;

inline std::string littleEndian(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  std::string bytes;
  for (size_t byte = 0; byte < kFloatBytes; ++byte) {
    bytes += static_cast<char>((bits >> (8 * byte)) & 0xff);
  }
  return bytes;
}

// One record of the player file: the name padded to 40 bytes, the money.
inline std::string playerRecord(const std::string& name, float money) {
  std::string record = name;
  record.resize(kNameLength, ' ');
  return record + littleEndian(money);
}

inline float floatAt(const std::string& bytes, size_t offset) {
  std::uint32_t bits = 0;
  for (size_t byte = kFloatBytes; byte-- > 0;) {
    bits = bits << 8 | static_cast<unsigned char>(bytes[offset + byte]);
  }
  return std::bit_cast<float>(bits);
}

// Every whole number of the bytes, in order.
inline std::vector<float> statsFields(const std::string& bytes) {
  std::vector<float> fields;
  for (size_t offset = 0; offset + kFloatBytes <= bytes.size(); offset += kFloatBytes) {
    fields.push_back(floatAt(bytes, offset));
  }
  return fields;
}

}  // namespace bravano::test_support
