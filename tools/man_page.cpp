// Writes the manual page torve(1) to stdout, made from the command line's
// own definitions; the build runs it and cmake --install installs its output.
#include <iostream>

#include "cli/command_line.h"
#include "server/serve_command.h"

int main() {
  std::cout << torve::cli::TorveManPage({torve::server::AddServeCommand});
  std::cout.flush();
  return std::cout ? 0 : 1;
}
