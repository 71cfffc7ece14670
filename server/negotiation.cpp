/*
 * Reads the parts of an HTTP request that choose what goes in and out: media types, the Accept
 * header and query parameters. The helpers work on views of the caller's text and copy only where
 * percent-decoding has to build a new string.
 */
#include "server/negotiation.h"

#include <cctype>

namespace torve::server {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Compares without regard to case, as media types are compared. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The media type of a header item without its parameters.
std::string_view BareType(std::string_view item) {
  return Trimmed(item.substr(0, item.find(';')));
}

// Whether an Accept item refuses its type with q=0.
bool Refused(std::string_view item) {
  std::size_t at = item.find(';');
  while (at != std::string_view::npos) {
    // Drops the type on the first pass and one parameter on each later pass, so that the text
    // starts at the next parameter.
    item.remove_prefix(at + 1);
    const std::string_view parameter = Trimmed(item.substr(0, item.find(';')));
    if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
      const std::string_view value = parameter.substr(2);
      // A value made of zeros and dots alone is zero: 0 and 0.000 refuse, while 0.5 has a 5 and
      // does not.
      return value.find_first_not_of("0.") == std::string_view::npos;
    }
    at = item.find(';');
  }
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A plus sign becomes a space and %2F a slash. A percent sign without two hex digits after it is
// kept as it stands.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

bool IsMediaType(std::string_view header, std::string_view mediaType) {
  return SameLetters(BareType(header), mediaType);
}

// The returned name is a view taken from formats, so the text behind it must outlive the list, as
// a literal does.
std::optional<std::string_view> AcceptedFormat(std::string_view accept,
                                               std::initializer_list<FormatMedia> formats) {
  if (Trimmed(accept).empty()) return formats.begin()->name;
  while (!accept.empty()) {
    const std::size_t comma = accept.find(',');
    const std::string_view item = accept.substr(0, comma);
    accept.remove_prefix(comma == std::string_view::npos ? accept.size() : comma + 1);
    if (Refused(item)) continue;
    const std::string_view type = BareType(item);
    if (type == "*/*") return formats.begin()->name;
    for (const FormatMedia& format : formats) {
      const std::string_view media = BareType(format.mediaType);
      if (SameLetters(type, media)) return format.name;
      if (type.ends_with("/*") &&
          SameLetters(type.substr(0, type.size() - 1), media.substr(0, media.find('/') + 1))) {
        return format.name;
      }
    }
  }
  return std::nullopt;
}

// The first parameter of the name wins. A name without an equals sign gives "1", so ?net reads as
// set, while ?net= gives the same empty text as an absent parameter.
std::string QueryValue(std::string_view target, std::string_view name) {
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    const std::size_t equals = pair.find('=');
    // The name is decoded before it is compared, so fuel%5Frate finds fuel_rate.
    if (Decoded(pair.substr(0, equals)) != name) continue;
    if (equals == std::string_view::npos) return "1";
    return Decoded(pair.substr(equals + 1));
  }
  return {};
}

bool QueryFlag(std::string_view target, std::string_view name) {
  const std::string value = QueryValue(target, name);
  return !value.empty() && value != "0" && value != "false";
}

}  // namespace torve::server
