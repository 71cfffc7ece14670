/*
 * Checks how print jobs leave the program through ports 1 to 3: to the lp command, to a device or
 * file, or to an error number. The first tests turn variable values into settings and advice and
 * sort lp's messages into errors, without printing. The others build settings, hand them to a
 * SpoolerPrinterPorts and call Print, with a small shell script in a temporary directory taking
 * the place of lp. Such a script records what it was given or fails in a chosen way, so the
 * outcome depends on no installed printer.
 */
#include "platform/spooler_printer_ports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/print/scoped_variable.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::ScopedVariable;
using testing::TempDirectory;
namespace fs = std::filesystem;

// Gives the error number that Print raises for the job, so that a test can compare it with a
// kError constant.
int ErrorOf(SpoolerPrinterPorts& ports, int port, std::string_view bytes) {
  return testing::ErrorNumberOf([&] { ports.Print(port, bytes); });
}

// An lp stand-in: a shell script in the test's directory.
std::string FakeLp(const TempDirectory& directory, const std::string& body) {
  // The body runs under /bin/sh, so a case is written as plain shell lines, and its exit status
  // becomes that of the printing program.
  const fs::path script = directory.Write("fake-lp", "#!/bin/sh\n" + body + "\n");
  // The script is started as a program, so it needs the execute permission;
  // MissingLpMeansNoPrinter shows that a file without it counts as no printer.
  fs::permissions(script, fs::perms::owner_all);
  return script.string();
}

// The array starts at 0 while ports count from 1: port 1 prints to the default queue, port 2 to
// "office" and port 3 has no printer. Tests that need a path replace one of these entries.
SpoolerSettings SettingsWith(const std::string& lpProgram) {
  SpoolerSettings settings;
  settings.ports = {PortSetting{PortSetting::Kind::kDefaultQueue, ""},
                    PortSetting{PortSetting::Kind::kQueue, "office"},
                    PortSetting{PortSetting::Kind::kUnavailable, ""}};
  settings.lpProgram = lpProgram;
  return settings;
}

// A job of just over 2 MiB, far more than a pipe normally holds. Writing it can't finish unless
// the other side reads, which is what the failure and timeout tests rely on.
std::string LargeJob() {
  std::string job;
  for (int i = 0; job.size() < (2u << 20); ++i) job += "line " + std::to_string(i) + "\r\n";
  return job + "\f\r\n";
}

// An unset variable and an empty one mean the same, but the result depends on the port: port 1
// falls back to the default queue, ports 2 and 3 have no printer. A plain name such as "Laser-2"
// is a queue, while the values with slashes here are paths, relative ones included.
TEST(SpoolerPortSettings, FromTheVariableValues) {
  using Kind = PortSetting::Kind;
  struct SettingCase {
    int port;
    const char* value;
    Kind kind;
    const char* target;
  };
  const SettingCase cases[] = {
      {1, nullptr, Kind::kDefaultQueue, ""},
      {1, "", Kind::kDefaultQueue, ""},
      {2, nullptr, Kind::kUnavailable, ""},
      {3, "", Kind::kUnavailable, ""},
      {1, "office", Kind::kQueue, "office"},
      {3, "Laser-2", Kind::kQueue, "Laser-2"},
      {2, "/dev/usb/lp0", Kind::kPath, "/dev/usb/lp0"},
      {1, "./report.out", Kind::kPath, "./report.out"},
      {1, "../report.out", Kind::kPath, "../report.out"},
  };
  for (const SettingCase& c : cases) {
    const PortSetting setting = PortSettingFromValue(c.port, c.value);
    EXPECT_EQ(setting.kind, c.kind) << c.port << " " << (c.value ? c.value : "(unset)");
    EXPECT_EQ(setting.target, c.target) << c.port << " " << (c.value ? c.value : "(unset)");
  }
}

// A port without a printer names what to set: its variable and the queue it
// uses, each within the note line (74 characters).
TEST(SpoolerPortSettings, SetUpAdviceNamesTheVariableAndTheQueue) {
  using Kind = PortSetting::Kind;
  const struct {
    int port;
    PortSetting setting;
    std::vector<const char*> says;
  } cases[] = {
      {2, {Kind::kUnavailable, ""}, {"LPT2", "TORVE_LPT2", "CUPS queue"}},
      {1, {Kind::kDefaultQueue, ""}, {"LPT1", "TORVE_LPT1", "CUPS default queue", "lpoptions -d"}},
      {3, {Kind::kQueue, "office"}, {"LPT3", "TORVE_LPT3", "office", "lpstat"}},
      {1, {Kind::kPath, "/dev/usb/lp0"}, {"LPT1", "TORVE_LPT1", "/dev/usb/lp0"}},
  };
  for (const auto& c : cases) {
    const std::string advice = PortSetUpAdvice(c.port, c.setting);
    SCOPED_TRACE(advice);
    EXPECT_LE(advice.size(), 74u);
    for (const char* text : c.says) EXPECT_NE(advice.find(text), std::string::npos) << text;
  }
  // Index 1 is port 2, and SetUpAdvice takes the port number, so the member must shift by one to
  // find the setting that the free function is given here.
  SpoolerSettings settings;
  settings.ports[1] = {Kind::kUnavailable, ""};
  EXPECT_EQ(SpoolerPrinterPorts(settings).SetUpAdvice(2),
            PortSetUpAdvice(2, {Kind::kUnavailable, ""}));
}

// Each variable is set explicitly, even to "unset", so that the developer's own environment can't
// change the result. The guards restore the old values when they go out of scope, which is why the
// timeout has a block of its own.
TEST(SpoolerPortSettings, FromTheEnvironment) {
  ScopedVariable lpt1("TORVE_LPT1", nullptr);
  ScopedVariable lpt2("TORVE_LPT2", "/tmp/lpt2.out");
  ScopedVariable lpt3("TORVE_LPT3", "office");
  {
    ScopedVariable timeout("TORVE_LP_TIMEOUT", "2.5");
    const SpoolerSettings settings = SpoolerSettingsFromEnvironment();
    EXPECT_EQ(settings.ports[0].kind, PortSetting::Kind::kDefaultQueue);
    EXPECT_EQ(settings.ports[1].kind, PortSetting::Kind::kPath);
    EXPECT_EQ(settings.ports[1].target, "/tmp/lpt2.out");
    EXPECT_EQ(settings.ports[2].kind, PortSetting::Kind::kQueue);
    EXPECT_EQ(settings.ports[2].target, "office");
    EXPECT_EQ(settings.timeoutSeconds, 2.5);
    EXPECT_EQ(settings.lpProgram, "lp");
    // The default constructor reads the environment too, so port 3 must show the queue set above.
    EXPECT_EQ(SpoolerPrinterPorts().settings().ports[2].target, "office");
  }
  // Text that isn't a number, trailing letters, zero, negative and non-finite values, and a number
  // too large for a double each give the default wait of 10 seconds.
  for (const char* unusable : {"", "abc", "0", "-3", "5s", "inf", "nan", "1e400"}) {
    ScopedVariable timeout("TORVE_LP_TIMEOUT", unusable);
    EXPECT_EQ(SpoolerSettingsFromEnvironment().timeoutSeconds, 10) << unusable;
  }
  // Beyond an hour (2147484 s no longer fits poll's milliseconds) the wait is an hour.
  for (const char* long_ : {"3600", "2147484", "1e300"}) {
    ScopedVariable timeout("TORVE_LP_TIMEOUT", long_);
    EXPECT_EQ(SpoolerSettingsFromEnvironment().timeoutSeconds, 3600) << long_;
  }
}

// The wording is matched without regard to case, as the two "scheduler not responding" rows show.
// A message that fits no known wording, the empty one included, counts as a device fault.
TEST(SpoolerFailures, ClassifiedFromLpMessages) {
  struct MessageCase {
    const char* message;
    int error;
  };
  const MessageCase cases[] = {
      {"lp: The printer or class does not exist.\n", kErrorDeviceUnavailable},
      {"lp: Error - The printer or class does not exist.\n", kErrorDeviceUnavailable},
      {"lp: Error - No default destination.\n", kErrorDeviceUnavailable},
      {"lp: Unknown destination \"x\".\n", kErrorDeviceUnavailable},
      {"lp: Destination \"office\" is not accepting jobs.\n", kErrorDeviceFault},
      {"lp: Error - scheduler not responding.\n", kErrorDeviceTimeout},
      {"lp: Error - Scheduler Not Responding.\n", kErrorDeviceTimeout},
      {"lp: Error - add '/version=1.1' to server name.\n", kErrorDeviceFault},
      {"", kErrorDeviceFault},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(ClassifySpoolerFailure(c.message), c.error) << c.message;
  }
}

// The script writes its arguments one per line, its LC_ALL and its standard input to three files.
// They are read as soon as Print returns, so Print must wait for the program to end.
TEST(SpoolerPrinterPorts, HandsTheJobToLpRawOnItsStandardInput) {
  TempDirectory directory;
  const std::string record = directory.path().string();
  const std::string lp = FakeLp(directory, "printf '%s\\n' \"$@\" > '" + record +
                                               "/args'\n"
                                               "printf '%s' \"$LC_ALL\" > '" +
                                               record +
                                               "/locale'\n"
                                               "cat > '" +
                                               record + "/job'");
  // A German locale in the parent shows that the child still gets "C". The messages that
  // ClassifySpoolerFailure recognises are English, so a translated one would lose its meaning.
  ScopedVariable locale("LC_ALL", "de_DE.UTF-8");
  SpoolerPrinterPorts ports(SettingsWith(lp));
  const std::string job = LargeJob();

  ports.Print(1, job);
  EXPECT_EQ(directory.Read("args"), "-s\n-o\nraw\n");
  EXPECT_EQ(directory.Read("job"), job);
  EXPECT_EQ(directory.Read("locale"), "C");

  // Port 2 has a named queue, so "-d office" comes before the options that port 1 also passes. The
  // job must arrive with its line ends and form feed unchanged.
  ports.Print(2, "\r\nshort\f\r\n");
  EXPECT_EQ(directory.Read("args"), "-d\noffice\n-s\n-o\nraw\n");
  EXPECT_EQ(directory.Read("job"), "\r\nshort\f\r\n");
}

// Covers a message with a failing status, a status without a message, death by a signal, and 127,
// the status shells use for a command not found, which counts as no printer. The job is large so
// that a script that quits early leaves most of it unwritten.
TEST(SpoolerPrinterPorts, LpFailuresBecomePrinterErrors) {
  struct FailureCase {
    const char* body;
    int error;
  };
  const FailureCase cases[] = {
      {"cat > /dev/null\necho 'lp: Destination \"office\" is not accepting jobs.' >&2\nexit 1",
       kErrorDeviceFault},
      // Quits at once without reading the job: no broken pipe reaches the program.
      {"echo 'lp: Error - The printer or class does not exist.' >&2\nexit 1",
       kErrorDeviceUnavailable},
      {"echo 'lp: Error - No default destination.' >&2\nexit 1", kErrorDeviceUnavailable},
      {"cat > /dev/null\nexit 2", kErrorDeviceFault},
      {"kill -9 $$", kErrorDeviceFault},
      {"exit 127", kErrorDeviceUnavailable},
  };
  for (const FailureCase& c : cases) {
    TempDirectory directory;
    SpoolerPrinterPorts ports(SettingsWith(FakeLp(directory, c.body)));
    EXPECT_EQ(ErrorOf(ports, 2, LargeJob()), c.error) << c.body;
  }
}

// The script sleeps without reading. The large job gets stuck while it is being written to a full
// pipe; the small one fits in the pipe, so there the time runs out while waiting for the program
// to end. Both waits must obey the limit.
TEST(SpoolerPrinterPorts, LpThatDoesNotFinishTimesOut) {
  TempDirectory directory;
  SpoolerSettings settings = SettingsWith(FakeLp(directory, "sleep 30"));
  settings.timeoutSeconds = 0.3;
  SpoolerPrinterPorts ports(settings);
  EXPECT_EQ(ErrorOf(ports, 1, LargeJob()), kErrorDeviceTimeout);
  EXPECT_EQ(ErrorOf(ports, 1, "small job\f\r\n"), kErrorDeviceTimeout);
}

TEST(SpoolerPrinterPorts, MissingLpMeansNoPrinter) {
  TempDirectory directory;
  const fs::path notExecutable = directory.Write("lp", "#!/bin/sh\nexit 0\n");
  // Three ways for the program not to start: a bare name that isn't on the search path, an
  // absolute path that doesn't exist, and an existing file without execute permission.
  for (const std::string& program : {std::string("torve-no-such-lp-program"),
                                     std::string("/nonexistent/bin/lp"), notExecutable.string()}) {
    SpoolerPrinterPorts ports(SettingsWith(program));
    EXPECT_EQ(ErrorOf(ports, 1, "job\f\r\n"), kErrorDeviceUnavailable) << program;
  }
}

TEST(SpoolerPrinterPorts, PortsWithoutAPrinter) {
  SpoolerPrinterPorts ports(SettingsWith("torve-no-such-lp-program"));
  // Port 3 is set as unavailable; 0, 4 and -1 lie outside the three entries and must give the same
  // error instead of indexing the array.
  for (const int port : {3, 0, 4, -1}) {
    EXPECT_EQ(ErrorOf(ports, port, "job"), kErrorDeviceUnavailable) << port;
  }
}

TEST(SpoolerPrinterPorts, PathPortWritesTheDeviceOrFile) {
  TempDirectory directory;
  // With an lp that can't be found, a job that arrives proves that a path port doesn't go through
  // lp.
  SpoolerSettings settings = SettingsWith("torve-no-such-lp-program");
  settings.ports[0] =
      PortSetting{PortSetting::Kind::kPath, (directory.path() / "lpt1.out").string()};
  settings.ports[2] =
      PortSetting{PortSetting::Kind::kPath, (directory.path() / "missing" / "lpt3.out").string()};
  SpoolerPrinterPorts ports(settings);

  // The old content is longer than the job, so an exact match afterwards shows that the file is
  // cut to the new job and not just overwritten at its start.
  directory.Write("lpt1.out", std::string(5000, 'x'));
  ports.Print(1, "report\r\n\f\r\n");
  EXPECT_EQ(directory.Read("lpt1.out"), "report\r\n\f\r\n");
  EXPECT_EQ(ErrorOf(ports, 3, "report"), kErrorPathNotFound);
}

// A FIFO port times out whether nobody opens it or its reader stops reading.
TEST(SpoolerPrinterPorts, FifoPortTimesOut) {
  TempDirectory directory;
  const fs::path fifo = directory.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SpoolerSettings settings = SettingsWith("torve-no-such-lp-program");
  settings.ports[1] = PortSetting{PortSetting::Kind::kPath, fifo.string()};
  settings.timeoutSeconds = 0.2;
  SpoolerPrinterPorts ports(settings);
  EXPECT_EQ(ErrorOf(ports, 2, "report\f\r\n"), kErrorDeviceTimeout);

  // O_NONBLOCK lets the read end open at once although there is no writer yet. Nothing ever reads
  // from it, so the large job fills the pipe and Print has to give up in the middle of writing.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(ErrorOf(ports, 2, LargeJob()), kErrorDeviceTimeout);
  ::close(reader);
}

}  // namespace
}  // namespace torve
