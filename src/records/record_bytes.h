#pragma once
// The numbers inside the record files: 4-byte IEEE 754 single-precision values stored
// little-endian, whatever the byte order of the machine.

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace bravano {

constexpr int kFloatFieldLength = 4;
static_assert(std::numeric_limits<float>::is_iec559, "the record files hold IEEE 754 floats");

inline void putFloat(std::string& bytes, size_t offset, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < kFloatFieldLength; ++i) {
    bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

inline float getFloat(std::string_view bytes, size_t offset) {
  std::uint32_t bits = 0;
  for (int i = 0; i < kFloatFieldLength; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return std::bit_cast<float>(bits);
}

}  // namespace bravano
