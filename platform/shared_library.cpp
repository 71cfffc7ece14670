/*
 * Finds the directory of the running program through /proc/self/exe, loads a library from it and
 * resolves symbols in it. BesideExecutable passes the opened handle to a SharedLibrary, whose
 * unique_ptr closes it through Closer; Symbol looks names up through that handle. Failures along
 * this path are thrown as LibraryMissing.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace torve {

namespace {

std::string LastLoadError() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

}  // namespace

void SharedLibrary::Closer::operator()(void* handle) const {
  dlclose(handle);
}

SharedLibrary::SharedLibrary(void* handle, std::string path)
    : handle_(handle), path_(std::move(path)) {}

SharedLibrary SharedLibrary::BesideExecutable(std::string_view fileName) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !executable.is_absolute()) {
    throw LibraryMissing("cannot find " + std::string(fileName) +
                         ": the program's own directory is unknown");
  }
  // An absolute path: the loader searches nowhere else.
  std::string path = (executable.parent_path() / fileName).string();
  // RTLD_NOW makes an unresolved function fail here, not at its first call. RTLD_NODELETE keeps
  // the code mapped after dlclose, so addresses from Symbol stay valid.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) throw LibraryMissing("cannot load " + LastLoadError());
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
