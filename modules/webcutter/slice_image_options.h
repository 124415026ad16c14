// The image options of one slice as the Image IO suite takes them: the
// packed word a slice keeps for its own options, the resolution of a slice's
// options (export settings, slice record, preferences) into an options
// record, and the colour count that chooses between GIF and JPEG.
#pragma once

#include <cstdint>

#include "sdk/suites/image_io.h"
#include "slice_export_settings.h"
#include "slice_record.h"

namespace lm::webcutter {

inline constexpr uint32_t kGifSettingsTag = 0x03091999;
inline constexpr uint32_t kJpegSettingsTag = 0x10262000;

uint32_t PackImageOptions(const WebImageOptions& options);
// 1 for a word of kind 1 (JPEG) or 2 (GIF), the record filled; else 0 with
// the record cleared.
int32_t UnpackImageOptions(uint32_t word, WebImageOptions& options);

// True when the image holds 256 distinct colours or fewer.
bool HasAtMost256Colors(const PlanarImageRecord& image);

// Fills `options` for one slice (any of settings, slice and image may be
// null) and, when `extension` is given (5 bytes), ".gif" or ".jpg"; answers
// the kind word (1 JPEG, 2 GIF).
uint32_t ResolveSliceImageOptions(const SliceExportSettings* settings, const SliceRecord* slice,
                                  const PlanarImageRecord* image, WebImageOptions& options, char* extension);

}  // namespace lm::webcutter
