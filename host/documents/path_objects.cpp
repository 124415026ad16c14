// The outlines of drawing objects, and the operations that hand them to
// modules: as a KnifePath of doubles, as a path block, as flattened areas.
#include <algorithm>
#include <cstring>

#include "document_ops.h"
#include "host/memory_families.h"
#include "host/paths.h"
#include "path_procs.h"

namespace lm::host {
namespace {

constexpr int16_t kPathNone = -1;
constexpr int16_t kPathNoMemory = -108;

PathBox BoxOf(const FixedRect& r) {
  return {FixedToDouble(r.top), FixedToDouble(r.left), FixedToDouble(r.bottom), FixedToDouble(r.right)};
}

PathPoint Through(const Matrix& m, const PathPoint& p) {
  return {p.h * m.m[0] + p.v * m.m[3] + m.m[6], p.h * m.m[1] + p.v * m.m[4] + m.m[7]};
}

void MapAll(std::vector<Subpath>& paths, const Matrix& m) {
  for (Subpath& path : paths) {
    for (PathPoint& p : path) p = Through(m, p);
  }
}

// A plug-in object's outline is its owner's to give (TM_OBJECT_GET_OUTLINE):
// one or more point blocks, one after another in the block the owner makes.
// An owner that says its runs are shapes (given 3, as easy shapes are drawn)
// gives each in the Bezier form, four points a segment, closed; any other
// run is a polyline, closed when it ends on its first point. An owner that
// gives nothing leaves the object without an outline.
std::vector<Subpath> PluginSubpaths(const DrawingObject& o) {
  constexpr int32_t kGivenShapes = 3;
  ObjectOutlineRecord record{o.ref, 0, nullptr, kPathNone};
  Docs().SendToOwner(o, TM_OBJECT_GET_OUTLINE, &record);
  MemBlock block = record.outline;
  if (block == nullptr) return {};
  std::vector<Subpath> paths;
  const BlockHeader* header = CurrentHost().memory().blocks().Find(block, MemKind::Block);
  const uint64_t size =
      header != nullptr ? header->size : PointBlockBytes(uint32_t(std::max(0, PointBlockCount(block))));
  for (uint64_t at = 0; record.status == 0 && at + sizeof(PointBlockHeader) <= size;) {
    const std::byte* run = static_cast<const std::byte*>(block) + at;
    const int32_t count = PointBlockCount(run);
    if (count < 0 || at + PointBlockBytes(uint32_t(count)) > size) break;
    at += PointBlockBytes(uint32_t(count));
    const FixedPoint* first = PointBlockPoints(run);
    Subpath path;
    const bool bezier = record.given == kGivenShapes && count % 4 == 0;
    for (int32_t i = 0; bezier && i < count; ++i) path.push_back(ToPathPoint(first[i]));
    for (int32_t i = 1; !bezier && i < count; ++i) AppendLine(path, ToPathPoint(first[i - 1]), ToPathPoint(first[i]));
    if (path.empty()) continue;
    if (bezier || first[0] == first[count - 1]) CloseSubpath(path);
    paths.push_back(std::move(path));
  }
  CurrentHost().procs().FreeMemBlock(block);
  return paths;
}

std::vector<Subpath> OwnSubpaths(const DrawingObject& o) {
  const PathBox frame = BoxOf(o.header.frame);
  Subpath points;
  for (const FixedPoint& p : o.points) points.push_back(ToPathPoint(p));
  const bool closed = (o.header.flags & kObjectClosed) != 0;
  switch (o.kind()) {
    case kObjectRect: return {RectSubpath(frame)};
    case kObjectRoundRect:
      return {RoundRectSubpath(frame, FixedToDouble(o.cornerRadii.h), FixedToDouble(o.cornerRadii.v))};
    case kObjectOval: return {OvalSubpath(frame)};
    case kObjectArc: {
      auto field = [&o](uint32_t selector) {
        auto it = o.extras().fields.find(selector);
        return it == o.extras().fields.end() ? 0.0 : FixedToDouble(it->second);
      };
      Subpath arc = ArcSubpath(frame, field(kFieldArcStart), field(kFieldArcSweep));
      if (arc.empty()) return {};
      return {arc};
    }
    case kObjectLine:
    case kObjectPolygon: {
      if (points.size() < 2) return {};
      Subpath path;
      for (size_t i = 1; i < points.size(); ++i) AppendLine(path, points[i - 1], points[i]);
      if (o.kind() == kObjectPolygon && closed) CloseSubpath(path);
      return {path};
    }
    case kObjectBezier: {
      std::vector<Subpath> paths = SplitAtGaps(points);
      if (closed) {
        for (Subpath& path : paths) CloseSubpath(path);
      }
      return paths;
    }
    case kObjectPlugin: return PluginSubpaths(o);
    default: return {};
  }
}

// A block of `size` bytes from the memory of whoever asks.
MemBlock NewBlock(uint64_t size) {
  if (size > UINT32_MAX) return nullptr;
  return CurrentHost().procs().AllocMemBlock(uint32_t(size), kMemFlagZeroed | kMemFlagPlain);
}

std::vector<FixedPoint> JoinedFixed(const std::vector<Subpath>& paths) {
  std::vector<FixedPoint> out;
  for (const Subpath& path : paths) {
    for (const PathPoint& p : path) out.push_back(ToFixedPoint(p));
  }
  return out;
}

int16_t GetObjectBezierPath(ObjectRef object, const Matrix* matrix, int32_t transformed, KnifePath* path) {
  if (path == nullptr) return kPathNone;
  *path = KnifePath{};
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kPathNone;
  std::vector<Subpath> paths = ObjectSubpaths(*found, transformed != 0);
  if (paths.empty() || paths.size() > size_t(INT16_MAX)) return kPathNone;
  if (matrix != nullptr) MapAll(paths, *matrix);
  size_t total = 0;
  for (const Subpath& p : paths) total += p.size();
  if (total > size_t(INT32_MAX) / 16) return kPathNoMemory;
  auto* counts = static_cast<int32_t*>(NewBlock(sizeof(int32_t) * paths.size()));
  auto* points = static_cast<double*>(NewBlock(sizeof(double) * 2 * total));
  if (counts == nullptr || points == nullptr) {
    CurrentHost().procs().FreeMemBlock(counts);
    CurrentHost().procs().FreeMemBlock(points);
    return kPathNoMemory;
  }
  size_t at = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    counts[i] = int32_t(paths[i].size());
    for (const PathPoint& p : paths[i]) {
      points[at++] = p.h;
      points[at++] = p.v;
    }
  }
  path->subpathCount = int16_t(paths.size());
  path->counts = counts;
  path->points = points;
  path->totalPoints = int32_t(total);
  return 0;
}

MemBlock ConvertObjectToPath(ObjectRef object, int32_t transformed) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return nullptr;
  const std::vector<Subpath> paths = ObjectSubpaths(*found, transformed != 0);
  if (paths.empty()) return nullptr;
  return NewPointBlock(JoinedFixed(paths));
}

int32_t FlattenObjectToAreas(MemBlock* areas, ObjectRef object, int32_t transformed, int32_t /*reserved*/,
                             double flatness) {
  if (areas == nullptr) return kResultRefused;
  *areas = nullptr;
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  std::vector<Subpath> paths = ObjectSubpaths(*found, transformed != 0);
  if (paths.empty()) return kResultRefused;
  std::vector<std::vector<FixedPoint>> polygons;
  uint64_t bytes = 0;
  for (Subpath& path : paths) {
    CloseSubpath(path);
    Polyline line = FlattenSubpath(path, flatness > 0 ? flatness : 0.5);
    if (line.size() < 3) continue;
    std::vector<FixedPoint> polygon;
    for (const PathPoint& p : line) polygon.push_back(ToFixedPoint(p));
    polygon.back() = polygon.front();
    bytes += PointBlockBytes(uint32_t(polygon.size()));
    polygons.push_back(std::move(polygon));
  }
  if (polygons.empty()) return kResultRefused;
  MemBlock block = NewBlock(bytes);
  if (block == nullptr) return kResultOutOfMemory;
  auto* at = static_cast<std::byte*>(block);
  for (const auto& polygon : polygons) {
    const PointBlockHeader header{0, int32_t(polygon.size())};
    std::memcpy(at, &header, sizeof header);
    std::memcpy(at + sizeof header, polygon.data(), sizeof(FixedPoint) * polygon.size());
    at += PointBlockBytes(uint32_t(polygon.size()));
  }
  *areas = block;
  return kResultOk;
}

MemBlock FlattenObjectToPoints(ObjectRef object, int32_t transformed, double flatness) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return nullptr;
  std::vector<FixedPoint> points;
  for (const Subpath& path : ObjectSubpaths(*found, transformed != 0)) {
    for (const PathPoint& p : FlattenSubpath(path, flatness > 0 ? flatness : 0.5)) points.push_back(ToFixedPoint(p));
  }
  if (points.empty()) return nullptr;
  return NewPointBlock(points);
}

int32_t ConvertUrlArea(MemBlock* area) {
  std::vector<FixedPoint> polygon;
  if (area == nullptr || !ReadPointBlock(*area, polygon) || polygon.size() < 2) return 0;
  if (polygon.front() != polygon.back()) polygon.push_back(polygon.front());
  std::vector<FixedPoint> path;
  for (size_t i = 1; i < polygon.size(); ++i)
    path.insert(path.end(), {polygon[i - 1], polygon[i - 1], polygon[i], polygon[i]});
  MemBlock block = *area;
  if (CurrentHost().procs().ResizeMemBlock(&block, PointBlockBytes(uint32_t(path.size()))) != 0) return 0;
  const PointBlockHeader header{0, int32_t(path.size())};
  std::memcpy(block, &header, sizeof header);
  std::memcpy(PointBlockPoints(block), path.data(), sizeof(FixedPoint) * path.size());
  *area = block;
  return 1;
}

}  // namespace

std::vector<Subpath> ObjectSubpaths(const DrawingObject& object, bool transformed) {
  std::vector<Subpath> paths;
  if (object.kind() == kObjectGroup || object.kind() == kObjectComposite) {
    for (ObjectRef member : object.members) {
      if (const DrawingObject* m = Docs().FindObject(member)) {
        std::vector<Subpath> more = ObjectSubpaths(*m, transformed);
        paths.insert(paths.end(), more.begin(), more.end());
      }
    }
  } else {
    paths = OwnSubpaths(object);
  }
  if (transformed && object.extras().transform) MapAll(paths, *object.extras().transform);
  return paths;
}

MemBlock NewPointBlock(const std::vector<FixedPoint>& points) {
  if (points.size() > size_t(INT32_MAX) / sizeof(FixedPoint)) return nullptr;
  MemBlock block = NewBlock(PointBlockBytes(uint32_t(points.size())));
  if (block == nullptr) return nullptr;
  const PointBlockHeader header{0, int32_t(points.size())};
  std::memcpy(block, &header, sizeof header);
  if (!points.empty()) std::memcpy(PointBlockPoints(block), points.data(), sizeof(FixedPoint) * points.size());
  return block;
}

bool ReadPointBlock(const void* block, std::vector<FixedPoint>& points) {
  points.clear();
  if (block == nullptr) return false;
  const BlockHeader* header = CurrentHost().memory().blocks().Find(block, MemKind::Block);
  if (header != nullptr && header->size < sizeof(PointBlockHeader)) return false;
  const int32_t count = PointBlockCount(block);
  if (count < 0 || (header != nullptr && PointBlockBytes(uint32_t(count)) > header->size)) return false;
  const FixedPoint* first = PointBlockPoints(block);
  points.assign(first, first + count);
  return true;
}

void InstallObjectPathProcs(HostProcs& procs) {
  procs.GetObjectBezierPath = &GetObjectBezierPath;
  procs.ConvertObjectToPath = &ConvertObjectToPath;
  procs.FlattenObjectToAreas = &FlattenObjectToAreas;
  procs.FlattenObjectToPoints = &FlattenObjectToPoints;
  procs.ConvertUrlArea = &ConvertUrlArea;
  InstallObjectMeasureProcs(procs);
}

}  // namespace lm::host
