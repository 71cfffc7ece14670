/*
 * Converts a text script into PC keys, and a key back into script text. ParseKeyScript takes a
 * character outside braces as an ordinary key with its byte value and hands the text inside braces
 * to ParseName, which tries named keys, function keys and then numeric codes. Text that fits none
 * of them throws std::invalid_argument. KeyScriptName reads the same kNamedKeys table, so a change
 * there affects both directions.
 */
#include "platform/key_script.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "platform/ascii_text.h"

namespace torve {

namespace {

struct NamedKey {
  const char* name;
  Key key;
};

constexpr std::array kNamedKeys = {
    NamedKey{"Enter", OrdinaryKey(13)}, NamedKey{"Tab", OrdinaryKey(9)},
    NamedKey{"Esc", OrdinaryKey(27)},   NamedKey{"Bksp", OrdinaryKey(8)},
    NamedKey{"Space", OrdinaryKey(32)}, NamedKey{"Home", ExtendedKey(71)},
    NamedKey{"Up", ExtendedKey(72)},    NamedKey{"PgUp", ExtendedKey(73)},
    NamedKey{"Left", ExtendedKey(75)},  NamedKey{"Right", ExtendedKey(77)},
    NamedKey{"End", ExtendedKey(79)},   NamedKey{"Down", ExtendedKey(80)},
    NamedKey{"PgDn", ExtendedKey(81)},  NamedKey{"Ins", ExtendedKey(82)},
    NamedKey{"Del", ExtendedKey(83)},
};

int ParseNumber(std::string_view text, int limit) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" fails the end test. It also
  // accepts a minus sign, hence the test for negative values.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > limit) {
    throw std::invalid_argument("bad key number: " + std::string(text));
  }
  return value;
}

// F-keys: plain 59..68; Shift 84..93; Ctrl 94..103; Alt 104..113.
bool ParseFunctionKey(std::string_view name, Key& key) {
  int base = 59;
  // For "S-F3" the base becomes 84 and "F3" remains, giving 84 + 3 - 1 = 86.
  if (name.size() > 2 && name[1] == '-') {
    switch (UpperCaseLetter(name[0])) {
      case 'S':
        base = 84;
        break;
      case 'C':
        base = 94;
        break;
      case 'A':
        base = 104;
        break;
      default:
        return false;
    }
    name.remove_prefix(2);
  }
  if (name.size() < 2 || UpperCaseLetter(name[0]) != 'F') return false;
  int number = 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  // F11 and F12 are refused because their codes do not follow on from these bases; a script writes
  // them by code, as in {x133}.
  if (error != std::errc() || end != name.data() + name.size() || number < 1 || number > 10) {
    return false;
  }
  key = ExtendedKey(static_cast<std::uint8_t>(base + number - 1));
  return true;
}

Key ParseName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (EqualIgnoringCase(name, named.name)) return named.key;
  }
  Key key;
  if (ParseFunctionKey(name, key)) return key;
  // This is also how a script writes a literal opening brace: {#123}.
  if (name.size() > 1 && name[0] == '#') {
    return OrdinaryKey(static_cast<std::uint8_t>(ParseNumber(name.substr(1), 255)));
  }
  if (name.size() > 1 && (name[0] == 'x' || name[0] == 'X')) {
    return ExtendedKey(static_cast<std::uint8_t>(ParseNumber(name.substr(1), 255)));
  }
  throw std::invalid_argument("unknown key name: {" + std::string(name) + "}");
}

}  // namespace

std::vector<Key> ParseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      keys.push_back(OrdinaryKey(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    const std::size_t close = script.find('}', i + 1);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    keys.push_back(ParseName(script.substr(i + 1, close - i - 1)));
    // Leaves i on the closing brace; the loop's increment steps past it.
    i = close;
  }
  return keys;
}

std::string KeyScriptName(Key key) {
  // Names come first, so code 13 is written {Enter} and not {#13}.
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return std::string("{") + named.name + "}";
  }
  if (key.extended) {
    if (key.code >= 59 && key.code <= 68) return "{F" + std::to_string(key.code - 58) + "}";
    if (key.code >= 84 && key.code <= 113) {
      static constexpr char kPrefixes[] = {'S', 'C', 'A'};
      // The range holds three groups of ten in the order of kPrefixes: 98 - 84 = 14 gives group 1
      // and {C-F5}.
      const int group = (key.code - 84) / 10;
      return std::string("{") + kPrefixes[group] + "-F" + std::to_string((key.code - 84) % 10 + 1) +
             "}";
    }
    return "{x" + std::to_string(key.code) + "}";
  }
  // An opening brace is left out because it would start a name when read back.
  if (key.code >= 33 && key.code < 127 && key.code != '{') {
    return std::string(1, static_cast<char>(key.code));
  }
  return "{#" + std::to_string(key.code) + "}";
}

}  // namespace torve
