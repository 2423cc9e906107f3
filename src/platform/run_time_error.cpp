#include "platform/run_time_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace bravano {
namespace {

std::string detailOf(const std::string& file, const std::string& reason) {
  if (file.empty()) return reason;
  if (reason.empty()) return file;
  return file + ": " + reason;
}

std::string whatOf(int number, const std::string& file, const std::string& reason) {
  const std::string detail = detailOf(file, reason);
  return detail.empty() ? "run-time error " + std::to_string(number) : detail;
}

}  // namespace

RunTimeError::RunTimeError(int number, std::string file, std::string reason)
    : std::runtime_error(whatOf(number, file, reason)),
      number_(number),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

std::string RunTimeError::detail() const {
  return detailOf(file_, reason_);
}

int errorNumberFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return ErrorNumber::FileNotFound;
    case ENOTDIR:
    case ELOOP:  // a symbolic link that leads round in a circle
      return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorNumber::DiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorNumber::TooManyFiles;
    case ENAMETOOLONG:
    case EISDIR:
      return ErrorNumber::BadFileName;
    case EBUSY:
    case ETXTBSY:
      return ErrorNumber::PathFileAccessError;
    case ENXIO:
    case ENODEV:
      return ErrorNumber::DeviceUnavailable;
    case ETIMEDOUT:
      return ErrorNumber::DeviceTimeout;
    case EIO:
      return ErrorNumber::DeviceIoError;
    case ENOMEM:
      return ErrorNumber::OutOfMemory;
    case EBADF:
      return ErrorNumber::BadFileNameOrNumber;
    default:
      return ErrorNumber::DeviceFault;
  }
}

void throwFromErrno(const std::string& file) {
  const int saved = errno;
  throw RunTimeError(errorNumberFromErrno(saved), file, systemReason(saved));
}

std::string systemReason(int errnoValue) {
  return std::strerror(errnoValue);
}

}  // namespace bravano
