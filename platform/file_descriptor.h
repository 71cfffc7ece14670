#pragma once

#include <utility>

namespace torve {

// An open file descriptor of the process, closed when it goes (errors ignored
// there); -1 when none.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(FileDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;

  int get() const { return descriptor_; }
  bool open() const { return descriptor_ >= 0; }
  // Closes now, ignoring errors (a pipe whose work is over).
  void Close();
  // Closes now, raising the run-time error of a write that failed late. An
  // interrupted close is no failure: Linux releases the descriptor all the same.
  void CloseOrRaise();

 private:
  int descriptor_;
};

}  // namespace torve
