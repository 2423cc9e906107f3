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
