#pragma once
// Player names between the player file, which holds them in the PC character set, and the
// sysop's terminal and scripts, which speak UTF-8.

#include <string>
#include <string_view>

namespace bravano {

// A name typed on the command line, in the PC character set: UTF-8 whose every character
// the PC set has is translated (Jörg to J, 0x94, rg); any other text (PC bytes from a
// script) is taken byte for byte.
std::string pcTextOfArgument(std::string_view argument);

// A stored name as the tool shows it: the padding removed, a control character as "?" (as
// the door's list shows it), the PC set's characters in UTF-8.
std::string shownUtf8(std::string_view storedName);

// The name without its padding blanks.
std::string_view withoutPadding(std::string_view storedName);

// The letters a to z upper-cased, as the door's upper case has it: two names that differ
// only in letter case have the same folded form.
std::string foldedCase(std::string_view name);

}  // namespace bravano
