// Downloaded ANSI art in the title and card files, with a control sequence of more
// parameters than a terminal emulator holds: the real door shows it on the local screen
// without harm (under the sanitizers too), and the caller gets the files' bytes unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_dialogue.h"
#include "support/pty_session.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;

const std::string kCrLf = "\r\n";

std::string manyParameters() {
  std::string sequence = "\x1b[";
  for (int i = 0; i < 40; ++i) sequence += "1;";
  return sequence + "33m";
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(kCrLf, start);
    if (end == std::string::npos) end = text.size();
    all.push_back(text.substr(start, end - start));
    start = end + kCrLf.size();
  }
  return all;
}

std::string joined(const std::vector<std::string>& all) {
  std::string text;
  for (const std::string& line : all) text += line + kCrLf;
  return text;
}

TEST(HostileArt, TitleAndCardsWithSeventeenParametersOrMoreHarmNothing) {
  ScratchFolder folder;
  installShareFiles(folder);
  std::vector<std::string> title = lines(folder.read("BRAVANO.ANS"));
  title[0] = manyParameters() + title[0];
  folder.write("BRAVANO.ANS", joined(title));
  std::vector<std::string> cards = lines(folder.read("BRAVANO.CRD"));
  for (std::string& card : cards) card = manyParameters() + card;
  folder.write("BRAVANO.CRD", joined(cards));

  PtySession caller(PtyTerminal{.charset = Charset::Pc});
  folder.write("BRAVANO.CFG", "JANE" + kCrLf + "DOE" + kCrLf + "DORINFO1.DEF" + kCrLf +
                                  caller.terminalName() + kCrLf + "Test BBS" + kCrLf + "3" + kCrLf +
                                  "60" + kCrLf + "Welcome!" + kCrLf);
  folder.write("DORINFO1.DEF",
               "TEST BBS\r\nJANE\r\nDOE\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJOE\r\nSMITH\r\n"
               "PARIS, TX\r\n0\r\n30\r\n45\r\n");
  PtySession console(PtyTerminal{.alternateScreen = false});
  console.start(PtyCommand{.path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder.path()});

  ASSERT_TRUE(caller.waitForText(kColourQuestion)) << caller.screenText();
  caller.send("Y");
  ASSERT_TRUE(caller.waitForOutput("ANY KEY", kShowsWithin)) << caller.transcriptText();
  EXPECT_NE(caller.transcript().find(title[0] + "\r"), std::string::npos);
  caller.send(" ");
  ASSERT_TRUE(caller.waitForOutput("instructions?", kShowsWithin)) << caller.transcriptText();
  caller.send("N");
  ASSERT_TRUE(caller.waitForOutput("<Q>uit?", kShowsWithin)) << caller.transcriptText();
  // Each picture as the file has it, after the cursor is put where it goes.
  size_t pictures = 0;
  for (const std::string& card : cards) {
    if (caller.transcript().find("H" + card + "\r") != std::string::npos) ++pictures;
  }
  EXPECT_EQ(pictures, 5u);
  EXPECT_TRUE(console.waitForText("Your hand:")) << console.screenText();
  EXPECT_TRUE(console.waitForText("<Q>uit?")) << console.screenText();
  caller.send("Q");
  ASSERT_TRUE(answerUntil(caller, "Returning to", kWayOut)) << caller.transcriptText();
  EXPECT_EQ(console.waitForExit(kShowsWithin), 0);
}

}  // namespace
}  // namespace bravano
