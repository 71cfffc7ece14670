/*
 * Translates errno values into the program's run-time error numbers and throws them as
 * RuntimeError. Several errno values share one number, so the original cause cannot be told from
 * the result.
 */
#include "platform/runtime_error.h"

#include <cerrno>

namespace torve {

int ErrorNumberFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kErrorBadFileName;
    case EIO:
      return kErrorDiskMediaError;
    case ENXIO:
    case ENODEV:
      return kErrorDeviceUnavailable;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyFiles;
    case ENOMEM:
      return kErrorOutOfMemory;
    case ETIMEDOUT:
    case EAGAIN:
      return kErrorDeviceTimeout;
    case EPIPE:  // the reader of a FIFO port went away
      return kErrorDeviceFault;
    // An errno without a case of its own, 0 included, becomes the general path/file access error.
    default:
      return kErrorPathFileAccess;
  }
}

// The error carries no file name; a caller that knows it can add it with WithFile.
void RaiseFromErrno(int error) {
  throw RuntimeError(ErrorNumberFromErrno(error));
}

}  // namespace torve
