// Drawing of the criteria list's rows on the Find palette's Objects tab:
// each set of criteria as a strip of the kind's picture, ink swatches and
// short labels, with a stroke sample along the row's lower part.
#pragma once

#include <cstdint>

#include "find_records.h"
#include "sdk/sdk.h"

namespace lm::find {

// Slot `n` (from 1) of a row: seven columns on two lines, moved 3 pixels
// right.
Rect16 RowSlotRect(const Rect16& row, int32_t n);

// One set of criteria drawn into the row rectangle `row` of `dc`.
void DrawCriteriaEntry(void* dc, Rect16 row, const FindObjectCriteria& entry);

// The answer to the criteria list's row drawing: the row's background, then
// its entry when the row is one of the list's.
int32_t DrawCriteriaRow(const ListRowDrawRecord& record);

}  // namespace lm::find
