#pragma once

#include <string_view>

namespace torve::server {

// A file of server/web/ compiled into the program, by its name ("index.html");
// empty for a name that is none of them.
std::string_view EmbeddedFileNamed(std::string_view name);

}  // namespace torve::server
