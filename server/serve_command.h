#pragma once

namespace CLI {
class App;
}

namespace torve::cli {
struct CommandLine;
}

namespace torve::server {

// torve serve: the quote service and its web page over HTTP.
void AddServeCommand(CLI::App& torve, cli::CommandLine& commandLine);

}  // namespace torve::server
