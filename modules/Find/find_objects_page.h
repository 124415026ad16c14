// The Objects tab of the Find palette: the criteria of the list's current
// set (kind, inks, stroke, name, number, special objects), the scope and
// selection check boxes, the list's Or, Copy and Clear, taking the criteria
// from the selected object, and the Select and Next Page buttons.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::find {

void InitObjectsPage(DialogWindow* page);
// The current set's criteria into the page's items.
void ShowObjectCriteria();
// Item events of the page, of Select and Next Page, and of the list
// buttons while the Objects tab shows; false for other items.
bool ObjectsItemHit(int32_t item);
bool ObjectsItemChanged(int32_t item);
// Cell `cell` (from 1) of the type chooser was chosen: the set's kind, its
// Type criterion on.
void TypeCellChosen(int32_t cell);
// The selection changed: its object's criteria are taken while "Use
// Selected Object's Attributes" is on.
void ObjectsSelectionChanged();

}  // namespace lm::find
