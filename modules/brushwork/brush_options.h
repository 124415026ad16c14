// The Brushes palette's state as the tools read and set it: the selected
// brush, the mode pop-up, the slider and its caption, and brushes by index.
#pragma once

#include <cstdint>

#include "paint_module_record.h"

namespace lm::brushwork {

// The answers of the palette's messages, each with the module's tool id.
void AnswerGetBrushSettings(int16_t toolId, uint16_t* out);
void AnswerSetModePopup(int16_t toolId, const MenuHandle* menu);
void AnswerSetModeChoice(int16_t toolId, const int16_t* entry);
void AnswerSetSliderValue(int16_t toolId, const int16_t* value);
void AnswerSetSliderCaption(int16_t toolId, const char* const* caption);
// Clamps *index to 0..brushCount and selects it.
void AnswerSelectBrush(int16_t toolId, int16_t* index);
// The brush of the index (clamped to 1..brushCount); the default list is
// installed first when the list is empty or damaged. Null for an empty list.
Brush* LookUpBrush(int16_t toolId, int32_t index);

// The tools' accessors: nothing happens while the host knows no tool 'pain'.
void GetBrushSettings(uint16_t out[3]);
void SetBrushSelection(MenuHandle menu);
void SetBrushAmount(int16_t entry);
void SetBrushOption(int16_t value);
void SetBrushOptionLong(const char* caption);
void SelectBrushByIndex(int16_t index);
Brush* GetBrushByIndex(int32_t index);

}  // namespace lm::brushwork
