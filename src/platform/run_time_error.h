#pragma once
// A failure of the platform (a missing file, a full disk, a device fault) as the
// run-time error number that the error trap shows and logs.

#include <stdexcept>
#include <string>

namespace bravano {

namespace ErrorNumber {
constexpr int IllegalFunctionCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DeviceTimeout = 24;
constexpr int DeviceFault = 25;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIoError = 57;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int CommBufferOverflow = 69;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int DiskMediaError = 72;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
}  // namespace ErrorNumber

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
  explicit RunTimeError(int number)
      : RunTimeError(number, "run-time error " + std::to_string(number)) {}
  int number() const { return number_; }

 private:
  int number_;
};

// The error number for an errno value of a failed file or device operation.
int errorNumberFromErrno(int errnoValue);

// Throws the RunTimeError for the current errno, naming what failed.
[[noreturn]] void throwFromErrno(const std::string& what);

}  // namespace bravano
