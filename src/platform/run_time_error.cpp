#include "platform/run_time_error.h"

#include <cerrno>
#include <cstring>

namespace bravano {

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

void throwFromErrno(const std::string& what) {
  const int saved = errno;
  throw RunTimeError(errorNumberFromErrno(saved), what + ": " + std::strerror(saved));
}

}  // namespace bravano
