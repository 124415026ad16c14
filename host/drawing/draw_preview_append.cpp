// A page's preview appended to a file another module writes (the TIFF behind
// an EPS header): the host draws the page, and the raster module, which owns
// the TIFF writer, appends the picture behind what the open file holds.
#include <optional>

#include "host/host.h"
#include "host/messages.h"
#include "host/render.h"
#include "host/tools.h"
#include "sdk/file_messages.h"
#include "sdk/fixed.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/image_doc_service.h"

namespace lm::host {

std::optional<int32_t> AppendPreviewThroughRasterModule(Host& host, const RasterTarget& raster, FileRef file) {
  const int16_t tool = host.tools().Find(kRasterPortOwner);
  if (tool < 0) return std::nullopt;
  ImageDocService& images = *host.services().imageDoc;
  ImageDoc* image = nullptr;
  if (images.NewImageDocEx(int16_t(kModeRGB), raster.height(), raster.width(), 0, &image) != 0 || image == nullptr)
    return -108;
  const Fixed ppi = IntToFixed(72);
  images.SetHorizontalResolution(image, ppi);
  images.SetVerticalResolution(image, ppi);
  int32_t status = StoreRasterInImage(raster, *image);
  if (status == 0) {
    ExportTiffVariantRequest request{};
    request.fileHandle = host.services().fileSystem->GetNativeFileHandle(file);
    request.file = file;
    request.status = -1;
    request.document = image;
    request.lzw = 0;
    host.messages().SendToTool(tool, 0, TM_EXPORT_TIFF_VARIANT, &request);
    // A module that did not answer leaves the status as it was set.
    status = request.status == 0 ? 0 : request.error != 0 ? int32_t(request.error) : -1;
  }
  images.DisposeImageDoc(image);
  return status;
}

}  // namespace lm::host
