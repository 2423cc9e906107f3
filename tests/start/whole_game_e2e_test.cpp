// Whole games of the real door as a sysop and a caller have them: a local game at the
// sysop's keyboard in colour and in plain text, the same player's second visit, a caller on
// a pseudo-terminal standing in for the modem, and the sysop's F8 in the middle of a game.
// The door seeds its deal from the clock, so the player reads the money and the hands off
// the screen; the files are then checked byte for byte against what the screen showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "support/game_player.h"
#include "support/pty_session.h"
#include "support/record_files.h"
#include "support/round_play.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;

// What a first visit starts from: the first player's welcome money, a new house's money.
constexpr float kFirstPlayersMoney = 200;
constexpr float kNewHousesMoney = 5000;
constexpr float kAnte = 5;

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> instructionLines() {
  std::ifstream file(BRAVANO_SHARE_DIR "/BRAVANO.INS", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(file), {});
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string doorConfig(const std::string& port) {
  return "JANE\r\nDOE\r\nDORINFO1.DEF\r\n" + port + "\r\nTEST BBS\r\n3\r\n60\r\nWelcome!\r\n";
}

// The BBS's drop file: Jane Doe on COM1 at 2400 bps, plain text at the BBS.
const std::string kDorInfo =
    "TEST BBS\r\nJANE\r\nDOE\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJANE\r\nDOE\r\nPARIS, TX\r\n"
    "0\r\n30\r\n45\r\n";

// The instructions, page by page: the first page holds 22 lines, every later one 23. At
// each pause the rows above the prompt are the page's lines, the last one right above it
// (a page of 23 lines fills more than the window, so its first line may have scrolled off).
void readTheInstructions(GamePlayer& player) {
  const std::vector<std::string> lines = instructionLines();
  constexpr size_t kFirstPage = 22;
  constexpr size_t kLaterPages = 23;
  size_t shown = 0;
  for (;;) {
    player.expect(Prompt::Pause);
    const size_t end = std::min(shown == 0 ? kFirstPage : shown + kLaterPages, lines.size());
    const size_t visible = std::min<size_t>(end - shown, player.screen().cursorRow() - 1);
    for (size_t above = 1; above <= visible; ++above) {
      EXPECT_EQ(player.rowAbove(static_cast<int>(above)), trimmed(lines[end - above]))
          << "line " << end - above + 1 << "\n"
          << player.screen().snapshot();
    }
    player.type(" ");
    if (end == lines.size()) return;  // that was the pause before the first round
    shown = end;
  }
}

// After the quit: the money left, the high scores, the statistics, the closing banner.
void seeTheEndOfTheGame(GamePlayer& player, float money, int handsTotal,
                        const std::string& bbsName) {
  PtySession& screen = player.screen();
  player.expect(Prompt::HighScores);
  EXPECT_EQ(player.rowAbove(2), "You have $" + moneyText(money) + " left.");
  player.type("Y");
  player.expect(Prompt::Statistics);
  EXPECT_TRUE(screen.shows("The USER to beat is:")) << screen.snapshot();
  if (money > 0) {
    EXPECT_TRUE(screen.shows("*****[ JANE DOE with $" + moneyText(money) + " ]*****"));
  }
  EXPECT_TRUE(screen.shows("1    JANE DOE            $" + moneyText(money))) << screen.snapshot();
  player.type("Y");
  player.expect(Prompt::Pause);
  EXPECT_TRUE(screen.shows("Total # of hands: " + std::to_string(handsTotal))) << screen.snapshot();
  player.type(" ");
  EXPECT_TRUE(screen.waitForText("Returning to " + bbsName, kDoorWait)) << screen.snapshot();
  // The banner's next line may come in a later piece of output.
  EXPECT_TRUE(screen.waitForText("Closing the DOOR... Try out some of these boards:", kDoorWait))
      << screen.snapshot();
}

// BRAVANO.USR holds Jane Doe alone, with her money; BRAVANO.STS the hands the screen
// showed, and the house's money, which the quit's pot is lost from.
void expectTheFilesOfAFirstVisit(const ScratchFolder& folder, const PlayedRounds& played) {
  EXPECT_EQ(folder.read("BRAVANO.USR"), playerRecord("JANE DOE", played.playerMoney));
  const std::string stats = folder.read("BRAVANO.STS");
  ASSERT_EQ(stats.size(), kStatsLength);
  const std::vector<float> fields = statsFields(stats);
  EXPECT_EQ(fields[0], static_cast<float>(played.handsCounted));
  for (int category = 0; category < kCategoryCount; ++category) {
    EXPECT_EQ(fields[1 + category], static_cast<float>(played.counted[category]))
        << "counter " << category;
  }
  const float everybodysMoney = kFirstPlayersMoney + kNewHousesMoney;
  EXPECT_EQ(played.playerMoneyAtShowdown + played.houseMoneyAtShowdown, everybodysMoney);
  EXPECT_EQ(fields[kHouseMoneyField], everybodysMoney - played.playerMoney - played.pot);
}

std::string modeName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "Colour" : "Plain";
}

// The door as the BBS starts it in the folder: on the sysop's console.
PtyCommand doorCommand(const ScratchFolder& folder, std::vector<std::string> arguments) {
  return {.path = BRAVANO_BINARY,
          .args = std::move(arguments),
          .cwd = folder.path(),
          .keepEnvironment = true};
}

// The sysop's console is a UTF-8 terminal, the caller's a PC's; the door's last screen
// stays on both after it has gone.
constexpr PtyTerminal kSysopsConsole{.alternateScreen = false};
constexpr PtyTerminal kCallersTerminal{.charset = Charset::Pc, .alternateScreen = false};

// A local game: the door and its player on the sysop's console.
struct LocalGame {
  explicit LocalGame(const ScratchFolder& folder)
      : screen(doorCommand(folder, {}), kSysopsConsole) {}
  PtySession screen;
  GamePlayer player{screen, screen};
};

// The start of a local game, up to the instructions question: the name, the colour
// question, the title.
void openLocalGame(GamePlayer& player, bool colour) {
  PtySession& screen = player.screen();
  player.answer(Prompt::Name, "Jane Doe\r");
  player.answer(Prompt::Colour, colour ? "Y" : "n");
  player.expect(Prompt::Pause);
  EXPECT_TRUE(screen.shows("Five-card draw poker against the house")) << screen.snapshot();
  EXPECT_EQ(screen.shows("#######  #######"), !colour) << "the title of the other mode";
  const std::string status = screen.asciiRow(24);
  EXPECT_EQ(status.substr(0, 9), " Jane Doe") << status;
  EXPECT_EQ(status.substr(64, 7), "(Local)") << status;
  player.type(" ");
  player.expect(Prompt::Instructions);
}

class LocalWholeGame : public testing::TestWithParam<bool> {
 protected:
  LocalWholeGame() { installShareFiles(folder_); }
  bool colour() const { return GetParam(); }
  ScratchFolder folder_;
};

TEST_P(LocalWholeGame, FirstVisitToTheShowdownThenQuitThenASecondVisit) {
  PlayedRounds played;
  {
    LocalGame game(folder_);
    openLocalGame(game.player, colour());
    EXPECT_TRUE(game.screen.shows("Since you're first, I'll give you $200 to play with!"));
    game.player.type("y");
    readTheInstructions(game.player);
    played =
        playRoundsToAShowdownThenQuit(game.player, colour() ? DrawForm::Colour : DrawForm::Plain);
    seeTheEndOfTheGame(game.player, played.playerMoney, played.handsCounted, "DOS");
    EXPECT_EQ(game.screen.waitForExit(kDoorWait), 0);
  }
  EXPECT_EQ(played.showdowns, 1);
  expectTheFilesOfAFirstVisit(folder_, played);
  const std::string statsBefore = folder_.read("BRAVANO.STS");

  // The second visit: the saved money, no new record. A quit at the first bet loses the ante.
  LocalGame again(folder_);
  openLocalGame(again.player, colour());
  EXPECT_TRUE(again.screen.shows("You have $" + moneyText(played.playerMoney) + " to play with."))
      << again.screen.snapshot();
  again.player.type("n");
  const Prompt bet = again.player.next();
  ASSERT_TRUE(bet == Prompt::Choice || bet == Prompt::OpeningChoice) << promptName(bet);
  const auto line = again.player.nearestAbove(
      std::regex("^You have \\$(-?[0-9.]+) and the pot now contains \\$(-?[0-9.]+)\\."));
  ASSERT_TRUE(line.has_value()) << again.screen.snapshot();
  const float money = test_support::money(line->at(0));
  const float pot = test_support::money(line->at(1));
  EXPECT_EQ(money, played.playerMoney - kAnte);
  again.player.type("Q");
  again.player.answer(Prompt::HighScores, "n");
  again.player.answer(Prompt::Statistics, "n");
  EXPECT_TRUE(again.screen.waitForText("Returning to DOS", kDoorWait));
  EXPECT_EQ(again.screen.waitForExit(kDoorWait), 0);

  EXPECT_EQ(folder_.read("BRAVANO.USR"), playerRecord("JANE DOE", money));
  const std::vector<float> before = statsFields(statsBefore);
  const std::vector<float> after = statsFields(folder_.read("BRAVANO.STS"));
  ASSERT_EQ(after.size(), static_cast<size_t>(kStatsFields));
  EXPECT_EQ(std::vector<float>(after.begin(), after.begin() + kHouseMoneyField),
            std::vector<float>(before.begin(), before.begin() + kHouseMoneyField))
      << "no hand was counted";
  EXPECT_EQ(after[kHouseMoneyField], before[kHouseMoneyField] + played.playerMoney - money - pot);
}

INSTANTIATE_TEST_SUITE_P(Modes, LocalWholeGame, testing::Values(true, false), modeName);

// A caller on the line: BRAVANO.CFG names the pseudo-terminal as the port, DORINFO1.DEF
// the caller. The caller's terminal has the PC character set; the sysop watches.
class RemoteWholeGame : public testing::Test {
 protected:
  RemoteWholeGame() {
    installShareFiles(folder_);
    folder_.write("BRAVANO.CFG", doorConfig(caller_.terminalName()));
    folder_.write("DORINFO1.DEF", kDorInfo);
  }

  // The colour question and the title, up to the instructions question.
  void openTheGame(bool colour) {
    player_.answer(Prompt::Colour, colour ? "Y" : "n");
    player_.expect(Prompt::Pause);
    EXPECT_TRUE(caller_.shows("Five-card draw poker against the house"));
    EXPECT_EQ(caller_.shows("#######  #######"), !colour) << "the title of the other mode";
    const std::string status = console_.asciiRow(24);
    EXPECT_EQ(status.substr(0, 9), " Jane Doe") << status;
    EXPECT_EQ(status.substr(64, 8), "(Remote)") << status;
    player_.type(" ");
    player_.expect(Prompt::Instructions);
    EXPECT_TRUE(caller_.shows("Since you're first, I'll give you $200 to play with!"));
  }

  bool callerReceived(const std::string& text) {
    return caller_.waitFor([&] { return caller_.transcriptText().find(text) != std::string::npos; },
                           kDoorWait);
  }

  ScratchFolder folder_;
  PtySession caller_{kCallersTerminal};
  PtySession console_{kSysopsConsole};
  GamePlayer player_{caller_, caller_, &console_};
};

class RemoteWholeGameInEitherMode : public RemoteWholeGame,
                                    public testing::WithParamInterface<bool> {};

TEST_P(RemoteWholeGameInEitherMode, FirstVisitToTheShowdownThenQuit) {
  const bool colour = GetParam();
  console_.start(doorCommand(folder_, {"1"}));
  openTheGame(colour);
  player_.type("y");
  readTheInstructions(player_);
  const PlayedRounds played =
      playRoundsToAShowdownThenQuit(player_, colour ? DrawForm::Colour : DrawForm::Plain);
  seeTheEndOfTheGame(player_, played.playerMoney, played.handsCounted, "TEST BBS");
  EXPECT_TRUE(console_.waitForText("Returning to TEST BBS", kDoorWait));
  EXPECT_EQ(console_.waitForExit(kDoorWait), 0);
  EXPECT_EQ(played.showdowns, 1);
  expectTheFilesOfAFirstVisit(folder_, played);
}

INSTANTIATE_TEST_SUITE_P(Modes, RemoteWholeGameInEitherMode, testing::Values(true, false),
                         modeName);

// F8 sends the caller back in the middle of a round: nothing of the game is saved. The
// player's record is the one the lookup wrote, with the welcome money.
TEST_F(RemoteWholeGame, SysopsF8InTheMiddleOfARoundSavesNothing) {
  std::string earlierStats(kStatsLength, '\0');
  for (int field = 0; field < kStatsFields; ++field) {
    earlierStats.replace(4 * field, 4, littleEndian(static_cast<float>(field + 1)));
  }
  earlierStats.replace(4 * kHouseMoneyField, 4, littleEndian(4321));
  folder_.write("BRAVANO.STS", earlierStats);

  console_.start(doorCommand(folder_, {"1"}));
  openTheGame(true);
  player_.type("n");
  // The first betting round, to the pause before the draw.
  for (Prompt prompt = player_.next(); prompt != Prompt::Pause; prompt = player_.next()) {
    ASSERT_TRUE(prompt == Prompt::Choice || prompt == Prompt::OpeningChoice ||
                prompt == Prompt::BetAmount)
        << promptName(prompt);
    player_.type(prompt == Prompt::Choice          ? "C"
                 : prompt == Prompt::OpeningChoice ? "B"
                                                   : round_play::kOpeningBet);
  }
  console_.send(kF8Key);

  EXPECT_TRUE(callerReceived("The Sysop wants you to RETURN to the TEST BBS.\r"));
  EXPECT_TRUE(callerReceived("Returning to TEST BBS"));
  EXPECT_EQ(console_.waitForExit(kDoorWait), 0);
  EXPECT_EQ(folder_.read("BRAVANO.USR"), playerRecord("JANE DOE", kFirstPlayersMoney));
  EXPECT_EQ(folder_.read("BRAVANO.STS"), earlierStats);
}

}  // namespace
}  // namespace bravano
