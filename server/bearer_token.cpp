/*
 * Takes a token from the first line of a file and tells whether an Authorization header carries a
 * given token.
 */
#include "server/bearer_token.h"

#include <fstream>

#include "cli/command_line.h"

namespace torve::server {

namespace {

constexpr std::string_view kScheme = "Bearer ";

// Equal texts, looked at byte by byte to the token's end whatever differs first.
bool SameInConstantTime(std::string_view given, std::string_view token) {
  // The loop covers only the token's length, so a longer text must fail here: "abcd" against "abc"
  // shows no differing byte, and this 1 alone rejects it.
  unsigned char difference = given.size() == token.size() ? 0 : 1;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const unsigned char byte = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    difference |= static_cast<unsigned char>(byte ^ static_cast<unsigned char>(token[i]));
  }
  return difference == 0;
}

}  // namespace

bool BearerTokenMatches(std::string_view authorization, std::string_view token) {
  // Without the empty check, "Bearer " with nothing after it would match an empty token.
  if (token.empty() || !authorization.starts_with(kScheme)) return false;
  return SameInConstantTime(authorization.substr(kScheme.size()), token);
}

std::string ReadTokenFile(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  if (!file || !std::getline(file, line)) {
    throw cli::UsageError("--token-file " + path + ": the file cannot be read");
  }
  // "\r" is trimmed for files with CRLF line ends: " abc\r" gives 1 and 3, hence three characters.
  const std::size_t first = line.find_first_not_of(" \t\r");
  const std::size_t last = line.find_last_not_of(" \t\r");
  if (first == std::string::npos)
    throw cli::UsageError("--token-file " + path + ": no token in it");
  return line.substr(first, last - first + 1);
}

}  // namespace torve::server
