#pragma once
// Text as it may stand in a web page: the characters that HTML reads as markup, escaped.

#include <string>
#include <string_view>

namespace bravano {

// The text with &, <, >, " and ' as character references, so that no name a caller or
// another board chose can add markup to a page or end an attribute's value.
std::string htmlEscaped(std::string_view text);

}  // namespace bravano
