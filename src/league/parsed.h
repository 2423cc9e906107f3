#pragma once
// The outcome of reading an outside file: the value, or what is wrong with the file in a
// few words for the sysop.

#include <optional>
#include <string>
#include <utility>

namespace bravano {

template <class T>
struct Parsed {
  std::optional<T> value;
  std::string problem;

  static Parsed failed(std::string why) { return {std::nullopt, std::move(why)}; }
  explicit operator bool() const { return value.has_value(); }
};

}  // namespace bravano
