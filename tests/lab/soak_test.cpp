#include "lab/soak.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/round_driver.h"
#include "lab/scripted_player.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/fakes/null_screen.h"
#include "platform/input_waiter.h"
#include "term/door.h"

namespace bravano {
namespace {

TEST(Soak, ThousandsOfRoundsKeepMoneyCardsAndStatisticsStraight) {
  const SoakReport report = runSoak(5000, 7);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.rounds, 5000);
  EXPECT_GT(report.games, 2);
  EXPECT_GT(report.showdowns, 0);
  EXPECT_GT(report.playerFolds, 0);
  EXPECT_GT(report.houseFolds, 0);
  // The scripted player met every dialogue of the game.
  for (int kind = 0; kind < kPromptKindCount; ++kind) {
    EXPECT_GT(report.answers[kind], 0) << promptKindName(static_cast<PromptKind>(kind));
  }
}

// The scripted caller types as a caller does: an answer to a question once it is asked,
// nothing more while the door looks right after a full answer, and the next keys of a
// question that stays open once the door waits for them.
TEST(ScriptedPlayer, AnswersWhatIsAskedAndTypesNothingAhead) {
  FakeClock clock;
  ScriptedPlayer player(clock, 3);
  EXPECT_EQ(player.readChar(), std::nullopt);  // nothing asked yet
  player.write("Do you wish to <C>all, <R>aise, <F>old, or <Q>uit? \x1b[0m");
  const auto key = player.readChar();
  ASSERT_TRUE(key.has_value());
  EXPECT_NE(std::string("CRFcrfx").find(static_cast<char>(*key)), std::string::npos);
  EXPECT_EQ(player.readChar(), std::nullopt);  // the look after a one-key answer
  // The door waits: the same question is still open.
  ASSERT_TRUE(player.nextEventTime().has_value());
  EXPECT_GT(*player.nextEventTime(), clock.now());
  EXPECT_TRUE(player.readChar().has_value());
  EXPECT_EQ(player.answers()[static_cast<int>(PromptKind::Choice)], 2);
  // Of several questions in one write, the last is the open one.
  player.write(
      "Press ANY KEY to continue... (A aborts to DOS sometime): \r\n"
      "How much do you want to bet? (Max = $40): ");
  std::string amount;
  while (const auto c = player.readChar()) amount += static_cast<char>(*c);
  EXPECT_FALSE(amount.empty());
  EXPECT_EQ(player.answers()[static_cast<int>(PromptKind::BetAmount)], 1);
  EXPECT_EQ(player.answers()[static_cast<int>(PromptKind::Pause)], 0);
}

// Rounds follow each other in one loop: the round's first output is made at the same
// depth of the stack in the ten-thousandth round as in the first.
TEST(RoundLoop, TenThousandRoundsLeaveTheStackWhereItWas) {
  constexpr long kRounds = 10000;
  FakeClock clock;
  NullScreen screen;
  NullKeyboard keyboard;
  MemoryFileSystem files;
  FakeWaiter waiter(clock);
  Devices devices{screen, keyboard, clock, files, waiter, {}, {}};
  SeededRandom random(5);
  Door door(devices, random);
  door.session.localMode = false;
  door.session.sessionOpen = true;
  auto line = std::make_unique<ScriptedPlayer>(clock, 6);
  ScriptedPlayer& player = *line;
  devices.line = std::move(line);
  GameState game;

  long rounds = 0;
  std::uintptr_t shallowest = UINTPTR_MAX;
  std::uintptr_t deepest = 0;
  player.onWrite = [&](std::string_view bytes) {
    // Enough money on both sides that no game ends on its own.
    if (bytes == "\f\r") {
      if (game.playerMoney < 1000) game.playerMoney = 1000;
      game.houseMoney() = 1000000;
    }
    if (bytes != "Shuffling... ") return;
    volatile char here = 0;
    const auto depth = reinterpret_cast<std::uintptr_t>(&here);
    shallowest = std::min(shallowest, depth);
    deepest = std::max(deepest, depth);
    if (++rounds > kRounds) player.abortAtNextPause();
  };
  playRounds(door, game, PlayStart::StartRound);
  EXPECT_EQ(rounds, kRounds + 1);
  EXPECT_EQ(deepest - shallowest, 0u);
}

}  // namespace
}  // namespace bravano
