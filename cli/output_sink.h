#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace torve {
class ReplacedOutput;
}

namespace torve::cli {

// Where a subcommand's results go: stdout, or the file -o names, replaced only
// when the output is complete (platform/replaced_output.h). Write as the
// output grows, then Finish; an output not finished leaves the old file whole.
class OutputSink {
 public:
  // path: -o's value; empty or "-" for out.
  OutputSink(const std::string& path, std::ostream& out);
  ~OutputSink();
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  // Raises FailureError (stdout) or the run-time error naming the file.
  void Write(std::string_view bytes);
  // Everything written is in place: stdout flushed, the file renamed over its
  // target. Raises as Write.
  void Finish();

 private:
  std::ostream& out_;
  std::unique_ptr<ReplacedOutput> file_;
};

}  // namespace torve::cli
