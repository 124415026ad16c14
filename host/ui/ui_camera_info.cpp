// The object menu's own item "Camera Information...": the camera data of
// the one selected picture shown by the raster module, which reads and
// edits it (TM_SHOW_CAMERA_DATA with the picture's image).
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/images.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/file_messages.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/selection_service.h"

namespace lm::host {

std::string Ui::ShowCameraInformation() {
  const std::string item = "\"" + std::string(kCameraInformationItem) + "\" of the object menu";
  SelectionService& selection = *host_.services().selection;
  if (host_.documents().current() == nullptr || selection.GetSelectionCount() != 1)
    return item + " wants one selected picture";
  ImageDoc* image = host_.images().PaintImage(selection.GetSelectedObject(1));
  if (image == nullptr) return item + " wants one selected picture";
  const int16_t tool = host_.tools().Find(kRasterPortOwner);
  if (tool < 0) return item + " is not available: no raster module is loaded";
  ShowCameraDataRequest request{image, 0};
  host_.messages().SendToTool(tool, 0, TM_SHOW_CAMERA_DATA, &request);
  if (request.result == -1) return "the selected picture has no camera information";
  return request.result == 0 ? "" : item + " failed (" + std::to_string(request.result) + ")";
}

}  // namespace lm::host
