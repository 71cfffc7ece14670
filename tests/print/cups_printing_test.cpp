// The report through a real CUPS scheduler: a private cupsd (its own
// configuration and socket, see private_cupsd.sh) with raw queues whose
// backend keeps every job as a file. Skipped where CUPS cannot run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/runtime_error.h"
#include "platform/spooler_printer_ports.h"
#include "print/report.h"
#include "tests/print/scoped_variable.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

namespace fs = std::filesystem;
using testing::Padded;
using testing::ScopedVariable;
using testing::TempDirectory;
using testing::TestProgram;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

// One scheduler serves the whole suite, since starting it is slow compared with a print job. The
// static members carry its state from the suite's set-up to each test, while seenJobs_ is new for
// each test because googletest builds a fresh fixture every time.
class CupsPrinting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<TempDirectory>();
    const std::string script = std::string(TORVE_SOURCE_DIR) + "/tests/print/private_cupsd.sh";
    const std::string command = "bash '" + script + "' start '" + server_->path().string() + "' " +
                                std::to_string(::getpid());
    // The script's exit code decides the outcome: 0 means the scheduler runs, 77 means CUPS cannot
    // run here and the tests are skipped, and anything else makes them fail. A script ended by a
    // signal has no exit code and counts as -1, a failure.
    const int status = std::system(command.c_str());
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitCode == 0) {
      ready_ = true;
      // CUPS clients take their server from this variable, so from here on jobs go to the private
      // socket and not to the machine's own scheduler.
      socketVariable_ =
          std::make_unique<ScopedVariable>("CUPS_SERVER", (server_->path() / "cups.sock").c_str());
    } else if (exitCode == 77) {
      skipReason_ = "CUPS cannot run here: " + ReadAll(server_->path() / "skip-reason");
    } else {
      failure_ = "private_cupsd.sh start failed with status " + std::to_string(status);
    }
  }

  static void TearDownTestSuite() {
    if (!server_) return;
    const std::string script = std::string(TORVE_SOURCE_DIR) + "/tests/print/private_cupsd.sh";
    const std::string command = "bash '" + script + "' stop '" + server_->path().string() + "'";
    // The scheduler is stopped while its directory still exists. The variable goes next, so that
    // it does not outlast the socket path it names, and the directory goes last.
    EXPECT_EQ(std::system(command.c_str()), 0);
    socketVariable_.reset();
    server_.reset();
  }

  void SetUp() override {
    // The failure is kept as text by the suite's set-up and raised here, so that each test reports
    // it.
    if (!failure_.empty()) FAIL() << failure_;
    if (!ready_) GTEST_SKIP() << skipReason_;
    // Jobs left by earlier tests share this directory. Noting them now keeps NextJob from
    // returning one of them as this test's output.
    for (const auto& entry : fs::directory_iterator(server_->path() / "jobs")) {
      seenJobs_.insert(entry.path().filename().string());
    }
  }

  // A Small bill ready for the report, printed through the given ports.
  static void PrepareBill(Program& p) {
    p.rates.rateScheduleNames = {"", "ZR-1 SMALL", "", "", "", ""};
    p.settings.fcrName = "FCR-A";
    p.inputs.customerName = "ACME TOOL WORKS";
    p.inputs.billingDemandKw = 25;
    p.inputs.energyKwh = 5000;
    p.inputs.taxPercent = 6;
    p.state.hoursUse = 200;
    p.state.minimumBillFlag = "OFF";
    p.bill.averageCostCents = 9.87654;
    p.settings.leftMargin = 3;
    // Rows 10 to 25 hold the captured screen part of the report. Character 196 lies outside ASCII,
    // so a queue that converted the text would break the comparison.
    for (int row = 10; row <= 25; ++row) {
      p.state.capturedRows[static_cast<std::size_t>(row)] =
          Padded("row " + std::to_string(row) + std::string(50, static_cast<char>(196)), 77);
    }
  }

  // The bytes of the next job the queue's backend writes.
  std::string NextJob() {
    // Printing returns before the backend has written its file, so the directory is polled every
    // 50 ms for up to 60 seconds. The steady clock keeps that limit right when the system time is
    // changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(server_->path() / "jobs")) {
        const std::string name = entry.path().filename().string();
        // Files without the .prn ending are passed over and not marked as seen. Marking the job
        // makes a second call wait for a later one.
        if (name.ends_with(".prn") && !seenJobs_.contains(name)) {
          seenJobs_.insert(name);
          return ReadAll(entry.path());
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // FAIL() returns without a value and cannot be used in a function that returns a string, so
    // the failure is recorded and an empty text returned.
    ADD_FAILURE() << "no job arrived; see " << (server_->path() / "log" / "error_log");
    return "";
  }

  // Gives the number of the error that printing raises, or 0 when it raises none, so a test can
  // compare it with the expected code.
  static int PrintError(std::int16_t port) {
    TestProgram t;
    SpoolerPrinterPorts ports;
    Program program{Platform{t.console, t.keyboard, t.clock, t.speaker, t.files, ports}};
    PrepareBill(program);
    program.settings.printDestination = port;
    try {
      PrintReport(program);
    } catch (const RuntimeError& error) {
      return error.number();
    }
    return 0;
  }

  static inline std::unique_ptr<TempDirectory> server_;
  static inline std::unique_ptr<ScopedVariable> socketVariable_;
  static inline bool ready_ = false;
  static inline std::string skipReason_;
  static inline std::string failure_;
  std::set<std::string> seenJobs_;
};

TEST_F(CupsPrinting, ReportReachesTheQueueByteForByte) {
  // The variable maps printer port 1 to a queue name and is restored at the end of the test.
  ScopedVariable lpt1("TORVE_LPT1", "torve");
  TestProgram t;
  SpoolerPrinterPorts ports;
  Program program{Platform{t.console, t.keyboard, t.clock, t.speaker, t.files, ports}};
  PrepareBill(program);
  program.settings.printDestination = 1;
  const std::string expected = ReportText(program);
  // The report must end with a form feed between two line ends; without this check, a report cut
  // short in both places would still compare equal.
  ASSERT_TRUE(expected.ends_with("\r\n\f\r\n"));

  PrintReport(program);
  EXPECT_EQ(NextJob(), expected);
}

TEST_F(CupsPrinting, UnsetLpt1PrintsOnTheDefaultQueue) {
  // A null value removes the variable for this test, even if the caller's environment sets it.
  ScopedVariable lpt1("TORVE_LPT1", nullptr);
  TestProgram t;
  SpoolerPrinterPorts ports;
  Program program{Platform{t.console, t.keyboard, t.clock, t.speaker, t.files, ports}};
  PrepareBill(program);
  program.settings.printDestination = 1;
  // A different customer makes this report differ from the one in the test above, so a mixed-up
  // job would be noticed.
  program.inputs.customerName = "DEFAULT QUEUE CUSTOMER";

  PrintReport(program);
  EXPECT_EQ(NextJob(), ReportText(program));
}

TEST_F(CupsPrinting, QueueThatDoesNotExistIsUnavailable) {
  ScopedVariable lpt1("TORVE_LPT1", "torve-no-such-queue");
  EXPECT_EQ(PrintError(1), kErrorDeviceUnavailable);
}

TEST_F(CupsPrinting, QueueRejectingJobsIsADeviceFault) {
  // Port 2 reads its own variable, so this also covers the second port.
  ScopedVariable lpt2("TORVE_LPT2", "torve-rejecting");
  EXPECT_EQ(PrintError(2), kErrorDeviceFault);
}

}  // namespace
}  // namespace torve
