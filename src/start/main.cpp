// The door: `bravano [node] [switches]`, or `bravano` alone for a local game.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "game/random_source.h"
#include "platform/clock.h"
#include "platform/disk_file_system.h"
#include "platform/input_waiter.h"
#include "platform/signals.h"
#include "platform/tty_console.h"
#include "platform/vterm_screen.h"
#include "start/caller_channel.h"
#include "start/run_door.h"

int main(int argc, char** argv) {
  using namespace bravano;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }

  installSignalHandlers();
  SystemClock clock;
  DiskFileSystem files;
  PollWaiter waiter;
  VtermScreen screen;
  NullKeyboard noKeyboard;
  std::unique_ptr<TtyConsole> console = TtyConsole::open();
  if (console) {
    screen.setPresenter([&console](const VtermScreen& s) {
      if (console) console->render(s);
    });
  }
  LocalKeyboard& keyboard = console ? console->keyboard() : static_cast<LocalKeyboard&>(noKeyboard);

  Devices devices{screen, keyboard, clock, files, waiter, openCallerChannel, nullptr};
  SeededRandom random(static_cast<std::uint32_t>(clock.secondsSinceMidnight()));
  try {
    runDoor(devices, random, commandLine);
  } catch (const std::exception& failure) {
    // Not one of the door's ways to end: a fault of the program itself. The terminal is
    // put back before it is reported.
    console.reset();
    std::fprintf(stderr, "bravano: %s\n", failure.what());
    return 1;
  }
  return 0;
}
