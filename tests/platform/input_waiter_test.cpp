// The wait in poll: a signal wakes it, once. A new size of the sysop's terminal (SIGWINCH)
// wakes the wait to draw the screen again and must not keep every later wait from waiting.
#include "platform/input_waiter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/fakes/fake_keyboard.h"
#include "platform/signals.h"
#include "support/signal_handlers.h"

namespace bravano {
namespace {

using namespace std::chrono_literals;

using test_support::SignalHandlersInstalled;

std::chrono::steady_clock::duration timeToWait(InputWaiter& waiter, LocalKeyboard& keyboard,
                                               std::chrono::milliseconds limit) {
  const auto start = std::chrono::steady_clock::now();
  waiter.waitForInput(keyboard, nullptr, start + limit);
  return std::chrono::steady_clock::now() - start;
}

TEST(PollWaiter, ANewTerminalSizeWakesOneWaitAndIsTakenOnce) {
  SignalHandlersInstalled handlers;
  NullKeyboard keyboard;
  PollWaiter waiter;
  ::raise(SIGWINCH);
  EXPECT_LT(timeToWait(waiter, keyboard, 5000ms), 1000ms);
  EXPECT_TRUE(takeTerminalResized());
  EXPECT_FALSE(takeTerminalResized());
  EXPECT_FALSE(hangUpSignalled());
  // The next wait waits its time.
  EXPECT_GE(timeToWait(waiter, keyboard, 200ms), 200ms);
}

TEST(PollWaiter, AHangUpIsKeptAfterItsWakeIsTaken) {
  SignalHandlersInstalled handlers;
  NullKeyboard keyboard;
  PollWaiter waiter;
  ::raise(SIGHUP);
  EXPECT_LT(timeToWait(waiter, keyboard, 5000ms), 1000ms);
  EXPECT_TRUE(hangUpSignalled());
}

// The sysop's screen behind its terminal (here a pipe that is full): the wait waits while
// the terminal takes nothing, and wakes once it takes bytes, so the screen catches up.
TEST(PollWaiter, AScreenBehindItsTerminalWakesTheWaitOnceTheTerminalTakesBytes) {
  struct ScreenBehind : NullKeyboard {
    int terminal = -1;
    int screenCatchUpDescriptor() const override { return terminal; }
  };
  int pipeEnds[2];
  ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);
  const std::string block(4096, 'x');
  for (int i = 0; i < 1000 && ::write(pipeEnds[1], block.data(), block.size()) > 0; ++i) {
  }
  ScreenBehind keyboard;
  keyboard.terminal = pipeEnds[1];
  PollWaiter waiter;
  EXPECT_GE(timeToWait(waiter, keyboard, 200ms), 200ms);
  char buffer[1 << 16];
  while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
  }
  EXPECT_LT(timeToWait(waiter, keyboard, 5000ms), 1000ms);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace bravano
