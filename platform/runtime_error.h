#pragma once

#include <exception>
#include <string>

namespace torve {

// Run-time error numbers of the system.
enum ErrorNumber : int {
  kErrorOutOfData = 4,
  kErrorOverflow = 6,
  kErrorOutOfMemory = 7,
  kErrorDeviceTimeout = 24,
  kErrorDeviceFault = 25,
  kErrorOutOfPaper = 27,
  kErrorBadFileNameOrNumber = 52,
  kErrorFileNotFound = 53,
  kErrorDiskFull = 61,
  kErrorInputPastEnd = 62,
  kErrorBadFileName = 64,
  kErrorTooManyFiles = 67,
  kErrorDeviceUnavailable = 68,
  kErrorPermissionDenied = 70,
  kErrorDiskNotReady = 71,
  kErrorDiskMediaError = 72,
  kErrorPathFileAccess = 75,
  kErrorPathNotFound = 76,
};

// A run-time error: abandons the operation in progress and reaches the error trap.
class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(int number)
      : number_(number), text_("run-time error " + std::to_string(number)) {}
  int number() const { return number_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  int number_;
  std::string text_;
};

// Ends the program: unwinds to main, which restores the terminal and returns the status.
// farewell holds the lines to print to the shell once the terminal is back.
struct ProgramEnd {
  int exitStatus = 0;
  std::string farewell;
};

// The one mapping from a failed system call's errno to an error number.
int ErrorNumberFromErrno(int error);
// Raises the run-time error of a failed system call's errno.
[[noreturn]] void RaiseFromErrno(int error);

}  // namespace torve
