#pragma once
// A door with a remote caller on fake devices, for scenarios of the game: the caller's
// answers are typed up front, the random draws scripted, and the bytes the caller
// received are read back exactly.

#include <chrono>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "game/random_source.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/input_waiter.h"
#include "platform/keyboard.h"
#include "platform/memory_file_system.h"
#include "platform/null_screen.h"
#include "start/door.h"

namespace bravano {

struct GameFixture {
  explicit GameFixture(bool colour = false) {
    auto line = std::make_unique<FakeCallerLine>(clock);
    caller = line.get();
    devices.line = std::move(line);
    door.session.localMode = false;
    door.session.localDisplayOn = true;
    door.session.sessionOpen = true;
    door.session.graphicsMode = colour ? 2 : 0;
    game.playerMoney = 100;
    game.houseMoney() = 5000;
  }

  // Everything the caller received since the last call.
  std::string received() {
    std::string bytes;
    bytes.swap(caller->received);
    return bytes;
  }
  void type(const std::string& answers) { caller->type(answers); }
  double secondsPassed() { return std::chrono::duration<double>(clock.now() - start).count(); }

  FakeClock clock;
  SteadyTime start = clock.now();
  NullScreen screen;
  FakeKeyboard keyboard{clock};
  MemoryFileSystem files;
  FakeWaiter waiter{clock};
  Devices devices{screen, keyboard, clock, files, waiter, {}, {}};
  ScriptedRandom random;
  Door door{devices, random};
  GameState game;
  FakeCallerLine* caller = nullptr;
};

// The erasing of the 57-character pause prompt that follows its key.
inline std::string pauseErased() {
  std::string bytes;
  for (int i = 0; i < 57; ++i) bytes += "\b \b";
  return bytes;
}

// The pause prompt as a plain caller sees it once it is answered.
inline std::string pausePrompt() {
  return "Press ANY KEY to continue... (A aborts to DOS sometime): " + pauseErased();
}

}  // namespace bravano
