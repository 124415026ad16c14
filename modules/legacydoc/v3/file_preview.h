// The preview picture that Windows files of versions 106 and 107 keep after
// their header, drawn scaled into the open dialog's rectangle.
#pragma once

#include <cstdint>

namespace lm {
struct FilePreviewRecord;
}

namespace lm::legacydoc {

// Where a picture of `width` x `height` pixels is drawn in `rect` (top,
// left, bottom, right).
struct PreviewPlace {
  int32_t x, y, width, height;
};
PreviewPlace PlacePreview(const int16_t rect[4], int32_t width, int32_t height);

// The stored bitmap of `size` bytes checked against itself: its header, its
// colour table and rows all within the block. Null when they are not.
struct PreviewBitmap {
  const void* info;     // the header and its colour table
  const uint8_t* bits;  // the rows
  int32_t width, height;
};
bool ParsePreviewBitmap(const uint8_t* block, uint32_t size, PreviewBitmap* out);

// TM_FILE_PREVIEW: draws the file's preview into the record's device
// context; record.drawn tells whether there was one.
void DrawFilePreview(FilePreviewRecord& record);

}  // namespace lm::legacydoc
