#pragma once

#include <stdexcept>
#include <string>

namespace torve::meter {

// What the meter data reader refuses: an option it cannot take (a time zone
// that does not exist, a periods file that is not one) or input that is not
// meter data it can read (broken XML, wrong units, unsorted intervals). The
// message names the file and where in it.
class MeterError : public std::runtime_error {
 public:
  enum class Kind { kUsage, kData };
  MeterError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind), message_(message) {}
  Kind kind() const { return kind_; }
  // The message whole: what() ends at a NUL that a quoted cell may hold.
  const std::string& message() const { return message_; }

 private:
  Kind kind_;
  std::string message_;
};

// Where in an input a reading stands, for a message ("data.csv line 12"):
// made into text only when something is refused.
class InputPlace {
 public:
  virtual std::string Text() const = 0;

 protected:
  ~InputPlace() = default;
};

inline MeterError UsageProblem(const std::string& message) {
  return MeterError(MeterError::Kind::kUsage, message);
}
inline MeterError DataProblem(const std::string& message) {
  return MeterError(MeterError::Kind::kData, message);
}

}  // namespace torve::meter
