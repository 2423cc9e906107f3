// The wait in poll: a signal wakes it, once. A new size of the sysop's terminal (SIGWINCH)
// wakes the wait to draw the screen again and must not keep every later wait from waiting.
#include "platform/input_waiter.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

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

}  // namespace
}  // namespace bravano
