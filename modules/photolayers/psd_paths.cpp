#include "psd_paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr int32_t kFractionOne = 1 << 24;
constexpr int32_t kFractionLeast = -0x10000000, kFractionMost = 0x0FFFFFFF;

uint16_t Selector(const uint8_t* record) { return LoadBE16(record); }

PsdKnot ReadKnot(const uint8_t* record) {
  auto at = [record](int i) { return int32_t(LoadBE32(record + 2 + 4 * i)); };
  return {{at(0), at(1)}, {at(2), at(3)}, {at(4), at(5)}};
}

FixedPoint ToPoints(const PsdFraction& f, Fixed height, Fixed width) {
  return {MulDiv(f.v, height, kFractionOne), MulDiv(f.h, width, kFractionOne)};
}

int32_t ToFraction(Fixed value, Fixed origin, Fixed extent) {
  const int64_t span = int64_t(extent) - origin;
  if (span == 0) return 0;
  // Rounded as MulDiv rounds, in 64 bits, then held to what a record carries.
  const int64_t numerator = (int64_t(value) - origin) * kFractionOne;
  const int64_t magnitude = (std::llabs(numerator) + std::llabs(span) / 2) / std::llabs(span);
  const int64_t rounded = (numerator < 0) != (span < 0) ? -magnitude : magnitude;
  return int32_t(std::clamp<int64_t>(rounded, kFractionLeast, kFractionMost));
}

bool Collinear(const PsdKnot& k) {
  const int64_t cross = int64_t(k.preceding.v - k.anchor.v) * (k.anchor.h - k.leaving.h) -
                        int64_t(k.anchor.v - k.leaving.v) * (k.preceding.h - k.anchor.h);
  return std::llabs(cross) <= 2;
}

}  // namespace

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
  const int64_t result = negative ? -magnitude : magnitude;
  return result > INT32_MAX || result < INT32_MIN ? -1 : int32_t(result);
}

void PsdReadPathResource(const uint8_t* data, const uint8_t* pascalName, int32_t size, PsdPathList& list,
                         int16_t heightPoints, int16_t widthPoints) {
  const int32_t count = size / kPathRecordSize;
  if (data == nullptr || count < 3) return;
  auto record = [data](int32_t i) { return data + size_t(i) * kPathRecordSize; };
  int32_t at = Selector(record(0)) == kPathFillRule ? 1 : 0;
  std::vector<std::vector<PsdKnot>> subpaths;
  size_t knots = 0;
  while (at < count) {
    const uint16_t selector = Selector(record(at));
    if (selector != kPathClosedLength && selector != kPathOpenLength) break;
    const int32_t n = LoadBE16(record(at) + 2);
    // A count that runs past the resource is not followed.
    if (n > count - at - 1) break;
    std::vector<PsdKnot>& subpath = subpaths.emplace_back();
    for (int32_t k = 0; k < n; ++k) subpath.push_back(ReadKnot(record(at + 1 + k)));
    knots += size_t(n);
    at += n + 1;
  }
  if (knots == 0) return;
  auto path = std::make_unique<PsdPathRecord>();
  const size_t nameLength = pascalName != nullptr ? pascalName[0] : 0;
  if (nameLength > 0) std::memcpy(path->name, pascalName + 1, nameLength);
  path->points.reserve(knots * 4);
  const Fixed height = Fixed(int32_t(heightPoints) * 65536), width = Fixed(int32_t(widthPoints) * 65536);
  for (const std::vector<PsdKnot>& subpath : subpaths) {
    const size_t n = subpath.size();
    if (n == 0) continue;
    // Every subpath closes back to its first knot, open or not.
    for (size_t s = 0; s < n; ++s) {
      const PsdKnot& from = subpath[s];
      const PsdKnot& to = subpath[(s + 1) % n];
      path->points.push_back(ToPoints(from.anchor, height, width));
      path->points.push_back(ToPoints(from.leaving, height, width));
      path->points.push_back(ToPoints(to.preceding, height, width));
      path->points.push_back(ToPoints(to.anchor, height, width));
    }
    path->subpathPoints.push_back(uint32_t(4 * n));
  }
  list.paths.push_back(std::move(path));
}

std::vector<PsdSubpath> SegmentsToSubpaths(const FixedPoint* points, const int32_t* subpathPoints, int32_t subpathCount,
                                           const FixedRect& bounds) {
  std::vector<PsdSubpath> result;
  size_t first = 0;
  auto fraction = [&bounds](const FixedPoint& p) {
    return PsdFraction{ToFraction(p.v, bounds.top, bounds.bottom), ToFraction(p.h, bounds.left, bounds.right)};
  };
  for (int32_t s = 0; s < subpathCount; ++s) {
    const int32_t m = subpathPoints[s];
    PsdSubpath& subpath = result.emplace_back();
    const FixedPoint* p = points + first;
    first += size_t(std::max(m, 0));
    const int32_t n = m / 4;
    if (n < 1) continue;
    auto segment = [p](int32_t i, int32_t j) { return p[4 * i + j]; };
    for (int32_t i = 0; i < n; ++i) {
      const FixedPoint preceding = i == 0 ? segment(0, 1) : segment(i - 1, 2);
      subpath.knots.push_back({fraction(preceding), fraction(segment(i, 0)), fraction(segment(i, 1))});
    }
    const FixedPoint last = segment(n - 1, 3);
    if (segment(0, 0) == last) {
      subpath.closed = 1;
      subpath.knots[0].preceding = fraction(segment(n - 1, 2));
    } else {
      subpath.knots.push_back({fraction(segment(n - 1, 2)), fraction(last), fraction(last)});
    }
  }
  return result;
}

std::vector<PsdSubpath> ObjectPathToSubpaths(ObjectRef object, const FixedRect& bounds) {
  if (object == kNoObject) return {};
  KnifePath path{};
  if (Host().GetObjectBezierPath(object, nullptr, 1, &path) != 0) return {};
  std::vector<FixedPoint> points(size_t(std::max(path.totalPoints, 0)));
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = {DoubleToFixed(path.points[2 * i + 1]), DoubleToFixed(path.points[2 * i])};
  std::vector<PsdSubpath> subpaths = SegmentsToSubpaths(points.data(), path.counts, path.subpathCount, bounds);
  Host().FreeMemBlock(path.counts);
  Host().FreeMemBlock(path.points);
  return subpaths;
}

int32_t PsdPathResourceSize(int32_t knots, int32_t subpaths) {
  return knots == 0 && subpaths == 0 ? 0 : (knots + subpaths + 1) * kPathRecordSize;
}

std::vector<uint8_t> PsdPathResourceBytes(const std::vector<PsdSubpath>& subpaths) {
  int32_t knots = 0;
  for (const PsdSubpath& s : subpaths) knots += int32_t(s.knots.size());
  std::vector<uint8_t> bytes(size_t(PsdPathResourceSize(knots, int32_t(subpaths.size()))), 0);
  if (bytes.empty()) return bytes;
  uint8_t* out = bytes.data();
  StoreBE16(out, kPathFillRule);
  out += kPathRecordSize;
  for (const PsdSubpath& s : subpaths) {
    StoreBE16(out, s.closed != 0 ? kPathClosedLength : kPathOpenLength);
    StoreBE16(out + 2, uint16_t(s.knots.size()));
    out += kPathRecordSize;
    for (const PsdKnot& k : s.knots) {
      const uint16_t linked = s.closed != 0 ? kPathClosedLinked : kPathOpenLinked;
      StoreBE16(out, Collinear(k) ? linked : uint16_t(linked + 1));
      const int32_t values[6] = {k.preceding.v, k.preceding.h, k.anchor.v, k.anchor.h, k.leaving.v, k.leaving.h};
      for (int i = 0; i < 6; ++i) StoreBE32(out + 2 + 4 * i, uint32_t(values[i]));
      out += kPathRecordSize;
    }
  }
  return bytes;
}

}  // namespace lm::photolayers

namespace lm::photolayers {

bool PsdPathIsClipping(const PsdPathRecord& path, const PsdPathList& list) {
  const size_t length = list.clipName[0];
  return length != 0 && std::strlen(path.name) == length && std::memcmp(path.name, list.clipName + 1, length) == 0;
}

bool CreatePathObject(PsdPathRecord& path, bool stroked) {
  HostProcs& host = Host();
  path.object = kNoObject;
  if (path.points.empty()) return false;
  const ObjectRef object = host.NewObject();
  if (object == kNoObject) return false;
  int32_t status = host.MakeObjectOfKind(kObjectBezier, object);
  // Every subpath closes back to its first knot.
  if (status == 0) status = host.SetObjectPoints(object, path.points.data(), int32_t(path.points.size()));
  if (status == 0) host.SetObjectFlags(object, kObjectClosed, 1);
  const InkRef ink = host.AddInk(1, &ModuleHostGlobals->defaultColor, sizeof(ColorRecord), "");
  if (ink == 0) status = -108;
  if (status == 0) status = host.SetObjectFillInk(object, 0);
  if (status == 0) status = host.SetObjectPenInk(object, ink);
  StrokeRef pen = 0;
  if (status == 0 && stroked) {
    const StrokeRecord record{4096, 4096, 0, 0, 0, kCapSquare, 0, 0};
    pen = host.AddPen(1, &record, sizeof record, nullptr, 0, 0, 0, 0);
    status = pen == 0 ? -108 : host.SetObjectStroke(object, pen);
  } else if (status == 0) {
    status = host.SetObjectStroke(object, 0);
  }
  if (ink != 0) host.UnrefInk(ink);
  if (pen != 0) host.ReleasePen(pen);
  if (status != 0) {
    host.DisposeObject(object);
    return false;
  }
  host.RecalcObjectBounds(object, 0);
  path.object = object;
  return true;
}

int32_t GroupPathObject(const PsdPathRecord& path, ObjectRef group) {
  if (path.object == kNoObject) return 0;
  return Services().group->InsertChild(group, path.object, -1);
}

bool PlacePathObject(const PsdPathRecord& path) {
  if (path.object == kNoObject) return true;
  const ObjectPosition position{};
  return Services().page->PlaceObjectAt(&position, path.object) == 0;
}

}  // namespace lm::photolayers
