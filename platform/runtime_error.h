#pragma once

#include <exception>
#include <string>
#include <utility>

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
  explicit RuntimeError(int number, std::string file = {})
      : number_(number),
        file_(std::move(file)),
        text_("run-time error " + std::to_string(number)) {}
  int number() const { return number_; }
  // The full path of the file the error met, where known.
  const std::string& file() const { return file_; }
  // The same error naming the file, unless it names one already.
  RuntimeError WithFile(std::string file) const {
    return RuntimeError(number_, file_.empty() ? std::move(file) : file_);
  }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  int number_;
  std::string file_;
  std::string text_;
};

// Ends the program: unwinds to main, which restores the terminal and returns the status.
// farewell holds the lines to print to the shell once the terminal is back,
// errorReport what stderr is told then.
struct ProgramEnd {
  ProgramEnd(int status = 0, std::string farewellLines = {}, std::string report = {})
      : exitStatus(status), farewell(std::move(farewellLines)), errorReport(std::move(report)) {}
  int exitStatus;
  std::string farewell;
  std::string errorReport;
};

// The one mapping from a failed system call's errno to an error number.
int ErrorNumberFromErrno(int error);
// Raises the run-time error of a failed system call's errno.
[[noreturn]] void RaiseFromErrno(int error);

}  // namespace torve
