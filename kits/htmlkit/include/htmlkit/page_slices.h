// The slices that the image slicer keeps on a page, as the table layout's
// fixed pictures, and what the slicer says of each picture: its file name,
// texts and image options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/suites/image_io.h"

namespace lm::htmlkit {

// One visible rectangle of a slice: `part` 0 for the slice whole, else its
// number among the pieces of a slice cut by the slices above it.
struct PageSlice {
  lm::FixedRect bounds;
  lm::ObjectRef slice = 0;
  uint32_t part = 0;
};

// The visible rectangles of the page's slices, bottom first, each edge
// brought to the nearest whole point and none left of or above the page's
// origin. Empty without the slicer or without slices.
std::vector<PageSlice> PageSlices(lm::PageRef page);

// What the slicer gives one slice picture: its file name (without
// extension), alternative text, title and the image options resolved for
// its pixels (`options.words[0]` 1 JPEG, 2 GIF).
struct SlicePicture {
  std::string name, alt, title;
  lm::WebImageOptions options{};
};

// The resolved options' kind word of a GIF picture.
inline constexpr uint32_t kSliceOptionsGif = 2;

// Whether a name the slicer gave can stand as a file of the picture folder.
bool IsPlainFileName(const std::string& name);

// Asks the slicer about the slice picture whose interleaved RGB pixels are
// `rgb` (`width` x `height`); false when the slicer does not answer.
bool AskSlicePicture(const PageSlice& slice, const std::vector<uint8_t>& rgb, int32_t width, int32_t height,
                     SlicePicture* out);

}  // namespace lm::htmlkit
