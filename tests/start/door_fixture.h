#pragma once
// A door on fake devices: a fake clock, keyboard, files and input wait, the local screen in
// memory, and a scripted caller handed out whenever the session opens the caller's line.

#include <memory>
#include <vector>

#include "game/random_source.h"
#include "platform/caller_line.h"
#include "platform/input_waiter.h"
#include "platform/memory_file_system.h"
#include "platform/vterm_screen.h"
#include "start/door.h"

namespace bravano::test_door {

struct DoorFixture {
  DoorFixture() = default;
  DoorFixture(const DoorFixture&) = delete;
  DoorFixture& operator=(const DoorFixture&) = delete;

  FakeClock clock;
  FakeKeyboard keyboard{clock};
  MemoryFileSystem files;
  FakeWaiter waiter{clock};
  VtermScreen screen;
  ScriptedRandom random;

  // Whether the caller's line, once opened, has a carrier.
  bool carrierOnLine = true;
  // The session as it was each time the line was opened.
  std::vector<DoorSession> lineOpenings;

  Devices devices{screen,
                  keyboard,
                  clock,
                  files,
                  waiter,
                  [this](const DoorSession& session) -> std::unique_ptr<CallerLine> {
                    lineOpenings.push_back(session);
                    auto line = std::make_unique<FakeCallerLine>(clock);
                    if (!carrierOnLine) line->hangUp();
                    return line;
                  },
                  nullptr};
  Door door{devices, random};

  // The caller on the line the session opened, or nothing in a local session.
  FakeCallerLine* caller() { return dynamic_cast<FakeCallerLine*>(devices.line.get()); }

  // Puts a scripted caller on the line of a remote session without opening it.
  FakeCallerLine& connectCaller() {
    door.session.localMode = false;
    door.session.sessionOpen = true;
    devices.line = std::make_unique<FakeCallerLine>(clock);
    return *caller();
  }
};

}  // namespace bravano::test_door
