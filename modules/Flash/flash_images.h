// Pictures of a page as SWF bitmaps: each distinct picture becomes one
// bitmap tag (JPEG through the raster module's image suite, or lossless),
// shown through a rectangle shape filled with it wherever it is drawn.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/matrix.h"

namespace lm::swf {
class SwfMovie;
class SwfLosslessBitmap;
class SwfTag;
}  // namespace lm::swf

namespace lm::flash {

struct ShapeContext;

// The JPEG quality of the ordinary list for the dialog's quality option:
// 1 Best 100, 2 Fine 80, 3 Good 50, 4 Draft 20, anything else 80.
uint32_t JpegQualityForOption(uint8_t option);

// One pixel a point: the rectangle at (x, y) points of `width` x `height`
// pixels, filled with bitmap `bitmapId` (clipped); the shape's character id.
uint16_t BuildBitmapShape(lm::swf::SwfMovie& movie, uint16_t bitmapId, double x, double y, int32_t width,
                          int32_t height);

// A colour-mapped picture as SWF stores it: one byte a pixel in rows of
// whole 32-bit words, and 256 colours of red, green, blue and alpha from the
// picture's colour table (three planes of 256); the colour of the first pixel
// the mask leaves out (mask byte 0) is transparent.
void PrepareColorMappedPixels(const PixelMapRecord& image, const uint8_t* colorTable, const PixelMapRecord* mask,
                              std::vector<uint8_t>& pixels, std::vector<uint8_t>& palette);

// Where a placement goes when not straight into the movie.
using PlacementTarget = std::function<void(lm::swf::SwfTag*)>;

class ImageList {
 public:
  ImageList();
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  enum Result { kPlaced, kBadPixelMap, kNotConverted };
  // The picture's bitmap (an equal picture's when one was made in this
  // movie) on a rectangle at (x, y) at the next depth, under `transform`
  // (null: none). The bitmap and rectangle are the movie's; the placement
  // goes to `place` when one is given (a frame of an animated object).
  Result AddImage(lm::swf::SwfMovie& movie, ShapeContext& shapes, const PixelMapRecord& image,
                  const uint8_t* colorTable, const PixelMapRecord* mask, int16_t drawMode, double x, double y,
                  const Matrix* transform, const PlacementTarget& place = nullptr);
  // One state picture of a web button: its bitmap on a rectangle at (x, y)
  // points, not placed; the rectangle's character id, 0xFFFF for no picture
  // or one that could not be made.
  uint16_t AddStateImage(lm::swf::SwfMovie& movie, const PixelMapRecord* image, double x, double y);
  // Forgets every picture (a new movie begins).
  void Clear();
  size_t BitmapCount() const { return bitmaps_.size(); }

  bool jpeg = false;
  uint32_t quality = 75;

 private:
  struct Bitmap;
  uint16_t MakeBitmap(lm::swf::SwfMovie& movie, const PixelMapRecord& image, const uint8_t* colorTable,
                      const PixelMapRecord* mask, int16_t drawMode, int32_t* width, int32_t* height);
  // 256 colours with the mask's first left-out index transparent, rows of
  // whole 32-bit words.
  uint16_t MakeColorMappedBitmap(lm::swf::SwfMovie& movie, const PixelMapRecord& image, const uint8_t* colorTable,
                                 const PixelMapRecord* mask, int32_t* width, int32_t* height);
  // The tag's bitmap, or an equal one's (the tag is then deleted and its id
  // given back by resetting the counter to `idsBefore`).
  uint16_t KeepLossless(lm::swf::SwfMovie& movie, lm::swf::SwfLosslessBitmap* tag, uint32_t key, int32_t width,
                        int32_t height, uint16_t idsBefore);

  std::unordered_multimap<uint32_t, std::unique_ptr<Bitmap>> bitmaps_;
};

}  // namespace lm::flash
