#include "neon_record.h"

#include <cstring>
#include <utility>

#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/procs/byte_order_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

constexpr SwapTemplateEntry kHeaderTemplate[] = {{2, 3, 0}, {7, 1, 0}, {12, 4, 0}, {11, 2, 0},
                                                 {7, 3, 0}, {2, 8, 0}, {2, 1, 0},  {127, 0, 0}};
// The position word sits on its 4-byte boundary, after two bytes of padding.
constexpr SwapTemplateEntry kLayerTemplate[] = {{5, 1, 44}, {12, 30, 0}, {12, 2, 0}, {2, 1, 0}, {127, 0, 0}};
constexpr SwapTemplateEntry k223Template[] = {{2, 3, 0},  {7, 1, 0}, {12, 56, 0}, {12, 56, 0}, {9, 1, 0},
                                              {12, 2, 0}, {2, 2, 0}, {7, 1, 0},   {2, 10, 0},  {127, 0, 0}};
constexpr SwapTemplateEntry k223ColorTemplate[] = {{5, 1, 44}, {12, 30, 0}, {127, 0, 0}};
constexpr SwapTemplateEntry kOldTemplate[] = {{7, 1, 0},  {5, 1, 44}, {5, 1, 44}, {9, 1, 0},
                                              {12, 2, 0}, {2, 3, 0},  {127, 0, 0}};

void SetLayer(NeonLayer& layer, const ColorRecord& color, const char* name, size_t nameRoom, int32_t position) {
  layer.color = color;
  std::memset(layer.name, 0, sizeof layer.name);
  if (name != nullptr) std::memcpy(layer.name, name, std::min(strnlen(name, nameRoom), sizeof layer.name - 1));
  layer.position = position;
}

MemBlock From223(const NeonRecord223& old, int32_t* status) {
  MemBlock block = NewZeroedBlock(BlockSizeFor(2), status);
  if (block == nullptr) return nullptr;
  NeonHeader& h = *Header(block);
  h.version = kVersion2015;
  h.writerVersion = kWriterVersion;
  h.keptWord = old.keptWord;
  h.width = old.width;
  h.height = old.width;
  h.fullStroke = old.fullStroke;
  h.cap = old.cap;
  h.join = old.join;
  h.miterAngle = old.miterAngle;
  h.nibAngle = 0;
  h.layerCount = 2;
  SetLayer(Layers(block)[0], old.firstColor, old.firstName, sizeof old.firstName, 0);
  SetLayer(Layers(block)[1], old.secondColor, old.secondName, sizeof old.secondName, 100);
  return block;
}

template <typename T>
T Copied(const void* record) {
  T out;
  std::memcpy(&out, record, sizeof out);
  return out;
}

}  // namespace

MemBlock NewZeroedBlock(uint32_t size, int32_t* status) {
  MemBlock block = nullptr;
  const int16_t error = Host().NewMemBlock(&block, size);
  if (error != 0 || block == nullptr) {
    if (status) *status = error != 0 ? error : -108;
    return nullptr;
  }
  std::memset(block, 0, size);
  if (status) *status = 0;
  return block;
}

NeonHeader* Header(void* record) { return static_cast<NeonHeader*>(record); }
const NeonHeader* Header(const void* record) { return static_cast<const NeonHeader*>(record); }
NeonLayer* Layers(void* record) { return reinterpret_cast<NeonLayer*>(static_cast<uint8_t*>(record) + kHeaderSize); }
const NeonLayer* Layers(const void* record) {
  return reinterpret_cast<const NeonLayer*>(static_cast<const uint8_t*>(record) + kHeaderSize);
}

int32_t RecordLayout(const void* record, uint32_t size) {
  if (record == nullptr || size < 4) return -1;
  const int32_t version = int32_t(LoadLE32(record));
  if (version == kVersion2015) {
    if (size < kHeaderSize) return -1;
    const int32_t count = int32_t(LoadLE32(static_cast<const uint8_t*>(record) + offsetof(NeonHeader, layerCount)));
    if (count < 1 || count > kMostLayers || MeaningfulSize(count) > size) return -1;
    return kVersion2015;
  }
  if (version == kVersion223) return size >= sizeof(NeonRecord223) ? kVersion223 : -1;
  return size >= sizeof(NeonRecordOld) ? 0 : -1;
}

MemBlock NewDefaultNeonRecord() {
  MemBlock block = NewZeroedBlock(BlockSizeFor(2), nullptr);
  if (block == nullptr) return nullptr;
  NeonHeader& h = *Header(block);
  h.version = kVersion2015;
  h.writerVersion = kWriterVersion;
  h.width = h.height = 15 << 16;
  h.fullStroke = 1;
  h.cap = 1;
  h.join = 0;
  h.miterAngle = Host().DoubleToFixed(0.174533);
  h.nibAngle = 0;
  h.layerCount = 2;
  const RGBColor16 white{65535, 65535, 65535}, black{0, 0, 0};
  ColorRecord color{};
  Host().SetColorRGB(&white, &color);
  SetLayer(Layers(block)[0], color, "", 1, 0);
  Host().SetColorRGB(&black, &color);
  SetLayer(Layers(block)[1], color, "", 1, 100);
  return block;
}

MemBlock UpgradeOldestTo223(const NeonRecordOld& old, int32_t* status) {
  MemBlock block = NewZeroedBlock(sizeof(NeonRecord223), status);
  if (block == nullptr) return nullptr;
  NeonRecord223 r{};
  r.version = kVersion223;
  r.writerVersion = kOldWriterVersion;
  r.width = old.width;
  r.firstColor = old.firstColor;
  r.secondColor = old.secondColor;
  r.value40 = 40;
  r.fullStroke = old.fullStroke;
  r.cap = old.cap;
  r.join = old.join;
  r.miterAngle = old.miterAngle;
  std::memcpy(block, &r, sizeof r);
  return block;
}

MemBlock DowngradeTo68(const NeonRecord223& record, int32_t* status) {
  MemBlock block = NewZeroedBlock(sizeof(NeonRecordOld), status);
  if (block == nullptr) return nullptr;
  NeonRecordOld old{};
  old.width = record.width;
  old.firstColor = record.firstColor;
  old.secondColor = record.secondColor;
  old.value40 = 40;
  old.fullStroke = record.fullStroke != 0 ? 1 : 0;
  old.cap = record.cap;
  old.join = record.join;
  old.miterAngle = record.miterAngle;
  std::memcpy(block, &old, sizeof old);
  return block;
}

MemBlock ConvertToNeon2015(const void* record, uint32_t size, int32_t* status) {
  switch (RecordLayout(record, size)) {
    case kVersion2015: {
      const int32_t count = Header(record)->layerCount;
      // A record of one layer still gets the block of two: every record
      // made here has room for the two layers the palette edits.
      const uint32_t blockSize = BlockSizeFor(std::max(count, 2));
      MemBlock copy = NewZeroedBlock(blockSize, status);
      if (copy != nullptr) std::memcpy(copy, record, std::min(size, blockSize));
      return copy;
    }
    case kVersion223: return From223(Copied<NeonRecord223>(record), status);
    case 0: {
      MemBlock mid = UpgradeOldestTo223(Copied<NeonRecordOld>(record), status);
      if (mid == nullptr) return nullptr;
      MemBlock block = From223(Copied<NeonRecord223>(mid), status);
      Host().FreeMemBlock(mid);
      return block;
    }
    default:
      if (status) *status = -1;
      return nullptr;
  }
}

bool SwapNeonRecord(void* record, uint32_t size) {
  if (record == nullptr || size < 4) return false;
  uint32_t version = LoadLE32(record);
  Host().SwapLong(&version);
  auto* bytes = static_cast<uint8_t*>(record);
  if (int32_t(version) == kVersion2015) {
    if (size < kHeaderSize) return false;
    Host().SwapRecordByTemplate(bytes, bytes, kHeaderTemplate, kHeaderSize);
    const int32_t count = Header(record)->layerCount;
    if (count < 1 || count > kMostLayers || MeaningfulSize(count) > size) return false;
    for (int32_t i = 0; i < count; ++i) {
      uint8_t* at = bytes + MeaningfulSize(i);
      Host().SwapRecordByTemplate(at, at, kLayerTemplate, sizeof(NeonLayer));
    }
    return true;
  }
  if (int32_t(version) == kVersion223) {
    if (size < sizeof(NeonRecord223)) return false;
    Host().SwapRecordByTemplate(bytes, bytes, k223Template, sizeof(NeonRecord223));
    for (size_t at : {offsetof(NeonRecord223, firstColor), offsetof(NeonRecord223, secondColor)})
      Host().SwapRecordByTemplate(bytes + at, bytes + at, k223ColorTemplate, 54);
    return true;
  }
  if (size < sizeof(NeonRecordOld)) return false;
  Host().SwapRecordByTemplate(bytes, bytes, kOldTemplate, sizeof(NeonRecordOld));
  return true;
}

bool IsTransparent(const ColorRecord& color) { return (color.flags & kColorTransparent) != 0; }

bool HasTransparentLayer(const void* record) {
  const int32_t count = Header(record)->layerCount;
  for (int32_t i = 0; i < count; ++i) {
    if (IsTransparent(Layers(record)[i].color)) return true;
  }
  return false;
}

void SortNeonLayers(void* record) {
  const int32_t count = Header(record)->layerCount;
  NeonLayer* layers = Layers(record);
  for (int32_t i = 0; i + 1 < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      if (layers[j].position < layers[i].position) std::swap(layers[i], layers[j]);
    }
  }
}

}  // namespace lm::neon
