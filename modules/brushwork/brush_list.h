// The one list of brushes that every painting tool of the module shares:
// its fifteen defaults, its validity, its changes and the preferences
// stream the host keeps it in between runs.
#pragma once

#include <cstdint>

#include "paint_module_record.h"
#include "sdk/procs/files_types.h"

namespace lm::brushwork {

// The kind of the brush preferences stream.
inline constexpr int32_t kBrushPrefsStream = 1;
inline constexpr int32_t kDefaultBrushCount = 15;

// A new block of the fifteen default brushes.
int16_t MakeDefaultBrushes(MemBlock* out);
// 0 when every slot holds a brush and every computed brush is 0 to 999
// pixels across; -1 otherwise.
int16_t ValidateBrushList(int16_t toolId);
// The block's handles become the list / are added behind it; the block is
// freed in every case, and its handles disposed when they could not be taken.
int16_t ReplaceBrushList(int16_t toolId, MemBlock block);
int16_t AppendBrushList(int16_t toolId, MemBlock block);
// Brush `index` (from 1) disposed and the ones after it moved down; the
// last brush left is kept (-1).
int16_t RemoveBrushAt(int16_t toolId, int32_t index);
void DisposeBrushList(int16_t toolId);

// The brush part of TM_INIT; reports nothing.
int16_t InitBrushModule(int16_t toolId);
int16_t SetBrushDefaults(int16_t toolId);
// The record without brushes, its palette fields cleared.
int16_t ResetPaintModuleRecord(int16_t toolId);

uint32_t GetBrushPrefsSize(int16_t toolId);
void WriteBrushPrefs(int16_t toolId, SettingsStreamRecord& record);
void ReadBrushPrefs(int16_t toolId, SettingsStreamRecord& record);

}  // namespace lm::brushwork
