#include "outline_generators.h"

#include <array>
#include <vector>

namespace lm::shapekit {
namespace {

constexpr uint32_t kSymmetryTopBottom = 1;
constexpr uint32_t kSymmetryLeftRight = 16;
constexpr uint32_t kPrefixBlockArrows = 0x54;
constexpr std::array<uint32_t, 8> kCategoryPrefix = {0, 0x54, 0x58, 0x59, 0x5A, 0x55, 0x5B, 0x5C};

enum Direction : uint32_t { kDown = 1, kLeft = 2, kUp = 3, kRight = 4 };

double FromFixed(uint32_t word) { return double(int32_t(word)) / 65536.0; }

// Where copy k of a mirrored template outline puts a point (V, H).
ShapePoint Mirrored(uint32_t symmetry, int copy, double v, double h) {
  const bool topBottom = (symmetry & kSymmetryTopBottom) != 0, leftRight = (symmetry & kSymmetryLeftRight) != 0;
  if (topBottom && leftRight) {
    switch (copy) {
      case 0: return {0.25 + 0.5 * v, 0.625 + 0.375 * h};
      case 1: return {0.625 + 0.375 * v, 0.25 + 0.5 * h};
      case 2: return {0.25 + 0.5 * v, 0.375 * (1 - h)};
      default: return {0.375 * (1 - v), 0.25 + 0.5 * h};
    }
  }
  if (topBottom) return copy == 0 ? ShapePoint{0.5 * v, h} : ShapePoint{0.5 + 0.5 * (1 - v), h};
  if (leftRight) return copy == 0 ? ShapePoint{v, 0.5 * h} : ShapePoint{v, 0.5 + 0.5 * (1 - h)};
  return {v, h};
}

// The right-pointing arrow's vertices, turned to `direction`.
std::array<ShapePoint, 8> ArrowVertices(uint32_t direction) {
  constexpr std::array<ShapePoint, 8> kRight = {
      {{0.25, 0}, {0.25, 0.75}, {0, 0.75}, {0.5, 1}, {1, 0.75}, {0.75, 0.75}, {0.75, 0}, {0.25, 0}}};
  std::array<ShapePoint, 8> out = kRight;
  for (ShapePoint& p : out) {
    const ShapePoint r = p;
    switch (direction) {
      case kDown: p = {r.h, 1 - r.v}; break;
      case kLeft: p = {1 - r.v, 1 - r.h}; break;
      case kUp: p = {1 - r.h, r.v}; break;
      default: break;
    }
  }
  return out;
}

struct ArmPlace {
  double sv, sh, ov, oh;
};

ArmPlace PlaceOfArm(uint32_t symmetry, uint32_t arm, uint32_t d0) {
  const bool topBottom = (symmetry & kSymmetryTopBottom) != 0, leftRight = (symmetry & kSymmetryLeftRight) != 0;
  const bool vertical0 = d0 == kDown || d0 == kUp;
  if (topBottom && leftRight) {
    switch (arm) {
      case kDown: return {0.375, 0.5, 0.625, 0.25};
      case kLeft: return {0.5, 0.375, 0.25, 0};
      case kUp: return {0.375, 0.5, 0, 0.25};
      default: return {0.5, 0.375, 0.25, 0.625};
    }
  }
  if (topBottom) {
    switch (arm) {
      case kDown:
        return vertical0 ? ArmPlace{0.5, 1, 0.5, 0} : ArmPlace{0.375, 2.0 / 3, 0.625, d0 == kLeft ? 1.0 / 3 : 0};
      case kUp: return vertical0 ? ArmPlace{0.5, 1, 0, 0} : ArmPlace{0.375, 2.0 / 3, 0, d0 == kLeft ? 1.0 / 3 : 0};
      case kLeft: return {0.5, 0.5, 0.25, 0};
      default: return {0.5, 0.5, 0.25, 0.5};
    }
  }
  if (leftRight) {
    switch (arm) {
      case kDown: return {0.5, 0.5, 0.5, 0.25};
      case kUp: return {0.5, 0.5, 0, 0.25};
      case kLeft: return !vertical0 ? ArmPlace{1, 0.5, 0, 0} : ArmPlace{2.0 / 3, 0.375, d0 == kUp ? 1.0 / 3 : 0, 0};
      default: return !vertical0 ? ArmPlace{1, 0.5, 0, 0.5} : ArmPlace{2.0 / 3, 0.375, d0 == kUp ? 1.0 / 3 : 0, 0.625};
    }
  }
  return {1, 1, 0, 0};
}

void Repeat(std::vector<ShapePoint>& out, const ShapePoint& p, int times) { out.insert(out.end(), size_t(times), p); }

}  // namespace

std::vector<uint32_t> BlockArrowArms(uint32_t symmetry, uint32_t d) {
  symmetry &= kSymmetryTopBottom | kSymmetryLeftRight;
  const bool topBottom = (symmetry & kSymmetryTopBottom) != 0, leftRight = (symmetry & kSymmetryLeftRight) != 0;
  std::vector<uint32_t> arms{d};
  if (topBottom && leftRight) {
    for (int n = 0; n < 3; ++n) arms.push_back(arms.back() == kRight ? kDown : arms.back() + 1);
  } else if (topBottom) {
    const size_t count = d == kDown || d == kUp ? 2 : 3;
    while (arms.size() < count) arms.push_back(arms.back() == kDown || arms.back() == kLeft ? kUp : kDown);
  } else if (leftRight) {
    const size_t count = d == kLeft || d == kRight ? 2 : 3;
    while (arms.size() < count) arms.push_back(arms.back() == kLeft || arms.back() == kUp ? kRight : kLeft);
  }
  return arms;
}

uint32_t ShapeTypeOf(uint32_t category, uint32_t index) {
  if (category < 1 || category >= kCategoryPrefix.size()) return 0;
  return kCategoryPrefix[category] * 256 + index;
}

OutlineGenerator GeneratorForType(uint32_t shapeType) {
  const uint32_t prefix = shapeType / 256;
  if (prefix == kPrefixBlockArrows) return &GenerateBlockArrowPath;
  for (size_t n = 2; n < kCategoryPrefix.size(); ++n) {
    if (kCategoryPrefix[n] == prefix) return &GenerateTemplatePath;
  }
  return nullptr;
}

std::optional<GeneratedOutline> GenerateTemplatePath(const TemplateChunks& chunks) {
  const std::optional<std::vector<uint32_t>> q = chunks.Words(kTagOutline);
  // A template without an outline has nothing to copy.
  if (!q || q->size() < 2) return std::nullopt;
  const uint32_t symmetry = chunks.Word(kTagSymmetry, 0) & 0xFF;
  const bool topBottom = (symmetry & kSymmetryTopBottom) != 0, leftRight = (symmetry & kSymmetryLeftRight) != 0;
  const int copies = topBottom && leftRight ? 4 : topBottom || leftRight ? 2 : 1;
  const size_t pairs = q->size() / 2;
  GeneratedOutline out;
  out.takesText = chunks.Has(kTagTakesText);
  out.path.subpathCount = double(copies) * ((*q)[0] + 1.0);
  out.path.records.reserve(size_t(copies) * pairs);
  double number = out.path.subpathCount - 1;
  for (int copy = 0; copy < copies; ++copy) {
    size_t at = 0;
    while (at + 1 < q->size()) {
      const uint32_t following = (*q)[at], count = (*q)[at + 1];
      if (count > (q->size() - at - 2) / 2) return std::nullopt;
      out.path.records.push_back({number--, double(count)});
      for (uint32_t n = 0; n < count; ++n) {
        const size_t p = at + 2 + 2 * n;
        out.path.records.push_back(Mirrored(symmetry, copy, FromFixed((*q)[p]), FromFixed((*q)[p + 1])));
      }
      at += 2 + 2 * size_t(count);
      if (following == 0) break;
    }
  }
  return out;
}

std::optional<GeneratedOutline> GenerateBlockArrowPath(const TemplateChunks& chunks) {
  const uint32_t direction = chunks.Word(kTagDirection, kRight);
  if (direction < kDown || direction > kRight) return std::nullopt;
  const uint32_t symmetry = chunks.Word(kTagSymmetry, 0) & (kSymmetryTopBottom | kSymmetryLeftRight);
  const std::vector<uint32_t> arms = BlockArrowArms(symmetry, direction);
  GeneratedOutline out;
  out.takesText = chunks.Has(kTagTakesText);
  const size_t points = 28 * arms.size();
  out.path.subpathCount = 1;
  out.path.records.push_back({0, double(points)});
  std::vector<std::array<ShapePoint, 8>> placed;
  for (uint32_t arm : arms) {
    const ArmPlace place = PlaceOfArm(symmetry, arm, direction);
    std::array<ShapePoint, 8> vertices = ArrowVertices(arm);
    for (ShapePoint& p : vertices) p = {place.sv * p.v + place.ov, place.sh * p.h + place.oh};
    placed.push_back(vertices);
  }
  std::vector<ShapePoint>& r = out.path.records;
  for (size_t a = 0; a < placed.size(); ++a) {
    const std::array<ShapePoint, 8>& v = placed[a];
    if (symmetry == 0) {
      Repeat(r, v[0], 2);
      for (size_t i = 1; i < 7; ++i) Repeat(r, v[i], 4);
      Repeat(r, v[7], 2);
      continue;
    }
    // Six segments of the arm, then the straight one to the next arm's
    // start (the last arm's back to the first's).
    Repeat(r, v[0], 2);
    for (size_t i = 1; i < 7; ++i) Repeat(r, v[i], 4);
    Repeat(r, placed[(a + 1) % placed.size()][0], 2);
  }
  return out;
}

}  // namespace lm::shapekit
