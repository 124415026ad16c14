// Paint objects of a version 3 document: the pixel map of a kind-55 record
// (a Windows device-independent bitmap, or a Macintosh pixel map at the
// record's data) made into a host image held by a paint object; and the
// registration marks, which the files keep as records of the mark's place.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

// Pixels ready for the host: rows top-down, `rowBytes` apart; mode 0 packed
// bits (a set bit black), 2 one index a pixel with `palette` (256 red, 256
// green, 256 blue), 3 red, green and blue bytes.
struct StoredBitmap {
  int16_t mode = 0;
  int32_t width = 0, height = 0;
  uint32_t rowBytes = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
};

// Bytes of a row of `pixels` of `bits` each, aligned to `alignment` (2 or 4) bytes.
uint32_t RowBytes(uint32_t pixels, uint32_t bits, uint32_t alignment);

// The resolution of `pixels` across `points` (16.16); 0 for no width.
Fixed PixelsPerInch(int32_t pixels, Fixed points);

// False when the depth has no reading here or the rows do not fit the data.
bool DecodeWindowsBitmap(const uint8_t* data, uint32_t bytes, const ObjectRecord& record, StoredBitmap* out);
// `colors` is the document's colour table (256 red, green, blue 16-bit triples).
bool DecodeMacintoshBitmap(const uint8_t* data, uint32_t bytes, const ObjectRecord& record, const uint8_t* colors,
                           StoredBitmap* out);

// The record's paint object in *made (not placed): 0, the host's failure,
// or no object with the unrecognised-data warning.
int32_t ConvertPaint(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef* made);

// A paint object of `bitmap` in `frame` in *made (not placed): 0 or the host's failure.
int32_t MakePaintObject(const StoredBitmap& bitmap, const FixedRect& frame, ObjectRef* made);

// The registration mark files draw as a picture of their own, 24 x 16 pixels
// of one bit: a filled circle with a cross through it.
inline constexpr int32_t kRegistrationMarkWidth = 24, kRegistrationMarkHeight = 16;
StoredBitmap RegistrationMarkBitmap();
// A registration mark record as that picture: at its own size at the
// record's top-left corner when the record is about as large (16 to 18
// points each way), else fitted to the record.
int32_t ConvertRegistrationMark(DocumentReader& reader, const ObjectRecord& record, ObjectRef* made);

}  // namespace lm::legacydoc
