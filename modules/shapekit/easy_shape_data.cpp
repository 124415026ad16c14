#include "easy_shape_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "sdk/byte_order.h"

namespace lm::shapekit {
namespace {

constexpr size_t kRecordSize = 16;
constexpr size_t kTemplateHeaderSize = 16;
// Point counts that no real outline reaches; larger ones are damage.
constexpr double kMostRecords = 1 << 24;

double LoadDouble(const uint8_t* p) { return std::bit_cast<double>(LoadLE64(p)); }
void StoreDouble(uint8_t* p, double value) { StoreLE64(p, std::bit_cast<uint64_t>(value)); }

bool WholeCount(double value, double most) {
  return std::isfinite(value) && value >= 0 && value <= most && value == std::floor(value);
}

void Reverse(uint8_t* p, size_t width) { std::reverse(p, p + width); }

}  // namespace

TemplateChunks EasyTemplate::Chunks() const {
  return TemplateChunks::Read(chunkBytes, chunkCount).value_or(TemplateChunks{});
}

int32_t EasyShape::TextArea() const { return int32_t(shapeTemplate.Chunks().Word(kTagTextPath, 0)); }

std::vector<uint32_t> EasyShape::ShadedPaths() const {
  return shapeTemplate.Chunks().Words(kTagShadedPaths).value_or(std::vector<uint32_t>{});
}

const Subpath* EasyShape::Numbered(int32_t number) const {
  for (const Subpath& subpath : subpaths) {
    if (subpath.number == number) return &subpath;
  }
  return nullptr;
}

std::optional<std::vector<Subpath>> SplitPathBlock(double subpathCount, std::span<const ShapePoint> records) {
  if (!WholeCount(subpathCount, kMostRecords)) return std::nullopt;
  const auto count = size_t(subpathCount);
  std::vector<Subpath> subpaths;
  size_t at = 0;
  for (size_t n = 0; n < count; ++n) {
    if (at >= records.size()) return std::nullopt;
    const double points = records[at].h;
    if (!WholeCount(points, double(records.size() - at - 1)) || size_t(points) % 4 != 0) return std::nullopt;
    Subpath subpath;
    subpath.number = int32_t(count - n);
    subpath.points.assign(records.begin() + long(at + 1), records.begin() + long(at + 1 + size_t(points)));
    subpaths.push_back(std::move(subpath));
    at += 1 + size_t(points);
  }
  if (at != records.size()) return std::nullopt;
  return subpaths;
}

bool TemplateNamesExist(const TemplateChunks& chunks, size_t subpaths) {
  const uint32_t text = chunks.Word(kTagTextPath, 0);
  if (chunks.Has(kTagTextPath) && (text == 0 || text > subpaths)) return false;
  for (uint32_t shaded : chunks.Words(kTagShadedPaths).value_or(std::vector<uint32_t>{})) {
    if (shaded == 0 || shaded > subpaths) return false;
  }
  return true;
}

std::vector<uint8_t> BuildEasyShapeData(const PathBlock& path, const EasyTemplate& shapeTemplate) {
  const size_t records = path.records.size();
  std::vector<uint8_t> data(kRecordSize * (records + 1) + kTemplateHeaderSize + shapeTemplate.chunkBytes.size());
  StoreDouble(data.data(), path.subpathCount);
  StoreDouble(data.data() + 8, double(records));
  for (size_t i = 0; i < records; ++i) {
    StoreDouble(data.data() + kRecordSize * (i + 1), path.records[i].v);
    StoreDouble(data.data() + kRecordSize * (i + 1) + 8, path.records[i].h);
  }
  uint8_t* header = data.data() + kRecordSize * (records + 1);
  StoreLE32(header, shapeTemplate.word0);
  StoreLE32(header + 4, shapeTemplate.shapeType);
  StoreLE32(header + 8, shapeTemplate.nameStringId);
  StoreLE32(header + 12, shapeTemplate.chunkCount);
  if (!shapeTemplate.chunkBytes.empty())
    std::memcpy(header + kTemplateHeaderSize, shapeTemplate.chunkBytes.data(), shapeTemplate.chunkBytes.size());
  return data;
}

std::optional<EasyShape> ParseEasyShapeData(std::span<const uint8_t> data) {
  if (data.size() < kRecordSize + kTemplateHeaderSize) return std::nullopt;
  const double subpathCount = LoadDouble(data.data());
  const double recordCount = LoadDouble(data.data() + 8);
  const double room = double((data.size() - kTemplateHeaderSize) / kRecordSize - 1);
  if (!WholeCount(recordCount, std::min(room, kMostRecords))) return std::nullopt;
  const auto records = size_t(recordCount);
  std::vector<ShapePoint> points(records);
  for (size_t i = 0; i < records; ++i) {
    points[i] = {LoadDouble(data.data() + kRecordSize * (i + 1)), LoadDouble(data.data() + kRecordSize * (i + 1) + 8)};
  }
  std::optional<std::vector<Subpath>> subpaths = SplitPathBlock(subpathCount, points);
  if (!subpaths) return std::nullopt;
  const uint8_t* header = data.data() + kRecordSize * (records + 1);
  EasyShape shape;
  shape.subpaths = std::move(*subpaths);
  EasyTemplate& t = shape.shapeTemplate;
  t.word0 = LoadLE32(header);
  t.shapeType = LoadLE32(header + 4);
  t.nameStringId = LoadLE32(header + 8);
  t.chunkCount = LoadLE32(header + 12);
  const std::span<const uint8_t> chunkBytes(header + kTemplateHeaderSize, data.data() + data.size());
  const std::optional<TemplateChunks> chunks = TemplateChunks::Read(chunkBytes, t.chunkCount);
  if (!chunks || !TemplateNamesExist(*chunks, shape.subpaths.size())) return std::nullopt;
  t.chunkBytes.assign(chunkBytes.begin(), chunkBytes.begin() + long(chunks->ByteSize()));
  return shape;
}

bool SwapEasyShapeData(std::span<uint8_t> data) {
  if (data.size() < kRecordSize + kTemplateHeaderSize) return false;
  Reverse(data.data(), 8);
  Reverse(data.data() + 8, 8);
  const double recordCount = LoadDouble(data.data() + 8);
  const double room = double((data.size() - kTemplateHeaderSize) / kRecordSize - 1);
  if (!WholeCount(recordCount, std::min(room, kMostRecords))) return false;
  const auto records = size_t(recordCount);
  for (size_t i = 0; i < 2 * records; ++i) Reverse(data.data() + kRecordSize + 8 * i, 8);
  uint8_t* header = data.data() + kRecordSize * (records + 1);
  for (size_t i = 0; i < 4; ++i) Reverse(header + 4 * i, 4);
  const uint32_t chunks = LoadLE32(header + 12);
  size_t at = size_t(header - data.data()) + kTemplateHeaderSize;
  for (uint32_t n = 0; n < chunks; ++n) {
    if (data.size() - at < kChunkHeaderSize) return false;
    for (size_t i = 0; i < 3; ++i) Reverse(data.data() + at + 4 * i, 4);
    const uint32_t length = LoadLE32(data.data() + at + 8);
    if (length > data.size() - at - kChunkHeaderSize) return false;
    for (size_t i = 0; i < length / 4; ++i) Reverse(data.data() + at + kChunkHeaderSize + 4 * i, 4);
    at += kChunkHeaderSize + length;
  }
  return true;
}

}  // namespace lm::shapekit
