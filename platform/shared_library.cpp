#include "platform/shared_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/module_stamp.h"

namespace torve {

namespace {

// A module is megabytes; anything far larger is not one.
constexpr off_t kLargestModule = 256 * 1024 * 1024;

std::string LastLoadError() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

// The whole file, read through its descriptor; empty with why when it cannot be.
// Its memory is left uninitialised: it is read over at once.
bool ReadWhole(int descriptor, off_t size, std::unique_ptr<char[]>& bytes, std::string& why) {
  const auto length = static_cast<std::size_t>(size);
  bytes = std::make_unique_for_overwrite<char[]>(length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got =
        pread(descriptor, bytes.get() + done, length - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (got == 0) {
      why = "it was cut short while read";
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

void SharedLibrary::Closer::operator()(void* handle) const {
  dlclose(handle);
}

SharedLibrary::SharedLibrary(void* handle, std::string path)
    : handle_(handle), path_(std::move(path)) {}

SharedLibrary SharedLibrary::BesideExecutable(std::string_view fileName, std::string_view stamp) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !executable.is_absolute()) {
    throw LibraryMissing("cannot find " + std::string(fileName) +
                         ": the program's own directory is unknown");
  }
  std::string path = (executable.parent_path() / fileName).string();
  const std::string cannot = "cannot load " + path + ": ";
  // Checked before anything is mapped: a FIFO would hold the loader for ever,
  // a file cut short fault it (SIGBUS), a damaged one abort it. Non-blocking,
  // so that opening a FIFO returns at once.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.open()) throw LibraryMissing(cannot + std::strerror(errno));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) throw LibraryMissing(cannot + std::strerror(errno));
  if (!S_ISREG(status.st_mode)) throw LibraryMissing(cannot + "it is not a regular file");
  if (status.st_size > kLargestModule) throw LibraryMissing(cannot + "it is too large");
  {
    std::unique_ptr<char[]> bytes;
    std::string why;
    if (!ReadWhole(file.get(), status.st_size, bytes, why)) throw LibraryMissing(cannot + why);
    const std::string_view whole(bytes.get(), static_cast<std::size_t>(status.st_size));
    if (const std::optional<std::string> fault = ModuleStampFault(whole, stamp)) {
      throw LibraryMissing(cannot + *fault);
    }
  }
  // The file checked, through its own descriptor: never another one put
  // under its name since.
  const std::string checked = "/proc/self/fd/" + std::to_string(file.get());
  void* handle = dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) throw LibraryMissing(cannot + LastLoadError());
  return SharedLibrary(handle, std::move(path));
}

void* SharedLibrary::Symbol(const char* name) const {
  dlerror();
  void* address = dlsym(handle_.get(), name);
  if (address == nullptr) {
    throw LibraryMissing(path_ + " is not the program's own: it lacks " + name);
  }
  return address;
}

}  // namespace torve
