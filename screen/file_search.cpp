#include "screen/file_search.h"

#include <algorithm>

namespace torve {

namespace {

constexpr std::size_t kMaxPatternLength = 64;
constexpr std::size_t kNameSlotLength = 12;

bool UsablePattern(std::string_view pattern) {
  return !pattern.empty() && pattern.size() <= kMaxPatternLength;
}

}  // namespace

std::int16_t CountMatchingFiles(const DosFileSystem& files, std::string_view pattern) {
  if (!UsablePattern(pattern)) return 0;
  const std::size_t count = files.FindMatchingFiles(pattern).size();
  return static_cast<std::int16_t>(std::min<std::size_t>(count, INT16_MAX));
}

void ListMatchingFiles(const DosFileSystem& files, std::vector<std::string>& list) {
  if (list.empty() || !UsablePattern(list[0])) return;
  const std::vector<std::string> names = files.FindMatchingFiles(list[0]);
  for (std::size_t i = 0; i < names.size() && i + 1 < list.size(); ++i) {
    std::string& slot = list[i + 1];
    if (slot.size() < kNameSlotLength) return;
    // A DOS name has at most 12 characters; a longer host name fills the slot.
    const std::string name = names[i].substr(0, kNameSlotLength);
    std::copy(name.begin(), name.end(), slot.begin());
    std::fill(slot.begin() + static_cast<std::ptrdiff_t>(name.size()),
              slot.begin() + kNameSlotLength, ' ');
  }
}

}  // namespace torve
