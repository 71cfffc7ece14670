#include "platform/spooler_printer_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/file_descriptor.h"
#include "platform/runtime_error.h"

extern char** environ;

namespace torve {

namespace {

constexpr const char* kPortVariables[] = {"TORVE_LPT1", "TORVE_LPT2", "TORVE_LPT3"};
constexpr const char* kTimeoutVariable = "TORVE_LP_TIMEOUT";
// Enough for any message of lp; the rest is dropped.
constexpr std::size_t kMaxErrorText = 16384;
constexpr int kExitCommandNotFound = 127;
// The longest a port may take (an hour); a longer TORVE_LP_TIMEOUT is cut to it.
constexpr double kMaxTimeoutSeconds = 3600;
// How often a path port that cannot take the job yet is tried again.
constexpr int kRetryMilliseconds = 20;

// A started lp in a session of its own (so it can never read the terminal,
// and a kill reaches anything it started). Killed and reaped if still running
// when this goes away.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { KillAndReap(); }
  Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
  Child& operator=(Child&&) = delete;

  // True, with the wait status, once the child has ended.
  bool TryWait(int& status) {
    for (;;) {
      const pid_t result = ::waitpid(pid_, &status, WNOHANG);
      if (result < 0 && errno == EINTR) continue;
      if (result == 0) return false;
      pid_ = -1;
      return true;
    }
  }

  void KillAndReap() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

double MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A wait of `seconds` for poll, whole milliseconds rounded up, within the longest timeout.
int PollMilliseconds(double seconds) {
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, kMaxTimeoutSeconds) * 1000));
}

bool IsFifo(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opens a path port for writing without blocking: a FIFO that nobody reads
// yet is tried again until the deadline (then error 24).
int OpenPathPort(const std::string& path, double deadline) {
  for (;;) {
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor >= 0) return descriptor;
    if (errno == EINTR) continue;
    if (errno == ENXIO && IsFifo(path)) {
      const double left = deadline - MonotonicNow();
      if (left <= 0) throw RuntimeError(kErrorDeviceTimeout);
      ::poll(nullptr, 0, std::min(kRetryMilliseconds, PollMilliseconds(left)));
      continue;
    }
    // With O_CREAT only a missing directory is not found.
    if (errno == ENOENT) throw RuntimeError(kErrorPathNotFound);
    RaiseFromErrno(errno);
  }
}

// Writes the job to a device, FIFO or file, giving up with error 24 when it
// cannot all go before the deadline.
void WriteToPathPort(const std::string& path, std::string_view bytes, double timeoutSeconds) {
  const double deadline = MonotonicNow() + timeoutSeconds;
  FileDescriptor port(OpenPathPort(path, deadline));
  while (!bytes.empty()) {
    const ssize_t written = ::write(port.get(), bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) RaiseFromErrno(errno);
    const double left = deadline - MonotonicNow();
    if (left <= 0) throw RuntimeError(kErrorDeviceTimeout);
    // Some devices cannot be polled and say "ready" at once: never wait less
    // than the retry step.
    pollfd watched{port.get(), POLLOUT, 0};
    const int wait = std::min(kRetryMilliseconds, PollMilliseconds(left));
    if (::poll(&watched, 1, wait) > 0) ::poll(nullptr, 0, wait);
  }
  port.CloseOrRaise();
}

// The program's environment with the C locale forced, so that lp's messages
// come in English whatever the user's language.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.starts_with("LC_ALL=") || text.starts_with("LANGUAGE=")) continue;
    entries.emplace_back(text);
  }
  entries.emplace_back("LC_ALL=C");
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct SpoolerRun {
  enum class Outcome { kFinished, kNotStarted, kTimedOut };
  Outcome outcome = Outcome::kNotStarted;
  int status = 0;
  std::string errorText;
};

void SetNonBlocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) RaiseFromErrno(errno);
}

// A started spooler: the process, the socket its job goes into and the pipe
// its messages come out of, both ends non-blocking.
struct StartedSpooler {
  Child child;
  FileDescriptor jobInput;
  FileDescriptor errorOutput;
};

// Starts program with the arguments in a session of its own: standard input
// from a socket, standard error into a pipe, standard output to /dev/null, the
// C locale and default signal handling. Nothing when it cannot be started.
std::optional<StartedSpooler> SpawnSpooler(const std::string& program,
                                           std::vector<std::string> arguments) {
  // A socket rather than a pipe for the job: sending with MSG_NOSIGNAL means
  // an lp that quits early cannot kill the program with SIGPIPE.
  int inputPair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0) RaiseFromErrno(errno);
  FileDescriptor childInput(inputPair[0]);
  FileDescriptor jobInput(inputPair[1]);
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) RaiseFromErrno(errno);
  FileDescriptor errorOutput(errorPipe[0]);
  FileDescriptor childError(errorPipe[1]);

  SpawnActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), childInput.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), childError.get(), STDERR_FILENO);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  SpawnAttributes attributes;
  sigset_t noSignals;
  sigemptyset(&noSignals);
  posix_spawnattr_setsigmask(attributes.get(), &noSignals);
  sigset_t defaultSignals;
  sigemptyset(&defaultSignals);
  for (const int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
    sigaddset(&defaultSignals, signal);
  }
  posix_spawnattr_setsigdefault(attributes.get(), &defaultSignals);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;
#else
  flags |= POSIX_SPAWN_SETPGROUP;
#endif
  posix_spawnattr_setflags(attributes.get(), flags);

  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp = Pointers(environment);

  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(),
                     envp.data()) != 0) {
    return std::nullopt;
  }
  StartedSpooler spooler{Child(pid), std::move(jobInput), std::move(errorOutput)};
  // The child's ends close here, so that its messages end when it does.
  SetNonBlocking(spooler.jobInput.get());
  SetNonBlocking(spooler.errorOutput.get());
  return spooler;
}

// Sends the job and collects the spooler's messages (at most kMaxErrorText
// bytes) until the job is sent and the messages have ended; false when the
// deadline comes first.
bool PumpSpooler(StartedSpooler& spooler, std::string_view input, double deadline,
                 std::string& errorText) {
  FileDescriptor& jobInput = spooler.jobInput;
  FileDescriptor& errorOutput = spooler.errorOutput;
  std::size_t sent = 0;
  if (input.empty()) jobInput.Close();
  while (jobInput.open() || errorOutput.open()) {
    const double left = deadline - MonotonicNow();
    if (left <= 0) return false;
    pollfd watched[2];
    nfds_t count = 0;
    int jobSlot = -1;
    int errorSlot = -1;
    if (jobInput.open()) {
      jobSlot = static_cast<int>(count);
      watched[count++] = pollfd{jobInput.get(), POLLOUT, 0};
    }
    if (errorOutput.open()) {
      errorSlot = static_cast<int>(count);
      watched[count++] = pollfd{errorOutput.get(), POLLIN, 0};
    }
    const int ready = ::poll(watched, count, PollMilliseconds(left));
    if (ready < 0) {
      if (errno == EINTR) continue;
      RaiseFromErrno(errno);
    }
    if (jobSlot >= 0 && watched[jobSlot].revents != 0) {
      const ssize_t written = ::send(jobInput.get(), input.data() + sent, input.size() - sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
      if (written > 0) {
        sent += static_cast<std::size_t>(written);
        if (sent == input.size()) jobInput.Close();
      } else if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        // lp stopped reading; its exit status says why.
        jobInput.Close();
      }
    }
    if (errorSlot >= 0 && watched[errorSlot].revents != 0) {
      char buffer[1024];
      const ssize_t received = ::read(errorOutput.get(), buffer, sizeof buffer);
      if (received > 0) {
        const std::size_t room = kMaxErrorText - std::min(kMaxErrorText, errorText.size());
        errorText.append(buffer, std::min(room, static_cast<std::size_t>(received)));
      } else if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        errorOutput.Close();
      }
    }
  }
  return true;
}

// Waits for the child to end, with its wait status; false when the deadline
// comes first.
bool ReapSpooler(Child& child, double deadline, int& status) {
  for (;;) {
    if (child.TryWait(status)) return true;
    if (MonotonicNow() >= deadline) return false;
    ::poll(nullptr, 0, 10);
  }
}

// Runs program with the arguments, feeding it input and collecting its
// standard error, for at most timeoutSeconds in all.
SpoolerRun RunSpooler(const std::string& program, std::vector<std::string> arguments,
                      std::string_view input, double timeoutSeconds) {
  std::optional<StartedSpooler> spooler = SpawnSpooler(program, std::move(arguments));
  if (!spooler) return SpoolerRun{SpoolerRun::Outcome::kNotStarted, 0, ""};
  const double deadline = MonotonicNow() + timeoutSeconds;
  SpoolerRun run;
  if (!PumpSpooler(*spooler, input, deadline, run.errorText) ||
      !ReapSpooler(spooler->child, deadline, run.status)) {
    spooler->child.KillAndReap();
    return SpoolerRun{SpoolerRun::Outcome::kTimedOut, 0, ""};
  }
  run.outcome = SpoolerRun::Outcome::kFinished;
  return run;
}

double TimeoutFromValue(const char* value, double fallback) {
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (end == value || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) return fallback;
  return std::min(seconds, kMaxTimeoutSeconds);
}

}  // namespace

PortSetting PortSettingFromValue(int port, const char* value) {
  const std::string_view text = value == nullptr ? "" : value;
  if (text.empty()) {
    return PortSetting{
        port == 1 ? PortSetting::Kind::kDefaultQueue : PortSetting::Kind::kUnavailable, ""};
  }
  if (text.starts_with("/") || text.starts_with("./") || text.starts_with("../")) {
    return PortSetting{PortSetting::Kind::kPath, std::string(text)};
  }
  return PortSetting{PortSetting::Kind::kQueue, std::string(text)};
}

SpoolerSettings SpoolerSettingsFromEnvironment() {
  SpoolerSettings settings;
  for (int port = 1; port <= 3; ++port) {
    settings.ports[static_cast<std::size_t>(port - 1)] =
        PortSettingFromValue(port, std::getenv(kPortVariables[port - 1]));
  }
  settings.timeoutSeconds =
      TimeoutFromValue(std::getenv(kTimeoutVariable), settings.timeoutSeconds);
  return settings;
}

int ClassifySpoolerFailure(std::string_view errorText) {
  const std::string text = LowerCased(errorText);
  const auto says = [&text](std::string_view phrase) {
    return text.find(phrase) != std::string::npos;
  };
  if (says("not accepting jobs")) return kErrorDeviceFault;
  if (says("does not exist") || says("no default destination") || says("unknown destination")) {
    return kErrorDeviceUnavailable;
  }
  // The scheduler is there but does not answer, like a printer that is off.
  if (says("not responding")) return kErrorDeviceTimeout;
  return kErrorDeviceFault;
}

SpoolerPrinterPorts::SpoolerPrinterPorts() : settings_(SpoolerSettingsFromEnvironment()) {}

SpoolerPrinterPorts::SpoolerPrinterPorts(SpoolerSettings settings)
    : settings_(std::move(settings)) {}

std::string PortSetUpAdvice(int port, const PortSetting& setting) {
  if (port < 1 || port > 3) return {};
  const std::string name = "LPT" + std::to_string(port);
  const std::string variable = kPortVariables[port - 1];
  switch (setting.kind) {
    case PortSetting::Kind::kUnavailable:
      return name + " has no printer: set " + variable + " to a CUPS queue (lpstat -e) or a path";
    case PortSetting::Kind::kDefaultQueue:
      return name + ": set a CUPS default queue (lpoptions -d QUEUE) or " + variable;
    case PortSetting::Kind::kQueue:
      return name + ": no CUPS queue " + setting.target + " (" + variable +
             "); lpstat -e lists them";
    case PortSetting::Kind::kPath:
      return name + " writes to " + setting.target + " (" + variable + ")";
  }
  return {};
}

std::string SpoolerPrinterPorts::SetUpAdvice(int port) const {
  if (port < 1 || port > 3) return {};
  return PortSetUpAdvice(port, settings_.ports[static_cast<std::size_t>(port - 1)]);
}

void SpoolerPrinterPorts::Print(int port, std::string_view bytes) {
  if (port < 1 || port > 3) throw RuntimeError(kErrorDeviceUnavailable);
  const PortSetting& setting = settings_.ports[static_cast<std::size_t>(port - 1)];
  switch (setting.kind) {
    case PortSetting::Kind::kUnavailable:
      throw RuntimeError(kErrorDeviceUnavailable);
    case PortSetting::Kind::kPath:
      WriteToPathPort(setting.target, bytes, settings_.timeoutSeconds);
      return;
    case PortSetting::Kind::kDefaultQueue:
    case PortSetting::Kind::kQueue:
      Spool(setting, bytes);
      return;
  }
}

void SpoolerPrinterPorts::Spool(const PortSetting& setting, std::string_view bytes) const {
  std::vector<std::string> arguments;
  if (setting.kind == PortSetting::Kind::kQueue) arguments = {"-d", setting.target};
  arguments.insert(arguments.end(), {"-s", "-o", "raw"});
  const SpoolerRun run =
      RunSpooler(settings_.lpProgram, arguments, bytes, settings_.timeoutSeconds);
  switch (run.outcome) {
    case SpoolerRun::Outcome::kNotStarted:
      throw RuntimeError(kErrorDeviceUnavailable);
    case SpoolerRun::Outcome::kTimedOut:
      throw RuntimeError(kErrorDeviceTimeout);
    case SpoolerRun::Outcome::kFinished:
      break;
  }
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return;
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kExitCommandNotFound &&
      run.errorText.empty()) {
    throw RuntimeError(kErrorDeviceUnavailable);
  }
  throw RuntimeError(ClassifySpoolerFailure(run.errorText));
}

}  // namespace torve
