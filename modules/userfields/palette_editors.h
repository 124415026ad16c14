// The in-place editors of the Object Properties palette: a text entry, a
// pop-up or a combo box placed over a row's value cell, filled with the
// value (and a list property's entries), committed on Return or Tab (the
// text entry) or on a choice (pop-up, combo box), closed by Escape.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/ui_types.h"

namespace lm::userfields {

// Palette items of the three editors.
inline constexpr int32_t kTextEditor = 120;
inline constexpr int32_t kPopupEditor = 130;
inline constexpr int32_t kComboEditor = 140;
// Every editable text is cut to this many bytes.
inline constexpr size_t kMaxFieldText = 255;

struct EditorKind {
  int32_t item;  // 0: no editor
  int16_t height;
};
EditorKind EditorForType(uint32_t type);

// The row (from 1) whose value cell holds the open editor; 0 for none.
int32_t EditRow();

// The three editors of a window set up, empty and hidden.
void InitEditors(DialogWindow* window, int32_t text, int32_t popup, int32_t combo);
int32_t InitRowEditors(DialogWindow* window);
int32_t BeginRowEdit(DialogWindow* window, int32_t row);
// Loads the editor `item` of a property of `type` (of the palette or of
// the Modify Property dialog).
int32_t FillEditor(DialogWindow* window, int32_t item, uint32_t type, const std::string& value,
                   const std::string& format);
// The text of a pop-up's chosen entry; `chosen` false when none is.
std::string ChosenEntryText(DialogWindow* window, int32_t item, bool* chosen);
// A text entry's or combo box's text, cut at the field's length.
std::string EditorText(DialogWindow* window, int32_t item);
// Mask 120 (an item hit) leaves the text entry alone: typing never commits.
int32_t CommitFromEditor(DialogWindow* window, int32_t item, int32_t mask);
int32_t CommitRowEdit(DialogWindow* window, const std::string& text);
void CloseRowEditor(DialogWindow* window);
void OnPaletteKey(DialogWindow* window, const DialogKeyRecord& key);

// The text cut at the field's length.
std::string FieldText(const std::string& text);

}  // namespace lm::userfields
