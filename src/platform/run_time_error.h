#pragma once
// A failure of the platform (a missing file, a full disk, a device fault) as the
// run-time error number that the error trap shows and logs, with what it concerns for the
// sysop: the file or device by the name the door knows it, and why.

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
  // An error of a file or device: its name as the door knows it (the name it asked for,
  // BRAVANO.CRD, or the path it found; a drop file's path as configured; /dev/ttyS0), and
  // the reason, in the system's words ("No such file or directory") or, for the door's own
  // checks, a short one of its own ("only 54 of 55 lines").
  RunTimeError(int number, std::string file, std::string reason);
  // An error of no file in particular, with its reason.
  RunTimeError(int number, const std::string& reason) : RunTimeError(number, {}, reason) {}
  explicit RunTimeError(int number) : RunTimeError(number, {}, {}) {}

  int number() const { return number_; }
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  // What the sysop reads beside the error number: "BRAVANO.CRD: No such file or
  // directory", the reason alone for an error of no file, or nothing.
  std::string detail() const;

 private:
  int number_;
  std::string file_;
  std::string reason_;
};

// The error number for an errno value of a failed file or device operation.
int errorNumberFromErrno(int errnoValue);

// Throws the RunTimeError for the current errno, for the file or device of that name, with
// the system's reason.
[[noreturn]] void throwFromErrno(const std::string& file);

// The system's reason for an errno value ("Permission denied").
std::string systemReason(int errnoValue);

}  // namespace bravano
