// Writing to the caller's descriptor never hangs and never spins: a device that takes no
// byte ends the write with a device error, a caller who stops reading is gone after the
// stall limit.
#include "platform/bounded_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/run_time_error.h"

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
  EXPECT_EQ(errorNumberOf([&] { writeWithin(writeEnd(), takesNothing, "Hello", 30s); }),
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
  EXPECT_EQ(errorNumberOf([&] { writeWithin(writeEnd(), takesTwoThenNothing, "Hello", 30s); }),
            ErrorNumber::DeviceFault);
  EXPECT_EQ(sent, "He");
  EXPECT_LE(calls, 11);
}

TEST_F(PipeToCaller, ShortWritesAreCarriedOnUntilEveryByteIsOut) {
  const WriteSome twoAtATime = [&](std::string_view bytes) {
    return ::write(writeEnd(), bytes.data(), std::min<size_t>(bytes.size(), 2));
  };
  EXPECT_EQ(writeWithin(writeEnd(), twoAtATime, "Hello", 30s), WriteOutcome::Sent);
  char buffer[16] = {};
  EXPECT_EQ(::read(readEnd(), buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer), "Hello");
}

TEST_F(PipeToCaller, ACallerWhoTakesNothingIsGoneAfterTheStallLimit) {
  const std::string block(1 << 20, 'x');  // more than the pipe holds
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(writeWithin(writeEnd(), DescriptorKind::Other, block, 200ms), WriteOutcome::Gone);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

}  // namespace
}  // namespace bravano
