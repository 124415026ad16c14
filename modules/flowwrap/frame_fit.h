// How much of its text a frame keeps: whole lines within its capacity, with
// the paragraph rules (keep lines together, keep with the next paragraph,
// the least lines before a break), and the small operations on a record's
// characters and runs that cut it there.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Cuts the record to what fits `capacity` points. 1 when the end of the text
// could not be placed as the rules want while the next frame is empty
// (`nextEmpty`), else 0. With `shrinkText` the character block is cut too.
// The height (for vertical text the width) the record's laid-out lines
// take, in whole points.
int16_t LaidTextExtent(TextRecord* record);
int16_t FitTextToFrame(TextRecord* record, int16_t capacity, bool shrinkText, bool nextEmpty);

// The line (from `firstLine`) whose following line starts beyond `offset`;
// the line count when none does; 0 for a record without lines.
int32_t LineOfOffset(const TextRecord* record, int32_t offset, int32_t firstLine);
// The line (from 1) of an information record that holds `offset`; the line
// count + 1 past the last line; 0 without lines.
int16_t LineOfOffsetInTable(const TextObjectInfo* info, int32_t offset);

// The record's per-character layout block holds `length` characters; the
// error of its resize (0 when it has none to grow).
int16_t EnsureLayoutBlock(TextRecord* record);
// The record keeps its first `length` characters, and its runs end there.
void TruncateText(TextRecord* record, int32_t length);
// The summary of the record's characters after its length changed by hand.
void UpdateTextSummary(TextRecord* record, int32_t length);
// Drops the runs that start at or beyond the record's length (one run stays)
// and ends the table after the last kept run. *removed counts the runs
// dropped and *oldStart gets the first character the terminating slot had.
// The answer is the first dropped run's style, else the last kept run's.
int16_t TrimStyleRuns(TextRunTable* runs, TextRecord* record, int16_t* removed, int32_t* oldStart);

// The style of the character before the end of a text's runs, or null.
const TextStyle* LastStyleOf(const TextRunTable* runs, const TextStyle* styles, int32_t styleCount);

}  // namespace lm::flowwrap
