// Reading the host's pattern and arrowhead records field by field.
#include "host/paint_records.h"

#include <cstring>

#include "sdk/arrowhead_picture.h"
#include "sdk/byte_order.h"

namespace lm::host {
namespace {

bool Fail(std::string* problem, const char* text) {
  if (problem) *problem = text;
  return false;
}

}  // namespace

std::optional<PatternInk> ReadPatternInk(const void* data, size_t size, std::string* problem) {
  if (data == nullptr || size != sizeof(PatternInk)) {
    Fail(problem, "a pattern is 32 bytes");
    return std::nullopt;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  PatternInk pattern{};
  std::memcpy(pattern.rows, p, 8);
  pattern.fore = {LoadLE16(p + 8), LoadLE16(p + 10), LoadLE16(p + 12)};
  pattern.back = {LoadLE16(p + 14), LoadLE16(p + 16), LoadLE16(p + 18)};
  pattern.mode = int16_t(LoadLE16(p + 20));
  pattern.columns = int16_t(LoadLE16(p + 22));
  pattern.rowCount = int16_t(LoadLE16(p + 24));
  pattern.scaleH = int16_t(LoadLE16(p + 26));
  pattern.scaleV = int16_t(LoadLE16(p + 28));
  pattern.reserved = int16_t(LoadLE16(p + 30));
  if (pattern.columns != 8 || pattern.rowCount != 8) {
    Fail(problem, "a pattern is 8 by 8 bits");
    return std::nullopt;
  }
  if (pattern.scaleH < 1 || pattern.scaleV < 1) {
    Fail(problem, "a pattern's bits are at least one point wide and high");
    return std::nullopt;
  }
  return pattern;
}

ResolvedPattern ResolvePattern(const PatternInk& pattern) {
  constexpr RGBColor16 kWhite{65535, 65535, 65535}, kBlack{0, 0, 0};
  ResolvedPattern out{};
  std::memcpy(out.rows, pattern.rows, 8);
  out.fore = pattern.fore;
  out.back = pattern.back;
  out.cellH = pattern.scaleH;
  out.cellV = pattern.scaleV;
  out.clearZeros = (pattern.reserved & kPatternClearZeros) != 0;
  int mode = pattern.mode;
  if (mode >= 12 && mode <= 15) {
    for (uint8_t& row : out.rows) row = uint8_t(~row);
    mode -= 4;
  }
  switch (mode) {
    case 9: out.back = kWhite; break;
    case 10:
      out.fore = kBlack;
      out.back = kWhite;
      break;
    case 11:
      out.fore = out.back;
      out.back = kWhite;
      break;
    default: break;
  }
  return out;
}

void SwapPatternInk(void* data, size_t size) {
  if (data == nullptr || size != sizeof(PatternInk)) return;
  auto* p = static_cast<uint8_t*>(data);
  for (size_t at = 8; at < sizeof(PatternInk); at += 2) StoreLE16(p + at, LoadBE16(p + at));
}

std::optional<std::vector<PictureShapeData>> ReadPictureShapes(const void* bytes, size_t size, std::string* problem) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  std::vector<PictureShapeData> shapes;
  size_t at = 0;
  while (at < size) {
    if (size - at < sizeof(PictureShape)) {
      Fail(problem, "an arrowhead's picture ends inside a shape");
      return std::nullopt;
    }
    PictureShapeData shape;
    shape.flags = int32_t(LoadLE32(p + at));
    const int32_t count = int32_t(LoadLE32(p + at + 4));
    at += sizeof(PictureShape);
    const bool curves = (shape.flags & kPictureCurves) != 0;
    if (count < 2 || (curves && count % 4 != 0) || uint64_t(count) * 8 > size - at) {
      Fail(problem, "an arrowhead's picture has a shape of a bad point count");
      return std::nullopt;
    }
    for (int32_t i = 0; i < count; ++i, at += 8) {
      shape.points.push_back({Fixed(LoadLE32(p + at)), Fixed(LoadLE32(p + at + 4))});
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

void WritePictureShapes(const std::vector<PictureShapeData>& shapes, void* bytes) {
  auto* p = static_cast<uint8_t*>(bytes);
  for (const PictureShapeData& shape : shapes) {
    StoreLE32(p, uint32_t(shape.flags));
    StoreLE32(p + 4, uint32_t(shape.points.size()));
    p += sizeof(PictureShape);
    for (const FixedPoint& point : shape.points) {
      StoreLE32(p, uint32_t(point.v));
      StoreLE32(p + 4, uint32_t(point.h));
      p += 8;
    }
  }
}

std::optional<std::vector<PictureShapeData>> ReadArrowheadPicture(const void* block, size_t size,
                                                                  ArrowheadPicture* header, std::string* problem) {
  if (block == nullptr || size < sizeof(ArrowheadPicture)) {
    Fail(problem, "an arrowhead block holds at least its 24-byte header");
    return std::nullopt;
  }
  const auto* p = static_cast<const uint8_t*>(block);
  const ArrowheadPicture head = LoadArrowheadPicture(p);
  if (head.pictureSize != size - sizeof(ArrowheadPicture)) {
    Fail(problem, "an arrowhead's picture size is not the rest of its block");
    return std::nullopt;
  }
  std::optional<std::vector<PictureShapeData>> shapes = ReadPictureShapes(p + sizeof head, size - sizeof head, problem);
  if (!shapes) return std::nullopt;
  if (header) *header = head;
  return shapes;
}

}  // namespace lm::host
