#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torve {

// A shared library that cannot be loaded, or lacks what was asked of it.
class LibraryMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A shared library loaded at run time; closed when the last handle goes. Once
// loaded it stays mapped for the rest of the process (the libraries under it,
// glib's type system and fontconfig's caches among them, cannot be unloaded
// safely), so opening it again costs little.
class SharedLibrary {
 public:
  // The library of this file name in the running executable's own directory
  // and nowhere else: never the current directory or a search path, so that
  // nothing from outside chooses the code that runs. It is loaded only when
  // it is a regular file that carries this build stamp (platform/module_stamp.h)
  // and is whole. Throws LibraryMissing, naming the path and why.
  static SharedLibrary BesideExecutable(std::string_view fileName, std::string_view stamp);

  // The address of an exported symbol; throws LibraryMissing when absent.
  void* Symbol(const char* name) const;
  const std::string& path() const { return path_; }

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  SharedLibrary(void* handle, std::string path);

  std::unique_ptr<void, Closer> handle_;
  std::string path_;
};

}  // namespace torve
