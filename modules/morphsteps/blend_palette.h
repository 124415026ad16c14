// The Blend palette ("Blend Objects") and the Blend command it runs.
#pragma once

#include <cstdint>

#include "blend_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::morphsteps {

// Palette items.
inline constexpr int32_t kPaletteDialog = 1;
inline constexpr int32_t kPaletteStateId = 69;
inline constexpr int32_t kApplyItem = 3;
inline constexpr int32_t kShapesItem = 21;
inline constexpr int32_t kRainbowItem = 22;
inline constexpr int32_t kClockwiseItem = 24;
inline constexpr int32_t kCounterClockwiseItem = 25;
inline constexpr int32_t kBindItem = 26;
inline constexpr int32_t kPointsItem = 27;
inline constexpr int32_t kDynamicItem = 28;

// Brings the open palette to the front, or opens it when `create` is set;
// 1 when a palette is open.
uint8_t ShowBlendPalette(int16_t toolId, uint8_t create);
int32_t BlendPaletteProc(DialogWindow* palette, int32_t item, uint32_t event, void* extra);
void UpdateApplyState(DialogWindow* palette, uint8_t limitScan);
uint8_t ApplyCheckBoxes(DialogWindow* palette, int32_t selectionClass);
// One Blend command inside one undo step.
void RunBlend(const BlendCommand& command);
// Nonzero while the host refuses a blend now (it has told the user why).
bool IsBlendBlocked();
void SelectBlendSource(BlendCommand& command);
uint8_t CanStartBlend();
uint8_t IsBlendableKind(ObjectRef object);
void ReadPaletteIntoCommand(DialogWindow* palette, BlendCommand& command);
void FillBlendPalette(DialogWindow* palette);
void RefreshBlendPalette(DialogWindow* palette);
void StoreLastApplied(const BlendSettings& settings);

// The listener the palette keeps while it is open.
void* AddBlendListener();
void RemoveBlendListener(void*& slot);

}  // namespace lm::morphsteps
