#pragma once

namespace torve {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Beep() = 0;
  // A tone of the given frequency lasting the given number of clock ticks (1/18.2 s).
  virtual void Tone(double frequencyHz, double ticks) = 0;
};

}  // namespace torve
