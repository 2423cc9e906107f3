// The closing banner's advertisement lines are the sysop's: BRAVANO.ADS in the door's
// folder, in the banner's rows and colour, the banner's other bytes as they were; the
// door's own lines when the folder has no such file.
#include "start/advertisements.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/program_end.h"
#include "platform/fakes/fake_caller_line.h"
#include "platform/run_time_error.h"
#include "start/stages.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

// The banner as a caller in colour receives it, and the local screen, with the folder's
// files as given.
struct Banner {
  std::string received;
  FakeDoor door;
};

void closeWith(Banner& banner, const std::map<std::string, std::string>& files) {
  FakeDoor& f = banner.door;
  FakeCallerLine& line = f.connectCaller();
  f.door.session.graphicsMode = kAnsiGraphics;
  f.door.session.config.bbsName = "TEST BBS";
  f.door.session.sessionOpen = true;
  for (const auto& [name, content] : files) f.files.files[name] = content;
  try {
    closeDoorSession(f.door);
    ADD_FAILURE() << "the closing step returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Closed);
  }
  f.door.terminal.sendCollectedOutput();
  banner.received = line.received;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(Advertisements, WithoutTheFileTheBannerHasTheDoorsOwnLines) {
  Banner banner;
  closeWith(banner, {});
  EXPECT_EQ(banner.door.screen.rowText(4), builtInAdvertisements()[0]);
  EXPECT_EQ(banner.door.screen.rowText(5), builtInAdvertisements()[1]);
  EXPECT_EQ(banner.door.screen.cell(4, 3).foreground, Colour::BrightWhite);
  EXPECT_EQ(banner.door.screen.cell(5, 3).foreground, Colour::BrightWhite);
}

TEST(Advertisements, TheFilesLinesTakeTheirPlacesAndNothingElseOfTheBannerChanges) {
  Banner builtIn;
  closeWith(builtIn, {});
  const struct {
    const char* what;
    std::string name;
    std::string content;
    std::string first;
    std::string second;
  } cases[] = {
      {"two lines", "BRAVANO.ADS", "  Card Room BBS\r\n  telnet cards.example\r\n",
       "  Card Room BBS", "  telnet cards.example"},
      {"only the first two count", "BRAVANO.ADS", "one\r\ntwo\r\nthree\r\n", "one", "two"},
      {"one line fills one row", "BRAVANO.ADS", "just this\r\n", "just this", ""},
      {"an empty file: no advertisements", "BRAVANO.ADS", "", "", ""},
      {"found in any case", "bravano.ads", "lower\r\ncase\r\n", "lower", "case"},
      {"lines without line ends", "BRAVANO.ADS", "a\nb", "a", "b"},
      // The PC character set goes to the caller as it is.
      {"PC characters", "BRAVANO.ADS", "J\x94rg's \x03 BBS\r\n\r\n", "J\x94rg's \x03 BBS", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Banner banner;
    closeWith(banner, {{c.name, c.content}});
    const std::string expected =
        replaced(replaced(builtIn.received, builtInAdvertisements()[0], c.first),
                 builtInAdvertisements()[1], c.second);
    EXPECT_EQ(banner.received, expected);
  }
}

TEST(Advertisements, TheSysopsLinesAreShownInTheBannersColourAndRows) {
  Banner banner;
  closeWith(banner, {{"BRAVANO.ADS", "First board\r\nSecond board\r\n"}});
  const FakeDoor& f = banner.door;
  EXPECT_EQ(f.screen.rowText(2), "Closing the DOOR... Try out some of these boards:");
  EXPECT_EQ(f.screen.rowText(3), "");
  EXPECT_EQ(f.screen.rowText(4), "First board");
  EXPECT_EQ(f.screen.rowText(5), "Second board");
  EXPECT_EQ(f.screen.rowText(6), "");
  EXPECT_EQ(f.screen.cell(4, 1).foreground, Colour::BrightWhite);
  EXPECT_EQ(f.screen.cell(5, 1).foreground, Colour::BrightWhite);
  EXPECT_EQ(f.screen.cell(7, 1).foreground, Colour::LightBlue);
}

// The door reads BRAVANO.ADS as it reads its other files: a file it may not read is an error
// of the error trap, not a silent fall-back.
TEST(Advertisements, AFileThatCannotBeReadIsARunTimeError) {
  FakeDoor f;
  f.files.files["BRAVANO.ADS"] = "x\r\n";
  f.files.faults.plan({.nth = 1, .kind = FileOperation::Read, .error = EACCES});
  try {
    advertisementLines(f.files);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::PermissionDenied);
  }
}

}  // namespace
}  // namespace bravano
