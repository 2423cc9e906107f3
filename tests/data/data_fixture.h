#pragma once
// A door on fakes for the data screens: a fake clock that the input wait moves on, a
// scripted keyboard and caller, the libvterm screen and files in memory.

#include <cstring>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "game/random_source.h"
#include "platform/caller_line.h"
#include "platform/devices.h"
#include "platform/input_waiter.h"
#include "platform/keyboard.h"
#include "platform/memory_file_system.h"
#include "platform/vterm_screen.h"
#include "start/door.h"

namespace bravano::testing {

struct DataDoor {
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeWaiter waiter{clock};
  VtermScreen screen;
  MemoryFileSystem files;
  Devices devices{screen, keyboard, clock, files, waiter, {}, nullptr};
  ScriptedRandom random;
  Door door{devices, random};
  GameState game;
  FakeCallerLine* caller = nullptr;

  // A caller on the line, in ANSI colour (graphicsMode 2) or plain text.
  void goRemote(float graphicsMode) {
    door.session.localMode = false;
    door.session.graphicsMode = graphicsMode;
    auto line = std::make_unique<FakeCallerLine>(clock);
    caller = line.get();
    devices.line = std::move(line);
  }

  // Rows 1 to 23, each with its trailing blanks removed, one per line.
  std::string window() const {
    std::string text;
    for (int row = 1; row <= 23; ++row) text += screen.rowText(row) + "\n";
    return text;
  }
};

// The four little-endian bytes of a single-precision value.
inline std::string floatBytes(float value) {
  unsigned char raw[4];
  std::memcpy(raw, &value, sizeof raw);
  return std::string(reinterpret_cast<const char*>(raw), sizeof raw);
}

// A 44-byte player record, laid out by hand.
inline std::string playerRecordBytes(const std::string& name, float money) {
  std::string bytes = name.substr(0, 40);
  bytes.resize(40, ' ');
  return bytes + floatBytes(money);
}

// Counts the non-overlapping occurrences of a text.
inline int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace bravano::testing
