// The neon stroke's effect record in its current layout (version 2015) and
// its two older ones, the conversions between them and the byte swap.
//
// Current layout, little-endian: a 76-byte header, then `layerCount` layers
// of 60 bytes. A block made for n layers has (n - 1) * 8160 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/records.h"

namespace lm::neon {

inline constexpr uint32_t kNeonOwner = 0x6C747562;  // 'ltub'
inline constexpr int32_t kVersion2015 = 2015;
inline constexpr int32_t kVersion223 = 223;
inline constexpr int32_t kWriterVersion = 1792;
inline constexpr int32_t kOldWriterVersion = 1536;
inline constexpr uint32_t kBlockUnit = 8160;
inline constexpr uint32_t kColorTransparent = 0x100;
inline constexpr uint32_t kColorSpot = 0x1000;

struct NeonLayer {
  ColorRecord color;
  char name[30];
  uint8_t pad[2];
  int32_t position;  // 0 outer edge .. 100 core
};
static_assert(sizeof(NeonLayer) == 60);

struct NeonHeader {
  int32_t version;
  int32_t writerVersion;
  int32_t keptWord;
  Fixed width;
  uint8_t fullStroke;
  uint8_t reserved17[3];
  int32_t cap;
  int32_t join;
  Fixed miterAngle;  // radians
  Fixed height;
  Fixed nibAngle;  // degrees
  int32_t reserved40[8];
  int32_t layerCount;
};
static_assert(sizeof(NeonHeader) == 76);
static_assert(offsetof(NeonHeader, layerCount) == 72);

struct NeonRecord223 {
  int32_t version;
  int32_t writerVersion;
  int32_t keptWord;
  Fixed width;
  ColorRecord firstColor;
  char firstName[32];
  ColorRecord secondColor;
  char secondName[32];
  int16_t value40;
  uint8_t fullStroke;
  uint8_t byte131;
  int32_t cap;
  int32_t join;
  Fixed miterAngle;
  int32_t reserved[10];
};
static_assert(sizeof(NeonRecord223) == 184);

struct NeonRecordOld {
  Fixed width;
  ColorRecord firstColor;
  ColorRecord secondColor;
  int16_t value40;
  uint8_t fullStroke;
  uint8_t byte55;
  int32_t cap;
  int32_t join;
  Fixed miterAngle;
};
static_assert(sizeof(NeonRecordOld) == 68);

inline constexpr uint32_t kHeaderSize = sizeof(NeonHeader);
// The bytes that count in a record of n layers, and the block it lives in.
inline constexpr uint32_t MeaningfulSize(int32_t layers) { return kHeaderSize + uint32_t(layers) * sizeof(NeonLayer); }
inline constexpr uint32_t BlockSizeFor(int32_t layers) { return uint32_t(layers - 1) * kBlockUnit; }
// More layers than a block of this many could hold are refused everywhere.
inline constexpr int32_t kMostLayers = 4096;

// A record of the current layout in place: the header and its layers.
NeonHeader* Header(void* record);
const NeonHeader* Header(const void* record);
NeonLayer* Layers(void* record);
const NeonLayer* Layers(const void* record);

// The layout of `size` bytes at `record` as read: 2015, 223 or 0 (oldest);
// -1 when the bytes do not hold a whole record of that layout (too short,
// a layer count below 1 or past the bytes).
int32_t RecordLayout(const void* record, uint32_t size);

// A new block with the default record: white at 0, black at 100.
MemBlock NewDefaultNeonRecord();
// A version-2015 copy of any valid record (2015 copied, 223 converted, the
// oldest through 223): null with *status set when it cannot be made.
MemBlock ConvertToNeon2015(const void* record, uint32_t size, int32_t* status);
MemBlock UpgradeOldestTo223(const NeonRecordOld& old, int32_t* status);
MemBlock DowngradeTo68(const NeonRecord223& record, int32_t* status);
// Swaps a record of the other byte order in place; false when it is not a
// whole record of its layout.
bool SwapNeonRecord(void* record, uint32_t size);
// A zero-filled block of the host; null (and *status the error) when none.
MemBlock NewZeroedBlock(uint32_t size, int32_t* status);
bool IsTransparent(const ColorRecord& color);
bool HasTransparentLayer(const void* record);
// Layers in ascending position (an exchange sort of whole layers).
void SortNeonLayers(void* record);

}  // namespace lm::neon
