#pragma once
// Colours for the demo's picture generators. Pictures are 0x00RRGGBB; SColour holds unclamped
// channels while a colour is being mixed. Some pictures cut channels down to whole numbers and
// others round them: both forms stay, since each picture's bytes are fixed by the one it uses.
#include <algorithm>
#include <cstdint>

namespace DemoColour {

struct SColour {
  double r, g, b;
};

// Channels clamped to 0..255 and cut down to whole numbers.
inline std::uint32_t RgbFloor(double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Channels clamped to 0..255 and rounded to the nearest.
inline std::uint32_t RgbRound(double r, double g, double b) {
  auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

inline std::uint32_t RgbRound(SColour c) { return RgbRound(c.r, c.g, c.b); }

inline SColour Unpack(std::uint32_t p) { return {double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF)}; }

// From a towards b: a + (b - a) * t.
inline SColour Mix(SColour a, SColour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The weighted form a * (1 - t) + b * t on packed colours; it differs from Mix in the last bit,
// so the pictures drawn with it keep it.
inline SColour Blend(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int s) { return ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t; };
  return {ch(16), ch(8), ch(0)};
}

inline std::uint32_t MixFloor(std::uint32_t a, std::uint32_t b, double t) {
  const SColour c = Blend(a, b, t);
  return RgbFloor(c.r, c.g, c.b);
}

inline std::uint32_t MixRound(std::uint32_t a, std::uint32_t b, double t) { return RgbRound(Blend(a, b, t)); }

}  // namespace DemoColour
