#include "brush_options.h"

#include <algorithm>
#include <cstring>

#include "brush_list.h"
#include "brushes_palette.h"

namespace lm::brushwork {

void AnswerGetBrushSettings(int16_t toolId, uint16_t* out) {
  const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || out == nullptr) return;
  out[0] = uint16_t(record->sliderValue);
  out[1] = uint16_t(record->modePopupValue);
  out[2] = uint16_t(record->currentBrush);
}

void AnswerSetModePopup(int16_t toolId, const MenuHandle* menu) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || menu == nullptr) return;
  ShowModePopupSource(toolId, record->modePopupSource, *menu);
  record->modePopupSource = *menu;
}

void AnswerSetModeChoice(int16_t toolId, const int16_t* entry) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || entry == nullptr) return;
  ShowModeChoice(toolId, *entry);
  record->modePopupValue = *entry;
}

void AnswerSetSliderValue(int16_t toolId, const int16_t* value) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || value == nullptr) return;
  ShowSliderValue(toolId, record->sliderValue, *value);
  record->sliderValue = *value;
}

void AnswerSetSliderCaption(int16_t toolId, const char* const* caption) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || caption == nullptr) return;
  std::memset(record->sliderName, 0, sizeof record->sliderName);
  // A longer caption is cut to the field.
  if (*caption != nullptr) std::strncpy(record->sliderName, *caption, sizeof record->sliderName - 1);
  ShowSliderCaption(toolId);
}

void AnswerSelectBrush(int16_t toolId, int16_t* index) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || index == nullptr) return;
  // A tool's brush is chosen from the list it paints with: one not read
  // yet is the default list, as when the tool looks its brush up.
  if (record->brushCount == 0 && LookUpBrush(toolId, 1) != nullptr) record = GetToolRecordByIndex(toolId);
  *index = int16_t(std::clamp<int32_t>(*index, 0, std::min<int32_t>(record->brushCount, INT16_MAX)));
  ShowSelectedBrush(toolId, *index);
  record->currentBrush = *index;
}

Brush* LookUpBrush(int16_t toolId, int32_t index) {
  const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr) return nullptr;
  if (record->brushCount == 0 || ValidateBrushList(toolId) != 0) {
    MemBlock block = nullptr;
    if (MakeDefaultBrushes(&block) == 0) ReplaceBrushList(toolId, block);
  }
  PaintModuleRecord* current = GetToolRecordByIndex(toolId);
  if (current == nullptr || current->brushCount == 0) return nullptr;
  const int32_t clamped = std::min(std::max(index, 1), current->brushCount);
  return BrushSlots(current)[clamped - 1];
}

void GetBrushSettings(uint16_t out[3]) {
  if (const int16_t id = GetPaintToolId(); id != -1) AnswerGetBrushSettings(id, out);
}

void SetBrushSelection(MenuHandle menu) {
  if (const int16_t id = GetPaintToolId(); id != -1) AnswerSetModePopup(id, &menu);
}

void SetBrushAmount(int16_t entry) {
  if (const int16_t id = GetPaintToolId(); id != -1) AnswerSetModeChoice(id, &entry);
}

void SetBrushOption(int16_t value) {
  if (const int16_t id = GetPaintToolId(); id != -1) AnswerSetSliderValue(id, &value);
}

void SetBrushOptionLong(const char* caption) {
  if (const int16_t id = GetPaintToolId(); id != -1) AnswerSetSliderCaption(id, &caption);
}

void SelectBrushByIndex(int16_t index) {
  if (const int16_t id = GetPaintToolId(); id != -1) AnswerSelectBrush(id, &index);
}

Brush* GetBrushByIndex(int32_t index) {
  const int16_t id = GetPaintToolId();
  return id == -1 ? nullptr : LookUpBrush(id, index);
}

}  // namespace lm::brushwork
