/*
 * Answers the service's HTTP requests, from a parsed request to a finished response. Handle sets
 * the common headers, answers preflights, checks the bearer token and calls Route, which returns
 * an embedded file or calls a method of Handlers. Handlers take their input from the body and the
 * query, compute through the cli functions and throw when they cannot answer; Handle turns what is
 * thrown into a problem document with a fitting status. The rate family is shared state: Reload
 * replaces it as a whole, while a request works on the one it was given at its start.
 */
#include "server/service.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/curve_picture.h"
#include "cli/quote_pdf.h"
#include "cli/result_json.h"
#include "cli/subcommands.h"
#include "engine/rate_eligibility.h"
#include "engine/rate_method.h"
#include "platform/runtime_error.h"
#include "platform/shared_library.h"
#include "server/bearer_token.h"
#include "server/embedded_files.h"
#include "server/negotiation.h"
#include "server/request_options.h"
#include "state/constants.h"

namespace torve::server {

namespace {

using cli::Json;

// Scripts and styles load only from the server itself, so an inline script or style in the page
// would not run. The blob: source lets the page show images that it holds in memory.
constexpr std::string_view kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
    "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'";
constexpr std::string_view kServerName = "torve";
// Paths under this prefix need the token when one is configured. The page, its script and style
// and /health lie outside it and are answered without one.
constexpr std::string_view kApiPrefix = "/v1/";

// A request refused with its status and the message the command line would give.
struct Problem {
  // Thrown by value and caught by its own clause in Handle. It is no std::exception, so the
  // general clause there would not catch it.
  http::status status;
  std::string detail;
};

// What a handler answers: a status, a media type and a body.
struct Answer {
  // Handlers fill these fields by position, so their order is part of how they are used.
  http::status status = http::status::ok;
  // A view, so it must point at text that outlives the answer, as the MEDIA_ constants do.
  std::string_view mediaType = MEDIA_JSON;
  std::string body;
  bool chunked = false;  // sent in chunks, as rows are
};

Answer JsonAnswer(const Json& document) {
  return {http::status::ok, MEDIA_JSON, cli::DocumentText(document)};
}

// Builds the problem+json object that all refusals share. With the type about:blank the title is
// just the status's own phrase, as Not Found for 404, and the detail says what was wrong.
std::string ProblemBody(http::status status, const std::string& detail) {
  Json problem;
  problem["type"] = "about:blank";
  problem["title"] = std::string(http::obsolete_reason(status));
  problem["status"] = static_cast<int>(status);
  problem["detail"] = detail;
  // A detail may quote the request's bytes (a path, a media type), which need
  // not be UTF-8: those are replaced, not a failure of the answer.
  return problem.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The part of a target before its query.
std::string_view PathOf(std::string_view target) {
  // Without a query find gives npos and the whole target is the path. Nothing is decoded, so
  // routes match byte for byte: /v1/quote?format=pdf gives /v1/quote.
  return target.substr(0, target.find('?'));
}

// A request body as a JSON object, by its media type.
Json BodyObject(const Request& request) {
  // The media type is checked before the body is looked at, so even an empty body needs the right
  // Content-Type.
  if (!IsMediaType(request[http::field::content_type], MEDIA_JSON)) {
    throw Problem{http::status::unsupported_media_type,
                  "the body must be application/json, not '" +
                      std::string(request[http::field::content_type]) + "'"};
  }
  // An empty body stands for an object without members, which leaves the options at their
  // defaults.
  if (request.body().empty()) return Json::object();
  // The last argument turns exceptions off: text that is not JSON comes back as a discarded value,
  // which the next line turns into a 400.
  Json body = Json::parse(request.body(), nullptr, false);
  if (body.is_discarded()) throw Problem{http::status::bad_request, "the body is not JSON"};
  if (!body.is_object()) throw Problem{http::status::bad_request, "the body must be a JSON object"};
  return body;
}

// The one format of a response: ?format= when given, else the first of Accept
// that the endpoint makes, else its first.
std::string ChosenFormat(const Request& request, std::initializer_list<FormatMedia> formats) {
  // A format in the query outranks Accept, so a plain link can choose one. It must equal a name
  // exactly, case included, and an empty ?format= counts as not given.
  const std::string asked = QueryValue(request.target(), "format");
  if (!asked.empty()) {
    for (const FormatMedia& format : formats) {
      if (asked == format.name) return std::string(format.name);
    }
    std::string names;
    for (const FormatMedia& format : formats) {
      names += names.empty() ? "" : ", ";
      names += format.name;
    }
    throw Problem{http::status::bad_request,
                  "format '" + asked + "': one of " + names + " was expected"};
  }
  const std::optional<std::string_view> accepted =
      AcceptedFormat(request[http::field::accept], formats);
  // An Accept that fits nothing is refused with 406 here, whereas Batch and Meter fall back to a
  // default format.
  if (!accepted) {
    throw Problem{http::status::not_acceptable,
                  "none of the media types in Accept is made here: '" +
                      std::string(request[http::field::accept]) + "'"};
  }
  return std::string(*accepted);
}

// The query parameters of /v1/meter and the options of `torve meter` they stand for.
struct MeterQueryOption {
  std::string_view query;
  std::string_view option;
  bool bills = false;  // a flag asking for the bills
};
// Parameters that take a value. Only names in these two tables are handed to the subcommand, and
// Meter passes over a parameter it does not know without an error.
constexpr MeterQueryOption kMeterQueryOptions[] = {
    {"input_format", "--input-format"},
    {"tz", "--tz"},
    {"demand_window", "--demand-window"},
    {"pf_allowance", "--pf-allowance"},
    {"min_coverage", "--min-coverage"},
    {"meter", "--meter"},
    {"tax", "--tax"},
    {"rate", "--rate"},
    {"method", "--method"},
    {"fuel_rate", "--fuel-rate"},
};
// Parameters passed as bare options when QueryFlag holds. Those marked true turn the output into
// bills, which is also what makes Meter look at the format.
constexpr MeterQueryOption kMeterQueryFlags[] = {
    {"net", "--net"},
    {"rolling", "--rolling"},
    {"bill", "--bill", true},
    {"compare", "--compare", true},
    {"summary", "--summary", true},
};

// The endpoints whose body is data of any length (up to the batch's limits).
bool TakesDataBody(std::string_view path) {
  return path == "/v1/batch" || path == "/v1/meter";
}

// Made anew for each routed request and holding one family for its whole length, so a Reload in
// the middle of a request cannot mix old and new rates in one answer.
class Handlers {
 public:
  Handlers(const Service& service, std::shared_ptr<const cli::BillFamily> family)
      : service_(service), family_(std::move(family)) {}

  // Works from the family in memory and reads no file, which keeps it cheap to poll.
  Answer Health() const {
    Json json;
    json["status"] = "ok";
    json["family"] = family_->familyName;
    json["version"] = cli::VersionText();
    return JsonAnswer(json);
  }

  Answer Family() const {
    const RateData& rates = family_->family.rates;
    Json list = Json::array();
    // The loop relies on the rate numbers running without gaps from RATE_SMALL to RATE_HLF; the
    // same number is the index into rateScheduleNames.
    for (std::int16_t rate = RATE_SMALL; rate <= RATE_HLF; ++rate) {
      const DemandRange range = DemandRangeFor(rate);
      Json item;
      item["rate"] = rate;
      item["name"] = cli::RateName(rate);
      item["rate_name"] = rates.rateScheduleNames[static_cast<std::size_t>(rate)];
      item["demand_kw_from"] = range.fromKw;
      // The largest 32-bit value stands for a range without an upper end and is sent as null, so
      // that a client does not take it for a real limit.
      item["demand_kw_to"] =
          range.toKw == std::numeric_limits<std::int32_t>::max() ? Json() : Json(range.toKw);
      item["methods"] =
          rate == RATE_HLF ? Json::array({"hlf"}) : Json::array({"standard", "shortcut"});
      list.push_back(item);
    }
    Json json;
    json["schema_version"] = cli::SCHEMA_VERSION;
    json["family"] = family_->familyName;
    // The family's method is read as it applies to RATE_SMALL, one of the rates that offer both
    // standard and shortcut.
    json["default_method"] = std::string(MethodKey(RateMethodOf(RATE_SMALL, family_->calcMethod)));
    json["fuel_name"] = family_->family.fcrName;
    json["fuel_rate"] = family_->family.fcrRate;
    json["rate_adjustment_name"] = rates.rateAdjName;
    json["rate_adjustment_percent"] = rates.rateAdjPercent;
    json["rates"] = list;
    json["longest_month_hours"] = HOURS_IN_LONGEST_MONTH;
    return JsonAnswer(json);
  }

  Answer Quote(const Request& request) const {
    // The format is settled first, so a request for one that is not made here is refused before
    // its body is parsed or a bill is computed.
    const std::string format = ChosenFormat(request, {{"json", MEDIA_JSON}, {"pdf", MEDIA_PDF}});
    const RequestOptions options = TakeRequestOptions(BodyObject(request), OptionSet::kQuote);
    const cli::BillRequest bill = Resolve(options);
    if (format == "pdf") return {http::status::ok, MEDIA_PDF, cli::QuotePdf(bill, options.pdf)};
    return {http::status::ok, MEDIA_JSON, cli::QuoteDocumentText(bill)};
  }

  Answer Compare(const Request& request) const {
    // No format is chosen here: the answer is JSON whatever Accept says, and the map member only
    // decides which of two documents it holds.
    const RequestOptions options = TakeRequestOptions(BodyObject(request), OptionSet::kCompare);
    const cli::BillRequest bill = Resolve(options);
    return JsonAnswer(options.map ? cli::CompareMapDocument(bill) : cli::CompareDocument(bill));
  }

  Answer BreakEven(const Request& request) const {
    const RequestOptions options = TakeRequestOptions(BodyObject(request), OptionSet::kBreakEven);
    return JsonAnswer(cli::BreakEvenDocument(Resolve(options), options.rates, "rates"));
  }

  Answer Curve(const Request& request) const {
    const std::string format =
        ChosenFormat(request, {{"json", MEDIA_JSON}, {"svg", MEDIA_SVG}, {"png", MEDIA_PNG}});
    // width and height are checked for every format, although the JSON answer makes no use of
    // them.
    const RequestOptions options = TakeRequestOptions(BodyObject(request), OptionSet::kCurve);
    const cli::BillRequest bill = Resolve(options);
    if (format == "json") return JsonAnswer(cli::CurveDocument(bill));
    // Only svg and png come this far, since json has returned above; the choice of media type
    // below depends on that too.
    std::optional<std::string> picture =
        cli::CurvePicture(bill, *cli::FormatNamed(format), options.picture);
    return {http::status::ok, format == "svg" ? MEDIA_SVG : MEDIA_PNG, std::move(*picture)};
  }

  // The Content-Type decides how the rows are read. The output format is chosen apart from it, so
  // CSV rows can be answered as JSON Lines and the other way round.
  Answer Batch(const Request& request) const {
    const std::string_view type = request[http::field::content_type];
    std::string inputFormat;
    if (IsMediaType(type, MEDIA_CSV)) {
      inputFormat = "csv";
    } else if (IsMediaType(type, MEDIA_JSON_LINES) || IsMediaType(type, MEDIA_JSON_LINES_OTHER)) {
      inputFormat = "jsonl";
    } else {
      throw Problem{
          http::status::unsupported_media_type,
          "the rows must be text/csv or application/x-ndjson, not '" + std::string(type) + "'"};
    }
    std::string format = QueryValue(request.target(), "format");
    if (format.empty()) {
      format = AcceptedFormat(request[http::field::accept],
                              {{inputFormat == "csv" ? "csv" : "jsonl",
                                inputFormat == "csv" ? MEDIA_CSV : MEDIA_JSON_LINES},
                               {"csv", MEDIA_CSV},
                               {"jsonl", MEDIA_JSON_LINES}})
                   .value_or(inputFormat);
    }
    // Accept can only give one of these two names, so this refuses what ?format= asked for.
    if (format != "csv" && format != "jsonl") {
      throw Problem{http::status::bad_request,
                    "format '" + format + "': csv or jsonl was expected"};
    }
    const std::string& body = request.body();
    // Counting line ends is cheap and refuses a batch that is too long before a row is worked on.
    // The one extra line leaves room for a CSV header: with a limit of 1000 rows, 1001 line ends
    // pass and 1002 are refused.
    const auto rows = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
    if (rows > service_.config().limits.batchRows + 1) {
      throw Problem{
          http::status::payload_too_large,
          "a batch takes at most " + std::to_string(service_.config().limits.batchRows) + " rows"};
    }
    cli::BatchOptions options;
    options.format = format == "csv" ? cli::OutputFormat::kCsv : cli::OutputFormat::kJsonLines;
    options.inputFormat =
        inputFormat == "csv" ? cli::OutputFormat::kCsv : cli::OutputFormat::kJsonLines;
    options.jobs = service_.config().batchJobs;
    options.compare = QueryFlag(request.target(), "compare");
    options.summary = QueryFlag(request.target(), "summary");
    if (options.compare && options.summary) {
      throw Problem{http::status::bad_request, "compare and summary cannot be asked for together"};
    }
    // On the family the server holds (the one SIGHUP committed), not its files.
    std::istringstream in(body);
    // The whole output is gathered in memory before the answer is returned, so a failure partway
    // can still be sent as a problem document instead of a broken list of rows.
    std::ostringstream out;
    std::ostringstream err;
    cli::CommandLine commandLine{in, out, err};
    try {
      cli::RunBatch(options, *family_, commandLine);
    } catch (const cli::FailureError& error) {
      // Handle has no clause for FailureError, so it is turned into a Problem here to keep its
      // message in the answer.
      throw Problem{http::status::internal_server_error, error.what()};
    }
    return {http::status::ok, format == "csv" ? MEDIA_CSV : MEDIA_JSON_LINES, std::move(out).str(),
            true};
  }

  // Interval data in as `torve meter` reads it; its determinant rows out, or
  // with ?bill, ?compare or ?summary their bills, as the subcommand writes them.
  Answer Meter(const Request& request) const {
    const std::string_view type = request[http::field::content_type];
    if (!IsMediaType(type, MEDIA_CSV) && !IsMediaType(type, MEDIA_XML) &&
        !IsMediaType(type, MEDIA_XML_TEXT) && !IsMediaType(type, MEDIA_ATOM)) {
      throw Problem{http::status::unsupported_media_type,
                    "the interval data must be text/csv, application/xml or "
                    "application/atom+xml, not '" +
                        std::string(type) + "'"};
    }
    const std::string_view target = request.target();
    // The first element takes the place of the program's name, and the dash makes the subcommand
    // read the body, which RunSubcommand gives it as standard input. It works from the data
    // directory by the family's name, not from the family object held in memory as Batch does.
    std::vector<std::string> args = {
        "torve", "meter", "-", "--dir", service_.config().dir, "--family", family_->familyName};
    for (const MeterQueryOption& option : kMeterQueryOptions) {
      // For ?rate=m&bill the arguments gain --rate=m here, then --bill from the flags below, and
      // at the end --format=csv unless another format is asked for.
      const std::string value = QueryValue(target, option.query);
      // As one argument, so that a value is never taken for an option.
      if (!value.empty()) args.push_back(std::string(option.option) + "=" + value);
    }
    bool billing = false;
    for (const MeterQueryOption& flag : kMeterQueryFlags) {
      if (!QueryFlag(target, flag.query)) continue;
      args.emplace_back(flag.option);
      billing = billing || flag.bills;
    }
    // Without a billing flag the output is the determinant rows as CSV, and ?format= and Accept
    // are not looked at.
    std::string format = "csv";
    if (billing) {
      format = QueryValue(target, "format");
      if (format.empty()) {
        format = AcceptedFormat(request[http::field::accept],
                                {{"csv", MEDIA_CSV}, {"jsonl", MEDIA_JSON_LINES}})
                     .value_or("csv");
      }
      if (format != "csv" && format != "jsonl") {
        throw Problem{http::status::bad_request,
                      "format '" + format + "': csv or jsonl was expected"};
      }
      args.push_back("--format=" + format);
    }
    // Interval data that the subcommand cannot take is the client's, so its failure is answered
    // with 422 instead of the default 500.
    std::string rowsOut = RunSubcommand(args, request.body(), http::status::unprocessable_entity);
    return {http::status::ok, format == "csv" ? MEDIA_CSV : MEDIA_JSON_LINES, std::move(rowsOut),
            true};
  }

 private:
  // The JSON member names are passed along so that an error speaks of fuel_rate, as the client
  // wrote it, and not of a command-line option.
  cli::BillRequest Resolve(const RequestOptions& options) const {
    return cli::ResolveBillRequest(options.bill, *family_, JSON_MEMBER_NAMES);
  }

  // A subcommand run in process on the body; its output, or the problem of
  // its failure: bad usage 400, data it could not take (status 1) problem.
  static std::string RunSubcommand(const std::vector<std::string>& args, const std::string& body,
                                   http::status failure = http::status::internal_server_error) {
    // The pointers lead into the strings of args, which must stay unchanged until the command has
    // returned.
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::istringstream in(body);
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    // A run that refused some rows still counts as a success: the client gets the output that was
    // written.
    if (status != cli::EXIT_DONE && status != cli::EXIT_SOME_ROWS_REFUSED) {
      throw Problem{status == cli::EXIT_BAD_USAGE ? http::status::bad_request : failure,
                    LastMessage(err.str())};
    }
    return std::move(out).str();
  }

  // The last message of a subcommand's err without its "torve NAME: " (the
  // hint to run --help after a usage error left out).
  static std::string LastMessage(const std::string& err) {
    constexpr std::string_view kPrefix = "torve ";
    std::string_view text = err;
    std::string_view last;
    while (!text.empty()) {
      // Goes through the lines in order and lets a later match replace an earlier one, so the last
      // message remains. If no line matches, the result is empty.
      const std::size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      const std::size_t colon = line.find(": ");
      // The first space after the prefix must directly follow the colon, so only a single word may
      // stand between them. In "torve meter: no rows" the colon is at 11 and the space at 12,
      // which leaves "no rows"; a line with more words before its colon is passed over.
      if (line.starts_with(kPrefix) && colon != std::string_view::npos &&
          line.find(' ', kPrefix.size()) == colon + 1) {
        last = line.substr(colon + 2);
      }
    }
    return std::string(last);
  }

  // A plain reference is enough, as a Handlers object lives only inside one call of Route.
  const Service& service_;
  // A share in the ownership: a family that Reload has replaced stays alive until the last request
  // using it is done.
  std::shared_ptr<const cli::BillFamily> family_;
};

using Handler = Answer (*)(const Handlers&, const Request&);

struct Route {
  std::string_view path;
  http::verb method;
  Handler handler;
};

// Each path stands here once, and Route relies on it: a wrong method on the first match is refused
// at once, so a second row for the same path would never be reached. The lambdas capture nothing
// and so convert to plain function pointers.
constexpr std::array kRoutes = {
    Route{"/health", http::verb::get, [](const Handlers& h, const Request&) { return h.Health(); }},
    Route{"/v1/family", http::verb::get,
          [](const Handlers& h, const Request&) { return h.Family(); }},
    Route{"/v1/quote", http::verb::post,
          [](const Handlers& h, const Request& r) { return h.Quote(r); }},
    Route{"/v1/compare", http::verb::post,
          [](const Handlers& h, const Request& r) { return h.Compare(r); }},
    Route{"/v1/breakeven", http::verb::post,
          [](const Handlers& h, const Request& r) { return h.BreakEven(r); }},
    Route{"/v1/curve", http::verb::post,
          [](const Handlers& h, const Request& r) { return h.Curve(r); }},
    Route{"/v1/batch", http::verb::post,
          [](const Handlers& h, const Request& r) { return h.Batch(r); }},
    Route{"/v1/meter", http::verb::post,
          [](const Handlers& h, const Request& r) { return h.Meter(r); }},
};

// The page and the API's description, compiled in.
struct StaticFile {
  // The path is what the request names, while file is the name under which the content is
  // embedded.
  std::string_view path;
  std::string_view file;
  std::string_view mediaType;
};
// These are tried before the routes and take GET alone. The API's description lies under /v1/, so
// it needs the token like the endpoints when one is set.
constexpr std::array kStaticFiles = {
    StaticFile{"/", "index.html", MEDIA_HTML},
    StaticFile{"/app.js", "app.js", MEDIA_JAVASCRIPT},
    StaticFile{"/app.css", "app.css", MEDIA_CSS},
    StaticFile{"/v1/openapi.json", "openapi.json", MEDIA_JSON},
};

// The answer of the route the request names; allowed gets the method a
// resource takes when the request's is another.
Answer Route(const Service& service, const Request& request, std::string& allowed) {
  const std::string_view path = PathOf(request.target());
  for (const StaticFile& file : kStaticFiles) {
    if (path != file.path) continue;
    if (request.method() != http::verb::get) {
      // Set before the throw, because Handle makes the Allow header from it when it catches the
      // problem.
      allowed = "GET";
      throw Problem{http::status::method_not_allowed, std::string(path) + " takes GET"};
    }
    return {http::status::ok, file.mediaType, std::string(EmbeddedFileNamed(file.file))};
  }
  // The word struct is needed: the function Route hides the type of the same name.
  for (const struct Route& route : kRoutes) {
    if (path != route.path) continue;
    if (request.method() != route.method) {
      allowed = std::string(http::to_string(route.method));
      throw Problem{http::status::method_not_allowed, std::string(path) + " takes " + allowed};
    }
    // The family is fetched once, here, and everything the handler does rests on that one copy of
    // the pointer.
    const Handlers handlers(service, service.Family());
    return route.handler(handlers, request);
  }
  throw Problem{http::status::not_found, "no such resource: " + std::string(path)};
}

}  // namespace

// The family is read from config_, since config has been moved from by then; config_ must
// therefore be declared before family_ in the class. An error while reading leaves the
// constructor, so no Service exists without a family.
Service::Service(ServiceConfig config)
    : config_(std::move(config)),
      family_(std::make_shared<const cli::BillFamily>(
          cli::ReadBillFamily(config_.dir, config_.family))) {}

// Needs only the target, so the limit can be known before the body has been read.
std::size_t Service::BodyLimit(std::string_view target) const {
  return TakesDataBody(PathOf(target)) ? config_.limits.batchBodyBytes : config_.limits.bodyBytes;
}

// Returns an empty text on success and otherwise the message of what went wrong.
std::string Service::Reload() {
  try {
    // The new family is read completely before it is stored. If reading throws, the store never
    // happens and the service goes on with the family it had.
    family_.store(
        std::make_shared<const cli::BillFamily>(cli::ReadBillFamily(config_.dir, config_.family)));
    return {};
  } catch (const cli::UsageError& error) {
    return error.message();
  } catch (const cli::FailureError& error) {
    return error.message();
  } catch (const RuntimeError& error) {
    // The name of the file is added in parentheses when the error carries one.
    return cli::ErrorMessage(error.number()) +
           (error.file().empty() ? std::string() : " (" + error.file() + ")");
  } catch (const std::bad_alloc&) {
    return cli::ErrorMessage(kErrorOutOfMemory);
  }
}

void Service::AddCommonHeaders(const Request& request, Response& response) const {
  response.set(http::field::server, kServerName);
  response.set("Content-Security-Policy", kSecurityPolicy);
  response.set("X-Content-Type-Options", "nosniff");
  response.set(http::field::x_frame_options, "DENY");
  response.set("Referrer-Policy", "no-referrer");
  response.set(http::field::cache_control, "no-store");
  // The Origin must equal the configured one exactly. A request without an Origin yields an empty
  // text, which cannot match because the configured one is not empty here.
  if (!config_.corsOrigin.empty() && request[http::field::origin] == config_.corsOrigin) {
    response.set(http::field::access_control_allow_origin, config_.corsOrigin);
    // Tells caches that the answer depends on the Origin header, since other origins get it
    // without the allowing header.
    response.set(http::field::vary, "Origin");
  }
}

// Builds a refusal without a Request at hand, which is why the HTTP version is passed in, as Beast
// counts it: 11 for HTTP/1.1.
Response Service::Refusal(http::status status, const std::string& detail, unsigned version) const {
  Response response{status, version};
  response.set(http::field::server, kServerName);
  response.set("X-Content-Type-Options", "nosniff");
  response.set(http::field::content_type, MEDIA_PROBLEM);
  response.body() = ProblemBody(status, detail);
  // The connection ends after this answer. Handle, in contrast, follows the request's own wish.
  response.keep_alive(false);
  response.prepare_payload();
  return response;
}

Response Service::Handle(const Request& request) const {
  // One response object serves success and failure alike, so headers set before an exception, such
  // as WWW-Authenticate, are still there when a clause below fills in the problem.
  Response response{http::status::ok, request.version()};
  AddCommonHeaders(request, response);
  response.keep_alive(request.keep_alive());
  const std::string_view path = PathOf(request.target());
  // A preflight of an allowed origin.
  if (request.method() == http::verb::options && !config_.corsOrigin.empty() &&
      request[http::field::origin] == config_.corsOrigin) {
    // Answered before the token is checked, because browsers send a preflight without the
    // Authorization header. An OPTIONS request from another origin gets no such answer and goes on
    // to the token check and the routes.
    response.result(http::status::no_content);
    response.set(http::field::access_control_allow_methods, "GET, POST");
    response.set(http::field::access_control_allow_headers, "Authorization, Content-Type, Accept");
    // The browser may keep this permission for 600 seconds, which is ten minutes, before it asks
    // again.
    response.set(http::field::access_control_max_age, "600");
    response.prepare_payload();
    return response;
  }
  std::string allowed;
  try {
    // With an empty token in the configuration nothing is checked. The check comes before Route,
    // so without the token a client cannot learn which paths under /v1/ exist.
    if (!config_.token.empty() && path.starts_with(kApiPrefix) &&
        !BearerTokenMatches(request[http::field::authorization], config_.token)) {
      response.set(http::field::www_authenticate, "Bearer");
      throw Problem{http::status::unauthorized, "a valid bearer token is needed"};
    }
    // The content type and body are set only after Route has returned, so a handler that throws
    // leaves no half-made answer behind.
    Answer answer = Route(*this, request, allowed);
    response.result(answer.status);
    response.set(http::field::content_type, answer.mediaType);
    response.body() = std::move(answer.body);
    if (answer.chunked) {
      response.chunked(true);
      // Returns ahead of prepare_payload, which would set a Content-Length and take the chunked
      // encoding off again.
      return response;
    }
  } catch (const Problem& problem) {
    // allowed is filled only when the method was wrong, so the Allow header goes out with a 405
    // and no other problem.
    if (!allowed.empty()) response.set(http::field::allow, allowed);
    response.result(problem.status);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    response.body() = ProblemBody(problem.status, problem.detail);
  } catch (const cli::RateRefusedError& error) {
    // The request was well formed but the rate cannot be applied to it, hence 422; mistakes in the
    // request itself get 400 below.
    response.result(http::status::unprocessable_entity);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    response.body() = ProblemBody(http::status::unprocessable_entity, error.message());
  } catch (const cli::UsageError& error) {
    // Unknown members and values of the wrong kind from TakeRequestOptions end here, with a
    // message that names the member.
    response.result(http::status::bad_request);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    response.body() = ProblemBody(http::status::bad_request, error.message());
  } catch (const RuntimeError& error) {
    // An overflow comes of the numbers asked for; anything else of the server's files.
    const http::status status = error.number() == kErrorOverflow
                                    ? http::status::unprocessable_entity
                                    : http::status::internal_server_error;
    response.result(status);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    // Only the message goes to the client; the file name that Reload adds to its own text is left
    // out.
    response.body() = ProblemBody(status, cli::ErrorMessage(error.number()));
  } catch (const LibraryMissing&) {
    response.result(http::status::internal_server_error);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    response.body() = ProblemBody(http::status::internal_server_error,
                                  "pictures and PDF documents are not available on this server");
  } catch (const std::bad_alloc&) {
    // This clause must stand before the one for std::exception, from which bad_alloc derives, or a
    // shortage of memory would be answered with 500.
    response.result(http::status::service_unavailable);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    response.body() = ProblemBody(http::status::service_unavailable, "not enough memory");
  } catch (const std::exception&) {
    // The exception's own text is not passed on, so the client learns only that something failed
    // inside.
    response.result(http::status::internal_server_error);
    response.set(http::field::content_type, MEDIA_PROBLEM);
    response.body() = ProblemBody(http::status::internal_server_error, "internal error");
  }
  // Sets the Content-Length from the body, so it has to come after the body is final. Problems and
  // answers that are not chunked both pass through here.
  response.prepare_payload();
  return response;
}

}  // namespace torve::server
