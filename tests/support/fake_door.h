#pragma once
// FakeDoor: a whole door on fakes, for tests of anything that talks through the terminal
// (the terminal itself, the start-up and session stages, the dialogues, the round driver).
//
// What it holds, all public:
//   clock     FakeClock, 10:00:00 on 12-21-1990 unless the constructor says otherwise;
//             it stands still except when a wait moves it to the next scripted event.
//   keyboard  FakeKeyboard, the sysop's keys: keyboard.type("JOE SMITH\r"),
//             keyboard.press(Key{Key::Kind::F8}), keyboard.typeAfter(30, "Y").
//   screen    VtermScreen, the 80 x 25 local screen: screen.rowText(24), screen.cell(r, c).
//   files     MemoryFileSystem: files.files["BRAVANO.CFG"] = "...".
//   waiter    FakeWaiter: moves the clock straight to the next key, line event or
//             deadline; throws ScriptExhausted when nothing is left to wait for.
//   random    ScriptedRandom: random.push(0.25) scripts the next draws.
//   devices   the Devices record over all of the above.
//   door      the Door (session, terminal, random), as the stages take it.
//
// The caller: caller() is a FakeCallerLine, owned by the fixture. It is the session's line
// after openRemote(); devices.openCallerLine hands out a line that stands for it too, so a
// stage that opens (or closes and reopens) the line itself reaches the same caller.
// caller().type("25;Y\r"), caller().typeAfter(200, "x"), caller().hangUpAfter(5),
// caller().failNextWrites(3); what the door sent collects in caller().received
// (takeReceived() returns it and starts afresh). Every time the door opens the line itself,
// lineOpenings keeps the session as it was; a caller that hung up beforehand
// (caller().hangUp()) is found without a carrier on every line the door opens.
//
// A session without going through start-up: openLocal() or openRemote() fills in what the
// start-up would have read (the configuration, a drop file naming John Smith at 2400 bps or
// at the BBS's own keyboard) and opens the session with the door's own openDoorSession: the
// split name, the mode, the line, the session clock and the status line. Options, with
// designated initialisers:
//   door.openRemote({.ansi = true, .localDisplayOn = false, .maxMinutes = 30});
//
// A stage that takes over a session the BBS already opened (the colour question, the game's
// own stages): connectCaller() puts caller() on the line of a remote session and sets
// nothing else.
//
// Running steps that end the program: run() runs them under the error trap, as the door
// does, and returns how the program ended (nothing when the steps just returned):
//   EXPECT_EQ(door.run([&] { door.terminal().askLine("", 1); }), EndReason::IdleTimeout);
// F8 runs the real closing step (the "Returning to" banner). runProgram("LOCAL") runs the
// whole door from start-up on these devices (its session is its own, not session()).
//
// Data files: loadFiles(BRAVANO_SHARE_DIR) copies the files a sysop installs into files.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/program_end.h"
#include "core/random_source.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/fakes/fake_caller_line.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/fakes/scripted_random.h"
#include "platform/input_waiter.h"
#include "platform/keyboard.h"
#include "platform/vterm_screen.h"
#include "term/devices.h"
#include "term/door.h"
#include "term/terminal.h"

namespace bravano {

struct FakeSessionOptions {
  bool ansi = false;  // graphicsMode 2
  bool localDisplayOn = true;
  float maxMinutes = 999;
  std::string idleMinutesText = "3";
  std::string bbsName = "DOS";
  std::string firstName = "John";  // as shown on the status line (in proper case)
  std::string lastName = "Smith";
};

class FakeDoor {
 public:
  // The text window ends above the status line.
  static constexpr int kWindowBottomRow = 23;

  explicit FakeDoor(int secondsSinceMidnight = 10 * 3600, CalendarDate date = {12, 21, 1990});
  FakeDoor(const FakeDoor&) = delete;
  FakeDoor& operator=(const FakeDoor&) = delete;

  FakeClock clock;
  FakeKeyboard keyboard{clock};
  VtermScreen screen;
  MemoryFileSystem files;
  FakeWaiter waiter{clock};
  ScriptedRandom random;
  Devices devices;
  Door door;

  Terminal& terminal() { return door.terminal; }
  DoorSession& session() { return door.session; }
  FakeCallerLine& caller() { return caller_; }
  const FakeCallerLine& caller() const { return caller_; }

  // A local session (as at the local keyboard, or a sysop logged on at the BBS).
  void openLocal(const FakeSessionOptions& options = {});
  // A remote session with caller() on the line.
  void openRemote(const FakeSessionOptions& options = {});
  // Puts caller() on the session's line without changing the mode (a local session with
  // a line attached sends nothing all the same).
  void attachLine();
  // Puts caller() on the line of an open remote session, without opening it.
  FakeCallerLine& connectCaller();

  // The session as it was each time the door opened the caller's line.
  std::vector<DoorSession> lineOpenings;

  std::optional<EndReason> run(const std::function<void()>& steps);
  EndReason runProgram(const std::string& commandLine);

  // Copies every file of a folder on disk into files, under its own name.
  void loadFiles(const std::string& folder);

  // What the caller received since the last call.
  std::string takeReceived();
  // The local screen's rows 1 to 25, trailing blanks and blank rows at the end removed.
  std::string screenText() const;
  // The text window (rows 1 to 23), each row with its trailing blanks removed, one a line.
  std::string windowText() const;

 private:
  void open(const FakeSessionOptions& options, bool remote);

  FakeCallerLine caller_{clock};
};

}  // namespace bravano
