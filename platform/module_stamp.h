#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torve {

// A module built beside the program carries, after its own bytes, the stamp
// of the build that made it and a footer: the length of those bytes and a
// checksum of them and the stamp. The dynamic loader ignores what follows
// the ELF file's sections; the program reads it before it maps anything.
//
//   <module bytes> <stamp> "\n" "\nTORVE-MODULE " <16 hex: length> " " <16 hex: sum> "\n"
inline constexpr std::size_t MODULE_FOOTER_SIZE = 48;

// A checksum of bytes that any changed bit changes.
std::uint64_t ModuleChecksum(std::string_view bytes);

// The module's bytes with the stamp and the footer after them. A file that
// already carries them is first cut back to its own bytes.
std::string StampedModule(std::string_view file, std::string_view stamp);

// Why a stamped module's file is not the one of the build with this stamp
// (the stamp, read first, then the checksum), or nothing when it is.
std::optional<std::string> ModuleStampFault(std::string_view file, std::string_view stamp);

}  // namespace torve
