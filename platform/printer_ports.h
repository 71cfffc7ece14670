#pragma once

#include <string>
#include <string_view>

namespace torve {

// The parallel printer ports LPT1 to LPT3. A report is handed over whole;
// failures are raised as the printer's RuntimeError (24, 25, 27, 68) or, for a
// port that writes to a path, the file errors.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  virtual void Print(int port, std::string_view bytes) = 0;
  // What a user sets to give the port a printer (a variable, a queue), for
  // when it has none; empty when there is nothing to say.
  virtual std::string SetUpAdvice(int /*port*/) const { return {}; }
};

}  // namespace torve
