#pragma once
// The pieces of the league's text files. Every file is lines ended by LF, each a keyword, a
// space and its fields; every field has exactly one written form, so a file is valid only
// in the form the tools write it, and a signature covers one meaning only.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/money.h"

namespace bravano {

// A count or number in decimal: digits only, no leading zero (but "0" itself), at most
// `highest`.
std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t highest);

// A name (a player's, a board's) as a field: the bytes from the blank to "~" stand as
// themselves, but "%"; every other byte as "%" and two upper-case hex digits. A player
// file's names may hold any byte (a drop file brought them), and a line must stay one line.
std::string encodeName(std::string_view bytes);
// The bytes of a field in exactly that form; nothing for any other.
std::optional<std::string> decodeName(std::string_view field);

// An amount as the shortest decimal text that reads back as the same single-precision
// value ("250", "-15", "2.5", "1e+20"); -0 is written 0. Only finite amounts are written.
std::string moneyField(Money money);
// A finite amount in exactly that form.
std::optional<Money> parseMoneyField(std::string_view field);

// The day of a moment in UTC, "YYYY-MM-DD".
std::string dayText(std::time_t moment);
bool isDayText(std::string_view text);

// The bytes of 0..255 as lower-case hex, and back (exactly 2 digits a byte, lower case).
std::string hexText(std::string_view bytes);
std::optional<std::string> parseHex(std::string_view text, size_t byteCount);

// A text the league itself names (a league's name): letters, digits, "-", "_" and ".",
// 1 to 40 of them.
constexpr size_t kLongestLeagueName = 40;
bool isLeagueName(std::string_view text);

// Takes a file apart line by line; every line must end with LF and hold no CR.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  // The next line without its LF; nothing at the end or when the rest is no whole line.
  std::optional<std::string_view> next();
  // The fields after `keyword` and one blank: the next line must start so. Nothing
  // otherwise.
  std::optional<std::string_view> field(std::string_view keyword);
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Splits "a b" at its first blank; nothing when there is none.
std::optional<std::pair<std::string_view, std::string_view>> splitFirstBlank(std::string_view text);

// Text for a message to the sysop (standard error, the log): a control byte of an outside
// file's content or name stands as "?", so it cannot act on the sysop's terminal.
std::string printable(std::string_view text);

}  // namespace bravano
