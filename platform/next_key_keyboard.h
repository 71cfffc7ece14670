#pragma once

#include <functional>
#include <utility>

#include "platform/keyboard.h"

namespace torve {

// A keyboard that can run one action as the next key arrives, before the key
// is handed on: a note on the screen goes with the next key, which then acts
// as it always does.
class NextKeyKeyboard final : public Keyboard {
 public:
  explicit NextKeyKeyboard(Keyboard& keys) : keys_(keys) {}

  Key WaitKey() override {
    const Key key = keys_.WaitKey();
    if (beforeNextKey_) std::exchange(beforeNextKey_, {})();
    return key;
  }
  // Everything else is the wrapped keyboard's.
  void ShowScreen() override { keys_.ShowScreen(); }
  bool ShowsColours() const override { return keys_.ShowsColours(); }
  bool ColourRefused() const override { return keys_.ColourRefused(); }

  // Replaces any action still waiting for its key.
  void BeforeNextKey(std::function<void()> action) { beforeNextKey_ = std::move(action); }

 private:
  Keyboard& keys_;
  std::function<void()> beforeNextKey_;
};

}  // namespace torve
