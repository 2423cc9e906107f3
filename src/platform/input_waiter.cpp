#include "platform/input_waiter.h"

#include <poll.h>

#include <cerrno>

#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace bravano {

void PollWaiter::waitForInput(LocalKeyboard& keyboard, CallerLine* line,
                              std::optional<SteadyTime> deadline) {
  pollfd fds[4];
  nfds_t count = 0;
  auto add = [&](int fd, short events) {
    if (fd >= 0) fds[count++] = {fd, events, 0};
  };
  add(keyboard.waitDescriptor(), POLLIN);
  if (line) add(line->waitDescriptor(), POLLIN);
  const nfds_t inputSources = count;
  // Only while the screen is behind: its terminal is writable nearly always.
  add(keyboard.screenCatchUpDescriptor(), POLLOUT);
  const nfds_t signalWake = count;
  add(signalWakeDescriptor(), POLLIN);

  if (line) {
    if (const auto interval = line->carrierPollInterval()) {
      const SteadyTime carrierLook = std::chrono::steady_clock::now() + *interval;
      if (!deadline || carrierLook < *deadline) deadline = carrierLook;
    }
  }

  int timeoutMs = -1;
  if (deadline) {
    const auto left = *deadline - std::chrono::steady_clock::now();
    // Round up so that the deadline has passed when poll returns.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    timeoutMs = ms < 0 ? 0 : static_cast<int>(ms);
  }
  if (inputSources == 0 && timeoutMs < 0) {
    // No keyboard, no caller and no deadline: nothing could ever end this wait.
    throw RunTimeError(ErrorNumber::DeviceUnavailable, "no keyboard and no caller to wait for");
  }
  const int result = ::poll(fds, count, timeoutMs);
  // EINTR and timeouts alike: the caller looks at everything again. A signal's wake is
  // taken, so that the next wait waits (a hang-up is kept in its flag, and ends the door).
  if (result > 0 && count > signalWake && fds[signalWake].revents != 0) takeSignalWake();
}

}  // namespace bravano
