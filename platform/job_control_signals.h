#pragma once

namespace torve {

// Makes the job-control signals readable on a file descriptor, as ResizeSignal
// does for SIGWINCH: SIGTSTP (a stop asked for from outside, by the shell or
// kill) is caught, so that the terminal can be given back first, and SIGCONT
// (going on after any stop, SIGSTOP's included) is noted, so that it can be
// taken again. One per process.
class JobControlSignals {
 public:
  JobControlSignals();
  ~JobControlSignals();
  JobControlSignals(const JobControlSignals&) = delete;
  JobControlSignals& operator=(const JobControlSignals&) = delete;

  struct Pending {
    bool stop = false;       // SIGTSTP came
    bool continued = false;  // SIGCONT came
  };

  // Readable while a signal is pending, until Consume.
  int fd() const { return readFd_; }
  Pending Consume();

  // Stops the process as SIGTSTP's own action does, and returns once it is
  // continued (at once where the shell has no job control to continue it).
  void StopProcess();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

}  // namespace torve
