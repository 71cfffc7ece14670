#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace torve {

// Number of files matching a DOS wildcard pattern (1 to 64 characters); 0 when
// none match or the search fails.
std::int16_t CountMatchingFiles(const DosFileSystem& files, std::string_view pattern);

// Slot 0 holds the pattern; slots 1.. must hold at least 12 characters each.
// Each found name is written over the first 12 characters of its slot (filled
// up with blanks), in directory order; filling stops at a slot shorter than 12
// characters or at the end of the list.
void ListMatchingFiles(const DosFileSystem& files, std::vector<std::string>& list);

}  // namespace torve
