// Writing to the caller's descriptor never hangs and never spins: a device that takes no
// byte ends the write with a device error, a caller who stops reading is gone after the
// stall limit.
#include "platform/bounded_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/run_time_error.h"
#include "platform/signals.h"
#include "support/signal_handlers.h"

namespace bravano {
namespace {

using namespace std::chrono_literals;

class PipeToCaller : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

int errorNumberOf(const std::function<void()>& write) {
  try {
    write();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

TEST_F(PipeToCaller, AWriteThatTakesNoByteIsADeviceErrorNotAnEndlessLoop) {
  int calls = 0;
  const WriteSome takesNothing = [&](std::string_view) -> ssize_t {
    ++calls;
    return 0;
  };
  EXPECT_EQ(errorNumberOf([&] { writeWithin(writeEnd(), "the pipe", takesNothing, "Hello", 30s); }),
            ErrorNumber::DeviceIoError);
  EXPECT_EQ(calls, 1);
}

TEST_F(PipeToCaller, OnceSomeBytesAreOutADeviceThatTakesNoMoreIsADeviceFault) {
  std::string sent;
  int calls = 0;
  const WriteSome takesTwoThenNothing = [&](std::string_view bytes) -> ssize_t {
    ++calls;
    if (!sent.empty()) return 0;
    sent = bytes.substr(0, 2);
    return 2;
  };
  EXPECT_EQ(errorNumberOf(
                [&] { writeWithin(writeEnd(), "the pipe", takesTwoThenNothing, "Hello", 30s); }),
            ErrorNumber::DeviceFault);
  EXPECT_EQ(sent, "He");
  EXPECT_LE(calls, 11);
}

TEST_F(PipeToCaller, ShortWritesAreCarriedOnUntilEveryByteIsOut) {
  const WriteSome twoAtATime = [&](std::string_view bytes) {
    return ::write(writeEnd(), bytes.data(), std::min<size_t>(bytes.size(), 2));
  };
  EXPECT_EQ(writeWithin(writeEnd(), "the pipe", twoAtATime, "Hello", 30s), WriteOutcome::Sent);
  char buffer[16] = {};
  EXPECT_EQ(::read(readEnd(), buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer), "Hello");
}

// A hang-up or termination signal ends a wait for room at once: one that came before the
// wait began, and one that comes during it to another thread of the process (the door's
// wake pipe tells the wait, whichever thread the signal interrupted).
TEST_F(PipeToCaller, ASignalEndsTheWaitForRoomAtOnce) {
  for (const bool during : {false, true}) {
    SCOPED_TRACE(during ? "during the wait" : "before the wait");
    test_support::SignalHandlersInstalled handlers;
    const std::string block(1 << 20, 'x');  // more than the pipe holds
    if (!during) ::raise(SIGTERM);
    std::thread signaller([&] {
      if (!during) return;
      std::this_thread::sleep_for(100ms);
      ::kill(::getpid(), SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(writeWithin(writeEnd(), "the pipe", DescriptorKind::Other, block, 30s),
              WriteOutcome::Gone);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    signaller.join();
    EXPECT_TRUE(hangUpSignalled());
    char buffer[1 << 16];
    while (::read(readEnd(), buffer, sizeof buffer) > 0) {
    }
  }
}

// A whole limit bounds the write even while the other end goes on taking a little now and
// then, which would start the stall limit again each time.
TEST_F(PipeToCaller, AWholeLimitEndsAWriteThatTrickles) {
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    char byte;
    for (int i = 0; i < 1000 && !stop; ++i) {
      std::this_thread::sleep_for(20ms);
      [[maybe_unused]] ssize_t ignored = ::read(readEnd(), &byte, 1);
    }
  });
  const std::string block(1 << 20, 'x');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(writeWithin(writeEnd(), "the pipe", DescriptorKind::Other, block, 30s, 300ms),
            WriteOutcome::Gone);
  const auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  trickle.join();
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 5s);
}

TEST_F(PipeToCaller, ACallerWhoTakesNothingIsGoneAfterTheStallLimit) {
  const std::string block(1 << 20, 'x');  // more than the pipe holds
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(writeWithin(writeEnd(), "the pipe", DescriptorKind::Other, block, 200ms),
            WriteOutcome::Gone);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

}  // namespace
}  // namespace bravano
