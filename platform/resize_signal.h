#pragma once

namespace torve {

// Makes SIGWINCH readable on a file descriptor, so that one poll can wait for
// a key and for a change of the terminal's size alike. One per process.
class ResizeSignal {
 public:
  ResizeSignal();
  ~ResizeSignal();
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;

  // Readable after a resize, until Consume.
  int fd() const { return readFd_; }
  // True when the size changed since the last call.
  bool Consume();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

}  // namespace torve
