/*
 * Checks the small text forms from which the league's files are built: names, money, addresses,
 * days, decimals and lines. Most cases come in pairs, a value written and read back, then near
 * misses that the parser must refuse, so that no value has a second spelling.
 */
#include "league/league_text.h"

#include <gtest/gtest.h>

#include "league/ftn_address.h"

namespace bravano {
namespace {

TEST(LeagueText, NamesStandAsThemselvesButControlHighAndPercentBytes) {
  const struct {
    // A std::string and not a char pointer, because one case holds a NUL byte in its middle.
    std::string bytes;
    const char* field;
  } cases[] = {
      {"JANE DOE", "JANE DOE"},
      {"100%", "100%25"},
      {"\x1b[2J", "%1B[2J"},
      {std::string("A\0B", 3), "A%00B"},
      {"\x7f\x80\xff", "%7F%80%FF"},
      {"~ ", "~ "},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeName(c.bytes), c.field);
    EXPECT_EQ(decodeName(c.field), c.bytes) << c.field;
  }
  // Bytes that stand for themselves may not come as codes: %41 would be a second way to write A,
  // and %1b a second way to write %1B.
  for (const char* other : {"%41", "%1b", "%1", "%", "%G0", "A\tB", "\x84"}) {
    EXPECT_EQ(decodeName(other), std::nullopt) << other;
  }
}

TEST(LeagueText, MoneyHasOneFormThatReadsBackExactly) {
  for (const float money : {0.0f, 250.0f, -15.0f, 2.5f, 0.1f, 1e20f, -3e-8f, 16777217.0f}) {
    const std::string field = moneyField(money);
    EXPECT_EQ(parseMoneyField(field), money) << field;
  }
  // Negative zero equals zero, so it is written without the sign, and "-0" is refused below.
  EXPECT_EQ(moneyField(-0.0f), "0");
  EXPECT_EQ(moneyField(0.1f), "0.1");
  for (const char* other : {"-0", "250.0", "0250", "+5", "1e20", "inf", "nan", "", "5 "}) {
    EXPECT_EQ(parseMoneyField(other), std::nullopt) << other;
  }
}

TEST(LeagueText, AddressesAreZoneNetNodeInPlainDecimal) {
  EXPECT_EQ(parseFtnAddress("99:1/101"), (FtnAddress{99, 1, 101}));
  EXPECT_EQ(parseFtnAddress("4095:65535/0"), (FtnAddress{4095, 65535, 0}));
  EXPECT_EQ(addressText({21, 4, 100}), "21:4/100");
  // The zone runs from 1 to 4095 and the net to 65535; points, domains, signs, blanks and leading
  // zeros are refused.
  for (const char* other : {"0:1/1", "4096:1/1", "1:65536/1", "1:1/1.2", "1:1/1@fido", "01:1/1",
                            "1/1:1", "1:1", ":1/1", "1:-1/1", " 1:1/1"}) {
    EXPECT_EQ(parseFtnAddress(other), std::nullopt) << other;
  }
}

TEST(LeagueText, DaysAndDecimals) {
  EXPECT_EQ(dayText(0), "1970-01-01");
  // 1798870838 / 86400 is 20820 whole days, and day 20820 after 1970-01-01 is 2027-01-02; the
  // remaining 22838 seconds are dropped.
  EXPECT_EQ(dayText(1798870838), "2027-01-02");
  EXPECT_TRUE(isDayText("2024-02-29"));
  EXPECT_FALSE(isDayText("2023-02-29"));
  EXPECT_FALSE(isDayText("2023-13-01"));
  EXPECT_FALSE(isDayText("2023-1-01"));
  EXPECT_EQ(parseDecimal("0", 5), 0u);
  EXPECT_EQ(parseDecimal("5", 5), 5u);
  EXPECT_EQ(parseDecimal("6", 5), std::nullopt);
  // This is 2^64, one more than the largest 64-bit value; it must be refused and not wrap to 0.
  EXPECT_EQ(parseDecimal("18446744073709551616", UINT64_MAX), std::nullopt);
  EXPECT_EQ(parseDecimal("007", 10), std::nullopt);
}

TEST(LeagueText, LinesEndInLineFeedsAlone) {
  LineReader lines("league A\nhub B\r\nlast");
  EXPECT_EQ(lines.field("league"), "A");
  EXPECT_EQ(lines.next(), std::nullopt);  // a CR in the line
  LineReader unfinished("last");
  // Text without a closing line feed is no line, so a file cut short is noticed.
  EXPECT_EQ(unfinished.next(), std::nullopt);
  LineReader empty("league \n");
  EXPECT_EQ(empty.field("league"), "");
  LineReader bare("league\n");
  // The blank after the keyword is required: with it the value is empty, without it there is no
  // field.
  EXPECT_EQ(bare.field("league"), std::nullopt);
}

}  // namespace
}  // namespace bravano
