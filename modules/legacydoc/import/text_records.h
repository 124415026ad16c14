// Text objects of a version 3 document: the text block of a kind-2 record
// (header, characters, style runs and styles) typed into a host text object
// run by run with the runs' fonts, sizes, faces, colours and tracking, then
// turned by the stored rotation.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"
#include "sdk/text_records.h"

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kTextHeaderSize = 38;
inline constexpr int16_t kCurrentTextLayout = 28785;
inline constexpr uint32_t kStoredTextStyleSize = 50;
inline constexpr uint32_t kOldTextStyleSize = 18;

// One run of a stored text: its characters [first, end) and its style.
struct StoredTextRun {
  uint32_t first, end;
  int16_t font;  // 1-based entry of the file's font list
  uint8_t face;
  int16_t size;
  bool colored;
  RGBColor16 rgb;
  Fixed tracking;
  // The characters' horizontal scale, width over height (1 unscaled).
  double across = 1;
};

// A stored scale numerator over denominator; 1 for a stored 0 (files that
// keep no scale) or a negative one.
inline double ScaleRatio(int16_t num, int16_t den) { return num > 0 && den > 0 ? double(num) / den : 1.0; }
// The denominator of the scales a save writes.
inline constexpr int16_t kStoredScaleUnit = 1000;
struct StoredText {
  std::vector<char> chars;
  std::vector<StoredTextRun> runs;
  int16_t rotation;
  std::vector<TabStop> tabs;  // the text's tab stops (its first tab list)
  // Where the file broke the lines: the count and the first starts (at most 10).
  int32_t lineCount = 0;
  std::vector<uint32_t> lineStarts;
  // The heights of the file's lines added up (0 when it keeps none).
  int64_t totalHeight = 0;
  // The text's link record: the kind attached to it (0 none) and, when the
  // text is a frame of a story, the records of the frames before and after
  // it (0: none).
  uint32_t attachedKind = 0;
  bool linked = false;
  int32_t previousFrame = 0, nextFrame = 0;
};

// The link record of a text block: a 20-byte head; with flag bit 0 the
// frame's points, two at +20 and `pointCount` - 2 more from +36; with flag
// bit 1 a tail naming the neighbouring frames by record number (16-bit at
// +2 and +4 of it), 24 bytes after a head without points, 44 after points.
inline constexpr uint32_t kTextLinkHeadSize = 20;
inline constexpr uint32_t kTextLinkPointsStart = 36;
inline constexpr uint32_t kTextLinkTailSize = 24;
inline constexpr uint32_t kTextLinkTailAfterPoints = 44;
inline constexpr uint16_t kTextLinkHasPoints = 0x1;
inline constexpr uint16_t kTextLinkHasTail = 0x2;
// The layout record's flag of a text block whose first link block is there.
inline constexpr uint32_t kLayoutHasLink = 0x2;

// How the host's line starts compare with the stored ones: 0 alike, 1 when
// the host's lines run longer than the file's (its text is to widen), -1 when
// shorter. The first differing start decides; with all alike, the counts.
int32_t CompareLineBreaks(const StoredText& text, const int32_t* hostStarts, int32_t hostCount);

// The extra spacing each of the host's `hostCount` lines (heights added up
// `hostHeight`) takes so that they fill the file's height: 0 unless the host
// broke the text into as many lines as the file and it keeps its heights.
Fixed LineSpacingToMatch(const StoredText& text, int32_t hostCount, int64_t hostHeight);

// The text of `bytes` bytes of a text block; false when its counts do not
// fit the block (nothing is read past it).
bool DecodeTextBlock(const uint8_t* data, uint32_t bytes, bool windows, StoredText* out);

// The run style of a stored 50-byte text style (its characters left 0).
StoredTextRun DecodeStoredTextStyle(const uint8_t* style, bool windows);
// The host's style of a run: its font found by name, face, size, tracking
// and a new solid ink of `color` (the caller's reference).
TextStyle HostTextStyle(DocumentReader& reader, const StoredTextRun& run, const RGBColor16& color);

// Makes `object` the record's text object: 0, the host's failure, or *skip
// for a block that does not add up (with the unrecognised-data warning).
int32_t ConvertText(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef object, bool* skip);

}  // namespace lm::legacydoc
