#pragma once
// Everything the door reaches outside itself, handed around as one record: the local
// screen and keyboard, the clock, the files, the input wait and the caller's line.

#include <functional>
#include <memory>
#include <string>

#include "core/door_session.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/input_waiter.h"
#include "platform/keyboard.h"
#include "platform/local_screen.h"

namespace bravano {

struct Devices {
  LocalScreen& screen;
  LocalKeyboard& keyboard;
  Clock& clock;
  FileSystem& files;
  InputWaiter& waiter;
  // Opens the caller's channel for a remote session (serial port, socket, stdio).
  std::function<std::unique_ptr<CallerLine>(const DoorSession&)> openCallerLine;
  // The caller's channel, once the session has opened it.
  std::unique_ptr<CallerLine> line;
  // Told once the session knows where its caller is: the line is open, or the session is
  // local. Until then the sysop's console is not taken (the terminal may be the caller's).
  std::function<void()> sessionOpened = {};
  // Called once the session is open and the door has opened what it opens at start-up: the
  // door confines itself to the files it needs from here on. Unset: it does not.
  std::function<void(const DoorSession&)> confine = {};
  // Takes a line for the sysop alone, which the caller never sees (the file and reason of an
  // error, a play log that cannot be written): the sysop's console shows it; where no
  // console shows the screen (the caller has the terminal, or there is none), it goes to
  // standard error at the end. Unset: the local screen shows it.
  std::function<void(const std::string&)> tellSysop = {};
  // Takes a line for standard error, written once the run is over (the folder keeps no error
  // log). Unset: nowhere.
  std::function<void(const std::string&)> tellStandardError = {};
};

}  // namespace bravano
