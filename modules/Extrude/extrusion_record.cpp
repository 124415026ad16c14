#include "extrusion_record.h"

#include <cstring>
#include <vector>

#include "sdk/procs/byte_order_types.h"
#include "shell/module_globals.h"

namespace lm::extrude {

ExtrusionHeader LoadHeader(const uint8_t* block) {
  ByteReader in(block, kHeaderSize);
  ExtrusionHeader h;
  h.view = ReadView(in);
  h.firstPartOffset = in.I32();
  h.reserved708 = in.I32();
  h.partCount = in.I32();
  h.rotationAxis = in.I32();
  h.state = in.I32();
  h.reserved724 = in.I32();
  h.editDatabase = in.U32();
  h.extrusionType = in.I32();
  h.material = ReadMaterial(in);
  h.light = ReadLight(in);
  h.smoothness = in.F64();
  return h;
}

void StoreHeader(uint8_t* block, const ExtrusionHeader& h) {
  ByteWriter out;
  WriteView(out, h.view);
  out.I32(h.firstPartOffset).I32(h.reserved708).I32(h.partCount).I32(h.rotationAxis);
  out.I32(h.state).I32(h.reserved724).U32(h.editDatabase).I32(h.extrusionType);
  WriteMaterial(out, h.material);
  WriteLight(out, h.light);
  out.F64(h.smoothness);
  std::memcpy(block, out.bytes().data(), kHeaderSize);
}

PartHeader LoadPart(const uint8_t* part) {
  ByteReader in(part, kPartHeaderSize);
  PartHeader p;
  p.axisRatio = in.F64();
  p.startAngle = in.F64();
  p.sweepAngle = in.F64();
  p.axisOrientation = in.I32();
  p.sweepSteps = in.I32();
  p.fullTurn = in.I32();
  p.reserved36 = in.I32();
  p.offset = ReadVector(in);
  p.scale = ReadVector(in);
  p.kindFlags = in.I32();
  p.surfaceCount = in.I32();
  p.hasContours = in.I32();
  p.contourCount = in.I32();
  for (int32_t& n : p.contourLengths) n = in.I32();
  p.pointCount = in.I32();
  for (int32_t& n : p.reserved148) n = in.I32();
  p.partDatabase = in.U32();
  p.nextPartOffset = in.I32();
  return p;
}

void StorePart(uint8_t* part, const PartHeader& p) {
  ByteWriter out;
  out.F64(p.axisRatio).F64(p.startAngle).F64(p.sweepAngle);
  out.I32(p.axisOrientation).I32(p.sweepSteps).I32(p.fullTurn).I32(p.reserved36);
  WriteVector(out, p.offset);
  WriteVector(out, p.scale);
  out.I32(p.kindFlags).I32(p.surfaceCount).I32(p.hasContours).I32(p.contourCount);
  for (int32_t n : p.contourLengths) out.I32(n);
  out.I32(p.pointCount);
  for (int32_t n : p.reserved148) out.I32(n);
  out.U32(p.partDatabase).I32(p.nextPartOffset);
  std::memcpy(part, out.bytes().data(), kPartHeaderSize);
}

bool WalkParts(const uint8_t* block, uint32_t size, ByteOrder order,
               const std::function<void(const PartSpan&)>& visit) {
  if (block == nullptr || size < kHeaderSize) return false;
  auto word = [&](uint64_t at) { return int32_t(LoadUnsigned<uint32_t>(block + at, order)); };
  uint64_t earliest = kHeaderSize;  // a part starts past everything before it
  int32_t offset = word(kFirstPartOffsetAt);
  while (offset != 0) {
    if (offset < 0 || uint64_t(offset) < earliest || uint64_t(offset) + kPartHeaderSize > size) return false;
    const uint64_t at = uint64_t(offset);
    const int32_t hasContours = word(at + 96), contours = word(at + 100), points = word(at + 144);
    const int32_t extra = (hasContours & 0xFF) != 0 && contours > kInlineContours ? contours - kInlineContours : 0;
    if (points < 0) return false;
    const uint64_t vertexStart = kPartHeaderSize + 4 * uint64_t(extra);
    const uint64_t end = at + vertexStart + uint64_t(kVertexSize) * uint64_t(points);
    if (end > size) return false;
    visit(PartSpan{uint32_t(at), uint32_t(vertexStart), extra, points});
    earliest = end;
    offset = word(at + 172);
  }
  return true;
}

bool IsSoundExtrusionBlock(const uint8_t* block, uint32_t size) {
  if (!WalkParts(block, size, ByteOrder::Little, [](const PartSpan&) {})) return false;
  return LoadHeader(block).view.CanProject();
}

namespace {

// The stored field runs of the header and of a part header.
constexpr SwapTemplateEntry kHeaderTemplate[] = {
    {kSwapDouble, 48, 0},    {kSwapEnumerated, 4, 0}, {kSwapDouble, 38, 0},    {kSwapLong, 3, 0},
    {kSwapEnumerated, 2, 0}, {kSwapLong, 2, 0},       {kSwapEnumerated, 1, 0}, {kSwapDouble, 6, 0},
    {kSwapEnumerated, 1, 0}, {kSwapLong, 3, 0},       {kSwapDouble, 10, 0},    {kSwapEndAlt, 0, 0},
};
constexpr SwapTemplateEntry kPartTemplate[] = {
    {kSwapDouble, 3, 0}, {kSwapEnumerated, 1, 0}, {kSwapLong, 3, 0},
    {kSwapDouble, 6, 0}, {kSwapLong, 22, 0},      {kSwapEndAlt, 0, 0},
};

void SwapRun(uint8_t* at, SwapFieldType type, uint64_t count, uint32_t width) {
  // Template counts are 16-bit: long runs go in pieces.
  while (count > 0) {
    const int16_t piece = int16_t(count > 0x7000 ? 0x7000 : count);
    const SwapTemplateEntry run[] = {{type, piece, 0}, {kSwapEndAlt, 0, 0}};
    Host().SwapRecordByTemplate(at, at, run, uint32_t(piece) * width);
    at += uint64_t(piece) * width;
    count -= uint64_t(piece);
  }
}

}  // namespace

bool SwapExtrusionBlock(uint8_t* block, uint32_t size, ByteOrder from) {
  // The chain is checked, and each part's place read, in the order the block
  // is in, before a byte changes.
  std::vector<PartSpan> parts;
  if (!WalkParts(block, size, from, [&parts](const PartSpan& part) { parts.push_back(part); })) {
    return false;
  }
  Host().SwapRecordByTemplate(block, block, kHeaderTemplate, kHeaderSize);
  for (const PartSpan& part : parts) {
    uint8_t* at = block + part.offset;
    Host().SwapRecordByTemplate(at, at, kPartTemplate, kPartHeaderSize);
    SwapRun(at + kPartHeaderSize, kSwapLong, uint64_t(part.extraContours), 4);
    SwapRun(at + part.vertexStart, kSwapDouble, 3 * uint64_t(part.pointCount), 8);
  }
  return true;
}

}  // namespace lm::extrude
