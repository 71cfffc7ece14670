#include "screen/file_search.h"

#include <algorithm>
#include <vector>

namespace torve {

namespace {

constexpr std::size_t kMaxPatternLength = 64;
constexpr std::size_t kNameSlotLength = 12;

bool UsablePattern(std::string_view pattern) {
  return !pattern.empty() && pattern.size() <= kMaxPatternLength;
}

// Only names that a DOS directory entry can hold are found: a longer host name
// would not fit its list slot and could not be opened by the name listed.
std::vector<std::string> DosNamesMatching(const DosFileSystem& files, std::string_view pattern) {
  std::vector<std::string> names = files.FindMatchingFiles(pattern);
  std::erase_if(names, [](const std::string& name) { return name.size() > kNameSlotLength; });
  return names;
}

}  // namespace

std::int16_t CountMatchingFiles(const DosFileSystem& files, std::string_view pattern) {
  if (!UsablePattern(pattern)) return 0;
  const std::size_t count = DosNamesMatching(files, pattern).size();
  return static_cast<std::int16_t>(std::min<std::size_t>(count, INT16_MAX));
}

void ListMatchingFiles(const DosFileSystem& files, std::vector<std::string>& list) {
  if (list.empty() || !UsablePattern(list[0])) return;
  const std::vector<std::string> names = DosNamesMatching(files, list[0]);
  for (std::size_t i = 0; i < names.size() && i + 1 < list.size(); ++i) {
    std::string& slot = list[i + 1];
    if (slot.size() < kNameSlotLength) return;
    const std::string& name = names[i];
    std::copy(name.begin(), name.end(), slot.begin());
    std::fill(slot.begin() + static_cast<std::ptrdiff_t>(name.size()),
              slot.begin() + kNameSlotLength, ' ');
  }
}

}  // namespace torve
