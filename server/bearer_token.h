#pragma once

#include <string>
#include <string_view>

namespace torve::server {

// Whether an Authorization header is "Bearer TOKEN" with this token; the
// token is compared in time that depends on its length only.
bool BearerTokenMatches(std::string_view authorization, std::string_view token);

// The token of a token file: its first line without the line end and outer
// blanks. Raises cli::UsageError for a file that cannot be read or holds no token.
std::string ReadTokenFile(const std::string& path);

}  // namespace torve::server
