// The HTTP service in process: requests in, responses out, compared with the
// command line's own output for the same options.
#include "server/service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/embedded_files.h"
#include "server/negotiation.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using nlohmann::json;
using server::Request;
using server::Response;
using server::Service;
using server::ServiceConfig;
namespace http = boost::beast::http;

// A service on its own temporary copy of the sample data. The directory is declared before the
// service, so it is destroyed after it and the files outlive the service that was built on them.
struct SampleService {
  SampleService() : SampleService(ServiceConfig{}) {}
  // The files are copied and the directory is set before the service is built from them. A
  // directory given in the config is overwritten, so tests set only the other options.
  explicit SampleService(ServiceConfig config) {
    directory.CopySampleData();
    config.dir = directory.path().string();
    service = std::make_unique<Service>(config);
  }
  // Handed to the command line as --dir, so that both sides of a comparison read the same files.
  std::string dir() const { return directory.path().string(); }
  testing::TempDirectory directory;
  std::unique_ptr<Service> service;
};

// Builds a complete HTTP/1.1 request (Beast writes the version as 11). The type is a parameter
// because the batch and meter paths take CSV, JSON Lines or XML.
Request Post(const std::string& target, const std::string& body,
             std::string_view type = "application/json") {
  Request request{http::verb::post, target, 11};
  request.set(http::field::content_type, type);
  request.body() = body;
  // Sets the length header from the body, so it has to come after the body is assigned.
  request.prepare_payload();
  return request;
}

// Carries no Accept header and no body; tests that need a header set it on the result.
Request Get(const std::string& target) {
  return Request{http::verb::get, target, 11};
}

// One case of the table: the JSON members of a request and the same options
// of the subcommand.
using Members = std::vector<std::pair<std::string, std::string>>;
// The values are texts even for numbers, so that the same characters go into the JSON body and
// onto the command line.
struct BillCase {
  const char* name;
  Members members;
};

const std::vector<BillCase>& BillCases() {
  // Cases that leave out rate or method compare the defaults of both sides. The two HLF cases lie
  // either side of 75 % of demand times hours: 5,000,000 of 12000 x 720 = 8,640,000 kWh is about
  // 58 %, and 7,500,000 of 12000 x 744 = 8,928,000 kWh is 84 %. The last case adds grouping commas
  // and letters outside ASCII, so number reading and text encoding must agree as well. The list is
  // built once, and the returned reference stays valid for the whole run.
  static const std::vector<BillCase> cases = {
      {"Small standard",
       {{"demand", "20"}, {"energy", "4000"}, {"rate", "small"}, {"method", "standard"}}},
      {"Small shortcut",
       {{"demand", "20"}, {"energy", "4000"}, {"rate", "small"}, {"method", "shortcut"}}},
      {"Medium standard", {{"demand", "250"}, {"energy", "50000"}, {"rkva", "5"}, {"tax", "6"}}},
      {"Medium shortcut", {{"demand", "250"}, {"energy", "50000"}, {"method", "shortcut"}}},
      {"Large standard",
       {{"demand", "800"}, {"energy", "300000"}, {"rate", "large"}, {"method", "standard"}}},
      {"Large shortcut",
       {{"demand", "800"}, {"energy", "300000"}, {"rate", "l"}, {"method", "shortcut"}}},
      {"minimum bill", {{"demand", "250"}, {"energy", "100"}}},
      {"HLF below 75 %",
       {{"demand", "12000"}, {"energy", "5000000"}, {"rate", "hlf"}, {"hours", "720"}}},
      {"HLF above 75 %",
       {{"demand", "12000"}, {"energy", "7500000"}, {"rate", "4"}, {"hours", "744"}}},
      {"fuel rate, customer and grouping",
       {{"demand", "1,000"},
        {"energy", "250,000"},
        {"fuel_rate", "0.02"},
        {"customer", "Acme Ölmühle"}}},
  };
  return cases;
}

// Options use hyphens where JSON members use underscores. Only fuel_rate is translated, so another
// member with an underscore needs its own case here.
std::string OptionName(const std::string& member) {
  return member == "fuel_rate" ? "--fuel-rate" : "--" + member;
}

std::string BodyOf(const Members& members) {
  // Starts as an object because a default json value is null: with no members the body must be {}
  // and not null.
  json body = json::object();
  for (const auto& [name, value] : members) body[name] = value;
  return body.dump();
}

// Runs the subcommand on the given directory with JSON output, the form the service answers in by
// default. Options without a JSON member of the same shape, such as --map, come in through `more`
// and go last.
CliRun Subcommand(const std::string& subcommand, const std::string& dir, const Members& members,
                  std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {subcommand, "--dir", dir, "--format", "json"};
  for (const auto& [name, value] : members) {
    arguments.push_back(OptionName(name));
    arguments.push_back(value);
  }
  arguments.insert(arguments.end(), more.begin(), more.end());
  return RunTorve(arguments);
}

// Works on its own copy, so the shared table of cases stays whole for the requests that follow.
Members Without(Members members, std::initializer_list<std::string_view> names) {
  std::erase_if(members, [&](const auto& member) {
    return std::find(names.begin(), names.end(), member.first) != names.end();
  });
  return members;
}

// A small validator of the JSON Schema subset the OpenAPI document uses.
class SchemaCheck {
 public:
  // The whole document is kept, since a $ref deep inside a schema is looked up from the root.
  explicit SchemaCheck(json document) : document_(std::move(document)) {}

  // Why the value does not fit the schema, or "".
  std::string Misfit(const json& schema, const json& value, const std::string& where) const {
    // A reference is followed before anything else, and keywords beside it are not read. From
    // "#/components/schemas/Problem" the part after the last slash, Problem, is the key; it must
    // exist, because indexing a const json object does not add missing keys.
    if (schema.contains("$ref")) {
      const std::string ref = schema["$ref"];
      return Misfit(document_["components"]["schemas"][ref.substr(ref.rfind('/') + 1)], value,
                    where);
    }
    // Null is settled here, before enum and type, so the checks below see real values only.
    // Without "nullable": true a null is a misfit whatever the type.
    if (value.is_null()) {
      return schema.value("nullable", false) ? "" : where + ": null where it may not be";
    }
    if (schema.contains("oneOf")) {
      // One fitting option is enough. The reasons of the options that failed are dropped, and the
      // message names only the place.
      for (const json& option : schema["oneOf"]) {
        if (Misfit(option, value, where).empty()) return "";
      }
      return where + ": fits none of oneOf";
    }
    // A value found in the enum is not accepted yet; it still has to pass the type check below.
    if (schema.contains("enum") &&
        std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end()) {
      return where + ": " + value.dump() + " is not in the enum";
    }
    // A schema without a type gives "" here, matches none of the branches and accepts the value at
    // the end.
    const std::string type = schema.value("type", "");
    if (type == "object") {
      if (!value.is_object()) return where + ": not an object";
      for (const json& name : schema.value("required", json::array())) {
        if (!value.contains(name)) return where + ": lacks " + name.get<std::string>();
      }
      // A member is checked against its own entry in properties, else against
      // additionalProperties. If the schema lists properties but has neither for this name, the
      // member is a misfit. That is stricter than JSON Schema's default, and it catches a member
      // that the service sends but the document does not describe.
      for (const auto& [name, member] : value.items()) {
        const json properties = schema.value("properties", json::object());
        if (properties.contains(name)) {
          // The path grows with each level, so a message reads like "/v1/quote.total: not a
          // number" and leads straight to the member.
          if (std::string why = Misfit(properties[name], member, where + "." + name); !why.empty())
            return why;
        } else if (schema.contains("additionalProperties")) {
          if (std::string why = Misfit(schema["additionalProperties"], member, where + "." + name);
              !why.empty())
            return why;
        } else if (schema.contains("properties")) {
          return where + ": " + name + " is not described";
        }
      }
      return "";
    }
    if (type == "array") {
      if (!value.is_array()) return where + ": not an array";
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Every element is held against the one items schema, and the first misfit ends the
        // search, with its index in the path.
        if (std::string why =
                Misfit(schema["items"], value[i], where + "[" + std::to_string(i) + "]");
            !why.empty())
          return why;
      }
      return "";
    }
    // The parser keeps integers and floating-point numbers apart: 5.0 is not an integer here,
    // while 5 passes as a number too.
    if (type == "integer" && !value.is_number_integer()) return where + ": not an integer";
    if (type == "number" && !value.is_number()) return where + ": not a number";
    if (type == "string" && !value.is_string()) return where + ": not a string";
    if (type == "boolean" && !value.is_boolean()) return where + ": not a boolean";
    return "";
  }

  // The schema of a path's response of a status in a media type.
  json ResponseSchema(const std::string& path, const std::string& method, int status,
                      const std::string& media) const {
    const json& responses = document_["paths"][path][method]["responses"];
    const std::string code = std::to_string(status);
    // An EXPECT does not stop the function, so the next line returns an empty schema instead of
    // indexing a status that is not there. An empty schema accepts any value but null, which
    // leaves this one message as the failure.
    EXPECT_TRUE(responses.contains(code)) << path << " does not describe status " << code;
    if (!responses.contains(code)) return json::object();
    return responses[code]["content"][media]["schema"];
  }

  // The response chooses its own schema by status and content type. The content type must
  // therefore equal a media type key of the document exactly, and a status the document leaves out
  // fails as well.
  void ExpectFits(const std::string& path, const std::string& method, const Response& response) {
    std::string media(response[http::field::content_type]);
    // A body that is not JSON throws here, which fails the test.
    const json body = json::parse(response.body());
    const std::string why =
        Misfit(ResponseSchema(path, method, response.result_int(), media), body, path);
    EXPECT_EQ(why, "") << response.body();
  }

 private:
  json document_;
};

SchemaCheck& OpenApi() {
  // Parsed on first use and shared by all tests of the process. The document is the one embedded
  // in the server, so the checks run against what clients are given.
  static SchemaCheck check(json::parse(server::EmbeddedFileNamed("openapi.json")));
  return check;
}

TEST(ServiceJson, BodiesEqualTheSubcommandsOutput) {
  const SampleService sample;
  for (const BillCase& c : BillCases()) {
    SCOPED_TRACE(c.name);
    const Response quote = sample.service->Handle(Post("/v1/quote", BodyOf(c.members)));
    const CliRun quoted = Subcommand("quote", sample.dir(), c.members);
    // Stops here if the subcommand failed, as its output would then say nothing about the service.
    ASSERT_EQ(quoted.status, 0) << quoted.err;
    EXPECT_EQ(quote.result(), http::status::ok);
    // The bodies are compared as text, so member order, number format and white space have to
    // agree, not just the values.
    EXPECT_EQ(quote.body(), quoted.out);
    OpenApi().ExpectFits("/v1/quote", "post", quote);

    // The compare path refuses the members rate and method as unknown, so they are taken out for
    // both sides.
    const Members compared = Without(c.members, {"rate", "method"});
    const Response compare = sample.service->Handle(Post("/v1/compare", BodyOf(compared)));
    EXPECT_EQ(compare.body(), Subcommand("compare", sample.dir(), compared).out);
    OpenApi().ExpectFits("/v1/compare", "post", compare);

    const Response curve = sample.service->Handle(Post("/v1/curve", BodyOf(c.members)));
    EXPECT_EQ(curve.body(), Subcommand("curve", sample.dir(), c.members).out);
    OpenApi().ExpectFits("/v1/curve", "post", curve);
  }
}

TEST(ServiceJson, BreakEvenAndMapEqualTheSubcommands) {
  const SampleService sample;
  // The rates stand apart from the members because both sides get them separately: as "rates" in
  // the body and as --rates on the command line. Short and long names are both used.
  const struct {
    const char* name;
    Members members;
    const char* rates;
  } cases[] = {
      {"medium and large, standard", {{"demand", "510"}, {"energy", "100000"}}, "m,l"},
      {"medium and large, shortcut", {{"demand", "510"}, {"method", "shortcut"}}, "medium,large"},
      {"large and hlf", {{"demand", "12000"}, {"energy", "6000000"}}, "l,h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The body is parsed back into an object so that the rates can be added to it.
    json body = json::parse(BodyOf(c.members));
    body["rates"] = c.rates;
    const Response response = sample.service->Handle(Post("/v1/breakeven", body.dump()));
    const CliRun run = Subcommand("breakeven", sample.dir(), c.members, {"--rates", c.rates});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(response.body(), run.out);
    OpenApi().ExpectFits("/v1/breakeven", "post", response);
  }
  // Here the flag is a JSON boolean and the amounts are JSON numbers, while the subcommand gets
  // --map and texts; the output must still be the same.
  const Response map = sample.service->Handle(
      Post("/v1/compare", R"({"demand": 300, "energy": 60000, "map": true})"));
  EXPECT_EQ(
      map.body(),
      Subcommand("compare", sample.dir(), {{"demand", "300"}, {"energy", "60000"}}, {"--map"}).out);
  OpenApi().ExpectFits("/v1/compare", "post", map);
}

TEST(ServiceJson, NumbersMayBeJsonNumbersOrTexts) {
  const SampleService sample;
  // The same bill is asked for twice, once with JSON numbers and once with texts, one of them with
  // a grouping comma. The totals are compared rather than the whole bodies.
  const Response numbers = sample.service->Handle(
      Post("/v1/quote", R"({"demand": 250, "energy": 50000, "tax": 6.5, "fuel_rate": 0.02})"));
  const Response texts = sample.service->Handle(Post(
      "/v1/quote", R"({"demand": "250", "energy": "50,000", "tax": "6.5", "fuel_rate": "0.02"})"));
  EXPECT_EQ(numbers.result(), http::status::ok) << numbers.body();
  EXPECT_EQ(json::parse(numbers.body())["total"], json::parse(texts.body())["total"]);
}

TEST(ServiceEndpoints, HealthFamilyPageAndDescription) {
  const SampleService sample;
  const Response health = sample.service->Handle(Get("/health"));
  EXPECT_EQ(json::parse(health.body())["family"], "ZR");
  OpenApi().ExpectFits("/health", "get", health);

  const Response family = sample.service->Handle(Get("/v1/family"));
  const json rates = json::parse(family.body())["rates"];
  // An ASSERT, because the lines below index the first and the fourth rate.
  ASSERT_EQ(rates.size(), 4u);
  EXPECT_EQ(rates[0]["name"], "Small");
  EXPECT_EQ(rates[3]["methods"], json::array({"hlf"}));
  // The hours of a month of 31 days: 31 x 24 = 744.
  EXPECT_EQ(json::parse(family.body())["longest_month_hours"], 744);
  OpenApi().ExpectFits("/v1/family", "get", family);

  const Response page = sample.service->Handle(Get("/"));
  EXPECT_EQ(page[http::field::content_type], server::MEDIA_HTML);
  EXPECT_NE(page.body().find("<script src=\"/app.js\""), std::string::npos);
  // No address outside the server.
  for (const char* file : {"index.html", "app.js", "app.css"}) {
    SCOPED_TRACE(file);
    // Read straight from the embedded files, not through the service. The check for emptiness
    // matters: an empty file contains no address either and would pass the searches below.
    const std::string_view bytes = server::EmbeddedFileNamed(file);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("http://"), std::string_view::npos);
    EXPECT_EQ(bytes.find("https://"), std::string_view::npos);
    // Looks for an address written without its scheme, which the two searches above would not
    // find.
    EXPECT_EQ(bytes.find("//cdn"), std::string_view::npos);
  }
  EXPECT_EQ(sample.service->Handle(Get("/app.js"))[http::field::content_type],
            server::MEDIA_JAVASCRIPT);
  const Response description = sample.service->Handle(Get("/v1/openapi.json"));
  // SchemaCheck reads "nullable", a keyword of the 3.0 line of OpenAPI, so a change of this
  // version concerns the validator too.
  EXPECT_EQ(json::parse(description.body())["openapi"], "3.0.3");
}

TEST(ServiceEndpoints, PicturesAndDocumentsByFormatOrAccept) {
  const SampleService sample;
  const std::string body = R"({"demand": 250, "energy": 50000})";
  const struct {
    const char* name;
    std::string target;
    const char* accept;
    std::string_view type;
    std::string_view starts;
  } cases[] = {
      {"curve ?format=svg", "/v1/curve?format=svg", "", server::MEDIA_SVG, "<?xml"},
      {"curve Accept svg", "/v1/curve", "image/svg+xml", server::MEDIA_SVG, "<?xml"},
      {"curve ?format=png", "/v1/curve?format=png", "", server::MEDIA_PNG, "\x89PNG"},
      {"curve Accept image/*", "/v1/curve", "text/html;q=0.9, image/*", server::MEDIA_SVG, "<?xml"},
      {"curve Accept png", "/v1/curve", "image/png", server::MEDIA_PNG, "\x89PNG"},
      {"quote ?format=pdf", "/v1/quote?format=pdf", "", server::MEDIA_PDF, "%PDF"},
      {"quote Accept pdf", "/v1/quote", "application/pdf", server::MEDIA_PDF, "%PDF"},
      {"quote Accept anything", "/v1/quote", "*/*", server::MEDIA_JSON, "{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Request request = Post(c.target, body);
    // An empty entry means that the header is left out, which is not the same as sending it empty.
    if (*c.accept) request.set(http::field::accept, c.accept);
    const Response response = sample.service->Handle(request);
    EXPECT_EQ(response.result(), http::status::ok) << response.body();
    EXPECT_EQ(response[http::field::content_type], c.type);
    EXPECT_TRUE(response.body().starts_with(c.starts));
  }
}

TEST(ServiceErrors, ProblemsWithTheCommandLinesMessages) {
  const SampleService sample;
  // The statuses separate kinds of failure: 400 for a body or value that cannot be read, 415 for
  // the wrong kind of body, and 422 for a request that reads well but cannot be billed, such as
  // the Large rate, which needs 500 kW, at a demand of 10 kW. The detail is searched for as a part
  // of the message, so an entry may leave out its end.
  const struct {
    const char* name;
    Request request;
    http::status status;
    const char* detail;
  } cases[] = {
      {"not JSON", Post("/v1/quote", "{demand: 5"), http::status::bad_request,
       "the body is not JSON"},
      {"not an object", Post("/v1/quote", "[1]"), http::status::bad_request,
       "the body must be a JSON object"},
      {"not a number", Post("/v1/quote", R"({"demand": "abc"})"), http::status::bad_request,
       "demand 'abc': a number was expected"},
      {"a boolean for a number", Post("/v1/quote", R"({"energy": true})"),
       http::status::bad_request, "energy 'true': a number was expected"},
      {"negative", Post("/v1/compare", R"({"demand": -5})"), http::status::bad_request,
       "demand '-5': must not be negative"},
      {"unknown member", Post("/v1/compare", R"({"rate": "small"})"), http::status::bad_request,
       "unknown member 'rate'"},
      {"unknown rate", Post("/v1/quote", R"({"rate": "huge"})"), http::status::bad_request,
       "rate 'huge': small, medium, large or hlf was expected"},
      {"bad format", Post("/v1/curve?format=gif", "{}"), http::status::bad_request,
       "format 'gif': one of json, svg, png was expected"},
      {"breakeven without rates", Post("/v1/breakeven", "{}"), http::status::bad_request,
       "rates: two rates were expected"},
      {"no such path", Get("/v2/quote"), http::status::not_found, "no such resource: /v2/quote"},
      {"GET of a POST", Get("/v1/quote"), http::status::method_not_allowed, "/v1/quote takes POST"},
      {"POST of a GET", Post("/v1/family", "{}"), http::status::method_not_allowed,
       "/v1/family takes GET"},
      {"form body", Post("/v1/quote", "demand=5", "application/x-www-form-urlencoded"),
       http::status::unsupported_media_type, "the body must be application/json"},
      {"batch of JSON", Post("/v1/batch", "{}"), http::status::unsupported_media_type,
       "the rows must be text/csv or application/x-ndjson"},
      {"rate the demand does not allow", Post("/v1/quote", R"({"demand": 10, "rate": "large"})"),
       http::status::unprocessable_entity,
       "rate Large needs a billing demand of at least 500 kW (the demand is 10 kW)"},
      {"breakeven pair not allowed",
       Post("/v1/breakeven", R"({"demand": 10, "rates": ["s", "l"]})"),
       http::status::unprocessable_entity, "rates Large needs a billing demand of at least 500 kW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the table is const and one case adds a header.
    Request request = c.request;
    // The header alone would get a PNG. The refusal shows that a bad format in the query is not
    // passed over in favour of Accept.
    if (std::string_view(c.name) == "bad format") request.set(http::field::accept, "image/png");
    const Response response = sample.service->Handle(request);
    EXPECT_EQ(response.result(), c.status);
    EXPECT_EQ(response[http::field::content_type], server::MEDIA_PROBLEM);
    const json problem = json::parse(response.body());
    EXPECT_EQ(problem["status"], static_cast<int>(c.status));
    EXPECT_NE(problem["detail"].get<std::string>().find(c.detail), std::string::npos)
        << problem["detail"];
    // Uses the Problem schema directly instead of looking it up by path, since paths such as
    // /v2/quote have no entry in the document.
    EXPECT_EQ(OpenApi().Misfit(json::parse(R"({"$ref": "#/components/schemas/Problem"})"), problem,
                               "problem"),
              "");
    // HTTP requires a 405 answer to name the permitted methods in Allow.
    if (c.status == http::status::method_not_allowed) {
      EXPECT_FALSE(response[http::field::allow].empty());
    }
  }
  // Bytes that are not UTF-8 in what a detail quotes.
  const Response notUtf8 = sample.service->Handle(Get("/v1/\xE5x"));
  EXPECT_EQ(notUtf8.result(), http::status::not_found);
  EXPECT_NE(json::parse(notUtf8.body())["detail"].get<std::string>().find("/v1/\xEF\xBF\xBDx"),
            std::string::npos);
  // The same for a content type with such a byte: the answer must still be an ordinary refusal.
  const Response badType = sample.service->Handle(Post("/v1/quote", "{}", "text/\xFF"));
  EXPECT_EQ(badType.result(), http::status::unsupported_media_type);
  // The curve can be JSON, SVG or PNG, so a client that accepts nothing but HTML gets 406.
  Request notAcceptable = Post("/v1/curve", "{}");
  notAcceptable.set(http::field::accept, "text/html");
  EXPECT_EQ(sample.service->Handle(notAcceptable).result(), http::status::not_acceptable);
  // Refusal makes an answer without a request object, so the HTTP version is passed by hand. The
  // connection has to close afterwards: what is left of an oversized body would otherwise be read
  // as the next request.
  const Response tooLarge = sample.service->Refusal(http::status::payload_too_large,
                                                    "the body is larger than 1 bytes", 11);
  EXPECT_EQ(json::parse(tooLarge.body())["status"], 413);
  EXPECT_FALSE(tooLarge.keep_alive());
}

TEST(ServiceSecurity, HeadersTokenAndCors) {
  ServiceConfig config;
  // Both options are set, so the requests below can be sent with and without a token and from the
  // configured origin or another one.
  config.token = "s3cret-token";
  config.corsOrigin = "https://crm.example";
  const SampleService sample(config);
  Request quote = Post("/v1/quote", "{}");
  const Response refused = sample.service->Handle(quote);
  EXPECT_EQ(refused.result(), http::status::unauthorized);
  // HTTP requires a 401 answer to name the scheme it expects.
  EXPECT_EQ(refused[http::field::www_authenticate], "Bearer");
  // The near misses are one letter in the other case, one character too many, a token cut short,
  // another scheme and no scheme at all. The comparison must therefore be exact and cover the full
  // length.
  for (const char* wrong : {"Bearer s3cret-tokeN", "Bearer s3cret-token2", "Bearer s3cret",
                            "Basic s3cret-token", "s3cret-token"}) {
    SCOPED_TRACE(wrong);
    // Setting a field replaces its earlier value, so one request serves the whole loop and then
    // carries the right token.
    quote.set(http::field::authorization, wrong);
    EXPECT_EQ(sample.service->Handle(quote).result(), http::status::unauthorized);
  }
  quote.set(http::field::authorization, "Bearer s3cret-token");
  quote.set(http::field::origin, "https://crm.example");
  const Response served = sample.service->Handle(quote);
  EXPECT_EQ(served.result(), http::status::ok);
  EXPECT_EQ(served[http::field::access_control_allow_origin], "https://crm.example");
  EXPECT_EQ(served["X-Content-Type-Options"], "nosniff");
  EXPECT_NE(served["Content-Security-Policy"].find("default-src 'none'"), std::string::npos);
  // The page and the health check need no token.
  EXPECT_EQ(sample.service->Handle(Get("/health")).result(), http::status::ok);
  EXPECT_EQ(sample.service->Handle(Get("/")).result(), http::status::ok);

  // A request from another origin is answered without the allow header, which is what makes a
  // browser keep the answer from that page.
  Request other = Get("/health");
  other.set(http::field::origin, "https://elsewhere.example");
  EXPECT_TRUE(sample.service->Handle(other)[http::field::access_control_allow_origin].empty());
  // Browsers send a preflight without the Authorization header, so it has to succeed without a
  // token although the quote itself needs one.
  Request preflight{http::verb::options, "/v1/quote", 11};
  preflight.set(http::field::origin, "https://crm.example");
  const Response allowed = sample.service->Handle(preflight);
  EXPECT_EQ(allowed.result(), http::status::no_content);
  EXPECT_NE(allowed[http::field::access_control_allow_headers].find("Authorization"),
            std::string::npos);

  // Without --cors there are no CORS headers at all.
  const SampleService plain;
  Request asked = Get("/health");
  asked.set(http::field::origin, "https://crm.example");
  EXPECT_TRUE(plain.service->Handle(asked)[http::field::access_control_allow_origin].empty());
  preflight.set(http::field::origin, "https://crm.example");
  // With no origin configured, OPTIONS is just another method that the path does not take.
  EXPECT_EQ(plain.service->Handle(preflight).result(), http::status::method_not_allowed);
}

TEST(ServiceBatch, RowsInOrderWithRefusedRowsInPlace) {
  const SampleService sample;
  // Row B has a demand that is not a number. It must come back as refused between A and C without
  // ending the batch.
  const std::string rows =
      "customer,period,demand_kw,energy_kwh,rkva\n"
      "A,2026-01,250,50000,0\n"
      "B,2026-01,abc,1,0\n"
      "C,2026-01,800,300000,5\n";
  const Response csv = sample.service->Handle(Post("/v1/batch", rows, "text/csv"));
  // The "-" makes the subcommand read the rows from its standard input, which is the second
  // argument here.
  const CliRun run = RunTorve({"batch", "--dir", sample.dir(), "-"}, rows);
  // The subcommand reports the refused row through exit status 3. The service has no such signal:
  // it answers 200, and the refusal shows in the row itself.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(csv.result(), http::status::ok);
  EXPECT_TRUE(csv.chunked());
  EXPECT_EQ(csv.body(), run.out);
  EXPECT_NE(csv.body().find("refused"), std::string::npos);

  // The line end is a separate literal because \n inside a raw string would be a backslash and an
  // n.
  const std::string lines = R"({"customer": "A", "demand_kw": 250, "energy_kwh": 50000})"
                            "\n";
  // With no format given, JSON Lines in gives JSON Lines out. The subcommand is told both formats
  // outright.
  const Response jsonl =
      sample.service->Handle(Post("/v1/batch?compare=1", lines, "application/x-ndjson"));
  EXPECT_EQ(jsonl[http::field::content_type], server::MEDIA_JSON_LINES);
  EXPECT_EQ(jsonl.body(), RunTorve({"batch", "--dir", sample.dir(), "--input-format", "jsonl",
                                    "--format", "jsonl", "--compare", "-"},
                                   lines)
                              .out);
  // A format in the query wins over the one that would follow from the request's content type.
  const Response asCsv =
      sample.service->Handle(Post("/v1/batch?format=csv", lines, "application/x-ndjson"));
  EXPECT_EQ(asCsv[http::field::content_type], server::MEDIA_CSV);

  // Without a header row no row can be read at all, so this is a 400 for the whole request and not
  // a refused row.
  const Response noHeader = sample.service->Handle(Post("/v1/batch", "", "text/csv"));
  EXPECT_EQ(noHeader.result(), http::status::bad_request);
  EXPECT_NE(
      json::parse(noHeader.body())["detail"].get<std::string>().find("a header row was expected"),
      std::string::npos);
}

TEST(ServiceBatch, RowsPastTheCapAreRefusedWhole) {
  ServiceConfig config;
  // Three good rows against a cap of two: the answer is 413 for all of them, not the first two
  // bills.
  config.limits.batchRows = 2;
  const SampleService sample(config);
  const std::string rows =
      "customer,period,demand_kw,energy_kwh,rkva\nA,1,5,1,0\nB,1,5,1,0\nC,1,5,1,0\n";
  const Response response = sample.service->Handle(Post("/v1/batch", rows, "text/csv"));
  EXPECT_EQ(response.result(), http::status::payload_too_large);
  EXPECT_NE(response.body().find("at most 2 rows"), std::string::npos);
}

// A month of 15-minute readings of two meters, the second with a day missing.
std::string MeterReadings() {
  std::string text = "meter,start,minutes,kwh,kvarh\n";
  for (const char* meter : {"Quarry Works", "Bakery"}) {
    // A day has 96 quarter hours, so 31 x 96 = 2976 intervals make up January.
    for (int interval = 0; interval < 31 * 96; ++interval) {
      // Day index 9 is 10 January. The second meter thus has 30 of 31 days, about 96.8 % of the
      // month.
      if (meter[0] == 'B' && interval / 96 == 9) continue;
      char line[128];
      // Day, hour and minute all come from the interval number: 97 gives day 97 / 96 + 1 = 2, hour
      // 1 / 4 = 0 and minute 1 x 15 = 15, so 2026-01-02T00:15:00Z, with 26.7 kWh and 2 kvarh. The
      // remainders by 7, 10 and 5 vary the readings but keep them the same on every run.
      std::snprintf(line, sizeof line, "%s,2026-01-%02dT%02d:%02d:00Z,15,%d.%d,%d\n", meter,
                    interval / 96 + 1, interval % 96 / 4, interval % 4 * 15, 20 + interval % 7,
                    interval % 10, interval % 5);
      text += line;
    }
  }
  return text;
}

// /v1/meter is torve meter on the body: the determinant rows, the bills,
// compare and summary as the subcommand writes them, refused periods in place.
TEST(ServiceMeter, RowsAndBillsEqualTheSubcommand) {
  const SampleService sample;
  const std::string readings = MeterReadings();
  // Each query stands beside the options that must give the same output: underscores become
  // hyphens, and a flag is =1 in the query but a bare option on the command line. Without a format
  // or an Accept header the rows come as CSV.
  const struct {
    const char* name;
    std::string target;
    std::vector<std::string> options;
    const char* accept;
    std::string_view media;
  } cases[] = {
      {"determinant rows", "/v1/meter?tz=UTC", {"--tz", "UTC"}, "", server::MEDIA_CSV},
      {"rows with every option",
       "/v1/meter?tz=America/Chicago&demand_window=30&rolling=1&net=1&pf_allowance=0.9&"
       "min_coverage=50&tax=6&rate=medium&method=shortcut",
       {"--tz", "America/Chicago", "--demand-window", "30", "--rolling", "--net", "--pf-allowance",
        "0.9", "--min-coverage", "50", "--tax", "6", "--rate", "medium", "--method", "shortcut"},
       "",
       server::MEDIA_CSV},
      {"bills", "/v1/meter?tz=UTC&bill=1", {"--tz", "UTC", "--bill"}, "", server::MEDIA_CSV},
      {"bills as JSON Lines by Accept",
       "/v1/meter?tz=UTC&bill=1",
       {"--tz", "UTC", "--bill", "--format", "jsonl"},
       "application/x-ndjson",
       server::MEDIA_JSON_LINES},
      {"compare",
       "/v1/meter?tz=UTC&compare=1&format=jsonl",
       {"--tz", "UTC", "--compare", "--format", "jsonl"},
       "",
       server::MEDIA_JSON_LINES},
      {"summary with a fuel rate",
       "/v1/meter?tz=UTC&summary=1&fuel_rate=0.02",
       {"--tz", "UTC", "--summary", "--fuel-rate", "0.02"},
       "",
       server::MEDIA_CSV},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Request request = Post(test.target, readings, "text/csv");
    if (*test.accept != '\0') request.set(http::field::accept, test.accept);
    const Response response = sample.service->Handle(request);
    std::vector<std::string> arguments = {"meter", "--dir", sample.dir()};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    // Added last, after the options, so that the readings come from standard input.
    arguments.push_back("-");
    const CliRun run = RunTorve(arguments, readings);
    ASSERT_EQ(response.result(), http::status::ok) << response.body();
    EXPECT_TRUE(response.chunked());
    EXPECT_EQ(response[http::field::content_type], test.media);
    EXPECT_EQ(response.body(), run.out);
    // Guards the comparison above: two outputs that both lacked the second meter would also be
    // equal.
    EXPECT_NE(run.out.find("Bakery"), std::string::npos);
  }
  // A period the data does not cover enough is refused in place, not an error.
  const Response refused =
      sample.service->Handle(Post("/v1/meter?tz=UTC&min_coverage=99&bill=1", readings, "text/csv"));
  // The second meter's 96.8 % falls short of the 99 % asked for, so its period is refused while
  // the request as a whole succeeds.
  EXPECT_EQ(refused.result(), http::status::ok);
  EXPECT_NE(refused.body().find("refused"), std::string::npos);
}

TEST(ServiceMeter, ProblemsWithTheSubcommandsMessages) {
  const SampleService sample;
  const std::string readings = MeterReadings();
  // Values from the query must be taken as values: "--net" is reported as a bad time zone and does
  // not act as the option of that name. For the broken XML the expected detail is empty, which any
  // text contains, so that case rests on the status, the media type and the schema.
  const struct {
    const char* name;
    Request request;
    http::status status;
    const char* detail;
  } cases[] = {
      {"JSON is not interval data", Post("/v1/meter", "{}"), http::status::unsupported_media_type,
       "text/csv, application/xml"},
      {"a demand window it does not take", Post("/v1/meter?demand_window=7", readings, "text/csv"),
       http::status::bad_request, "--demand-window"},
      {"a value that looks like an option", Post("/v1/meter?tz=--net", readings, "text/csv"),
       http::status::bad_request, "time zone '--net'"},
      {"a zone outside the database", Post("/v1/meter?tz=../../etc/passwd", readings, "text/csv"),
       http::status::bad_request, "an Area/City name was expected"},
      {"XML that is not well formed",
       Post("/v1/meter", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry>", "application/xml"),
       http::status::unprocessable_entity, ""},
      {"a format for the rows", Post("/v1/meter?bill=1&format=pdf", readings, "text/csv"),
       http::status::bad_request, "csv or jsonl was expected"},
      {"GET", Get("/v1/meter"), http::status::method_not_allowed, "takes POST"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Response response = sample.service->Handle(test.request);
    EXPECT_EQ(response.result(), test.status) << response.body();
    EXPECT_EQ(response[http::field::content_type], server::MEDIA_PROBLEM);
    const std::string detail = json::parse(response.body())["detail"];
    EXPECT_NE(detail.find(test.detail), std::string::npos) << detail;
    // The subcommand puts its own name before its messages; a detail must carry the message
    // without it.
    EXPECT_EQ(detail.find("torve meter:"), std::string::npos) << detail;
    // Every status in the table has to be described under the path's post entry, even the 405 that
    // a GET receives.
    OpenApi().ExpectFits("/v1/meter", "post", response);
  }
  // The data's body limit is the batch's, not a quote's.
  EXPECT_EQ(sample.service->BodyLimit("/v1/meter?bill=1"), sample.service->BodyLimit("/v1/batch"));
}

TEST(ServiceReload, ABrokenFamilyKeepsTheOldOneServing) {
  const SampleService sample;
  // The bill before the change is the yardstick for both later stages: while the files are broken
  // and after they are whole again.
  const std::string before = sample.service->Handle(Post("/v1/quote", R"({"demand": 250})")).body();
  // The medium rate's file cut short.
  const std::filesystem::path medium = sample.directory.path() / "ZRMEDIUM.DAT";
  // Only the file on disk changes here. The service is not told until Reload.
  std::filesystem::resize_file(medium, 40);
  // Reload returns an empty text on success and otherwise the reason, and a failed one leaves the
  // rates in use as they were.
  const std::string failure = sample.service->Reload();
  EXPECT_NE(failure, "");
  EXPECT_EQ(sample.service->Handle(Post("/v1/quote", R"({"demand": 250})")).body(), before);

  // A batch bills on the family the server holds, not on the broken files.
  const std::string rows = "customer,period,demand_kw,energy_kwh,rkva\nA,2026-01,250,50000,0\n";
  // Run while the medium rate's file is still cut short. An ok row for 250 kW therefore shows that
  // the bill did not come from the disk.
  const Response batch = sample.service->Handle(Post("/v1/batch", rows, "text/csv"));
  EXPECT_EQ(batch.result(), http::status::ok) << batch.body();
  EXPECT_NE(batch.body().find(",ok,"), std::string::npos) << batch.body();

  // A good family again is taken.
  sample.directory.CopySampleData();
  // The files are whole again but not yet reloaded; the batch must give the same rows before and
  // after that step.
  EXPECT_EQ(sample.service->Handle(Post("/v1/batch", rows, "text/csv")).body(), batch.body());
  EXPECT_EQ(sample.service->Reload(), "");
  EXPECT_EQ(sample.service->Handle(Post("/v1/quote", R"({"demand": 250})")).body(), before);
}

TEST(ServiceNegotiation, AcceptAndQuery) {
  using server::AcceptedFormat;
  // With no Accept header the first format offered is taken, so the order of the list sets the
  // default.
  EXPECT_EQ(AcceptedFormat("", {{"json", server::MEDIA_JSON}, {"svg", server::MEDIA_SVG}}), "json");
  EXPECT_EQ(AcceptedFormat("image/svg+xml;q=0.8, application/json",
                           {{"json", server::MEDIA_JSON}, {"svg", server::MEDIA_SVG}}),
            "svg");
  // A weight of zero means not acceptable, which rules out JSON although it is offered first.
  EXPECT_EQ(AcceptedFormat("application/json;q=0, image/*",
                           {{"json", server::MEDIA_JSON}, {"svg", server::MEDIA_SVG}}),
            "svg");
  // No match gives an empty optional and not the default, which lets a caller tell "anything will
  // do" from "nothing fits".
  EXPECT_FALSE(AcceptedFormat("text/html", {{"json", server::MEDIA_JSON}}));
  // Percent escapes are decoded before the value is returned: %76 is the letter v.
  EXPECT_EQ(server::QueryValue("/v1/curve?a=1&format=s%76g", "format"), "svg");
  // A bare name counts as set, while the value 0 switches the flag off.
  EXPECT_TRUE(server::QueryFlag("/v1/batch?compare", "compare"));
  EXPECT_FALSE(server::QueryFlag("/v1/batch?compare=0", "compare"));
  // Media types compare without regard to case, and parameters such as the charset do not count.
  EXPECT_TRUE(server::IsMediaType("Application/JSON; charset=utf-8", server::MEDIA_JSON));
}

}  // namespace
}  // namespace torve
