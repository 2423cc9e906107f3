#include "core/number_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace bravano {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

TEST(NumberText, ShortestSinglePrecisionText) {
  const NumberCase cases[] = {
      {0, " 0"},
      {5, " 5"},
      {-15, "-15"},
      {2.5f, " 2.5"},
      {250, " 250"},
      {1200, " 1200"},
      {0.1f, " 0.1"},
      {1.0f / 3, " 0.3333333"},
      {1e6f, " 1000000"},
      {16777216, " 16777220"},
      {-0.5f, "-0.5"},
      {95.25f, " 95.25"},
      {-0.0f, " 0"},
      {1e-3f, " 0.001"},
      {123456.7f, " 123456.7"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, MoneyDropsTheLeadingSpaceOnly) {
  EXPECT_EQ(moneyText(250), "250");
  EXPECT_EQ(moneyText(-15), "-15");
  EXPECT_EQ(moneyText(0), "0");
  EXPECT_EQ(moneyText(2.5f), "2.5");
}

struct ParseCase {
  const char* text;
  double value;
};

TEST(TextToNumber, ReadsWhatAPlayerTypesAtAnAmountPrompt) {
  const ParseCase cases[] = {
      {"25", 25},
      {"  60", 60},
      {"-50", -50},
      {"2.5", 2.5},
      {"", 0},
      {"abc", 0},
      {"45 minutes", 45},
      {"1.2.3", 1.2},
      {"+7", 7},
      {".5", 0.5},
      {"5;", 5},
      {"12x4", 12},
      {"- 5", 0},
      {"2400 BAUD,N,8,1", 2400},
      {"LOCAL", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(textToNumber(c.text), c.value) << c.text;
}

// A text holds a number when the reading finds a digit: "0" holds 0, "abc" none.
TEST(TextToNumber, TellsATextWithoutANumberFromZero) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"0", 0},
               {"-0", 0},
               {".5", 0.5},
               {"0 minutes", 0},
               {"-3", -3},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {"-", std::nullopt},
               {".", std::nullopt},
               {"+.", std::nullopt},
               {"- 5", std::nullopt},
               {"   ", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(numberInText(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(singleInText(c.text).has_value(), c.value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(textToNumber(c.text), c.value.value_or(0)) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace bravano
