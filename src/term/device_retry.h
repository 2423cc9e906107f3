#pragma once
// How the terminal meets a transient fault of the caller's device: a device error (57) is
// retried from the start of the step; one that keeps failing goes to the error trap like
// any other error.

#include "platform/run_time_error.h"

namespace bravano {

constexpr int kDeviceRetries = 10;

// Runs the step, again after each device error, kDeviceRetries times at the most.
template <typename Step>
decltype(auto) retryingDeviceErrors(Step&& step) {
  for (int attempt = 1;; ++attempt) {
    try {
      return step();
    } catch (const RunTimeError& error) {
      if (error.number() != ErrorNumber::DeviceIoError || attempt >= kDeviceRetries) throw;
    }
  }
}

}  // namespace bravano
