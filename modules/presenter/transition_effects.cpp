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

  // Copies the new slide's pixels inside `r` (clipped to the screen) for
  // which `inside(x, y)` holds: the clipped copy through a shape.
  template <typename Inside>
  void WipeWhere(Rect r, const Inside& inside) {
    r = ClipToScreen(r);
    if (r.left >= r.right || r.top >= r.bottom) return;
    bool any = false;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        if (!inside(x, y)) continue;
        const size_t i = Index(x, y);
        (*s_.screen)[i] = (*s_.next)[i];
        any = true;
      }
    }
    if (any) Touch(r);
  }

  // Copies the new slide's `from` to the screen with its top left at (x, y),
  // clipped to both.
  void Blit(Rect from, int32_t x, int32_t y) {
    Rect source = ClipToScreen(from);
    x += source.left - from.left;
    y += source.top - from.top;
    const Rect to = ClipToScreen({x, y, x + source.right - source.left, y + source.bottom - source.top});
    source.left += to.left - x;
    source.top += to.top - y;
    if (to.left >= to.right || to.top >= to.bottom) return;
    Touch(to);
    for (int32_t row = 0; row < to.bottom - to.top; ++row)
      std::copy_n(s_.next->begin() + static_cast<std::ptrdiff_t>(Index(source.left, source.top + row)),
                  to.right - to.left, s_.screen->begin() + static_cast<std::ptrdiff_t>(Index(to.left, to.top + row)));
  }

  // Moves the screen's own pixels inside `r` by (dx, dy); what lands outside
  // the screen is lost and what the move uncovers keeps its pixels.
  void Scroll(Rect r, int32_t dx, int32_t dy) {
    r = ClipToScreen(r);
    if (r.left >= r.right || r.top >= r.bottom) return;
    const int32_t w = r.right - r.left;
    std::vector<uint32_t> moved(static_cast<size_t>(w) * static_cast<size_t>(r.bottom - r.top));
    for (int32_t y = r.top; y < r.bottom; ++y)
      std::copy_n(s_.screen->begin() + static_cast<std::ptrdiff_t>(Index(r.left, y)), w,
                  moved.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y - r.top) * static_cast<size_t>(w)));
    const Rect to = ClipToScreen({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
    if (to.left >= to.right || to.top >= to.bottom) return;
    Touch(to);
    for (int32_t y = to.top; y < to.bottom; ++y)
      std::copy_n(
          moved.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y - dy - r.top) * static_cast<size_t>(w) +
                                                      static_cast<size_t>(to.left - dx - r.left)),
          to.right - to.left, s_.screen->begin() + static_cast<std::ptrdiff_t>(Index(to.left, y)));
  }

  // Copies the whole new slide scaled into `to` (nearest pixel), clipped to
  // the screen.
  void Stretch(Rect to) {
    const int32_t tw = to.right - to.left;
    const int32_t th = to.bottom - to.top;
    const Rect clipped = ClipToScreen(to);
    if (tw <= 0 || th <= 0 || clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
    Touch(clipped);
    for (int32_t y = clipped.top; y < clipped.bottom; ++y) {
      const auto sy = static_cast<int32_t>(static_cast<int64_t>(y - to.top) * H() / th);
      for (int32_t x = clipped.left; x < clipped.right; ++x) {
        const auto sx = static_cast<int32_t>(static_cast<int64_t>(x - to.left) * W() / tw);
        (*s_.screen)[Index(x, y)] = (*s_.next)[Index(sx, sy)];
      }
    }
  }

  int32_t W() const { return s_.width; }
  int32_t H() const { return s_.height; }
  void SetPixel(int32_t x, int32_t y) {
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(s_.width) + static_cast<size_t>(x);
    (*s_.screen)[i] = (*s_.next)[i];
    Touch({x, y, x + 1, y + 1});
  }

 private:
  Rect ClipToScreen(Rect r) const {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s_.width), std::min(r.bottom, s_.height)};
  }
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(s_.width) + static_cast<size_t>(x);
  }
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

// The angle of the pixel's centre around the screen's centre, counter
// clockwise from the 3 o'clock line, in [0, 360).
double AngleAt(const Painter& p, int32_t x, int32_t y) {
  const double angle = std::atan2(p.H() / 2.0 - (y + 0.5), x + 0.5 - p.W() / 2.0) * 180.0 / M_PI;
  return angle < 0 ? angle + 360.0 : angle;
}

// Clock: a hand turns from the 3 o'clock line, each step showing a wedge of
// 360 / m degrees and 3 more, so that neighbouring wedges overlap. A pixel
// comes in with the first wedge that holds its centre.
void Clock(Painter& p, int32_t s, int32_t t, int32_t d) {
  const int32_t m = s == 100 ? 1 : 100 - s;
  const double step = 360.0 / m;
  std::vector<std::vector<int32_t>> byStep(static_cast<size_t>(m));
  for (int32_t y = 0; y < p.H(); ++y) {
    for (int32_t x = 0; x < p.W(); ++x) {
      double angle = AngleAt(p, x, y);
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

// The new image emerges at the horizontal centre line: its rows come in from
// its top just above the line and from its bottom just below it, while the
// parts already shown move apart.
void Horizon(Painter& p, int32_t s, int32_t t) {
  const int32_t k = s;
  const int32_t cy = p.H() / 2;
  for (int32_t i = 0; i < cy / k - 1; ++i) {
    p.Blit({0, i * k, p.W(), (i + 1) * k}, 0, cy - k);
    p.Blit({0, p.H() - (i + 1) * k, p.W(), p.H() - i * k}, 0, cy);
    p.Scroll({0, cy - (i + 1) * k, p.W(), cy}, 0, -k);
    p.Scroll({0, cy, p.W(), cy + (i + 1) * k}, 0, k);
    if (!p.Pause(t)) return;
  }
}

// Rows of cells from the top; each row wipes one cell more than it has
// columns, each a random column that has not come yet when one turns up in
// a few draws.
void Cascade(Painter& p, int32_t s, int32_t t) {
  constexpr int32_t kMaxCells = 29;
  constexpr int32_t kMaxDraws = 71;
  int32_t c = s;
  if (p.W() / c + 2 > kMaxCells) c = std::max(1, p.W() / (kMaxCells - 1));
  if (p.H() / c + 2 > kMaxCells) c = std::max(c, p.H() / (kMaxCells - 1));
  const int32_t columns = std::min(kMaxCells, p.W() / c + 2);
  const int32_t rows = std::min(kMaxCells, p.H() / c + 2);
  MinimalRandom random(columns);
  for (int32_t row = 0; row < rows; ++row) {
    std::vector<bool> shown(static_cast<size_t>(columns), false);
    for (int32_t cell = 0; cell <= columns; ++cell) {
      int32_t column = random.Below(columns);
      for (int32_t draws = 1; shown[static_cast<size_t>(column)] && draws < kMaxDraws; ++draws)
        column = random.Below(columns);
      shown[static_cast<size_t>(column)] = true;
      p.Wipe({column * c, row * c, (column + 1) * c, (row + 1) * c});
      if (!p.Pause(t / 2)) return;
    }
  }
}

// A full-width band around the centre line grows by s up and down, the whole
// new image squeezed into it.
void StretchOut(Painter& p, int32_t s, int32_t t) {
  const int32_t cy = p.H() / 2;
  for (int32_t i = 1; i <= cy / s; ++i) {
    p.Stretch({0, cy - i * s, p.W(), cy + i * s});
    if (!p.Pause(t)) return;
  }
}

// The rectangle the iris and box effects start from and what each step
// moves its sides by (inwards when positive).
struct BoxSteps {
  Rect start;
  int32_t dx = 0, dy = 0, steps = 0;
  Rect At(int32_t i) const {
    return {start.left + i * dx, start.top + i * dy, start.right - i * dx, start.bottom - i * dy};
  }
};

// `enlarge` starts from the rectangle (grown by the 42 % amounts) and
// shrinks it; otherwise it starts from the centre point and grows.
BoxSteps SizeRule(int32_t w, int32_t h, int32_t s, bool enlarge, bool grow42) {
  const int32_t gw = grow42 ? w * 42 / 100 : 0;
  const int32_t gh = grow42 ? h * 42 / 100 : 0;
  const int32_t longer = std::max(w + gw, h + gh);
  const int32_t shorter = std::min(w + gw, h + gh);
  BoxSteps box;
  box.steps = (shorter / 2) / s;
  const int32_t longStep = box.steps > 0 ? (longer / 2) / box.steps : 0;
  const bool wide = w + gw >= h + gh;
  box.dx = wide ? longStep : s;
  box.dy = wide ? s : longStep;
  if (enlarge) {
    box.start = {-gw / 2, -gh / 2, w + gw / 2, h + gh / 2};
  } else {
    box.start = {w / 2, h / 2, w / 2, h / 2};
    box.dx = -box.dx;
    box.dy = -box.dy;
  }
  return box;
}

// Whether the pixel's centre lies in the ellipse that fills `r`.
bool InEllipse(const Rect& r, int32_t x, int32_t y) {
  const double rx = (r.right - r.left) / 2.0;
  const double ry = (r.bottom - r.top) / 2.0;
  if (rx <= 0 || ry <= 0) return false;
  const double u = (x + 0.5 - (r.left + rx)) / rx;
  const double v = (y + 0.5 - (r.top + ry)) / ry;
  return u * u + v * v <= 1.0;
}

bool InRect(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

enum class BoxEffect { kIrisOut, kIrisIn, kShrinkBox, kGrowBox };

void Box(Painter& p, BoxEffect effect, int32_t s, int32_t t) {
  const bool enlarge = effect == BoxEffect::kIrisIn || effect == BoxEffect::kShrinkBox;
  const bool grow42 = effect == BoxEffect::kIrisOut || effect == BoxEffect::kIrisIn;
  const BoxSteps box = SizeRule(p.W(), p.H(), s, enlarge, grow42);
  const Rect screen{0, 0, p.W(), p.H()};
  for (int32_t i = 1; i <= box.steps; ++i) {
    const Rect r = box.At(i);
    switch (effect) {
      case BoxEffect::kIrisOut: p.WipeWhere(r, [&](int32_t x, int32_t y) { return InEllipse(r, x, y); }); break;
      case BoxEffect::kIrisIn: p.WipeWhere(screen, [&](int32_t x, int32_t y) { return !InEllipse(r, x, y); }); break;
      case BoxEffect::kShrinkBox: p.WipeWhere(screen, [&](int32_t x, int32_t y) { return !InRect(r, x, y); }); break;
      case BoxEffect::kGrowBox: p.Wipe(r); break;
    }
    if (!p.Pause(t)) return;
  }
}

// Wedges of a degrees, shown as pairs of opposite wedges in random order.
void Starburst(Painter& p, int32_t s, int32_t t) {
  int32_t a = std::max(s, 4);
  while ((360 / a) % 2 != 0) ++a;
  const int32_t pairs = 360 / a / 2;
  const Rect screen{0, 0, p.W(), p.H()};
  const auto showPair = [&](int32_t k) {
    p.WipeWhere(screen, [&](int32_t x, int32_t y) {
      const auto wedge = static_cast<int32_t>(AngleAt(p, x, y)) / a;
      return wedge == k || wedge == k + pairs;
    });
  };
  std::vector<bool> shown(static_cast<size_t>(pairs), false);
  MinimalRandom random(pairs);
  for (int32_t i = 0; i + 1 < pairs; ++i) {
    int32_t k = 0;
    do {
      k = random.Below(pairs - 1);
    } while (shown[static_cast<size_t>(k)]);
    shown[static_cast<size_t>(k)] = true;
    showPair(k);
    if (!p.Pause(t)) return;
  }
  const auto last = std::find(shown.begin(), shown.end(), false);
  showPair(static_cast<int32_t>(last - shown.begin()));
  p.Pause(t);
}

// 410 circles on a grid of 16 columns, in random cells.
void Bubbles(Painter& p, int32_t t) {
  constexpr int32_t kCircles = 410;
  constexpr int32_t kColumns = 16;
  const int32_t b = p.W() / kColumns + 2;
  MinimalRandom random(kCircles);
  for (int32_t k = 0; k < kCircles; ++k) {
    const int32_t v = random.Below(kCircles);
    const int32_t top = b * (v / kColumns) - b;
    const int32_t left = b * (v % kColumns);
    const Rect square{left, top, left + 2 * b, top + 2 * b};
    p.WipeWhere(square, [&](int32_t x, int32_t y) { return InEllipse(square, x, y); });
    if (!p.Pause(t)) return;
  }
}

// The screen's content is pushed out one step at a time in direction d
// (1 left, 2 right, 3 up, 4 down) and the new image follows it in.
void Switcheroo(Painter& p, int32_t s, int32_t t, int32_t d) {
  const int32_t m = std::max(1, 100 - s);
  const bool across = d <= 2;
  const int32_t q = (across ? p.W() : p.H()) / m;
  if (q <= 0) return;
  const Rect screen{0, 0, p.W(), p.H()};
  for (int32_t i = 0; i < m; ++i) {
    switch (d) {
      case 1:
        p.Scroll(screen, -q, 0);
        p.Blit({i * q, 0, (i + 1) * q, p.H()}, p.W() - q, 0);
        break;
      case 2:
        p.Scroll(screen, q, 0);
        p.Blit({p.W() - (i + 1) * q, 0, p.W() - i * q, p.H()}, 0, 0);
        break;
      case 3:
        p.Scroll(screen, 0, -q);
        p.Blit({0, i * q, p.W(), (i + 1) * q}, 0, p.H() - q);
        break;
      default:
        p.Scroll(screen, 0, q);
        p.Blit({0, p.H() - (i + 1) * q, p.W(), p.H() - i * q}, 0, 0);
        break;
    }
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
    case 3: Horizon(painter, s, t); break;
    case 4: Cascade(painter, s, t); break;
    case 5: Dissolve(painter); break;
    case 6: StretchOut(painter, s, t); break;
    case 7: Checkers(painter, s); break;
    case 8: Box(painter, BoxEffect::kIrisOut, s, t); break;
    case 9: Box(painter, BoxEffect::kIrisIn, s, t); break;
    case 10: Starburst(painter, s, t); break;
    case 11: Jailbars(painter, s, t); break;
    case 12: SpeedBox(painter, s); break;
    case 13: Doors(painter, s, t, std::clamp(direction, 1, 2)); break;
    case 14: Box(painter, BoxEffect::kShrinkBox, s, t); break;
    case 15: Box(painter, BoxEffect::kGrowBox, s, t); break;
    case 16: Corners(painter, s, t); break;
    case 17: Bubbles(painter, t); break;
    case 18: Clock(painter, s, t, std::clamp(direction, 1, 2)); break;
    case 19: CrossCut(painter, t); break;
    case 20: Switcheroo(painter, s, t, std::clamp(direction, 1, 4)); break;
    default: break;
  }
  painter.WipeAll();
}

}  // namespace lm::presenter
