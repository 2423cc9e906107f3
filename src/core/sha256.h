#pragma once
// SHA-256 (FIPS 180-4), for the sums of the share files a door folder was given: they tell
// a copy the sysop has edited from one that is as it was copied.

#include <string>
#include <string_view>

namespace bravano {

// The sum of the bytes as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string sha256Hex(std::string_view bytes);

}  // namespace bravano
