// The messages the host sends about dimension objects: drawing, writing and
// reading the 420-byte record, drawing stored data, byte swapping, the kind
// name, default data and editing a dimension's settings as one undoable step.
#pragma once

#include <cstdint>

#include "sdk/dimension_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"
#include "sdk/text_records.h"

namespace lm::calipers {

// The record a new object starts from: zeros, a constructed format and standard.
DimensionRecord DefaultDimensionRecord();

int32_t DrawDimensionObject(ObjectDrawRecord& record);
int32_t WriteDimensionObject(ObjectWriteRecord& record);
int32_t ReadDimensionObject(ObjectReadRecord& record);
int32_t DrawDimensionStream(ObjectStreamDrawRecord& record);
int32_t NameDimensionKind(ObjectKindNameRecord& record);
int32_t SwapDimensionBlock(ObjectSwapBlockRecord& record);
void SwapDimensionObject(ObjectRef object);
int32_t InitDimensionData(ObjectInitDataRecord& record);
void EditDimensionObject(ObjectRef object);
// A new frame of another width scales the value text's size with it (one
// undoable step) when the host scales attributes.
void ScaleDimensionText(const ObjectNewFrameRecord& record);
// Fills the host's query with the value text's font, style and size; 1.
int32_t GetDimensionTextStyle(TextStyleQuery& query);

// The undo record's data: the object, its record and bounds before the edit.
struct DimensionUndoData {
  ObjectRef object;
  DimensionRecord record;
  FixedRect bounds;
};
static_assert(sizeof(DimensionUndoData) == 440);

int32_t BeginDimensionEdit(ObjectRef object, UndoRecord** undo);
int32_t EndDimensionEdit(UndoRecord* undo, int32_t status);
void ApplyToolSettingsToDimension(ObjectRef object);

// TM_DIMENSION_REBUILD: rebuilds the named dimension object; another object
// is left as it is. Answers 0.
int16_t RebuildDimensionRequest(const DimensionRebuildRequest& request);

}  // namespace lm::calipers
