// The image an export writes: a single paint object's own image, or the
// objects of the page, the selection or a list drawn into a new image through
// the host's render service.
#pragma once

#include <cstdint>

#include "sdk/host_globals.h"
#include "sdk/image_records.h"
#include "sdk/picture_limit.h"

namespace lm::rasterport {

// Marks the host's drawing as an export's while it lives.
class ExportRenderingScope {
 public:
  ExportRenderingScope();
  ~ExportRenderingScope();
  ExportRenderingScope(const ExportRenderingScope&) = delete;
  ExportRenderingScope& operator=(const ExportRenderingScope&) = delete;

 private:
  HostGlobals& globals_;
  int32_t savedRendering_;
  uint32_t savedFlags_;
};

// The most pixels an export draws into one image: the host's one limit.
inline constexpr int64_t kMostExportPixels = lm::kMostPicturePixels;

// The image to write for a FileRecordKind (12 the current page's objects, 13
// the selection, 14 the objects of the layers listed in the block `list`
// names, drawn within their bounds) through export row `row`. *made is true when the image is
// new and the caller disposes of it; false when it is a paint object's own.
// 0; -128 after telling the user that nothing is exportable; -108; or
// kStatusTooLarge (with the size as the error's detail). *transparency is the
// paint object's mask (0 transparent) when one picture leaves as it is or
// converted, so that formats with a mask keep it; a drawn page has none.
int32_t MakeExportImage(uint32_t kind, int32_t row, ImageDoc** image, bool* made, Channel** transparency,
                        HostHandle32 list = 0);

// 1 when a document is open and a layer of its current page holds an
// object, else 0: whether the host may offer the module's export.
uint8_t DocumentHasObjects();

}  // namespace lm::rasterport
