/*
 * Drives the opening of the game, from the colour question through the title file and title lines
 * to the card art, on a GameTable whose files, keys, caller and screen the tests set up and then
 * inspect. Files and keys go in first, because the functions under test use them up while they
 * run. With seatCaller the session has a remote caller in the given graphics mode; without it the
 * session is local and the keys come from the keyboard. What the caller gets is compared as exact
 * bytes, the local screen as rows of text and coloured cells.
 */
#include "screens/start_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/run_time_error.h"
#include "start/ask_colour.h"
#include "support/game_table.h"

namespace bravano {
namespace {

constexpr const char* kPause = "Press ANY KEY to continue... (A aborts to DOS sometime): ";

// Numbers the lines from 1, so a test can tell from the text which lines were kept; a count of 0
// gives an empty string, that is, a file that exists but has no lines.
std::string lines(int count, const std::string& stem) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += stem + std::to_string(i) + "\r\n";
  return text;
}

// The two titles differ in their text, so the output shows which of the files was chosen.
void installTitles(GameTable& d) {
  d.files.files["BRAVANO.ASC"] = "PLAIN TITLE ONE\r\nPLAIN TITLE TWO\r\n";
  d.files.files["BRAVANO.ANS"] = "\x1b[1;33mANSI TITLE\x1b[0m\r\nSECOND\r\n";
}

TEST(TitleFile, PlainModeSendsTheAscFileWithCrLfThenPauses) {
  for (float mode : {0.0f, 1.0f}) {
    GameTable d;
    d.seatCaller(mode);
    installTitles(d);
    // The key has to come after the title has gone out: one already waiting would stop the title,
    // as CallersKeyStopsItAndStaysWaiting shows.
    d.caller().typeAfter(1, "x");
    showTitleFile(d.door);
    std::string erase;
    // kPause is 57 characters long, and each is wiped by a step back, a space and another step
    // back. A change to the prompt's length must change this count too.
    for (int i = 0; i < 57; ++i) erase += "\b \b";
    EXPECT_EQ(d.caller().received,
              std::string("\x0c\r") + "PLAIN TITLE ONE\r\nPLAIN TITLE TWO\r\n" + kPause + erase)
        << mode;
    EXPECT_EQ(d.screen.rowText(1), "PLAIN TITLE ONE");
  }
}

TEST(TitleFile, AnsiModeSendsTheAnsFileAndPausesOnRow23) {
  GameTable d;
  d.seatCaller(2);
  d.door.session.localDisplayOn = false;  // the title is shown locally all the same
  installTitles(d);
  d.caller().typeAfter(1, "x");
  showTitleFile(d.door);
  const std::string& sent = d.caller().received;
  // A find result of 0 means the output starts with these bytes, so nothing may precede the screen
  // clear; the erasing of the prompt, which comes later, is left open.
  EXPECT_EQ(sent.find("\x1b[2J\x1b[H\r\x1b[1;33mANSI TITLE\x1b[0m\r\nSECOND\r\n\x1b[23;1H"), 0u);
  EXPECT_EQ(occurrences(sent, "Press "), 1);
  EXPECT_EQ(d.screen.rowText(1), "ANSI TITLE");
  EXPECT_EQ(d.screen.cell(1, 1).foreground, Colour::Yellow);
}

TEST(TitleFile, LocalModeShowsTheFileOnTheScreen) {
  GameTable d;
  installTitles(d);
  d.keyboard.typeAfter(1, "x");
  showTitleFile(d.door);
  EXPECT_EQ(d.screen.rowText(1), "PLAIN TITLE ONE");
  EXPECT_EQ(d.screen.rowText(2), "PLAIN TITLE TWO");
}

// The caller's key stops the title and the pause; it stays waiting for the next question.
TEST(TitleFile, CallersKeyStopsItAndStaysWaiting) {
  GameTable d;
  d.seatCaller(2);
  installTitles(d);
  d.caller().type("q");
  showTitleFile(d.door);
  EXPECT_EQ(d.caller().received, "\x1b[2J\x1b[H\r");
  EXPECT_TRUE(d.caller().charWaiting());
  // The q was typed only once, so getting it as this answer proves that the title left it unread.
  EXPECT_EQ(d.door.terminal.askLine("", 1, {.hidden = true}), "q");
}

// The sysop's key stops it too, and is used up.
TEST(TitleFile, LocalKeyStopsItAndIsDiscarded) {
  GameTable d;
  d.seatCaller(0);
  installTitles(d);
  d.keyboard.type("q");
  // If the sysop's q were kept, it would answer the question below; only when it has been dropped
  // can the caller's later z be the answer.
  d.caller().typeAfter(5, "z");
  showTitleFile(d.door);
  EXPECT_EQ(d.caller().received, "\x0c\r");
  EXPECT_EQ(d.screen.rowText(1), "");
  EXPECT_EQ(d.door.terminal.askLine("", 1, {.hidden = true}), "z");
}

TEST(TitleFile, MissingFileIsError53) {
  GameTable d;
  // A local session wants the plain title, so having just the colour one also proves that neither
  // file stands in for the other.
  d.files.files["BRAVANO.ANS"] = "only the colour title\r\n";
  try {
    showTitleFile(d.door);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
  }
}

// A file too big for any title (one that never ends, say) is a damaged file, found before
// any of it is sent.
TEST(TitleFile, AFileTooBigForATitleIsDamagedBeforeAnyOfItIsShown) {
  GameTable d;
  d.seatCaller(0);
  // The first line is a good one: a reader that sent lines as it went would show TITLE before
  // meeting the 1,048,576 zero bytes.
  d.files.files["BRAVANO.ASC"] = "TITLE\r\n" + std::string(1 << 20, '\0');
  try {
    showTitleFile(d.door);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::InputPastEnd);
  }
  // The screen clear goes out before the file is read, so it is all the caller has when the error
  // comes.
  EXPECT_EQ(d.caller().received, "\x0c\r");
}

TEST(TitleLines, ColoursAndTextsAsSent) {
  GameTable d;
  d.seatCaller(0);
  d.door.session.config.sysopMessage = "Welcome to the Table";  // 20 characters
  showTitleLines(d.door);
  std::string bar = std::string(30, ' ') + "Bravano!";
  // 30 spaces and 8 letters make 38 columns, filled up to 79 so that the bar stops short of the
  // 80th column, where a terminal may wrap.
  bar.resize(79, ' ');
  EXPECT_EQ(d.caller().received, "\x0c\r" + bar + "\r\n" +
                                     "                                 Version 1.0\r\n"
                                     "\r\n"
                                     "                          Written by Quennet!\r\n"
                                     "                         Distributed by Orlenby Inc.\r\n"
                                     "\r\n" +
                                     std::string(30, ' ') + "Welcome to the Table\r\n\r\n");
  EXPECT_EQ(d.door.terminal.state().foregroundColour, Colour::LightBlue);

  GameTable colour;
  colour.seatCaller(2);
  showTitleLines(colour.door);
  // The bar's black on white is reset between the carriage return and the line feed, so the move
  // to the next row is made in plain colours.
  EXPECT_EQ(colour.caller().received.find("\x1b[2J\x1b[H\r\x1b[0;30;47m" + bar + "\r\x1b[0m\n"),
            0u);
  EXPECT_NE(colour.caller().received.find("\x1b[0;1;31;40m                          Written"),
            std::string::npos);
}

TEST(TitleLines, SysopMessageCentred) {
  const struct {
    size_t length;
    size_t spaces;
  } cases[] = {{20, 30}, {21, 29}, {79, 0}, {80, 0}, {0, 40}};
  // The margins fit (80 - length) / 2 rounded down: 21 characters leave 59, which gives 29 spaces,
  // and 79 leave 1, which gives none. An empty message still gets its 40 spaces.
  for (const auto& c : cases) {
    EXPECT_EQ(centred(std::string(c.length, 'm')),
              std::string(c.spaces, ' ') + std::string(c.length, 'm'));
  }
  // Longer than the screen: cut to its 80 columns.
  EXPECT_EQ(centred(std::string(80, 'm') + "XYZ"), std::string(80, 'm'));
}

TEST(CardArt, FiftyFiveLinesAreRead) {
  GameTable d;
  // Two lines more than the art needs: they must be ignored, neither kept nor taken for an error.
  d.files.files["BRAVANO.CRD"] = lines(57, "card ");
  const std::vector<std::string> art = readCardArt(d.files);
  ASSERT_EQ(art.size(), 55u);
  EXPECT_EQ(art.front(), "card 1");
  EXPECT_EQ(art.back(), "card 55");
}

TEST(CardArt, ShortOrMissingFileIsARunTimeError) {
  const struct {
    bool present;
    int lineCount;
    int error;
    bool longLine;
  } cases[] = {{true, 54, ErrorNumber::InputPastEnd, false},
               {true, 0, ErrorNumber::InputPastEnd, false},
               {false, 0, ErrorNumber::FileNotFound, false},
               // A line no picture needs: 16 KB and more.
               {true, 55, ErrorNumber::InputPastEnd, true}};
  for (const auto& c : cases) {
    GameTable d;
    if (c.present) d.files.files["BRAVANO.CRD"] = lines(c.lineCount, "card ");
    // This lengthens the first line without adding one, so the count stays at 55 and only the
    // length, one byte over 16384 even before the original text, can cause the error.
    if (c.longLine) d.files.files["BRAVANO.CRD"].insert(0, std::string(16385, 'c'));
    try {
      readCardArt(d.files);
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "no error for " << c.lineCount;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), c.error);
    }
  }
}

// The whole start in a local session: the colour question, the opening values, the data
// files and the two title screens.
TEST(StartGame, LocalSessionFromColourQuestionToTitleLines) {
  GameTable d;
  installTitles(d);
  d.files.files["BRAVANO.CRD"] = lines(55, "card ");
  // Leftovers of an earlier game, unlike the opening values, so the checks below fail unless
  // startGame sets both.
  d.game.playerMoney = 3;
  d.game.pot = 40;
  d.keyboard.type("n");          // no colour
  d.keyboard.typeAfter(1, "x");  // the title's pause
  askColour(d.door);
  startGame(d.door, d.game);
  EXPECT_EQ(d.door.session.graphicsMode, 0);
  EXPECT_EQ(d.game.playerMoney, 100);
  EXPECT_EQ(d.game.pot, 0);
  EXPECT_EQ(d.game.stats.houseMoney, 5000);
  EXPECT_EQ(d.game.statsAtStart.houseMoney, 5000);
  EXPECT_EQ(d.game.cardArt.size(), 55u);
  EXPECT_EQ(d.files.files["BRAVANO.STS"], "");
  EXPECT_EQ(d.screen.rowText(1), "                              Bravano!");
  // 31 characters: 24 spaces before.
  EXPECT_EQ(d.screen.rowText(7), std::string(24, ' ') + "Local Workstation Mode Enabled!");
  // Both keys are gone: n went to the colour question and x to the pause, with no further key
  // asked for.
  EXPECT_TRUE(d.keyboard.empty());
}

// The files a sysop installs from share/: both title screens and the card art start a
// game as they should, the colour title ending with the cursor on the last row.
TEST(StartGame, ShareFilesStartTheGame) {
  for (const bool colour : {true, false}) {
    GameTable d;
    d.seatCaller(colour ? 2 : 1);
    for (const char* name : {"BRAVANO.ANS", "BRAVANO.ASC", "BRAVANO.CRD"}) {
      std::ifstream in(BRAVANO_SHARE_DIR "/" + std::string(name), std::ios::binary);
      d.files.files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A key that the colour question did not take would still be waiting and would stop the title,
    // so the colour caller types nothing here.
    d.caller().type(colour ? "" : "n");  // plain text kept
    d.caller().typeAfter(1, " ");        // the title's pause
    askColour(d.door);
    startGame(d.door, d.game);
    EXPECT_EQ(d.game.cardArt.size(), 55u);
    const std::string& sent = d.caller().received;
    const std::string title = d.files.files.at(colour ? "BRAVANO.ANS" : "BRAVANO.ASC");
    // The file's bytes must appear as one unbroken, unchanged run, colour sequences and line ends
    // included.
    EXPECT_NE(sent.find(title), std::string::npos) << colour;
    // Only the colour prompt is placed on row 23 and coloured; the plain one follows the title
    // without any sequence, hence 0.
    EXPECT_EQ(occurrences(sent, "\x1b[23;1H\x1b[0;1;33;40mPress "), colour ? 1 : 0);
    EXPECT_NE(sent.find("Distributed by Orlenby Inc."), std::string::npos);
  }
}

}  // namespace
}  // namespace bravano
