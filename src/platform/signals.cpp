#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace bravano {
namespace {

std::atomic<bool> gHangUp{false};
std::atomic<int> gFirstSignal{0};
std::atomic<bool> gResized{false};
int gWakePipe[2] = {-1, -1};

void wakeTheWait() {
  if (gWakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(gWakePipe[1], &byte, 1);
  }
}

void onSignal(int signal) {
  int none = 0;
  gFirstSignal.compare_exchange_strong(none, signal);
  gHangUp.store(true);
  wakeTheWait();
}

void onResize(int) {
  gResized.store(true);
  wakeTheWait();
}

}  // namespace

void installSignalHandlers() {
  if (gWakePipe[0] < 0 && ::pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gWakePipe[0] = gWakePipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
  // A new size of the sysop's terminal wakes the wait (through the pipe) to draw the screen
  // again; any other call it interrupts goes on as if it had not come.
  struct sigaction resize {};
  resize.sa_handler = onResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
  // A write to a caller who has gone must fail with EPIPE, not kill the door.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool hangUpSignalled() {
  return gHangUp.load();
}

int terminationSignal() {
  return gFirstSignal.load();
}

bool takeTerminalResized() {
  return gResized.exchange(false);
}

int signalWakeDescriptor() {
  return gWakePipe[0];
}

void takeSignalWake() {
  char buffer[16];
  while (gWakePipe[0] >= 0 && ::read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

void resetSignalFlag() {
  gHangUp.store(false);
  gFirstSignal.store(0);
  gResized.store(false);
  takeSignalWake();
}

}  // namespace bravano
