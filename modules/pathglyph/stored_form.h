// The stored form of a curve-text object in a document: a size word, the
// record with its references as places in the file's tables and its fonts
// as places in a table of font descriptions, a copy of the path's points
// (and its transformation), the font table and a trailer. Documents of
// earlier sessions hold the record alone, or the size word, the record and
// the points; all three are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "curve_text_record.h"

namespace lm::pathglyph {

inline constexpr uint32_t kStoredFormMark = 100564;
inline constexpr uint32_t kStoredTrailerSize = 16;
inline constexpr uint32_t kStoredTransformSize = 72 + 16;  // the matrix and its marker
inline constexpr uint32_t kStoredFontSize = 136;

enum class StoredFormKind { kRecord, kRecordAndPath, kFull };

// Where the parts of a stored block lie; offsets from the block's start.
struct StoredFormLayout {
  StoredFormKind kind = StoredFormKind::kRecord;
  uint32_t recordAt = 0, recordSize = 0;
  uint32_t pathAt = 0, pathSize = 0;  // the point list alone
  bool transformed = false;           // the matrix and its marker follow the points
  uint32_t fontsAt = 0, fontCount = 0;
};

// Tells the three forms apart and checks every count and offset the block
// holds against its size before anything is copied: null when sound (the
// layout filled in), else what is wrong. The block is in this machine's
// byte order.
const char* ReadStoredFormLayout(const std::byte* block, uint32_t size, StoredFormLayout* layout);

// The full stored form of the object's record, its path and its fonts.
// The record's references are put as places in the document file being
// written. 0, or the status the write reports.
int16_t BuildStoredForm(ObjectRef object, std::vector<std::byte>* out);

// Replaces each style element's font place by the font number of its
// description in the host's list (added when the list lacks it).
void ResolveStoredFonts(CurveTextRecord* record, const std::byte* fonts, uint32_t count);

// Turns a stored block of any of the three forms to the other byte order
// in place; `foreign` says it is in the other order now. False when its
// counts do not fit its size.
bool SwapStoredForm(void* block, uint32_t size, bool foreign = true);

}  // namespace lm::pathglyph
