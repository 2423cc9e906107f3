#include "start/door_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/random_source.h"
#include "platform/clock.h"
#include "platform/disk_file_system.h"
#include "platform/input_waiter.h"
#include "platform/local_console.h"
#include "platform/signals.h"
#include "platform/stdio_line.h"
#include "platform/vterm_screen.h"
#include "start/caller_channel.h"
#include "start/linux_options.h"
#include "start/run_door.h"
#include "term/sysop_notes.h"

namespace bravano {
namespace {

bool sameFile(int a, int b) {
  struct stat first {};
  struct stat second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Standard error is the BBS's log or the sysop's terminal, unless it is the very terminal
// (or socket) of standard input or output and that may be the caller's: the caller is on
// standard I/O, or the run ended before it knew where its caller is (a BBS that runs its
// doors on a pseudo-terminal hands the door the same one three times). The caller then
// hears nothing but what the door says to every caller.
bool standardErrorMayBeTheCallers(bool terminalMayBeTheCallers) {
  return terminalMayBeTheCallers &&
         (sameFile(STDERR_FILENO, STDIN_FILENO) || sameFile(STDERR_FILENO, STDOUT_FILENO));
}

}  // namespace

int runDoorProgram(int argc, char** argv, std::function<void(const DoorSession&)> confine) {
  // Before anything opens a file: a closed standard descriptor must not be the number the
  // next file gets.
  fillClosedStandardDescriptors();
  if (const auto status = runLinuxOption(argc, argv)) return *status;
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
  // The terminal is the sysop's console unless the caller turns out to be on it. The
  // console takes it over only when the door first shows or reads something there, and in
  // door mode not before the session knows where its caller is; a caller on standard I/O
  // releases it before that: at once when the command line says so, or when the session
  // opens the channel that the drop file names.
  LocalConsole console;
  if (commandLineSaysStandardIo(commandLine)) {
    console.release();
  } else if (commandLineSaysDoorMode(commandLine)) {
    console.holdUntilSessionOpens();
  }
  screen.setPresenter([&console](const VtermScreen& s) { console.render(s); });
  auto openLine = [&console](const DoorSession& session) {
    if (channelInUse(session) == CallerChannelKind::StandardIo) console.release();
    return openCallerChannel(session);
  };

  Devices devices{screen, console,  clock,   files,
                  waiter, openLine, nullptr, [&console] { console.sessionOpened(); }};
  devices.confine = std::move(confine);
  // Said on standard error once the terminal is the sysop's again.
  std::vector<std::string> forStandardError;
  devices.tellSysop = [&](const std::string& line) {
    if (console.attached()) {
      writeSysopLine(screen, line);
    } else {
      forStandardError.push_back(line);
    }
  };
  devices.tellStandardError = [&](const std::string& line) { forStandardError.push_back(line); };
  SeededRandom random(static_cast<std::uint32_t>(clock.secondsSinceMidnight()));
  EndReason end = EndReason::Closed;
  try {
    end = runDoor(devices, random, commandLine);
  } catch (const std::exception& failure) {
    // Not one of the door's ways to end: a fault of the program itself. The terminal is
    // put back before it is reported.
    console.release();
    std::fprintf(stderr, "bravano: %s\n", failure.what());
    return kExitProgramFault;
  }
  // An error found before the caller's line was open, that no console showed.
  if (!devices.line) console.writeUnseenText(screen);
  const bool terminalMayBeTheCallers = console.mayBeTheCallers();
  console.release();
  if (!standardErrorMayBeTheCallers(terminalMayBeTheCallers)) {
    for (const std::string& line : forStandardError)
      std::fprintf(stderr, "bravano: %s\n", line.c_str());
  }
  return exitStatusOf(end);
}

}  // namespace bravano
