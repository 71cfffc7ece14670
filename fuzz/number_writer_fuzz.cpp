// Feeds arbitrary number texts through the system's pictures (and arbitrary
// pictures) to WriteNumberField at arbitrary rows and columns. The writer must
// never touch a cell right of the picture, never change anything for a picture
// without a field, and only ever write picture characters or the characters a
// number field is made of.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/video_memory.h"
#include "screen/number_writer.h"

namespace {

using torve::Cell;
using torve::VideoMemory;

constexpr int kBufferCells = VideoMemory::kVisibleCells + VideoMemory::kSlackCells;

const std::array<std::string, 8> kPictures = {
    "$$########,.## ",
    "##########,.## ",
    "########.## ",
    "####.###### ",
    "##########, ",
    "#######,.##",
    "   Load Factor = ###.#%" + std::string(53, ' '),
    "**$####.##",
};

bool HasField(std::string_view picture) {
  for (std::size_t index = 0; index < picture.size(); ++index) {
    const char character = picture[index];
    if (character == '#' || character == '.') return true;
    if (index + 1 < picture.size() && (character == '$' || character == '*') &&
        picture[index + 1] == character) {
      return true;
    }
  }
  return false;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto choice = input.ConsumeIntegral<std::uint8_t>();
  const int row = input.ConsumeIntegralInRange<int>(-40, 300);
  const int column = input.ConsumeIntegralInRange<int>(-200, 2600);
  const int literalAttribute = input.ConsumeIntegralInRange<int>(-1, 256);
  const int numberAttribute = input.ConsumeIntegralInRange<int>(-1, 256);
  const int page = input.ConsumeIntegralInRange<int>(-1, 3);
  std::string picture = choice < kPictures.size() * 16 ? kPictures[choice % kPictures.size()]
                                                       : input.ConsumeRandomLengthString(200);
  const std::string numberText = input.ConsumeRemainingBytesAsString();

  // On the heap, so that a stray write before or after the cells is caught.
  auto video = std::make_unique<VideoMemory>();
  video->Fill(Cell{0xFE, 0x3C});
  auto before = std::make_unique<VideoMemory>(*video);

  torve::WriteNumberField(*video, numberText, picture, literalAttribute, numberAttribute, page, row,
                          column);

  const bool hasField = HasField(picture);
  const long long first =
      (static_cast<long long>(row & 0xFF) - 1) * torve::kScreenColumns + (column - 1);
  const long long last = first + static_cast<long long>(picture.size()) - 1;
  const std::string fieldCharacters = "0123456789,.$*+- ";
  for (int offset = 0; offset < kBufferCells; ++offset) {
    const Cell was = before->AtOffset(offset);
    const Cell now = video->AtOffset(offset);
    if (!hasField || offset > last) {
      Require(now == was);
      continue;
    }
    if (now == was) continue;
    const bool pictureCell = offset >= first;
    const char character = static_cast<char>(now.character);
    const bool fromPicture =
        pictureCell && character == picture[static_cast<std::size_t>(offset - first)];
    Require(fromPicture || fieldCharacters.find(character) != std::string::npos);
  }
  return 0;
}
