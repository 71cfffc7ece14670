/*
 * Adds a trailer to a module file and checks it again. StampedModule cuts off an old trailer found
 * by FooterOf, appends the stamp line, then a footer computed over all that precedes it.
 * ModuleStampFault takes the same parts off from the end backwards and compares them. Both rely on
 * FooterOf finding a footer only in the last bytes of the file, and on ModuleChecksum giving the
 * same sum for the same bytes.
 */
#include "platform/module_stamp.h"

#include <array>
#include <charconv>
#include <cstring>

namespace torve {

namespace {

constexpr std::string_view kFooterStart = "\nTORVE-MODULE ";
constexpr int kHexDigits = 16;

// The length leaves out the stamp line, while the sum covers it.
struct Footer {
  std::uint64_t length = 0;
  std::uint64_t sum = 0;
};

// Filled from the last digit back, so leading zeros stay and the footer keeps its fixed size: 255
// gives 00000000000000ff.
std::string Hex(std::uint64_t value) {
  std::string text(kHexDigits, '0');
  for (int i = kHexDigits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
  }
  return text;
}

std::optional<std::uint64_t> HexValue(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // A parse that stops early is refused, so a stray character cannot pass as the end of a shorter
  // number.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FooterText(const Footer& footer) {
  return std::string(kFooterStart) + Hex(footer.length) + " " + Hex(footer.sum) + "\n";
}

std::optional<Footer> FooterOf(std::string_view file) {
  if (file.size() < MODULE_FOOTER_SIZE) return std::nullopt;
  const std::string_view text = file.substr(file.size() - MODULE_FOOTER_SIZE);
  if (!text.starts_with(kFooterStart) || text.back() != '\n') return std::nullopt;
  const std::string_view fields = text.substr(kFooterStart.size(), 2 * kHexDigits + 1);
  if (fields[kHexDigits] != ' ') return std::nullopt;
  const std::optional<std::uint64_t> length = HexValue(fields.substr(0, kHexDigits));
  const std::optional<std::uint64_t> sum = HexValue(fields.substr(kHexDigits + 1));
  // The bound on the length keeps the callers' substr inside the file: of 1000 bytes at most 952
  // can be the module's.
  if (!length || !sum || *length > file.size() - MODULE_FOOTER_SIZE) return std::nullopt;
  return Footer{*length, *sum};
}

}  // namespace

std::uint64_t ModuleChecksum(std::string_view bytes) {
  // Four lanes of eight bytes a step: a module of megabytes is checked in a
  // million or two instructions. Multiplying by an odd number and folding the
  // high half back keeps every input bit in each lane.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  auto mix = [](std::uint64_t sum, std::uint64_t word) {
    sum = (sum ^ word) * kMultiplier;
    return sum ^ (sum >> 29);
  };
  std::array<std::uint64_t, 4> lanes = {bytes.size() ^ 0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL,
                                        0xA4093822299F31D0ULL, 0x082EFA98EC4E6C89ULL};
  std::size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32) {
    std::array<std::uint64_t, 4> words;
    std::memcpy(words.data(), bytes.data() + at, 32);
    for (std::size_t lane = 0; lane < 4; ++lane) lanes[lane] = mix(lanes[lane], words[lane]);
  }
  std::uint64_t sum = lanes[0];
  for (std::size_t lane = 1; lane < 4; ++lane) sum = mix(sum, lanes[lane]);
  // The last 0 to 31 bytes go in singly: 70 bytes make two steps of 32 and six of these.
  for (; at < bytes.size(); ++at) sum = mix(sum, static_cast<unsigned char>(bytes[at]));
  return sum;
}

std::string StampedModule(std::string_view file, std::string_view stamp) {
  if (const std::optional<Footer> footer = FooterOf(file)) file = file.substr(0, footer->length);
  std::string stamped(file);
  const std::size_t length = stamped.size();
  stamped += stamp;
  stamped += '\n';
  // The sum is taken before the footer is appended, so it covers exactly what ModuleStampFault
  // calls signed_.
  stamped += FooterText({length, ModuleChecksum(stamped)});
  return stamped;
}

std::optional<std::string> ModuleStampFault(std::string_view file, std::string_view stamp) {
  const std::optional<Footer> footer = FooterOf(file);
  if (!footer) return "it carries no build stamp";
  const std::string_view signed_ = file.substr(0, file.size() - MODULE_FOOTER_SIZE);
  const std::string_view stampLine = signed_.substr(footer->length);
  // Comparing sizes first refuses a longer stamp that merely begins with the wanted one.
  if (stampLine.size() != stamp.size() + 1 || !stampLine.starts_with(stamp) ||
      stampLine.back() != '\n') {
    return "it is from another build of the program";
  }
  if (ModuleChecksum(signed_) != footer->sum) return "it is damaged";
  return std::nullopt;
}

}  // namespace torve
