// Parses arbitrary key scripts: a script either throws std::invalid_argument
// or gives keys, and the notation of each key parses back to that one key
// (and the notations joined, to the whole list). Any key at all, built from
// two bytes, must round-trip as well.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/key_script.h"

namespace {

using torve::Key;
using torve::fuzzing::Require;

void CheckRoundTrip(const Key& key) {
  const std::vector<Key> back = torve::ParseKeyScript(torve::KeyScriptName(key));
  Require(back.size() == 1 && back[0] == key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  if (size >= 2) CheckRoundTrip(Key{(data[0] & 1) != 0, data[1]});

  std::vector<Key> keys;
  try {
    keys = torve::ParseKeyScript(script);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  Require(keys.size() <= size);
  std::string names;
  for (const Key& key : keys) {
    CheckRoundTrip(key);
    names += torve::KeyScriptName(key);
  }
  Require(torve::ParseKeyScript(names) == keys);
  return 0;
}
