// The Data page of the Object Specs palette: the fields of the shown
// object's geometry, which of them each kind shows, their limits and how
// they follow one another, and the texts of area, perimeter and object
// number.
#pragma once

#include <cstdint>

namespace lm::specsheet {

void InitDataPage();
// The selection notification: the record is read again from the one
// selected object, or cleared, and the page shows it.
void RefreshFromSelection();
void RefreshDataPage();
void SetModeLabels();
void PushSpecsToFields();
void ShowMeasures();
void ShowObjectNumber();
// After the field `item` changed (0: only the limits are set again).
void UpdateDependentFields(int32_t item);
// The other size follows the one edited when "Keep Proportions" is ticked
// (item 0: the box was just ticked).
void KeepProportions(int32_t item);

// The kind button shows the name of `kind` (none: empty).
void ShowKind(int16_t kind);
// A kind chosen in a kind panel for the page's record (a conversion of the
// selected box, or a new object's kind).
int32_t KindChosen(int16_t kind);

int32_t DataPageHit(int32_t item);
int32_t DataPageChanged(int32_t item);

// A number field was edited since the page last showed the record.
bool EditPending();

// Nonzero when an object, or the object of the selection, may not be changed.
bool SelectionLocked();

}  // namespace lm::specsheet
