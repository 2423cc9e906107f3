#include "start/caller_name.h"

#include <gtest/gtest.h>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

TEST(CallerName, SplitAtTheFirstSpaceAndTheFirstDoubleSpace) {
  const struct {
    std::string fullName;
    const char* first;
    const char* last;
    const char* player;
  } cases[] = {
      {"JOHN SMITH", "JOHN", "SMITH", "JOHN SMITH"},
      {"JOHN SMITH" + std::string(17, ' '), "JOHN", "SMITH", "JOHN SMITH"},
      {"JOHN SMITH ", "JOHN", "SMITH", "JOHN SMITH"},
      {"MARY ANN SMITH", "MARY", "ANN SMITH", "MARY ANN SMITH"},
      {"MARY ANN SMITH  JR", "MARY", "ANN SMITH", "MARY ANN SMITH"},
      {"SYSOP   ", "SYSOP", "", "SYSOP "},
      {"JOHN  SMITH", "JOHN", " SMITH", "JOHN  SMITH"},
      {"JOHN ", "JOHN", "", "JOHN "},
      {" JOHN", "", "JOHN", " JOHN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + c.fullName + '"');
    const CallerName name = splitCallerName(c.fullName);
    EXPECT_EQ(name.firstName, c.first);
    EXPECT_EQ(name.lastName, c.last);
    EXPECT_EQ(name.playerName, c.player);
  }
  // Zero bytes are not spaces: they stay in the last name.
  const CallerName padded = splitCallerName(std::string("JOHN SMITH\0\0", 12));
  EXPECT_EQ(padded.lastName, std::string("SMITH\0\0", 7));
}

TEST(CallerName, NameWithoutSpaceIsIllegalFunctionCall) {
  for (const std::string& fullName :
       {std::string("JOE"), std::string(), std::string(25, '\0'), std::string(31, '\0')}) {
    try {
      splitCallerName(fullName);
      ADD_FAILURE() << "split \"" << fullName << '"';
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), ErrorNumber::IllegalFunctionCall);
    }
  }
}

TEST(CallerName, ProperCase) {
  const struct {
    const char* text;
    const char* proper;
  } cases[] = {
      {"JOHN", "John"},
      {"john", "John"},
      {"O'BRIEN", "O'Brien"},
      {"SMITH-JONES", "Smith-Jones"},
      {"VAN DYKE", "Van Dyke"},
      {"MCDONALD", "Mcdonald"},
      {"", ""},
      {"ANN SMITH", "Ann Smith"},
      {"A`B", "A`b"},  // 96 belongs to a word
      {"A{B", "A{b"},  // and so does 123
      {"A|B", "A|B"},  // 124 starts a new one
      {"A_B", "A_B"},  // 95
      {"A[B", "A[B"},  // 91
      {"A@B", "A@B"},  // 64
      {"JR.SMITH", "Jr.Smith"},
      {"3RD", "3Rd"},
      {"\x81"
       "BC",
       "\x81"
       "Bc"},  // PC-set letters above 127 start a word
  };
  for (const auto& c : cases) EXPECT_EQ(properCase(c.text), c.proper) << c.text;
}

}  // namespace
}  // namespace bravano
