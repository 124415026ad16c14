#include "selection_modify.h"

#include <algorithm>
#include <functional>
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

// Grey dilation (or erosion) over the octagon as a square of half-side
// a = c - r followed by a diamond of radius b = 2r - c, the diamond as b
// steps over the 3 x 3 cross: about (2a + 2b) reads a pixel instead of
// (2r + 1)^2. Outside the padded area counts as 0.
template <typename Pick>
void Octagon(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride,
             uint8_t start, Pick pick) {
  KernelProgress progress(rows);
  const int32_t c = (3 * r + 1) / 2, a = c - r, b = 2 * r - c;
  // The work area: the result grown by r, read from the padded source.
  const int32_t h = rows + 2 * r, w = columns + 2 * r;
  std::vector<uint8_t> work(size_t(h) * size_t(w)), next(work.size());
  for (int32_t y = 0; y < h; ++y) std::copy_n(source + int64_t(y - r) * stride - r, w, &work[size_t(y) * w]);
  const auto at = [&](const std::vector<uint8_t>& v, int32_t y, int32_t x) -> uint8_t {
    return y < 0 || x < 0 || y >= h || x >= w ? 0 : v[size_t(y) * w + size_t(x)];
  };
  // The square: rows, then columns.
  for (int pass = 0; pass < 2 && a > 0; ++pass) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        uint8_t v = start;
        for (int32_t d = -a; d <= a; ++d) v = pick(v, pass == 0 ? at(work, y, x + d) : at(work, y + d, x));
        next[size_t(y) * w + size_t(x)] = v;
      }
    }
    work.swap(next);
  }
  for (int32_t step = 0; step < b; ++step) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        uint8_t v = pick(at(work, y, x), at(work, y - 1, x));
        v = pick(pick(v, at(work, y + 1, x)), pick(at(work, y, x - 1), at(work, y, x + 1)));
        next[size_t(y) * w + size_t(x)] = v;
      }
    }
    work.swap(next);
  }
  for (int32_t y = 0; y < rows; ++y) {
    std::copy_n(&work[size_t(y + r) * w + size_t(r)], columns, result + int64_t(y) * columns);
    progress.Step();
  }
}

uint8_t Larger(uint8_t p, uint8_t q) { return std::max(p, q); }
uint8_t Smaller(uint8_t p, uint8_t q) { return std::min(p, q); }

}  // namespace

void ExpandMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  Octagon(r, rows, columns, source, result, stride, 0, &Larger);
}

void ContractMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  Octagon(r, rows, columns, source, result, stride, 255, &Smaller);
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
