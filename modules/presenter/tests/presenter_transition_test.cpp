// The slide transitions: what each step reveals, against a per-pixel model of
// the effect, the final full copy, keys and the random orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "transition_effects.h"

namespace lm::presenter {
namespace {

// A screen of zeros and a new slide whose every pixel is non-zero; each pause
// keeps the screen as a frame and answers `keepGoing` for the frame's index.
struct Stage {
  Stage(int32_t w, int32_t h) : screen(static_cast<size_t>(w * h), 0), next(static_cast<size_t>(w * h)) {
    for (size_t i = 0; i < next.size(); ++i) next[i] = static_cast<uint32_t>(i + 1);
    surface.width = w;
    surface.height = h;
    surface.screen = &screen;
    surface.next = &next;
    surface.pause = [this](int32_t ms) {
      frames.push_back(screen);
      pauses.push_back(ms);
      return !stopAt || frames.size() < stopAt;
    };
    surface.present = [this] { presented.push_back(screen); };
  }
  bool Revealed(const std::vector<uint32_t>& frame, int32_t x, int32_t y) const {
    return frame[static_cast<size_t>(y * surface.width + x)] != 0;
  }
  // The first pixel where `frame` and the model differ, or "".
  std::string Mismatch(const std::vector<uint32_t>& frame, const std::function<bool(int32_t, int32_t)>& model) const {
    for (int32_t y = 0; y < surface.height; ++y)
      for (int32_t x = 0; x < surface.width; ++x)
        if (Revealed(frame, x, y) != model(x, y))
          return "pixel " + std::to_string(x) + "," + std::to_string(y) + (model(x, y) ? " hidden" : " shown");
    return "";
  }

  std::vector<uint32_t> screen, next;
  std::vector<std::vector<uint32_t>> frames, presented;
  std::vector<int32_t> pauses;
  size_t stopAt = 0;
  TransitionSurface surface;
};

// One effect played with one speed and direction, its step count and a
// model of each step.
template <typename Model>
struct EffectCase {
  const char* what;
  int32_t number, speed, direction;
  size_t frames;
  Model revealed;
};

TEST(TransitionTable, NamesDefaultsAndOptions) {
  ASSERT_EQ(FindTransition(0), nullptr);
  ASSERT_EQ(FindTransition(21), nullptr);
  EXPECT_STREQ(FindTransition(1)->name, "Slides");
  EXPECT_STREQ(FindTransition(18)->name, "Clock");
  EXPECT_STREQ(FindTransition(20)->name, "Switcheroo");
  EXPECT_EQ(FindTransition(12)->speed, 100);
  EXPECT_EQ(FindTransition(13)->directionMenu, 602);
  for (int32_t n = 1; n <= kTransitionCount; ++n)
    EXPECT_EQ(TransitionHasOptions(n), n != 4 && n != 5 && n != 6 && n != 19) << n;
  EXPECT_FALSE(TransitionHasOptions(0));
}

TEST(TransitionRandom, MinimalStandardSequence) {
  MinimalRandom random(1);
  EXPECT_EQ(random.Next(), 16807);
  EXPECT_EQ(random.Next(), 282475249);
  EXPECT_EQ(random.Next(), 1622650073);
  MinimalRandom long_run(1);
  int32_t last = 0;
  for (int i = 0; i < 10000; ++i) last = long_run.Next();
  EXPECT_EQ(last, 1043618065);  // the generator's published check value
  MinimalRandom below(1);
  EXPECT_EQ(below.Below(410), static_cast<int32_t>(410 * (1.0 - 16807.0 / 2147483647.0)));
}

TEST(Transitions, EveryEffectEndsWithTheWholeNewSlide) {
  for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{64, 48}, {101, 37}, {3, 2}}) {
    for (int32_t number = 0; number <= 21; ++number) {
      for (const int32_t speed : {0, 10, 100, 150}) {
        for (int32_t direction = 0; direction <= 5; ++direction) {
          Stage stage(w, h);
          RunTransition(number, stage.surface, speed, 0, direction);
          ASSERT_EQ(stage.screen, stage.next) << number << " " << w << "x" << h << " s" << speed << " d" << direction;
          for (const int32_t ms : stage.pauses) ASSERT_GE(ms, 1);
        }
      }
    }
  }
}

TEST(Transitions, AKeyEndsTheEffectWithTheWholeNewSlide) {
  for (int32_t number = 1; number <= kTransitionCount; ++number) {
    if (number == 5) continue;  // Dissolve does not look at the keys
    Stage stage(200, 150);
    stage.stopAt = 1;
    RunTransition(number, stage.surface, 10, 5, 1);
    EXPECT_EQ(stage.frames.size(), 1u) << number;
    EXPECT_NE(stage.frames.front(), stage.next) << number;
    EXPECT_EQ(stage.screen, stage.next) << number;
  }
}

TEST(Transitions, StepsRevealWhatEachEffectShows) {
  constexpr int32_t W = 203, H = 151;
  // `revealed` after step k (from 0).
  using Case = EffectCase<std::function<bool(size_t, int32_t, int32_t)>>;
  const auto band = [](int32_t v, int32_t extent, size_t k, int32_t width, bool fromEnd) {
    const int32_t edge = static_cast<int32_t>(k + 1) * width;
    return fromEnd ? v >= extent - edge : v < edge;
  };
  const int32_t pitch = 100 - 12;
  const auto square = [](int32_t v) { return v / 27; };
  const int32_t rows = (H + 26) / 27;
  const auto inEllipse = [](int32_t x, int32_t y, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return false;
    const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  // Starburst's pairs of opposite wedges in the order the generator seeded
  // with the pair count gives; the last is the one never drawn.
  const auto starburstOrder = [](int32_t pairs) {
    std::vector<int32_t> order;
    std::vector<bool> seen(static_cast<size_t>(pairs), false);
    MinimalRandom random(pairs);
    while (static_cast<int32_t>(order.size()) < pairs - 1) {
      const int32_t k = random.Below(pairs - 1);
      if (seen[static_cast<size_t>(k)]) continue;
      seen[static_cast<size_t>(k)] = true;
      order.push_back(k);
    }
    order.push_back(pairs - 1);
    return order;
  };
  const std::vector<int32_t> starburst10 = starburstOrder(18), starburst9 = starburstOrder(20);
  const auto pairShown = [&](const std::vector<int32_t>& order, int32_t degrees, size_t k, int32_t x, int32_t y) {
    double a = std::atan2(H / 2.0 - (y + 0.5), x + 0.5 - W / 2.0) * 180.0 / M_PI;
    if (a < 0) a += 360.0;
    const auto pair = static_cast<int32_t>(a) / degrees % static_cast<int32_t>(order.size());
    for (size_t i = 0; i <= k; ++i)
      if (order[i] == pair) return true;
    return false;
  };
  const Case cases[] = {
      {"slides left to right", 1, 10, 1, W / 10,
       [&](size_t k, int32_t x, int32_t) { return band(x, W, k, 10, false); }},
      {"slides top down", 1, 10, 2, H / 10, [&](size_t k, int32_t, int32_t y) { return band(y, H, k, 10, false); }},
      {"slides right to left", 1, 7, 3, W / 7, [&](size_t k, int32_t x, int32_t) { return band(x, W, k, 7, true); }},
      {"slides bottom up", 1, 10, 4, H / 10, [&](size_t k, int32_t, int32_t y) { return band(y, H, k, 10, true); }},
      {"blinds top to bottom", 2, 12, 1, static_cast<size_t>((pitch + 1) / 2),
       [&](size_t k, int32_t, int32_t y) { return y % pitch < static_cast<int32_t>(2 + 2 * k); }},
      {"blinds right to left", 2, 60, 4, 20,
       [&](size_t k, int32_t x, int32_t) { return (W - 1 - x) % 40 < static_cast<int32_t>(2 + 2 * k); }},
      {"checkers", 7, 10, 1, static_cast<size_t>(2 * rows),
       [&](size_t k, int32_t x, int32_t y) {
         const auto row = static_cast<size_t>(square(y));
         const bool first = (square(x) + square(y)) % 2 == 0;
         if (k < static_cast<size_t>(rows)) return first && row <= k;
         return first || row <= k - static_cast<size_t>(rows);
       }},
      {"cross cut", 19, 10, 1, 40,
       [&](size_t k, int32_t x, int32_t y) {
         return x % 40 <= static_cast<int32_t>(k) || y % 40 <= static_cast<int32_t>(k);
       }},
      {"doors outside in", 13, 20, 1, static_cast<size_t>(W / 20 / 2 + 1),
       [&](size_t k, int32_t x, int32_t) { return band(x, W, k, 20, false) || band(x, W, k, 20, true); }},
      {"doors inside out", 13, 20, 2, static_cast<size_t>(W / 20 / 2 + 1),
       [&](size_t k, int32_t x, int32_t) {
         return std::abs(2 * x + 1 - 2 * (W / 2)) <= static_cast<int32_t>(2 * (k + 1) * 20);
       }},
      // Grow and shrink: 7 steps of 10 along the short side, 101 / 7 = 14
      // along the long one.
      {"grow box", 15, 10, 1, 7,
       [&](size_t k, int32_t x, int32_t y) {
         const auto i = static_cast<int32_t>(k + 1);
         return x >= W / 2 - 14 * i && x < W / 2 + 14 * i && y >= H / 2 - 10 * i && y < H / 2 + 10 * i;
       }},
      {"shrink box", 14, 10, 1, 7,
       [&](size_t k, int32_t x, int32_t y) {
         const auto i = static_cast<int32_t>(k + 1);
         return x < 14 * i || x >= W - 14 * i || y < 10 * i || y >= H - 10 * i;
       }},
      // The iris works on the rectangle grown by 42 %: 288 x 214, so 10 steps
      // of 10 and 144 / 10 = 14.
      {"iris out", 8, 10, 1, 10,
       [&](size_t k, int32_t x, int32_t y) {
         const double i = static_cast<double>(k + 1);
         return inEllipse(x, y, W / 2, H / 2, 14 * i, 10 * i);
       }},
      {"iris in", 9, 10, 1, 10,
       [&](size_t k, int32_t x, int32_t y) {
         const double i = static_cast<double>(k + 1);
         const double left = -(W * 42 / 100) / 2, right = W + (W * 42 / 100) / 2;
         const double top = -(H * 42 / 100) / 2, bottom = H + (H * 42 / 100) / 2;
         return !inEllipse(x, y, (left + right) / 2, (top + bottom) / 2, (right - left) / 2 - 14 * i,
                           (bottom - top) / 2 - 10 * i);
       }},
      {"starburst of 10 degrees", 10, 10, 1, 18,
       [&](size_t k, int32_t x, int32_t y) { return pairShown(starburst10, 10, k, x, y); }},
      {"starburst of 7 raised to 9 degrees", 10, 7, 1, 20,
       [&](size_t k, int32_t x, int32_t y) { return pairShown(starburst9, 9, k, x, y); }},
      {"corners", 16, 10, 1, static_cast<size_t>(W / 10 / 2 + 1),
       [&](size_t k, int32_t x, int32_t y) {
         const auto reach = static_cast<int32_t>(k + 1) * 10;
         return std::abs(2 * x + 1 - 2 * (W / 2)) <= 2 * reach || std::abs(2 * y + 1 - 2 * (H / 2)) <= 2 * reach;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage(W, H);
    RunTransition(c.number, stage.surface, c.speed, 0, c.direction);
    ASSERT_EQ(stage.frames.size(), c.frames);
    for (size_t k = 0; k < stage.frames.size(); ++k)
      ASSERT_EQ(stage.Mismatch(stage.frames[k], [&](int32_t x, int32_t y) { return c.revealed(k, x, y); }), "")
          << "step " << k;
  }
}

// Effects that move pixels: after each step every screen pixel holds the new
// slide's pixel the model names (its index, or -1 for the old screen).
TEST(Transitions, StepsMoveTheNewSlideAsEachEffectDoes) {
  constexpr int32_t W = 203, H = 151;
  // `revealed` names the source pixel after step i (from 0).
  using Case = EffectCase<std::function<int64_t(int32_t, int32_t, int32_t)>>;
  const auto at = [](int32_t x, int32_t y) { return static_cast<int64_t>(y) * W + x; };
  constexpr int32_t k = 5, cy = H / 2;
  const Case cases[] = {
      // Rows from the new slide's top rise above the centre line and rows from
      // its bottom sink below it, each band kept in order.
      {"horizon", 3, k, 1, static_cast<size_t>(cy / k - 1),
       [&](int32_t i, int32_t x, int32_t y) -> int64_t {
         if (y >= cy - (i + 2) * k && y < cy - k) return at(x, y + (i + 2) * k - cy);
         if (y >= cy - k && y < cy) return at(x, y + (i + 1) * k - cy);
         if (y >= cy && y < cy + k) return at(x, H - (i + 1) * k + y - cy);
         if (y >= cy + k && y < cy + (i + 2) * k) return at(x, H + y - cy - (i + 2) * k);
         return -1;
       }},
      // The whole slide squeezed into a band growing by 10 each way.
      {"stretch out", 6, 10, 1, static_cast<size_t>(cy / 10),
       [&](int32_t i, int32_t x, int32_t y) -> int64_t {
         const int32_t top = cy - (i + 1) * 10, height = 2 * (i + 1) * 10;
         if (y < std::max(top, 0) || y >= top + height) return -1;
         return at(x, (y - top) * H / height);
       }},
      // Speed 90: ten steps of W / 10 = 20 or H / 10 = 15 pixels.
      {"switcheroo left", 20, 90, 1, 10,
       [&](int32_t i, int32_t x, int32_t y) -> int64_t {
         return x >= W - (i + 1) * 20 ? at(x - W + (i + 1) * 20, y) : -1;
       }},
      {"switcheroo right", 20, 90, 2, 10,
       [&](int32_t i, int32_t x, int32_t y) -> int64_t { return x < (i + 1) * 20 ? at(x + W - (i + 1) * 20, y) : -1; }},
      {"switcheroo up", 20, 90, 3, 10,
       [&](int32_t i, int32_t x, int32_t y) -> int64_t {
         return y >= H - (i + 1) * 15 ? at(x, y - H + (i + 1) * 15) : -1;
       }},
      {"switcheroo down", 20, 90, 4, 10,
       [&](int32_t i, int32_t x, int32_t y) -> int64_t { return y < (i + 1) * 15 ? at(x, y + H - (i + 1) * 15) : -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage(W, H);
    RunTransition(c.number, stage.surface, c.speed, 0, c.direction);
    ASSERT_EQ(stage.frames.size(), c.frames);
    for (size_t i = 0; i < stage.frames.size(); ++i) {
      for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
          const int64_t from = c.revealed(static_cast<int32_t>(i), x, y);
          const uint32_t expected = from < 0 ? 0 : stage.next[static_cast<size_t>(from)];
          ASSERT_EQ(stage.frames[i][static_cast<size_t>(at(x, y))], expected)
              << "step " << i << " pixel " << x << "," << y;
        }
      }
    }
  }
}

// The random orders: each step adds one cell or circle, drawn from the
// generator seeded as the effect says.
TEST(Transitions, CascadeAndBubblesFollowTheirRandomOrders) {
  constexpr int32_t W = 203, H = 151;
  const auto expectSteps = [](Stage& stage, const std::vector<std::function<bool(int32_t, int32_t)>>& pieces) {
    ASSERT_EQ(stage.frames.size(), pieces.size());
    std::vector<bool> model(stage.next.size(), false);
    for (size_t k = 0; k < pieces.size(); ++k) {
      for (int32_t y = 0; y < stage.surface.height; ++y)
        for (int32_t x = 0; x < stage.surface.width; ++x)
          if (pieces[k](x, y)) model[static_cast<size_t>(y * stage.surface.width + x)] = true;
      ASSERT_EQ(
          stage.Mismatch(stage.frames[k],
                         [&](int32_t x, int32_t y) { return model[static_cast<size_t>(y * stage.surface.width + x)]; }),
          "")
          << "step " << k;
    }
  };
  {
    SCOPED_TRACE("cascade");
    // 12-pixel cells: 203 / 12 + 2 = 18 columns and 151 / 12 + 2 = 14 rows,
    // 19 cells a row, a column drawn again (71 draws at most) while shown.
    constexpr int32_t c = 12, columns = 18, rows = 14;
    MinimalRandom random(columns);
    std::vector<std::function<bool(int32_t, int32_t)>> cells;
    for (int32_t row = 0; row < rows; ++row) {
      std::vector<bool> shown(columns, false);
      for (int32_t n = 0; n <= columns; ++n) {
        int32_t column = random.Below(columns);
        for (int draws = 1; draws < 71 && shown[static_cast<size_t>(column)]; ++draws) column = random.Below(columns);
        shown[static_cast<size_t>(column)] = true;
        cells.emplace_back([=](int32_t x, int32_t y) { return x / c == column && y / c == row; });
      }
    }
    Stage stage(W, H);
    RunTransition(4, stage.surface, 12, 9, 1);
    expectSteps(stage, cells);
    EXPECT_EQ(stage.pauses, std::vector<int32_t>(cells.size(), 4));  // half the step delay
  }
  {
    SCOPED_TRACE("bubbles");
    // Cell b = 203 / 16 + 2 = 14; circle v fills the 28-pixel square at
    // (14 (v mod 16), 14 (v / 16) - 14).
    constexpr int32_t b = W / 16 + 2;
    MinimalRandom random(410);
    std::vector<std::function<bool(int32_t, int32_t)>> circles;
    for (int n = 0; n < 410; ++n) {
      const int32_t v = random.Below(410);
      const double cx = b * (v % 16) + b, cy = b * (v / 16) - b + b;
      circles.emplace_back([=](int32_t x, int32_t y) {
        const double u = (x + 0.5 - cx) / b, w = (y + 0.5 - cy) / b;
        return u * u + w * w <= 1.0;
      });
    }
    Stage stage(W, H);
    RunTransition(17, stage.surface, 10, 0, 1);
    expectSteps(stage, circles);
  }
}

TEST(Transitions, ClockTurnsItsHandInOverlappingWedges) {
  constexpr int32_t W = 120, H = 90;
  // Clockwise is negative angles from the 3 o'clock line; wedge i spans
  // [i * step, i * step + step + 3) degrees in the turning direction.
  const auto shown = [&](int32_t steps, int32_t direction, size_t k, int32_t x, int32_t y) {
    const double step = 360.0 / steps;
    double a = std::atan2(H / 2.0 - (y + 0.5), x + 0.5 - W / 2.0) * 180.0 / M_PI;
    if (direction == 1) a = -a;
    a = std::fmod(a + 360.0, 360.0);
    for (size_t i = 0; i <= k; ++i)
      if (a >= static_cast<double>(i) * step && a < static_cast<double>(i + 1) * step + 3.0) return true;
    return false;
  };
  for (const int32_t direction : {1, 2}) {
    SCOPED_TRACE(direction);
    Stage stage(W, H);
    RunTransition(18, stage.surface, 90, 0, direction);
    ASSERT_EQ(stage.frames.size(), 10u);
    for (size_t k = 0; k < stage.frames.size(); ++k)
      ASSERT_EQ(stage.Mismatch(stage.frames[k], [&](int32_t x, int32_t y) { return shown(10, direction, k, x, y); }),
                "")
          << "step " << k;
  }
  // A quarter turn clockwise shows the lower right quarter.
  Stage quarter(W, H);
  RunTransition(18, quarter.surface, 96, 0, 1);
  EXPECT_TRUE(quarter.Revealed(quarter.frames[0], W - 1, H - 1));
  EXPECT_FALSE(quarter.Revealed(quarter.frames[0], W - 1, 0));
  // Speed 100 is one step.
  Stage fastest(W, H);
  RunTransition(18, fastest.surface, 100, 0, 1);
  EXPECT_EQ(fastest.frames.size(), 1u);
  EXPECT_EQ(fastest.frames[0], fastest.next);
}

TEST(Transitions, RowAndBoxPausesFollowTheSpeed) {
  Stage checkers(60, 60);
  RunTransition(7, checkers.surface, 10, 0, 1);
  EXPECT_EQ(checkers.pauses, std::vector<int32_t>(6, 90));
  Stage boxes(90, 60);
  RunTransition(12, boxes.surface, 40, 0, 1);
  EXPECT_EQ(boxes.pauses, std::vector<int32_t>(6, 60));
  // Serpentine: the second row runs right to left.
  EXPECT_TRUE(boxes.Revealed(boxes.frames[3], 89, 59));
  EXPECT_FALSE(boxes.Revealed(boxes.frames[3], 0, 59));
}

TEST(Transitions, DissolveShowsEveryPixelOnceWithoutPausing) {
  for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{64, 48}, {1024, 768}, {2560, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Stage stage(w, h);
    RunTransition(5, stage.surface, 10, 50, 1);
    EXPECT_TRUE(stage.pauses.empty());
    ASSERT_FALSE(stage.presented.empty());
    // The register never holds 0, so the corner pixel waits for the final copy.
    const std::string mismatch =
        stage.Mismatch(stage.presented.back(), [](int32_t x, int32_t y) { return x != 0 || y != 0; });
    EXPECT_EQ(mismatch, "");
    if (w == 1024) {
      EXPECT_EQ(stage.presented.size(), 2097151u / 200000u + 1);
    }
    EXPECT_EQ(stage.screen, stage.next);
  }
}

}  // namespace
}  // namespace lm::presenter
