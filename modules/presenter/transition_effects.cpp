#include "transition_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace lm::presenter {
namespace {

constexpr std::array<TransitionInfo, kTransitionCount> kTransitions{{
    {"Slides", 10, 0, 1, 600},  {"Venetian Blinds", 12, 0, 1, 601}, {"Horizon", 5, 0, 1, 0},
    {"Cascade", 12, 0, 1, 0},   {"Dissolve", 10, 0, 1, 0},          {"Stretch Out", 10, 0, 1, 0},
    {"Checkers", 10, 0, 1, 0},  {"Iris Out", 10, 0, 1, 0},          {"Iris In", 10, 0, 1, 0},
    {"Starburst", 10, 0, 1, 0}, {"Jailbars", 16, 0, 1, 0},          {"Speed Box", 100, 0, 1, 0},
    {"Doors", 20, 0, 1, 602},   {"Shrink Box", 10, 0, 1, 0},        {"Grow Box", 10, 0, 1, 0},
    {"Corners", 10, 0, 1, 0},   {"Bubbles", 10, 0, 1, 0},           {"Clock", 10, 0, 1, 603},
    {"Cross Cut", 10, 0, 1, 0}, {"Switcheroo", 5, 0, 1, 604},
}};

// 23 bits take x^23 + x^18: x^23 alone repeats after 23 values, which would
// leave a 2560 x 1440 dissolve with 23 pixels shown before the final copy.
constexpr std::array<uint32_t, 31> kTapMasks{
    3,         6,         0xC,       0x14,       0x30,       0x60,       0xB8,       0x110,
    0x240,     0x500,     0xCA0,     0x1B00,     0x3500,     0x6000,     0xB400,     0x12000,
    0x20400,   0x72000,   0x90000,   0x140000,   0x300000,   0x420000,   0xD80000,   0x1200000,
    0x3880000, 0x7200000, 0x9000000, 0x14000000, 0x32800000, 0x48000000, 0xA3000000,
};

// Rectangles are half-open: [left, right) x [top, bottom).
struct Rect {
  int32_t left, top, right, bottom;
};

class Painter {
 public:
  explicit Painter(TransitionSurface& surface) : s_(surface) {}

  // Copies the new slide's pixels inside `r` (clipped to the screen).
  void Wipe(Rect r) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, s_.width);
    r.bottom = std::min(r.bottom, s_.height);
    if (r.left >= r.right || r.top >= r.bottom) return;
    Touch(r);
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(s_.width);
      std::copy(s_.next->begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(r.left)),
                s_.next->begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(r.right)),
                s_.screen->begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(r.left)));
    }
  }
  void WipeAll() { Wipe({0, 0, s_.width, s_.height}); }
  // Sleeps at least 1 ms; false when a key ends the effect.
  bool Pause(int32_t ms) const { return !s_.pause || s_.pause(std::max(ms, 1)); }

  void Present() const {
    if (s_.present) s_.present();
  }

  int32_t W() const { return s_.width; }
  int32_t H() const { return s_.height; }
  void SetPixel(int32_t x, int32_t y) {
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(s_.width) + static_cast<size_t>(x);
    (*s_.screen)[i] = (*s_.next)[i];
    Touch({x, y, x + 1, y + 1});
  }

 private:
  void Touch(const Rect& r) {
    ChangedArea& area = s_.changed;
    if (area.right <= area.left) {
      area = {r.left, r.top, r.right, r.bottom};
      return;
    }
    area = {std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
            std::max(area.bottom, r.bottom)};
  }

  TransitionSurface& s_;
};

void Slides(Painter& p, int32_t s, int32_t t, int32_t d) {
  const bool vertical = d == 2 || d == 4;
  const int32_t extent = vertical ? p.H() : p.W();
  const int32_t steps = extent / s;
  for (int32_t k = 0; k < steps; ++k) {
    const int32_t from = (d == 3 || d == 4) ? extent - (k + 1) * s : k * s;
    const int32_t to = from + s;
    p.Wipe(vertical ? Rect{0, from, p.W(), to} : Rect{from, 0, to, p.H()});
    if (!p.Pause(t)) return;
  }
}

void VenetianBlinds(Painter& p, int32_t s, int32_t t, int32_t d) {
  int32_t pitch = 100 - s;
  if (pitch < 1) pitch = 10;
  const bool vertical = d == 2 || d == 4;  // blinds across the width
  const int32_t extent = vertical ? p.W() : p.H();
  for (int32_t h = 2; h < pitch + 2; h += 2) {
    for (int32_t start = 0; start < extent; start += pitch) {
      const int32_t from = (d == 3 || d == 4) ? extent - start - h : start;
      const int32_t to = from + h;
      p.Wipe(vertical ? Rect{from, 0, to, p.H()} : Rect{0, from, p.W(), to});
    }
    if (!p.Pause(t)) return;
  }
}

void Dissolve(Painter& p) {
  auto bitCount = [](int32_t v) {
    int32_t n = 0;
    while (v > 0) {
      ++n;
      v >>= 1;
    }
    return n;
  };
  const int32_t rowBits = bitCount(p.H());
  const int32_t columnBits = bitCount(p.W());
  const uint32_t tap = DissolveTapMask(rowBits + columnBits);
  if (tap == 0) return;
  const uint32_t columnMask = (1u << columnBits) - 1;
  constexpr uint32_t kValuesPerPresent = 200000;
  uint32_t v = 1;
  uint32_t sincePresent = 0;
  do {
    const auto row = static_cast<int32_t>(v >> columnBits);
    const auto column = static_cast<int32_t>(v & columnMask);
    if (row < p.H() && column < p.W()) p.SetPixel(column, row);
    v = (v & 1) ? (v >> 1) ^ tap : v >> 1;
    if (++sincePresent == kValuesPerPresent) {
      sincePresent = 0;
      p.Present();
    }
  } while (v != 1);
  p.Present();
}

void Checkers(Painter& p, int32_t s) {
  constexpr int32_t kSquare = 27;
  const int32_t pause = std::abs(100 - s);
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t row = 0; row * kSquare < p.H(); ++row) {
      for (int32_t column = (row + pass) % 2; column * kSquare < p.W(); column += 2)
        p.Wipe({column * kSquare, row * kSquare, (column + 1) * kSquare, (row + 1) * kSquare});
      if (!p.Pause(pause)) return;
    }
  }
}

void Jailbars(Painter& p, int32_t s, int32_t t) {
  const int32_t w = s < 5 ? 7 : s;
  const int32_t bars = (p.W() + w - 1) / w;
  for (int32_t i = 0; i <= p.H() / 10 + 1; ++i) {
    for (int32_t bar = 0; bar < bars; ++bar) {
      const int32_t top = bar % 2 == 0 ? i * 10 : p.H() - (i + 1) * 10;
      p.Wipe({bar * w, top, (bar + 1) * w, top + 10});
    }
    if (!p.Pause(t)) return;
  }
}

void SpeedBox(Painter& p, int32_t s) {
  constexpr int32_t kBox = 30;
  const int32_t columns = (p.W() + kBox - 1) / kBox;
  for (int32_t row = 0; row * kBox < p.H(); ++row) {
    for (int32_t i = 0; i < columns; ++i) {
      const int32_t column = row % 2 == 0 ? i : columns - 1 - i;
      p.Wipe({column * kBox, row * kBox, (column + 1) * kBox, (row + 1) * kBox});
      if (!p.Pause(std::abs(s - 100))) return;
    }
  }
}

void Doors(Painter& p, int32_t s, int32_t t, int32_t d) {
  const int32_t w = s;
  const int32_t half = p.W() / 2;
  for (int32_t i = 0; i < p.W() / w / 2 + 1; ++i) {
    if (d == 2) {
      p.Wipe({half - (i + 1) * w, 0, half - i * w, p.H()});
      p.Wipe({half + i * w, 0, half + (i + 1) * w, p.H()});
    } else {
      p.Wipe({i * w, 0, (i + 1) * w, p.H()});
      p.Wipe({p.W() - (i + 1) * w, 0, p.W() - i * w, p.H()});
    }
    if (!p.Pause(t)) return;
  }
}

void Corners(Painter& p, int32_t s, int32_t t) {
  const int32_t c = s;
  const int32_t cx = p.W() / 2;
  const int32_t cy = p.H() / 2;
  const int32_t steps = std::max(p.W() / c / 2, p.H() / c / 2) + 1;
  for (int32_t i = 1; i <= steps; ++i) {
    p.Wipe({cx - i * c, 0, cx + i * c, p.H()});
    p.Wipe({0, cy - i * c, p.W(), cy + i * c});
    if (!p.Pause(t)) return;
  }
}

void CrossCut(Painter& p, int32_t t) {
  constexpr int32_t kPeriod = 40;
  for (int32_t i = 0; i < kPeriod; ++i) {
    for (int32_t x = i; x < p.W(); x += kPeriod) p.Wipe({x, 0, x + 1, p.H()});
    for (int32_t y = i; y < p.H(); y += kPeriod) p.Wipe({0, y, p.W(), y + 1});
    if (!p.Pause(t)) return;
  }
}

// Clock: a hand turns from the 3 o'clock line, each step showing a wedge of
// 360 / m degrees and 3 more, so that neighbouring wedges overlap. A pixel
// comes in with the first wedge that holds its centre.
void Clock(Painter& p, int32_t s, int32_t t, int32_t d) {
  const int32_t m = s == 100 ? 1 : 100 - s;
  const double step = 360.0 / m;
  const double cx = p.W() / 2.0;
  const double cy = p.H() / 2.0;
  std::vector<std::vector<int32_t>> byStep(static_cast<size_t>(m));
  for (int32_t y = 0; y < p.H(); ++y) {
    for (int32_t x = 0; x < p.W(); ++x) {
      double angle = std::atan2(cy - (y + 0.5), x + 0.5 - cx) * 180.0 / M_PI;
      if (angle < 0) angle += 360.0;
      if (d == 1 && angle > 0) angle = 360.0 - angle;  // clockwise turns in negative angles
      const int32_t first = angle < 3.0 ? 0 : std::min(m - 1, static_cast<int32_t>((angle - 3.0) / step));
      byStep[static_cast<size_t>(first)].push_back(y * p.W() + x);
    }
  }
  for (const std::vector<int32_t>& pixels : byStep) {
    for (const int32_t i : pixels) p.SetPixel(i % p.W(), i / p.W());
    if (!p.Pause(t)) return;
  }
}

}  // namespace

const TransitionInfo* FindTransition(int32_t number) {
  if (number < 1 || number > kTransitionCount) return nullptr;
  return &kTransitions[static_cast<size_t>(number - 1)];
}

bool TransitionHasOptions(int32_t number) {
  return FindTransition(number) != nullptr && number != 4 && number != 5 && number != 6 && number != 19;
}

int32_t MinimalRandom::Next() {
  constexpr int32_t kModulus = 2147483647;
  const int32_t hi = seed_ / 127773;
  const int32_t lo = seed_ % 127773;
  int32_t next = 16807 * lo - 2836 * hi;
  if (next <= 0) next += kModulus;
  seed_ = next;
  return next;
}

int32_t MinimalRandom::Below(int32_t limit) {
  const double fraction = 1.0 - static_cast<double>(Next()) / 2147483647.0;
  return static_cast<int32_t>(static_cast<double>(limit) * fraction);
}

uint32_t DissolveTapMask(int32_t bits) {
  if (bits < 2 || bits > 32) return 0;
  return kTapMasks[static_cast<size_t>(bits - 2)];
}

void RunTransition(int32_t number, TransitionSurface& surface, int32_t speed, int32_t delay, int32_t direction) {
  Painter painter(surface);
  const int32_t s = std::clamp(speed, 1, 100);
  const int32_t t = std::max(delay, 0);
  switch (number) {
    case 1: Slides(painter, s, t, std::clamp(direction, 1, 4)); break;
    case 2: VenetianBlinds(painter, s, t, std::clamp(direction, 1, 4)); break;
    case 5: Dissolve(painter); break;
    case 7: Checkers(painter, s); break;
    case 11: Jailbars(painter, s, t); break;
    case 12: SpeedBox(painter, s); break;
    case 13: Doors(painter, s, t, std::clamp(direction, 1, 2)); break;
    case 16: Corners(painter, s, t); break;
    case 18: Clock(painter, s, t, std::clamp(direction, 1, 2)); break;
    case 19: CrossCut(painter, t); break;
    default: break;
  }
  painter.WipeAll();
}

}  // namespace lm::presenter
