#pragma once
// A key held on the keyboard moves an axis the way a hand moves a stick: the deflection builds up
// over `riseSeconds` and starts gently (a tap nudges, a long hold turns hard), and it springs back
// to the centre within `releaseSeconds` once the key is let go. Reversing goes back through the
// centre at the release speed first.
//
//   KeyAxisRamp pitch;
//   float value = pitch.update(keysTarget, frameSeconds);  // keysTarget: -1, 0 or 1

namespace aloft {

class KeyAxisRamp {
 public:
  static constexpr float kRiseSeconds = 1.5f;      // from the centre to full deflection
  static constexpr float kReleaseSeconds = 0.15f;  // from full deflection back to the centre

  // Moves towards `target` (-1 to 1) for `seconds` of real time; returns the shaped value.
  float update(float target, float seconds);
  float value() const;  // shaped: 0.3 of the travel at once, the rest growing with its square
  float travel() const { return travel_; }  // -1 to 1, linear in time
  void reset() { travel_ = 0.0f; }

 private:
  float travel_ = 0.0f;
};

}  // namespace aloft
