#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace torve::server {

// The media types the service reads and writes.
inline constexpr std::string_view MEDIA_JSON = "application/json";
inline constexpr std::string_view MEDIA_PROBLEM = "application/problem+json";
inline constexpr std::string_view MEDIA_CSV = "text/csv";
inline constexpr std::string_view MEDIA_JSON_LINES = "application/x-ndjson";
inline constexpr std::string_view MEDIA_JSON_LINES_OTHER = "application/jsonl";
inline constexpr std::string_view MEDIA_XML = "application/xml";
inline constexpr std::string_view MEDIA_XML_TEXT = "text/xml";
inline constexpr std::string_view MEDIA_ATOM = "application/atom+xml";
inline constexpr std::string_view MEDIA_SVG = "image/svg+xml";
inline constexpr std::string_view MEDIA_PNG = "image/png";
inline constexpr std::string_view MEDIA_PDF = "application/pdf";
inline constexpr std::string_view MEDIA_HTML = "text/html; charset=utf-8";
inline constexpr std::string_view MEDIA_JAVASCRIPT = "text/javascript; charset=utf-8";
inline constexpr std::string_view MEDIA_CSS = "text/css; charset=utf-8";

// Whether a Content-Type header names this media type (parameters and case aside).
bool IsMediaType(std::string_view header, std::string_view mediaType);

// A format an endpoint makes, by its ?format= name and its media type.
struct FormatMedia {
  std::string_view name;
  std::string_view mediaType;
};

// The first format that an Accept header takes, in the header's order
// (quality values aside; q=0 refuses): */* and an absent header take the first
// format, type/* the first of that type. Nothing when none is taken.
std::optional<std::string_view> AcceptedFormat(std::string_view accept,
                                               std::initializer_list<FormatMedia> formats);

// The decoded value of a query parameter of a target, "" when absent.
std::string QueryValue(std::string_view target, std::string_view name);
// Whether a query parameter is given as a flag: present and not "0" or "false".
bool QueryFlag(std::string_view target, std::string_view name);

}  // namespace torve::server
