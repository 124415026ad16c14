#include "psd_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

// Where the value of descriptor item `key` of `type` starts: after its key
// as the descriptor writes it (a length word, 0 for a four-character key,
// then the key) and its type; null when the block holds none with `need`
// bytes of value.
const uint8_t* FindItem(const uint8_t* data, uint64_t size, const std::string& key, const char* type, size_t need) {
  std::string pattern(4, '\0');
  if (key.size() != 4) StoreBE32(reinterpret_cast<uint8_t*>(pattern.data()), uint32_t(key.size()));
  pattern += key + type;
  const auto* end = data + size;
  const auto* found = std::search(data, end, pattern.begin(), pattern.end());
  if (found == end || size_t(end - found) < pattern.size() + need) return nullptr;
  return found + pattern.size();
}

bool DoubleAt(const uint8_t* at, double& value) {
  if (at == nullptr) return false;
  const uint64_t bits = uint64_t(LoadBE32(at)) << 32 | LoadBE32(at + 4);
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value);
}

bool FindDouble(const uint8_t* data, uint64_t size, const char (&key)[5], double& value) {
  return DoubleAt(FindItem(data, size, std::string(key, 4), "doub", 8), value);
}

bool FindAll(const uint8_t* data, uint64_t size, std::initializer_list<const char*> keys, double* out) {
  for (const char* key : keys) {
    char k[5] = {};
    std::memcpy(k, key, 4);
    if (!FindDouble(data, size, k, *out++)) return false;
  }
  return true;
}

uint8_t Byte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Vector mask flags: the mask is inverted, or switched off.
constexpr uint32_t kVectorInverted = 1, kVectorDisabled = 4;
constexpr uint64_t kVectorHead = 8, kRecord = 26;

struct Point {
  double x, y;
};

// One subpath flattened to a closed polygon, with how it meets the shape
// before it (0 exclude, 1 combine, 2 subtract, 3 intersect, -1 with the one
// before it).
struct Outline {
  std::vector<Point> points;
  int16_t operation = 1;
  bool closed = true;
};

Point KnotPoint(const uint8_t* p, int32_t rows, int32_t cols) {
  const double v = int32_t(LoadBE32(p)) / 16777216.0, h = int32_t(LoadBE32(p + 4)) / 16777216.0;
  return {h * cols, v * rows};
}

void AddCubic(std::vector<Point>& out, Point a, Point b, Point c, Point d) {
  const double length =
      std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y) + std::hypot(d.x - c.x, d.y - c.y);
  const int steps = std::clamp(int(length / 2.0), 1, 256);
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
    out.push_back({wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y});
  }
}

// The subpaths of the path records, each knot's leaving handle, the next
// knot's preceding handle and its anchor making one cubic segment.
std::vector<Outline> ReadOutlines(const uint8_t* records, uint64_t count, int32_t rows, int32_t cols,
                                  bool& initialFill) {
  std::vector<Outline> outlines;
  struct Knot {
    Point preceding, anchor, leaving;
  };
  std::vector<Knot> knots;
  int16_t operation = 1;
  bool closed = true;
  const auto finish = [&] {
    if (knots.size() < 2) {
      knots.clear();
      return;
    }
    Outline outline;
    outline.operation = operation;
    outline.closed = closed;
    outline.points.push_back(knots[0].anchor);
    // An open subpath is filled as if closed by a straight line back to
    // its first knot, which the polygon's last edge is.
    for (size_t i = 0; i + (closed ? 0 : 1) < knots.size(); ++i) {
      const Knot& from = knots[i];
      const Knot& to = knots[(i + 1) % knots.size()];
      AddCubic(outline.points, from.anchor, from.leaving, to.preceding, to.anchor);
    }
    outlines.push_back(std::move(outline));
    knots.clear();
  };
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* r = records + i * kRecord;
    const uint16_t selector = LoadBE16(r);
    if (selector == 0 || selector == 3) {
      finish();
      operation = int16_t(LoadBE16(r + 4));
      closed = selector == 0;
    } else if (selector == 1 || selector == 2 || selector == 4 || selector == 5) {
      knots.push_back({KnotPoint(r + 2, rows, cols), KnotPoint(r + 10, rows, cols), KnotPoint(r + 18, rows, cols)});
    } else if (selector == 8) {
      initialFill = LoadBE16(r + 2) != 0;
    }
  }
  finish();
  return outlines;
}

// Coverage of a group of outlines (even-odd: where they overlap an odd
// number of times) over `area`, 0..1 a pixel: eight sub-rows a pixel, each
// span's columns weighted by how much of them it covers.
std::vector<float> Rasterise(const std::vector<const Outline*>& group, const Rect32& area) {
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  std::vector<float> plane(size_t(width) * size_t(height), 0.0f);
  constexpr int kSub = 8;
  std::vector<double> crossings;
  for (int32_t row = 0; row < height; ++row) {
    float* out = plane.data() + size_t(row) * size_t(width);
    for (int s = 0; s < kSub; ++s) {
      const double y = area.top + row + (s + 0.5) / kSub;
      crossings.clear();
      for (const Outline* outline : group) {
        const std::vector<Point>& p = outline->points;
        for (size_t i = 0; i < p.size(); ++i) {
          const Point a = p[i], b = p[(i + 1) % p.size()];
          if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const double x0 = std::max(crossings[i] - area.left, 0.0);
        const double x1 = std::min(crossings[i + 1] - area.left, double(width));
        for (int32_t c = int32_t(x0); c < width && c < x1; ++c)
          out[c] += float((std::min(x1, c + 1.0) - std::max(x0, double(c))) / kSub);
      }
    }
  }
  return plane;
}

}  // namespace

bool ReadSolidFillColour(const uint8_t* data, uint64_t size, PsdColour& colour) {
  colour.model = 0;
  double* c = colour.components;
  if (FindAll(data, size, {"Rd  ", "Grn ", "Bl  "}, c)) {
    colour.model = kFillRgb;
  } else if (FindAll(data, size, {"Cyn ", "Mgnt", "Ylw ", "Blck"}, c)) {
    colour.model = kFillCmyk;
  } else if (FindAll(data, size, {"Lmnc", "A   ", "B   "}, c)) {
    colour.model = kFillLab;
  } else if (FindAll(data, size, {"Gry "}, c)) {
    colour.model = kFillGrey;
  }
  return colour.model != 0;
}

bool ReadShapeStroke(const uint8_t* data, uint64_t size, PsdFill& fill) {
  const uint8_t* enabled = FindItem(data, size, "strokeEnabled", "bool", 1);
  if (enabled == nullptr || *enabled == 0) return false;
  const uint8_t* fillEnabled = FindItem(data, size, "fillEnabled", "bool", 1);
  fill.fillEnabled = fillEnabled == nullptr || *fillEnabled != 0 ? 1 : 0;
  // Unit doubles: the unit's four characters before the value.
  double value = 0;
  if (const uint8_t* at = FindItem(data, size, "strokeStyleLineWidth", "UntF", 12);
      DoubleAt(at ? at + 4 : nullptr, value))
    fill.strokeWidth = std::max(value, 0.0);
  if (const uint8_t* at = FindItem(data, size, "strokeStyleOpacity", "UntF", 12);
      DoubleAt(at ? at + 4 : nullptr, value))
    fill.strokeOpacity = std::clamp(value / 100.0, 0.0, 1.0);
  const auto names = [&](const std::string& text) {
    return std::search(data, data + size, text.begin(), text.end()) != data + size;
  };
  fill.strokeAlign = names("strokeStyleAlignInside")    ? kStrokeInside
                     : names("strokeStyleAlignOutside") ? kStrokeOutside
                                                        : kStrokeCentred;
  fill.stroke = ReadSolidFillColour(data, size, fill.strokeColour) ? 1 : 0;
  return true;
}

bool ColourChannelValues(const PsdColour& colour, int16_t mode, uint8_t out[4]) {
  const double* c = colour.components;
  switch (colour.model) {
    case kFillRgb:
      if (mode != kModeRGB) return false;
      for (int i = 0; i < 3; ++i) out[i] = Byte(c[i]);
      return true;
    case kFillGrey:
      if (mode != kModeGray) return false;
      out[0] = Byte(255.0 - c[0] * 255.0 / 100.0);
      return true;
    case kFillCmyk:
      if (mode != kModeCMYK) return false;
      for (int i = 0; i < 4; ++i) out[i] = Byte(255.0 - c[i] * 255.0 / 100.0);
      return true;
    case kFillLab:
      if (mode != kModeLab) return false;
      out[0] = Byte(c[0] * 255.0 / 100.0);
      out[1] = Byte(c[1] + 128.0);
      out[2] = Byte(c[2] + 128.0);
      return true;
    default: return false;
  }
}

bool StrokeChannelValues(const PsdFill& fill, int16_t mode, uint8_t out[4]) {
  return fill.stroke != 0 && ColourChannelValues(fill.strokeColour, mode, out);
}

std::vector<uint8_t> StrokeCoverage(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols,
                                    const Rect32& area, double width) {
  const int32_t cols = std::max(area.right - area.left, 0), rows = std::max(area.bottom - area.top, 0);
  std::vector<uint8_t> coverage(size_t(cols) * size_t(rows), 0);
  if (block.size() < kVectorHead) return coverage;
  bool initialFill = false;
  const std::vector<Outline> outlines = ReadOutlines(block.data() + kVectorHead, (block.size() - kVectorHead) / kRecord,
                                                     canvasRows, canvasCols, initialFill);
  const double half = width / 2;
  for (const Outline& outline : outlines) {
    const std::vector<Point>& p = outline.points;
    const size_t edges = outline.closed ? p.size() : p.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
      const Point a = p[i], b = p[(i + 1) % p.size()];
      // The pixels near the edge, each covered by how far its centre lies
      // within half the width of it (one pixel of smoothing).
      const int32_t top = std::max(int32_t(std::floor(std::min(a.y, b.y) - half - 1)) - area.top, 0);
      const int32_t bottom = std::min(int32_t(std::ceil(std::max(a.y, b.y) + half + 1)) - area.top, rows);
      const int32_t left = std::max(int32_t(std::floor(std::min(a.x, b.x) - half - 1)) - area.left, 0);
      const int32_t right = std::min(int32_t(std::ceil(std::max(a.x, b.x) + half + 1)) - area.left, cols);
      const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
      for (int32_t r = top; r < bottom; ++r) {
        for (int32_t c = left; c < right; ++c) {
          const double x = area.left + c + 0.5, y = area.top + r + 0.5;
          const double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
          const double d = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
          uint8_t& out = coverage[size_t(r) * size_t(cols) + size_t(c)];
          out = std::max(out, uint8_t(std::lround(std::clamp(half + 0.5 - d, 0.0, 1.0) * 255.0)));
        }
      }
    }
  }
  return coverage;
}

std::vector<uint8_t> VectorMaskCoverage(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols,
                                        const Rect32& area) {
  const int32_t width = std::max(area.right - area.left, 0), height = std::max(area.bottom - area.top, 0);
  std::vector<uint8_t> coverage(size_t(width) * size_t(height), 255);
  if (block.size() < kVectorHead) return coverage;
  const uint32_t flags = LoadBE32(block.data() + 4);
  if ((flags & kVectorDisabled) != 0) return coverage;
  bool initialFill = false;
  const std::vector<Outline> outlines = ReadOutlines(block.data() + kVectorHead, (block.size() - kVectorHead) / kRecord,
                                                     canvasRows, canvasCols, initialFill);
  std::vector<float> mask(coverage.size(), initialFill && outlines.empty() ? 1.0f : 0.0f);
  // Outlines marked -1 join the shape before them; each shape then meets
  // what the ones before it made by its operation.
  bool first = true;
  for (size_t i = 0; i < outlines.size();) {
    std::vector<const Outline*> group{&outlines[i]};
    const int16_t operation = outlines[i].operation;
    for (++i; i < outlines.size() && outlines[i].operation == -1; ++i) group.push_back(&outlines[i]);
    const std::vector<float> plane = Rasterise(group, area);
    for (size_t p = 0; p < mask.size(); ++p) {
      float& m = mask[p];
      const float s = std::min(plane[p], 1.0f);
      if ((operation == 2 || operation == 3) && first) m = 1 - m;
      if (operation == 0)
        m = m + s - 2 * m * s;
      else if (operation == 2)
        m = std::max(0.0f, m - s);
      else if (operation == 3)
        m = m * s;
      else
        m = m + s - m * s;
    }
    first = false;
  }
  const bool inverted = (flags & kVectorInverted) != 0;
  for (size_t p = 0; p < mask.size(); ++p) {
    const float m = std::clamp(inverted ? 1 - mask[p] : mask[p], 0.0f, 1.0f);
    coverage[p] = uint8_t(std::lround(m * 255.0f));
  }
  return coverage;
}

namespace {

int16_t CoverageOf(const PsdFill& fill, const Rect32& area, int32_t canvasRows, int32_t canvasCols,
                   std::vector<uint8_t>& coverage) {
  try {
    coverage = VectorMaskCoverage(fill.vectorMask, canvasRows, canvasCols, area);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  return 0;
}

}  // namespace

std::vector<uint8_t> AlignedStroke(const PsdFill& fill, int32_t canvasRows, int32_t canvasCols, const Rect32& area) {
  if (fill.strokeAlign == kStrokeCentred)
    return StrokeCoverage(fill.vectorMask, canvasRows, canvasCols, area, fill.strokeWidth);
  std::vector<uint8_t> stroke = StrokeCoverage(fill.vectorMask, canvasRows, canvasCols, area, 2 * fill.strokeWidth);
  const std::vector<uint8_t> shape = VectorMaskCoverage(fill.vectorMask, canvasRows, canvasCols, area);
  for (size_t p = 0; p < stroke.size(); ++p) {
    const uint32_t side = fill.strokeAlign == kStrokeInside ? shape[p] : 255u - shape[p];
    stroke[p] = uint8_t((stroke[p] * side + 127) / 255);
  }
  return stroke;
}

int16_t PaintFill(const PsdFill& fill, ImageDoc& image, const Rect32& area, int32_t canvasRows, int32_t canvasCols,
                  const PsdFillPixels* pixels) {
  ChannelService& channels = *Services().channel;
  const int16_t colours = Host().GetModeChannelCount(image.mode);
  uint8_t values[4] = {}, strokeValues[4] = {};
  if (image.channelCount <= colours) return -1;
  if (pixels == nullptr && !ColourChannelValues(fill.colour, image.mode, values)) return -1;
  const bool stroked = StrokeChannelValues(fill, image.mode, strokeValues);
  std::vector<uint8_t> coverage, stroke;
  if (int16_t e = CoverageOf(fill, area, canvasRows, canvasCols, coverage)) return e;
  if (pixels != nullptr) {
    if (pixels->opacity.size() != coverage.size()) return -1;
    for (size_t p = 0; p < coverage.size(); ++p) coverage[p] = uint8_t((coverage[p] * pixels->opacity[p] + 127) / 255);
  }
  const Rect32 all{0, 0, image.height, image.width};
  if (!stroked && pixels == nullptr) {
    for (int16_t c = 0; c < colours; ++c) {
      if (int32_t e = channels.FillChannel(image.channels[c].channel, values[c])) return int16_t(e);
    }
    return int16_t(channels.WriteChannelRect(image.channels[colours].channel, &all, coverage.data(), image.width, 1));
  }
  std::vector<uint8_t> plane;
  std::vector<float> strokeShare(coverage.size(), 0.0f);
  try {
    if (stroked) stroke = AlignedStroke(fill, canvasRows, canvasCols, area);
    plane.resize(coverage.size());
  } catch (const std::bad_alloc&) {
    return -108;
  }
  // The stroke over the fill: its share of each pixel, and the whole's.
  for (size_t p = 0; p < coverage.size() && stroked; ++p) {
    const float s = float(stroke[p] / 255.0 * fill.strokeOpacity);
    const float f = fill.fillEnabled != 0 ? coverage[p] / 255.0f : 0.0f;
    const float alpha = s + f * (1 - s);
    strokeShare[p] = alpha > 0 ? s / alpha : 0.0f;
    coverage[p] = uint8_t(std::lround(alpha * 255.0f));
  }
  for (int16_t c = 0; c < colours; ++c) {
    for (size_t p = 0; p < plane.size(); ++p) {
      const double value = pixels != nullptr ? pixels->planes[c][p] : values[c];
      plane[p] = uint8_t(std::lround(value + (strokeValues[c] - value) * strokeShare[p]));
    }
    if (int32_t e = channels.WriteChannelRect(image.channels[c].channel, &all, plane.data(), image.width, 1))
      return int16_t(e);
  }
  return int16_t(channels.WriteChannelRect(image.channels[colours].channel, &all, coverage.data(), image.width, 1));
}

bool VectorMaskBounds(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols, Rect32& bounds) {
  if (block.size() < kVectorHead) return false;
  bool initialFill = false;
  const std::vector<Outline> outlines = ReadOutlines(block.data() + kVectorHead, (block.size() - kVectorHead) / kRecord,
                                                     canvasRows, canvasCols, initialFill);
  double top = 1e300, left = 1e300, bottom = -1e300, right = -1e300;
  for (const Outline& outline : outlines) {
    for (const Point& p : outline.points) {
      top = std::min(top, p.y), left = std::min(left, p.x);
      bottom = std::max(bottom, p.y), right = std::max(right, p.x);
    }
  }
  if (bottom < top || right < left) return false;
  const auto clampTo = [](double v, double limit) { return int32_t(std::clamp(v, -limit, limit)); };
  bounds = {clampTo(std::floor(top), 1e9), clampTo(std::floor(left), 1e9), clampTo(std::ceil(bottom), 1e9),
            clampTo(std::ceil(right), 1e9)};
  return true;
}

int16_t MaskOfVectorMask(const PsdFill& fill, const Rect32& area, int32_t canvasRows, int32_t canvasCols,
                         ImageDoc** mask) {
  std::vector<uint8_t> coverage;
  if (int16_t e = CoverageOf(fill, area, canvasRows, canvasCols, coverage)) return e;
  if (std::all_of(coverage.begin(), coverage.end(), [](uint8_t v) { return v == 255; })) return 0;
  const int32_t rows = area.bottom - area.top, cols = area.right - area.left;
  ImageDocService& images = *Services().imageDoc;
  if (int32_t e = images.NewImageDoc(kModeGray, rows, cols, mask)) return int16_t(e);
  const Rect32 all{0, 0, rows, cols};
  const int32_t status =
      Services().channel->WriteChannelRect((*mask)->channels[0].channel, &all, coverage.data(), cols, 1);
  if (status != 0) {
    images.DisposeImageDoc(*mask);
    *mask = nullptr;
  }
  return int16_t(status);
}

}  // namespace lm::photolayers
