// The version stated once, in CMakeLists.txt, and the title the door shows.
#include <gtest/gtest.h>

#include <string>

#include "bravano_version.h"
#include "core/door_session.h"

namespace bravano {
namespace {

TEST(Version, TheTitleShowsTheMajorAndMinorVersion) {
  EXPECT_EQ(std::string(kProgramTitle), "Bravano! - Version " + std::to_string(kVersionMajor) +
                                            "." + std::to_string(kVersionMinor));
}

}  // namespace
}  // namespace bravano
