#include "record_builders.h"

#include <cstring>
#include <vector>

#include "math3d.h"
#include "outline_polygons.h"
#include "record_access.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

constexpr uint32_t kBlockFlags = 2;

uint32_t SizeOf(void* block) { return block ? Host().GetBlockSize(block) : 0; }

PartHeader PartOf(void* part) { return LoadPart(static_cast<uint8_t*>(part)); }
void StorePartOf(void* part, const PartHeader& p) { StorePart(static_cast<uint8_t*>(part), p); }

}  // namespace

void FreeBlock(void*& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
}

int16_t AllocZeroedBlock(void** out, uint32_t size) {
  *out = Host().AllocMemBlock(size, kBlockFlags);
  if (*out == nullptr) return -1;
  std::memset(*out, 0, size);
  return 0;
}

int16_t ResizeBlock(void** block, uint32_t size) {
  if (*block == nullptr) return -1;
  MemBlock b = *block;
  if (Host().ResizeMemBlock(&b, size) != 0) return -1;
  *block = b;
  return 0;
}

int16_t EnsureBlockSize(void** block, uint32_t size) {
  return *block != nullptr ? ResizeBlock(block, size) : AllocZeroedBlock(block, size);
}

int16_t NewExtrusionRecord(void** out) {
  if (AllocZeroedBlock(out, kHeaderSize) != 0) return -1;
  ExtrusionHeader h;
  h.view = ViewTransforms::Initial();
  h.rotationAxis = 2;
  h.state = kStateSolid;
  h.light.Reset();
  StoreHeader(static_cast<uint8_t*>(*out), h);
  return 0;
}

void* NewPartHeader() {
  void* part = nullptr;
  if (AllocZeroedBlock(&part, kPartHeaderSize) != 0) return nullptr;
  StorePartOf(part, PartHeader{});
  return part;
}

bool AppendPart(void** record, void* part) {
  if (record == nullptr || *record == nullptr || part == nullptr) return false;
  const uint32_t old = SizeOf(*record), added = SizeOf(part);
  if (uint64_t(old) + added > INT32_MAX || EnsureBlockSize(record, old + added) != 0) return false;
  auto* bytes = static_cast<uint8_t*>(*record);
  Host().MoveBytes(part, bytes + old, added);
  ExtrusionHeader h = LoadHeader(bytes);
  if (h.firstPartOffset == 0) {
    h.firstPartOffset = int32_t(old);
    h.partCount = 1;
  } else {
    // The chain of a record made here always lies inside it.
    uint32_t last = 0;
    WalkParts(bytes, old, ByteOrder::Little, [&last](const PartSpan& p) { last = p.offset; });
    if (last == 0) return false;
    PartHeader tail = LoadPart(bytes + last);
    tail.nextPartOffset = int32_t(old);
    StorePart(bytes + last, tail);
    h.partCount += 1;
  }
  StoreHeader(bytes, h);
  return true;
}

bool SetPartPoints(uint8_t* area, const FixedPoint* points, int32_t count) {
  std::vector<Point2D> pairs(size_t(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i) pairs[size_t(i)] = {FixedToDouble(points[i].h), FixedToDouble(points[i].v)};
  Box2D box;
  Bounds2D(pairs.data(), count, box);
  if (!(box.maxX > box.minX) || !(box.maxY > box.minY)) return false;
  ByteWriter out;
  for (Point2D& p : pairs) {
    NormalizeToUnitSquare(p, box);
    out.F64(p.x).F64(p.y).F64(0.0);
  }
  if (!pairs.empty()) std::memcpy(area, out.bytes().data(), out.size());
  return true;
}

bool SetPartContours(void** part, int32_t contours, const int32_t* counts) {
  PartHeader p = PartOf(*part);
  if (contours <= 0 || counts == nullptr) {
    p.hasContours = 0;
    p.contourCount = 0;
    StorePartOf(*part, p);
    return true;
  }
  p.hasContours = 1;
  p.contourCount = contours;
  for (int32_t i = 0; i < kInlineContours; ++i) p.contourLengths[i] = i < contours ? counts[i] : 0;
  StorePartOf(*part, p);
  auto* extra = static_cast<uint8_t*>(*part) + kPartHeaderSize;
  for (int32_t i = kInlineContours; i < contours; ++i)
    StoreLE32(extra + 4 * (i - kInlineContours), uint32_t(counts[i]));
  return true;
}

bool FillPart(void** part, const FixedPoint* points, int32_t count, int32_t contours, const int32_t* counts,
              int32_t surfaceCount) {
  if (part == nullptr || *part == nullptr || count < 1) return false;
  PartHeader p = PartOf(*part);
  p.surfaceCount = surfaceCount;
  p.pointCount = count;
  p.kindFlags = kPartExtruded;
  StorePartOf(*part, p);
  uint64_t vertexStart = SizeOf(*part);
  if (contours > kInlineContours) vertexStart += 4 * uint64_t(contours) - 40;
  const uint64_t total = vertexStart + uint64_t(kVertexSize) * uint64_t(count);
  if (total > INT32_MAX || EnsureBlockSize(part, uint32_t(total)) != 0) return false;
  if (!SetPartPoints(static_cast<uint8_t*>(*part) + vertexStart, points, count)) return false;
  return SetPartContours(part, contours, counts);
}

void* MakeSinglePart(const FixedPoint* points, int32_t count, int32_t surfaceCount) {
  return MakeContourPart(points, count, 0, nullptr, surfaceCount);
}

void* MakeContourPart(const FixedPoint* points, int32_t count, int32_t contours, const int32_t* counts,
                      int32_t surfaceCount) {
  void* part = NewPartHeader();
  if (part != nullptr && !FillPart(&part, points, count, contours, counts, surfaceCount)) FreeBlock(part);
  return part;
}

void* MakeRevolvedPart(FixedPoint* points, int32_t count, int32_t contours, const int32_t* counts,
                       const SweepParams* params) {
  void* part = NewPartHeader();
  if (part == nullptr || count < 1) {
    FreeBlock(part);
    return nullptr;
  }
  bool ok = EnsureBlockSize(&part, kPartHeaderSize + kVertexSize * uint32_t(count)) == 0;
  if (ok && params->axisRatio > 0) {
    MirrorPointsInBounds(params->axisOrientation, points, count);
    ReversePolygonPoints(points, count);
  }
  ok = ok && SetPartPoints(static_cast<uint8_t*>(part) + kPartHeaderSize, points, count);
  if (ok) {
    PartHeader p = PartOf(part);
    p.surfaceCount = 1;
    p.pointCount = count;
    p.kindFlags = kPartRevolved;
    p.axisRatio = params->axisRatio;
    p.startAngle = params->startAngle;
    p.sweepAngle = params->sweepAngle;
    p.axisOrientation = params->axisOrientation;
    p.sweepSteps = params->sweepSteps;
    p.fullTurn = params->fullTurn;
    StorePartOf(part, p);
    ok = SetPartContours(&part, contours, counts);
  }
  if (!ok) FreeBlock(part);
  return part;
}

bool ApplyOutlineSize(void* record, const FixedPoint* points, int32_t count) {
  FixedRect bounds;
  PointsBounds(points, count, bounds);
  if (count < 1 || bounds.right <= bounds.left || bounds.bottom <= bounds.top) return false;
  const double w = FixedToDouble(bounds.right - bounds.left), h = FixedToDouble(bounds.bottom - bounds.top);
  auto* bytes = static_cast<uint8_t*>(record);
  ExtrusionHeader header = LoadHeader(bytes);
  header.view.size = {w, h, 0.3 * (w < h ? w : h)};
  header.view.referenceSize = header.view.currentSize = {w, h};
  StoreHeader(bytes, header);
  return true;
}

bool AddOutlinePart(void** record, const FixedPoint* points, int32_t contours, const int32_t* counts) {
  if (record == nullptr || *record == nullptr || points == nullptr || counts == nullptr || contours < 1) return false;
  int64_t total = 0;
  for (int32_t i = 0; i < contours; ++i) total += counts[i];
  void* part = nullptr;
  if (total > 0 && total <= INT32_MAX && ApplyOutlineSize(*record, points, int32_t(total))) {
    part = contours == 1 ? MakeSinglePart(points, int32_t(total), 3)
                         : MakeContourPart(points, int32_t(total), contours, counts, 3);
  }
  const bool ok = part != nullptr && AppendPart(record, part);
  FreeBlock(part);
  if (!ok) FreeBlock(*record);
  return ok;
}

bool AddCapturedPart(void** record, const FixedPoint* points, const int32_t* counts, int32_t contours,
                     const FixedRect* reference) {
  int64_t total = 0;
  for (int32_t i = 0; i < contours; ++i) total += counts[i];
  if (total < 1 || total > INT32_MAX) return false;
  void* part = MakeContourPart(points, int32_t(total), contours, counts, 3);
  if (part == nullptr) return false;
  FixedRect partRect;
  PointsBounds(points, int32_t(total), partRect);
  Box2D pb, rb;
  FixedRectToBox(partRect, pb);
  FixedRectToBox(*reference, rb);
  const double pw = pb.maxX - pb.minX, ph = pb.maxY - pb.minY, rw = rb.maxX - rb.minX, rh = rb.maxY - rb.minY;
  bool ok = rw > 0 && rh > 0;
  if (ok) {
    PartHeader p = PartOf(part);
    p.scale = {pw / rw, ph / rh, 1.0};
    p.offset = {(pb.minX + pw / 2 - rb.minX - rw / 2) / rw, (pb.minY + ph / 2 - rb.minY - rh / 2) / rh, 0};
    StorePartOf(part, p);
    ok = AppendPart(record, part);
  }
  FreeBlock(part);
  return ok;
}

int16_t MakeRevolvedRecord(void** out, FixedPoint* points, int32_t count, const SweepParams* params) {
  *out = nullptr;
  if (points == nullptr || count < 1) return -1;
  if (NewExtrusionRecord(out) != 0) return -1;
  FixedRect bounds;
  PointsBounds(points, count, bounds);
  bool ok = bounds.right > bounds.left && bounds.bottom > bounds.top;
  if (ok) {
    const double w = FixedToDouble(bounds.right - bounds.left), h = FixedToDouble(bounds.bottom - bounds.top);
    auto* bytes = static_cast<uint8_t*>(*out);
    ExtrusionHeader header = LoadHeader(bytes);
    header.view.size = {w, h, w};
    header.view.referenceSize = header.view.currentSize = {w, h};
    StoreHeader(bytes, header);
  }
  void* part = ok ? MakeRevolvedPart(points, count, 0, nullptr, params) : nullptr;
  ok = part != nullptr && AppendPart(out, part);
  FreeBlock(part);
  if (!ok) {
    FreeBlock(*out);
    return -1;
  }
  return 0;
}

int16_t MakeExtrudedObject(ObjectRef* out, ObjectRef source, const FixedRect* frame, void* record) {
  const InkRef fill = Host().GetObjectFillInk(source);
  const InkRef pen = Host().GetObjectPenInk(source);
  const StrokeRef stroke = Host().GetObjectStroke(source);
  *out = Host().NewObject();
  if (*out == kNoObject) return -108;
  // The kind first, so that making it keeps the attributes given after.
  Host().MakeObjectOfKind(kObjectPlugin, *out);
  Host().SetObjectField(*out, int32_t(kExtrudeOwner), kFieldOwner);
  Host().SetObjectFillInk(*out, fill);
  Host().SetObjectPenInk(*out, pen);
  Host().SetObjectStroke(*out, stroke);
  Host().SetObjectStroke(*out, 0);
  Host().SetObjectFrame(*out, frame);
  if (Host().SetObjectData(*out, record, SizeOf(record)) != 0) {
    Host().DisposeObject(*out);
    *out = kNoObject;
    return -108;
  }
  return 0;
}

int16_t MakeObjectFromRecord(ObjectRef* out, const FixedRect* frame, void* record) {
  *out = Host().NewObject();
  if (*out == kNoObject) return -1;
  Host().MakeObjectOfKind(kObjectPlugin, *out);
  Host().SetObjectField(*out, int32_t(kExtrudeOwner), kFieldOwner);
  Host().SetObjectStroke(*out, 0);
  Host().SetObjectFrame(*out, frame);
  if (Host().SetObjectData(*out, record, SizeOf(record)) != 0) {
    Host().DisposeObject(*out);
    *out = kNoObject;
  }
  return 0;
}

}  // namespace lm::extrude
