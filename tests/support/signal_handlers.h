#pragma once
// The door's signal handlers (SIGHUP, SIGTERM, SIGINT only set a flag and wake the wait) for
// the run of one test, and the test runner's back afterwards, with the flags cleared.

#include <signal.h>

#include "platform/signals.h"

namespace bravano::test_support {

class SignalHandlersInstalled {
 public:
  SignalHandlersInstalled() {
    for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], nullptr, &saved_[i]);
    installSignalHandlers();
  }
  ~SignalHandlersInstalled() {
    resetSignalFlag();
    for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }
  SignalHandlersInstalled(const SignalHandlersInstalled&) = delete;
  SignalHandlersInstalled& operator=(const SignalHandlersInstalled&) = delete;

 private:
  static constexpr int kCount = 5;
  static constexpr int kSignals[kCount] = {SIGHUP, SIGTERM, SIGINT, SIGWINCH, SIGPIPE};
  struct sigaction saved_[kCount];
};

}  // namespace bravano::test_support
