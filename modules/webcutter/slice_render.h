// A page rectangle rendered off-screen into a planar RGB image, and the
// writing of such an image through the raster module's Image IO suite.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/suites/image_io.h"

namespace lm::webcutter {

// The most bytes a rendered image may take (three planes).
inline constexpr int64_t kMostImageBytes = int64_t(1) << 31;
inline constexpr int32_t kStatusImageTooLarge = -8026;

// Renders `area` of `page` (0 or less: the current page). With `snap` the
// area is in 16.16 screen pixels (snapped to whole ones), else in document
// points. 0 with *pixels a new block (the caller frees it) and `image`
// filled but for its pixel address; -1 for an area under one pixel,
// kStatusImageTooLarge above kMostImageBytes, else the host's status.
int32_t RenderSliceImage(const FixedRect& area, PageRef page, MemBlock* pixels, PlanarImageRecord& image,
                         int32_t antiAliasing, int32_t drawArgument, bool snap);

// 1 when the suite wrote the image into `file`, 0 when the suite is missing
// or refused it.
int32_t ExportImageThroughSuite(const PlanarImageRecord& image, const WebImageOptions& options, FileSpec file);

// The page colour of the document setup as 16-bit components (white when
// the setup cannot be read).
RGBColor16 GetPageColorRGB();

}  // namespace lm::webcutter
