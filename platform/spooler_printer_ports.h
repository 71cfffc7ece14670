#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/printer_ports.h"

namespace torve {

// Where one of the ports LPT1 to LPT3 sends its jobs.
struct PortSetting {
  enum class Kind {
    kUnavailable,   // no printer attached: error 68
    kDefaultQueue,  // the spooler's default destination
    kQueue,         // a named spooler queue
    kPath,          // a device or file written directly
  };
  Kind kind = Kind::kUnavailable;
  std::string target;  // the queue name or the path
};

struct SpoolerSettings {
  std::array<PortSetting, 3> ports;  // LPT1, LPT2, LPT3
  std::string lpProgram = "lp";      // looked up on PATH
  double timeoutSeconds = 10;        // for one whole lp run or path-port write
};

// A port's setting from its variable's value (nullptr when unset): a value
// starting with "/", "./" or "../" is a path, any other a queue name. An unset or
// empty LPT1 uses the default queue; LPT2 and LPT3 then have no printer.
PortSetting PortSettingFromValue(int port, const char* value);

// The settings from TORVE_LPT1, TORVE_LPT2, TORVE_LPT3 and TORVE_LP_TIMEOUT
// (seconds, at most an hour; anything but a positive number keeps the default).
SpoolerSettings SpoolerSettingsFromEnvironment();

// What gives LPTn a printer, told for its setting: the TORVE_LPTn variable and
// the CUPS queue it names or the default queue it uses.
std::string PortSetUpAdvice(int port, const PortSetting& setting);

// The error number of a failed lp run, from what it wrote to its standard error.
int ClassifySpoolerFailure(std::string_view errorText);

// Printer ports on Linux: jobs go to the CUPS spooler through lp (started
// directly, no shell, raw, with the job on its standard input) or to a path
// (opened and written without blocking, so that a FIFO nobody reads or a
// device that never takes the job times out too). lp's messages are only
// classified, never shown.
class SpoolerPrinterPorts : public PrinterPorts {
 public:
  // Settings from the environment.
  SpoolerPrinterPorts();
  explicit SpoolerPrinterPorts(SpoolerSettings settings);

  void Print(int port, std::string_view bytes) override;
  std::string SetUpAdvice(int port) const override;
  const SpoolerSettings& settings() const { return settings_; }

 private:
  void Spool(const PortSetting& setting, std::string_view bytes) const;

  SpoolerSettings settings_;
};

}  // namespace torve
