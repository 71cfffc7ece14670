/*
 * Declares the serve subcommand and runs it. AddServeCommand binds the command-line options to a
 * shared ServeOptions, and its callback hands them to RunServe once the command line is parsed.
 * RunServe checks the address and the token, builds the Service and then the HttpServer on top of
 * it, and stays in Run until the server is stopped.
 */
#include "server/serve_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/command_line.h"
#include "cli/help_formatter.h"
#include "cli/subcommands.h"
#include "platform/visible_text.h"
#include "server/bearer_token.h"
#include "server/http_server.h"
#include "server/listen_address.h"
#include "server/service.h"

namespace torve::server {

namespace {

// The initial values are the defaults that the help shows, since capture_default_str reads them
// when the options are declared. Both timeouts are in seconds.
struct ServeOptions {
  std::string listen = "127.0.0.1:8080";
  std::string dir = ".";
  std::string family;
  int threads = 1;
  std::string tokenFile;
  std::string cors;
  double readTimeout = 10;
  double writeTimeout = 10;
  std::size_t maxConnections = 512;
};

// Fractions below a millisecond are cut off: 1.5 seconds gives 1500. The option's lower bound of
// 0.01 keeps the result well above zero.
std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

int RunServe(const ServeOptions& options, cli::CommandLine& commandLine) {
  const ListenAddress listen = ParseListenAddress(options.listen);
  ServiceConfig serviceConfig;
  if (!options.tokenFile.empty()) serviceConfig.token = ReadTokenFile(options.tokenFile);
  // An address reachable from other machines is refused without a token. This comes before the
  // data files are read and the port is bound, so a refused start leaves nothing open. On a
  // loopback address the token may be left out, and Handle then checks none.
  if (!listen.loopback && serviceConfig.token.empty()) {
    throw cli::UsageError("--listen " + options.listen +
                          " is not a loopback address: serving it needs --token-file");
  }
  serviceConfig.dir = options.dir;
  serviceConfig.family = options.family;
  serviceConfig.corsOrigin = options.cors;
  // The one --threads value sets both the jobs of a batch and the threads that serve requests.
  serviceConfig.batchJobs = options.threads;
  // Declared before the server, which takes it by reference: locals are destroyed in reverse
  // order, so the service outlives the server.
  Service service(serviceConfig);

  ServerConfig serverConfig;
  serverConfig.address = listen.address;
  serverConfig.port = listen.port;
  serverConfig.threads = options.threads;
  serverConfig.readTimeout = Milliseconds(options.readTimeout);
  serverConfig.writeTimeout = Milliseconds(options.writeTimeout);
  serverConfig.maxConnections = options.maxConnections;
  HttpServer server(service, serverConfig, commandLine.err);
  const std::string host =
      listen.address.find(':') == std::string::npos ? listen.address : "[" + listen.address + "]";
  // The constructor has bound the port by now, so Port gives the real number even when port 0 was
  // asked for. The line has to come before Run, which returns only after the server has stopped;
  // endl flushes it at once for whoever waits for it.
  commandLine.err << "torve serve: serving the " << VisiblyEscaped(service.Family()->familyName)
                  << " family on http://" << host << ":" << server.Port() << "/" << std::endl;
  server.Run();
  commandLine.err << "torve serve: stopped" << std::endl;
  return cli::EXIT_DONE;
}

}  // namespace

void AddServeCommand(CLI::App& torve, cli::CommandLine& commandLine) {
  // Shared because the options are filled in and the callback runs after this function has
  // returned. The callback's copy of the pointer keeps the struct alive as long as the subcommand.
  auto options = std::make_shared<ServeOptions>();
  CLI::App* serve = torve.add_subcommand(
      "serve", "The quote service over HTTP: a JSON API and the worksheet as a web page");
  serve->footer(
      cli::ExamplesFooter({"torve serve --dir data",
                           "torve serve --dir data --listen 0.0.0.0:8080 --token-file token"}));
  serve->add_option("--listen", options->listen, "ADDRESS:PORT to listen on (port 0: any free one)")
      ->capture_default_str();
  serve->add_option("--dir", options->dir, "Directory of the data files")->capture_default_str();
  serve->add_option("--family", options->family,
                    "Rate family NAME of the catalogue FIL<NAME>.DAT (needed only when the "
                    "directory holds several)");
  serve->add_option("--threads", options->threads, "Threads serving requests")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  serve->add_option("--token-file", options->tokenFile,
                    "File whose first line is the bearer token /v1/ requests must carry (needed "
                    "for an address that is not loopback)");
  serve->add_option("--cors", options->cors,
                    "Origin allowed to call the API from a browser (default none)");
  serve
      ->add_option("--read-timeout", options->readTimeout,
                   "Seconds a client has to send a whole request")
      ->check(CLI::Range(0.01, 3600.0))
      ->capture_default_str();
  serve
      ->add_option("--write-timeout", options->writeTimeout,
                   "Seconds a client has to take a whole response")
      ->check(CLI::Range(0.01, 3600.0))
      ->capture_default_str();
  serve->add_option("--max-connections", options->maxConnections, "Connections served at once")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  // commandLine is captured by reference, so it must outlive the parsing of the command line.
  serve->callback([options, &commandLine] {
    commandLine.Run("serve", [&] { return RunServe(*options, commandLine); });
  });
}

}  // namespace torve::server
