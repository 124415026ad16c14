// The settings of one align run, and the records they travel in: the host's
// align request and the 14-byte step of a recorded run.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/align_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::align {

inline constexpr uint32_t kAlignOwner = 0x414C474E;  // 'ALGN'

// Modes of an axis.
inline constexpr int16_t kModeNone = 0;
inline constexpr int16_t kModeAlign = 1;
inline constexpr int16_t kModeDistribute = 2;

// Kinds: vertical 1 top, 2 centres, 3 bottom, 4 one after another (align)
// or space between (distribute); horizontal 5 left, 2 centres, 6 right, 7.
inline constexpr int16_t kKindNone = 0;
inline constexpr int16_t kKindTop = 1;
inline constexpr int16_t kKindCentre = 2;
inline constexpr int16_t kKindBottom = 3;
inline constexpr int16_t kKindVerticalRow = 4;
inline constexpr int16_t kKindLeft = 5;
inline constexpr int16_t kKindRight = 6;
inline constexpr int16_t kKindHorizontalRow = 7;

// References.
inline constexpr int16_t kReferenceEachOther = 1;
inline constexpr int16_t kReferenceGrid = 2;
inline constexpr int16_t kReferencePrintableArea = 3;
inline constexpr int16_t kReferenceDocument = 4;

struct AlignSettings {
  int16_t verticalKind = 0;
  int16_t horizontalKind = 0;
  int16_t reference = kReferenceEachOther;
  int16_t sortForDistribute = 1;
  int16_t verticalMode = 0;
  int16_t horizontalMode = 0;
  uint8_t outsideStroke = 1;  // 1: bounds include the stroke
  bool operator==(const AlignSettings&) const = default;
};

inline constexpr uint32_t kAlignStepSize = 14;

// The step's 14 bytes: the six 16-bit fields in the order above, the stroke
// flag and a zero byte.
void WriteAlignStep(const AlignSettings& settings, uint8_t* bytes);
AlignSettings ReadAlignStep(const uint8_t* bytes);

AlignRequest ToAlignRequest(const AlignSettings& settings);

// The selection as the host's object operations name it.
inline constexpr ObjectRef kSelection = 1;
// The selected objects in selection order, read in one pass.
std::vector<ObjectRef> SelectedObjects();
// A locked object is measured but never moved.
bool IsLocked(ObjectRef object);

// Hands the settings to the host as TM_ALIGN_REQUEST: the host's answer,
// nonzero when a running tool-event hook took them.
int32_t SendAlignRequest(const AlignSettings& settings);
// Nonzero while a tool-event hook runs.
bool IsToolHookActive();

}  // namespace lm::align
