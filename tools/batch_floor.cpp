// The floor that `torve batch` is measured against: the least a program can do
// with the same CSV input. It reads the file (or stdin) in large blocks,
// splits lines with memchr, parses the third and fourth fields (demand and
// energy) with std::from_chars and writes one number a row (their product) to
// stdout. Nothing is checked and nothing is billed.
//
//     torve_batch_floor [FILE|-] > /dev/null
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

// The n-th comma-separated field of [begin, end) (from 0), empty when missing.
std::int64_t FieldNumber(const char* begin, const char* end, int n) {
  for (int i = 0; i < n && begin < end; ++i) {
    const void* comma = std::memchr(begin, ',', static_cast<std::size_t>(end - begin));
    begin = comma == nullptr ? end : static_cast<const char*>(comma) + 1;
  }
  std::int64_t value = 0;
  std::from_chars(begin, end, value);
  return value;
}

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fromStdin = argc < 2 || std::strcmp(argv[1], "-") == 0;
  const int input = fromStdin ? STDIN_FILENO : ::open(argv[1], O_RDONLY);
  if (input < 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<char> block(kBlockBytes * 2);
  std::string out;
  std::size_t held = 0;  // bytes of an unfinished line kept at the front
  bool header = true;
  std::int64_t rows = 0;
  for (;;) {
    const ssize_t got = ::read(input, block.data() + held, kBlockBytes);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("read");
      return 1;
    }
    const std::size_t size = held + static_cast<std::size_t>(got);
    const char* at = block.data();
    const char* end = block.data() + size;
    for (;;) {
      const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
      if (found == nullptr && got > 0) break;
      const char* lineEnd = found == nullptr ? end : static_cast<const char*>(found);
      if (lineEnd > at && !header) {
        const std::int64_t value = FieldNumber(at, lineEnd, 2) * FieldNumber(at, lineEnd, 3);
        char text[24];
        char* textEnd = std::to_chars(text, text + sizeof text, value).ptr;
        *textEnd++ = '\n';
        out.append(text, textEnd);
        ++rows;
      }
      header = header && lineEnd == at ? header : false;
      if (found == nullptr) break;
      at = lineEnd + 1;
    }
    if (out.size() >= kBlockBytes || got == 0) {
      if (!WriteAll(out.data(), out.size())) {
        std::perror("write");
        return 1;
      }
      out.clear();
    }
    if (got == 0) break;
    held = static_cast<std::size_t>(end - at);
    std::memmove(block.data(), at, held);
  }
  std::fprintf(stderr, "%lld rows\n", static_cast<long long>(rows));
  return 0;
}
