#include "selection_modify.h"

#include <algorithm>
#include <vector>

#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kMorphologyDoneText = 6020;

// The progress of one kernel: a step a line.
class KernelProgress {
 public:
  explicit KernelProgress(int32_t steps) { Host().SetProgressRange(0, steps); }
  void Step() { Host().UpdateProgress(1); }
  ~KernelProgress() { Host().EndProgress(); }
};

void ShowDone() {
  ToolString text;
  text.FromResource(kMorphologyDoneText);
  Host().SetStatusText(text.Text(), 3, 1);
}

struct Larger {
  uint8_t operator()(uint8_t p, uint8_t q) const { return std::max(p, q); }
};
struct Smaller {
  uint8_t operator()(uint8_t p, uint8_t q) const { return std::min(p, q); }
};

// Rows of `w` bytes: out row y = pick of in rows y - a .. y + a, rows past
// either end 0; or, with `across`, out[x] = pick of in[x - a .. x + a]
// along each row, bytes past either end 0. A running pick over blocks of
// 2a + 1 (one pick from the block's start and one from its end), so the
// cost does not grow with a; down the columns whole rows are picked at once.
template <typename Pick>
void RunningPick(int32_t h, int32_t w, int32_t pitch, const uint8_t* in, uint8_t* out, int32_t a, bool across,
                 Pick pick) {
  const int32_t k = 2 * a + 1;
  if (across) {
    const int32_t m = w + 2 * a;
    std::vector<uint8_t> ext(size_t(m), 0), left(size_t(m), 0), right(size_t(m), 0);
    for (int32_t y = 0; y < h; ++y) {
      std::copy_n(in + int64_t(y) * pitch, w, ext.data() + a);
      for (int32_t i = 0; i < m; ++i)
        left[size_t(i)] = i % k == 0 ? ext[size_t(i)] : pick(left[size_t(i - 1)], ext[size_t(i)]);
      for (int32_t i = m - 1; i >= 0; --i)
        right[size_t(i)] = i % k == k - 1 || i == m - 1 ? ext[size_t(i)] : pick(right[size_t(i + 1)], ext[size_t(i)]);
      uint8_t* row = out + int64_t(y) * pitch;
      for (int32_t x = 0; x < w; ++x) row[x] = pick(right[size_t(x)], left[size_t(x + 2 * a)]);
    }
    return;
  }
  const int32_t m = h + 2 * a;
  std::vector<uint8_t> left(size_t(m) * size_t(w)), right(left.size()), zero(size_t(w), 0);
  const auto row = [&](int32_t i) { return i < a || i >= h + a ? zero.data() : in + int64_t(i - a) * pitch; };
  const auto pickRows = [&](uint8_t* to, const uint8_t* p, const uint8_t* q) {
    for (int32_t x = 0; x < w; ++x) to[x] = pick(p[x], q[x]);
  };
  for (int32_t i = 0; i < m; ++i) {
    uint8_t* to = left.data() + size_t(i) * w;
    if (i % k == 0)
      std::copy_n(row(i), w, to);
    else
      pickRows(to, to - w, row(i));
  }
  for (int32_t i = m - 1; i >= 0; --i) {
    uint8_t* to = right.data() + size_t(i) * w;
    if (i % k == k - 1 || i == m - 1)
      std::copy_n(row(i), w, to);
    else
      pickRows(to, to + w, row(i));
  }
  for (int32_t y = 0; y < h; ++y)
    pickRows(out + int64_t(y) * pitch, right.data() + size_t(y) * w, left.data() + size_t(y + 2 * a) * w);
}

// Grey dilation (or erosion) over the octagon as a square of half-side
// a = c - r followed by a diamond of radius b = 2r - c, the square as a
// running pick along rows and then columns and the diamond as b steps over
// the 3 x 3 cross: a few reads a pixel for the square and five a step
// instead of (2r + 1)^2. Outside the padded area counts as 0.
template <typename Pick>
void Octagon(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride,
             Pick pick) {
  KernelProgress progress(rows);
  const int32_t c = (3 * r + 1) / 2, a = c - r, b = 2 * r - c;
  // The work area: the result grown by r, read from the padded source,
  // inside a frame of one pixel of 0 that the cross reads without checks.
  const int32_t h = rows + 2 * r, w = columns + 2 * r, pitch = w + 2;
  std::vector<uint8_t> work(size_t(h + 2) * size_t(pitch), 0), next(work.size(), 0);
  const auto line = [pitch](std::vector<uint8_t>& v, int32_t y) { return v.data() + size_t(y + 1) * pitch + 1; };
  for (int32_t y = 0; y < h; ++y) std::copy_n(source + int64_t(y - r) * stride - r, w, line(work, y));
  if (a > 0) {
    RunningPick(h, w, pitch, line(work, 0), line(next, 0), a, true, pick);
    RunningPick(h, w, pitch, line(next, 0), line(work, 0), a, false, pick);
  }
  for (int32_t step = 0; step < b; ++step) {
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* up = line(work, y - 1);
      const uint8_t* middle = line(work, y);
      const uint8_t* down = line(work, y + 1);
      uint8_t* out = line(next, y);
      for (int32_t x = 0; x < w; ++x)
        out[x] = pick(pick(pick(middle[x], up[x]), pick(down[x], middle[x - 1])), middle[x + 1]);
    }
    work.swap(next);
  }
  for (int32_t y = 0; y < rows; ++y) {
    std::copy_n(line(work, y + r) + r, columns, result + int64_t(y) * columns);
    progress.Step();
  }
}

}  // namespace

void ExpandMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  Octagon(r, rows, columns, source, result, stride, Larger{});
}

void ContractMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  Octagon(r, rows, columns, source, result, stride, Smaller{});
  ShowDone();
}

void SmoothMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  {
    KernelProgress progress(rows);
    // Sums over the padded area, one row and one column more: of the
    // nonzero cells and of their values.
    const int32_t h = rows + 2 * r, w = columns + 2 * r;
    std::vector<int64_t> count(size_t(h + 1) * size_t(w + 1)), sum(count.size());
    const auto cell = [&](int32_t y, int32_t x) { return size_t(y) * size_t(w + 1) + size_t(x); };
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* line = source + int64_t(y - r) * stride - r;
      for (int32_t x = 0; x < w; ++x) {
        count[cell(y + 1, x + 1)] = count[cell(y, x + 1)] + count[cell(y + 1, x)] - count[cell(y, x)] + (line[x] != 0);
        sum[cell(y + 1, x + 1)] = sum[cell(y, x + 1)] + sum[cell(y + 1, x)] - sum[cell(y, x)] + line[x];
      }
    }
    const int64_t n = int64_t(2 * r + 1) * (2 * r + 1);
    const auto box = [&](const std::vector<int64_t>& v, int32_t y, int32_t x) {
      const int32_t side = 2 * r + 1;
      return v[cell(y + side, x + side)] - v[cell(y, x + side)] - v[cell(y + side, x)] + v[cell(y, x)];
    };
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        const int64_t k = box(count, y, x);
        result[int64_t(y) * columns + x] = uint8_t(k > n / 2 ? box(sum, y, x) / k : 0);
      }
      progress.Step();
    }
  }
  ShowDone();
}

void BorderMask(int32_t r, int32_t rows, int32_t columns, uint8_t* source, uint8_t* result, int32_t stride) {
  {
    KernelProgress progress(3 * rows + 2 * columns);
    const auto src = [&](int32_t y, int32_t x) -> uint8_t& { return source[int64_t(y) * stride + x]; };
    const auto out = [&](int32_t y, int32_t x) -> uint8_t& { return result[int64_t(y) * columns + x]; };
    // The line: inside pixels beside an outside one; with an even width
    // also the outside pixels beside an inside one.
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        const uint8_t n[4] = {src(y, x - 1), src(y, x + 1), src(y - 1, x), src(y + 1, x)};
        const bool inside = src(y, x) > 127;
        bool edge = false;
        for (const uint8_t v : n) edge = edge || (inside ? v <= 127 : (r % 2 == 0 && v > 127));
        out(y, x) = edge ? 255 : 0;
      }
      progress.Step();
    }
    const float f = 255.0f / (float(r) + 1.0f);
    for (int32_t y = 0; y < rows; ++y) {
      float ramp = 0.0f;
      for (int32_t x = 0; x < columns; ++x) {
        if (out(y, x) == 255) {
          src(y, x) = 255;
          ramp = 255.0f - f;
        } else {
          src(y, x) = uint8_t(ramp);
          ramp -= f;
          if (ramp < 0.0f) ramp = 0.0f;
        }
      }
      progress.Step();
    }
    for (int32_t y = 0; y < rows; ++y) {
      float ramp = 0.0f;
      for (int32_t x = columns - 1; x >= 0; --x) {
        if (out(y, x) == 255) {
          src(y, x) = 255;
          ramp = 255.0f - f;
        } else {
          src(y, x) = std::max(src(y, x), uint8_t(std::max(ramp, 0.0f)));
          ramp = float(src(y, x)) - f;
        }
      }
      progress.Step();
    }
    for (int32_t x = 0; x < columns; ++x) {
      float ramp = 0.0f;
      for (int32_t y = 0; y < rows; ++y) {
        out(y, x) = std::max(src(y, x), uint8_t(ramp));
        ramp = float(out(y, x)) - f;
        if (ramp < 0.0f) ramp = 0.0f;
      }
      progress.Step();
    }
    for (int32_t x = 0; x < columns; ++x) {
      float ramp = 0.0f;
      for (int32_t y = rows - 1; y >= 0; --y) {
        const uint8_t m = std::max(src(y, x), out(y, x));
        out(y, x) = std::max(m, uint8_t(ramp));
        ramp = float(out(y, x)) - f;
        if (ramp < 0.0f) ramp = 0.0f;
      }
      progress.Step();
    }
  }
  ShowDone();
}

}  // namespace lm::brushwork
