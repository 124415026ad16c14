// The records that describe a blend: the options of one build, the data of a
// live pair's attachment (stored with the document), the description of a
// selected blend group, the Blend command and the module's tool data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"
#include "step_list.h"

namespace lm::morphsteps {

enum BlendFlag : uint32_t {
  kBlendFlagChoosePoints = 0x1,
  kBlendFlagBindToPath = 0x2,
  kBlendFlagDynamic = 0x10,
  kBlendFlagUnbind = 0x20,
  kBlendFlagRebind = 0x40,
};

inline constexpr int16_t kColourNormal = 1;
inline constexpr int16_t kColourRainbow = 2;

// Attachment event masks of a pair (with and without a bound path) and of
// the blend group's own mark.
inline constexpr uint32_t kPairMask = 0x06100FC4;
inline constexpr uint32_t kBoundPairMask = 0x06104FD7;
inline constexpr uint32_t kGroupMarkMask = 0x06013008;

// The shapes of one pair the palette allows, counting both keys: 3 to 999 steps.
inline constexpr int32_t kFewestShapes = 3 + 2, kMostShapes = 999 + 2;

struct BlendSettings {
  int32_t paletteWords[5];
  int16_t colourMode;
  uint8_t wheelDirection;
  int16_t colourEasing;
  int16_t positionEasing;
  int32_t shapeCount;
  int16_t startPercent;
  int16_t endPercent;
  uint32_t flags;
};

// The data of one live pair's attachment: 28 bytes, little-endian.
struct BlendRecord {
  ObjectRef keyA = kNoObject;
  ObjectRef keyB = kNoObject;
  ObjectRef path = kNoObject;
  int16_t colourMode = kColourNormal;
  uint8_t wheelDirection = 0;
  uint8_t reserved = 0;
  int16_t colourEasing = 1;
  int16_t positionEasing = 1;
  int16_t pathStart = 0;
  int16_t pathEnd = 100;
  uint32_t flags = 0;
};
static_assert(sizeof(BlendRecord) == 28);
inline constexpr size_t kBlendRecordSize = 28;

// Field by field; a block of any other size is refused.
std::optional<BlendRecord> ReadBlendRecord(std::span<const std::byte> bytes);
void WriteBlendRecord(const BlendRecord& record, std::span<std::byte, kBlendRecordSize> out);
// Turns a record of the other byte order around in place (TM_SWAP_TOOL_DATA).
void SwapBlendRecord(void* record, uint32_t size);

// One entry of BlendGroupInfo: a pair's record and its attachment.
struct BlendGroupEntry {
  BlendRecord record;
  uint32_t attachment;
};
static_assert(sizeof(BlendGroupEntry) == 32);

struct BlendGroupInfo {
  int32_t capacity;
  BlendGroupEntry* entries;
  uint8_t locked;
  uint32_t reserved1;
  uint32_t lastKey;
  uint32_t reserved2;
  uint32_t words[2];
  int16_t colourMode;
  uint8_t wheelDirection;
  int16_t colourEasing;
  int16_t positionEasing;
  int32_t shapeTotal;
  int16_t minPathStart;
  int16_t maxPathEnd;
  uint32_t flags;
  int32_t entryCount;
};

struct BlendCommand {
  uint8_t isBlendGroupSelected;
  uint8_t canStartBlend;
  BlendGroupInfo groupInfo;
  int16_t toolId;
  BlendSettings settings;
};

struct LastApplied {
  int32_t shapeCount;
  int16_t colourMode;
  uint8_t wheelDirection;
  uint32_t flags;
};

// The module's tool data block.
struct BlendToolData {
  void* palette;  // the open Blend palette, null when closed
  BlendCommand command;
  LastApplied lastApplied;
  StepList editList;
  void* listener;
  void* menuItem;
  int32_t selectionClass;
  int32_t reserved;
  int32_t documentTransformState;
  Matrix documentTransform;
};

// The defaults of a command (the fields the palette does not own keep theirs).
void SetBlendDefaults(BlendCommand& command, int16_t toolId);

}  // namespace lm::morphsteps
