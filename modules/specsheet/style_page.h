// The Style page of the Object Specs palette: the document's object styles
// (the host keeps them), a description of the chosen one, and the bar's
// Create (a style from the shown object), Edit, Delete and Apply.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::specsheet {

void InitStylePage();
// The list read again from the host (after a change of document or style).
void LoadStyles();
int32_t StylePageChanged(int32_t item);
// The preview of the chosen style: a rectangle in its fill, pen ink and
// pen size, inset 5 points in the item; only the item's frame for none.
void DrawStylePreview(const DialogDrawItemRecord& record);
// The style chosen in the list; 0 for "No Style".
int32_t SelectedStyle();

// The bar's buttons on the Style tab; each answers 1 when it acted.
int32_t DefineStyle();
int32_t EditStyle();
int32_t DeleteStyle();
int32_t ApplyStyleToSelection();

}  // namespace lm::specsheet
