#include "cli/output_sink.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/command_line.h"
#include "platform/replaced_output.h"

namespace torve::cli {

namespace {

constexpr std::string_view kStandardOutput = "-";

// The failure of stdout, with what the system says of it where it says.
[[noreturn]] void RaiseOutputFailure(int error) {
  throw FailureError(std::string("the output cannot be written") +
                     (error == 0 ? "" : std::string(": ") + std::strerror(error)));
}

}  // namespace

OutputSink::OutputSink(const std::string& path, std::ostream& out) : out_(out) {
  if (!path.empty() && path != kStandardOutput) file_ = std::make_unique<ReplacedOutput>(path);
}

OutputSink::~OutputSink() = default;

void OutputSink::Write(std::string_view bytes) {
  if (file_) {
    file_->Write(bytes);
    return;
  }
  // Flushed at once, so that the first write that fails ends the run.
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  if (!out_) RaiseOutputFailure(errno);
}

void OutputSink::Finish() {
  if (file_) {
    file_->Commit();
    return;
  }
  errno = 0;
  out_.flush();
  if (!out_) RaiseOutputFailure(errno);
}

}  // namespace torve::cli
