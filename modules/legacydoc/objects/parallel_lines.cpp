#include "objects/parallel_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "import/import_state.h"
#include "objects/pens_fills.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/host_services.h"
#include "sdk/records.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/stored_values.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kLineColorSize = 46;

// Field offsets of the two layouts; Windows keeps every field two bytes on
// and its line entries longer.
struct ParallelLayout {
  uint32_t pointCount, mode, lineCount, spacingFlag, join, lineEnds, spacingSign, spacing, entries, entrySize;
  uint32_t width, offset, color, dash;
};
constexpr ParallelLayout kWindows{2, 4, 6, 8, 12, 14, 212, 224, 30, 182, 4, 12, 16, 124};
constexpr ParallelLayout kMacintosh{0, 2, 4, 6, 10, 12, 202, 208, 28, 174, 4, 6, 10, 110};

struct ParallelData {
  const uint8_t* bytes;
  uint32_t size;
  bool windows;
  const ParallelLayout& at;
  bool Has(uint64_t offset, uint64_t count) const { return offset + count <= size; }
  uint16_t U16(uint32_t offset) const { return StoredValues{bytes, windows}.U16(offset); }
  uint32_t U32(uint32_t offset) const { return StoredValues{bytes, windows}.U32(offset); }
  int32_t Mode() const { return U16(at.mode) & ~0x10; }
  uint32_t Lines() const { return U16(at.lineCount); }
  uint32_t Entry(uint32_t i) const { return at.entries + i * at.entrySize; }
  // The widths: 16.16 in Windows files, whole and 1/256 parts apart in Macintosh ones.
  Fixed Width(uint32_t entry, bool second) const {
    if (windows) return Fixed(U32(entry + (second ? 8 : 4)));
    return Fixed(uint32_t(U16(entry + (second ? 168 : 4))) << 16 | uint32_t(U16(entry + (second ? 172 : 170))) << 8);
  }
  Fixed SignedOffset(uint32_t entry) const {
    const Fixed offset = Fixed(U32(entry + at.offset));
    return U16(entry) != 0 ? offset : -offset;
  }
};

ParallelData ParallelDataOf(const uint8_t* bytes, uint32_t size, bool windows) {
  return {bytes, size, windows, windows ? kWindows : kMacintosh};
}

bool WholeParallelHeader(const ParallelData& d) {
  return d.Has(0, d.at.entries) && d.Has(d.at.entries, uint64_t(d.Lines()) * d.at.entrySize);
}

// A stored point, two fractions of the box vertical first, in whole points.
FixedPoint InParallelBox(const ParallelData& d, uint32_t offset, const FixedRect& box) {
  const Fixed v = Fixed(d.U32(offset)), h = Fixed(d.U32(offset + 4));
  const Fixed top = box.top + (Host().FixedMul(v, box.bottom - box.top) & ~0xFFFF);
  const Fixed left = box.left + (Host().FixedMul(h, box.right - box.left) & ~0xFFFF);
  return {top, left};
}

// The host's dash form of a stored 60-byte dash.
DashRecord ParallelHostDash(const ParallelData& d, uint32_t offset) {
  DashRecord dash{};
  dash.scale = 1 << 16;
  dash.count = std::min<int32_t>(d.U16(offset), 14);
  for (int32_t i = 0; i < dash.count; ++i) dash.lengths[i] = Fixed(d.U32(offset + 2 + 4 * uint32_t(i)));
  return dash;
}

std::vector<uint8_t> BuildParallelStroke(DocumentReader& reader, const ParallelData& d) {
  const uint32_t lines = d.Lines();
  std::vector<uint8_t> out(kParallelStrokeHeaderSize + size_t(lines) * kParallelStrokeEntrySize, 0);
  StoreLE32(out.data(), 223);
  StoreLE32(out.data() + 4, 1536);
  StoreLE32(out.data() + 8, lines << 16);
  out[12] = 1;
  out[13] = d.Mode() < 4 ? 1 : 0;
  out[14] = d.bytes[d.at.join + (d.windows ? 0 : 1)];
  const std::vector<Fixed> spacings = ParallelLineSpacings(d.bytes, d.size, d.windows);
  for (uint32_t i = 0; i < lines; ++i) {
    const uint32_t entry = d.Entry(i);
    uint8_t* e = out.data() + kParallelStrokeHeaderSize + size_t(i) * kParallelStrokeEntrySize;
    // The colour entry in native order, as the colour converter reads it.
    uint8_t stored[kLineColorSize] = {};
    std::memcpy(stored, d.bytes + entry + d.at.color, kLineColorSize);
    for (uint32_t w = 0; w < 8 && !d.windows; ++w) StoreLE16(stored + 2 * w, LoadBE16(stored + 2 * w));
    ColorRecord color{};
    char name[kInkNameSize] = {};
    ColorOfEntry(reader, stored, &color, name, sizeof name);
    std::memcpy(e, &color, sizeof color);
    StoreLE32(e + 56, uint32_t(d.Width(entry, false)));
    StoreLE32(e + 60, uint32_t(d.Width(entry, true)));
    StoreLE32(e + 80, 1);
    const DashRecord dash = ParallelHostDash(d, entry + d.at.dash);
    std::memcpy(e + 88, &dash, sizeof dash);
    StoreLE32(e + 152, dash.count != 0 ? 1 : 0);
    StoreLE32(e + 156, uint32_t(spacings[i]));
  }
  return out;
}

int32_t DropParallelLines() {
  Import().unrecognisedData = true;
  return 0;
}

}  // namespace

bool ReadParallelLinePath(const uint8_t* bytes, uint32_t size, bool windows, const FixedRect& box,
                          ParallelLinePath* out) {
  const ParallelData d = ParallelDataOf(bytes, size, windows);
  if (!WholeParallelHeader(d) || !d.Has(d.at.lineEnds, 16)) return false;
  const uint32_t count = d.U16(d.at.pointCount);
  const int32_t mode = d.Mode();
  *out = {};
  if (count == 0) {
    out->kind = kStoredLine;
    out->points = {InParallelBox(d, d.at.lineEnds, box), InParallelBox(d, d.at.lineEnds + 8, box)};
    return true;
  }
  const uint32_t first = d.Entry(d.Lines());
  if (!d.Has(first, uint64_t(count) * 8)) return false;
  out->kind = kStoredPolygon;
  out->closed = mode == 3 || mode == 5;
  out->smooth = mode > 3;
  for (uint32_t i = 0; i < count; ++i) out->points.push_back(InParallelBox(d, first + 8 * i, box));
  if (out->closed) out->points.push_back(out->points.front());
  return true;
}

std::vector<Fixed> ParallelLineSpacings(const uint8_t* bytes, uint32_t size, bool windows) {
  const ParallelData d = ParallelDataOf(bytes, size, windows);
  if (!WholeParallelHeader(d)) return {};
  const uint32_t lines = d.Lines();
  std::vector<Fixed> out(lines, 0);
  if (lines == 0) return out;
  if (d.U16(d.at.spacingFlag) != 0) {
    // One common spacing, from the first line's offset.
    // It lies where the second line keeps its side and offset.
    Fixed common = d.Has(d.at.spacing, 4) ? Fixed(d.U32(d.at.spacing)) : 0;
    if (d.Has(d.at.spacingSign, 2) && d.U16(d.at.spacingSign) == 0) common = -common;
    const Fixed first = d.SignedOffset(d.Entry(0));
    for (Fixed& s : out) s = std::abs(common - first);
    return out;
  }
  for (uint32_t i = 1; i < lines; ++i) out[i] = std::abs(d.SignedOffset(d.Entry(i - 1)) - d.SignedOffset(d.Entry(i)));
  return out;
}

int32_t ConvertParallelLines(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef* made) {
  *made = kNoObject;
  const bool windows = reader.IsWindows();
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  bytes = std::min(bytes, r.dataSize);
  if (data == nullptr) return DropParallelLines();
  // The box: the bounds in whole points, scaled by the record's factor.
  const FixedRect bounds = BoundsOf(r, windows);
  const int32_t factor = std::abs(int32_t(r.dashNumber));
  auto whole = [factor](Fixed v) { return Fixed(((v + 0x8000) >> 16) * factor * 65536); };
  const FixedRect box{whole(bounds.top), whole(bounds.left), whole(bounds.bottom), whole(bounds.right)};
  ParallelLinePath path;
  if (!ReadParallelLinePath(data, bytes, windows, box, &path)) return DropParallelLines();
  const ObjectRef object = Host().NewObject();
  if (object == kNoObject) return -1;
  int32_t status = Host().MakeObjectOfKind(path.kind, object);
  if (status == 0) status = Host().SetObjectPoints(object, path.points.data(), int32_t(path.points.size()));
  if (status == 0) status = ApplyPenAndFill(reader, r, object);
  if (status == 0) {
    // The bundle is drawn in the record's fill; the path itself is not filled.
    const InkRef fill = Host().GetObjectFillInk(object);
    status = Host().SetObjectPenInk(object, fill);
    if (status == 0) status = Host().SetObjectFillInk(object, kNoInk);
  }
  if (status == 0 && path.smooth) Host().SetObjectFlags(object, kObjectClosed, 1);
  if (status == 0) {
    const std::vector<uint8_t> stroke = BuildParallelStroke(reader, ParallelDataOf(data, bytes, windows));
    void* block = Host().AllocMemBlock(uint32_t(stroke.size()), 2);
    if (block == nullptr) {
      status = -1;
    } else {
      std::memcpy(block, stroke.data(), stroke.size());
      if (Host().SetObjectStrokeData(object, kInkParallelLines, block, uint32_t(stroke.size())) == 0 &&
          Host().FindObjectTypeByCode(kInkParallelLines) == 0)
        AddMissingKind(kInkParallelLines, 0);
      Host().FreeMemBlock(block);
    }
  }
  if (status != 0) {
    Host().DisposeObject(object);
    return status;
  }
  Host().RecalcObjectBounds(object, 0);
  *made = object;
  return 0;
}

}  // namespace lm::legacydoc
