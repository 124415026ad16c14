// The style popup of the Type dialog's strip: the document's styles with the
// one the selection uses selected (marked "+++" when the selection departs
// from it), and the strip's Create... and Delete... buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "type_attributes.h"

namespace lm::fontstyler {

// Refills the popup (`kinds` as StylePopupEntries), "None" first; with
// `keepSelection` the entry shown before stays selected when it is there.
void FillStripPopup(int32_t kinds, bool keepSelection);
const std::vector<std::string>& StripEntries();
// The entry shown (from 1; 0 none) and its text.
int32_t StripValue();
std::string StripEntryText();
void SelectStripEntry(int32_t index);
// The style of the record shown for the page and kind the dialog is on.
void ShowCurrentStyle(const TypeAttributes& record);
// The entry shown again with "+++" after it, unless it is "None" or marked.
void MarkStyleModified();
// Takes the first marked entry out, keeping the one shown.
void RemoveModifiedStyleEntries();
// Delete... is offered while a style is listed.
void UpdateDeleteButton();

// Create...: the dialog, then the styles made or redefined from `record`;
// `record` becomes what the dialog works on next. True when a style was
// made (`apply`: it is to be applied to the selection) or redefined.
bool CreateStyle(TypeAttributes& record, int32_t& kind, bool& apply);
// Delete...: true when the user confirmed.
bool DeleteStyle();

}  // namespace lm::fontstyler
