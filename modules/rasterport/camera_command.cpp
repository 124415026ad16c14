#include "camera_command.h"

#include <vector>

#include "camera_data.h"
#include "camera_dialog.h"
#include "sdk/host_services.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

// The one selected picture and its image, or false.
bool SelectedPicture(ObjectRef* object, ImageDoc** image) {
  if (Host().HasActiveDocument() == 0) return false;
  SelectionService& selection = *Services().selection;
  if (selection.GetSelectionCount() != 1) return false;
  *object = selection.GetSelectedObject(1);
  if (*object == kNoObject || *object == ObjectRef(-1)) return false;
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  *image = nullptr;
  return paint.get() != nullptr && paint.get()->GetObjectImage(*object, image) == 0 && *image != nullptr;
}

}  // namespace

bool CameraCommandEnabled() {
  ObjectRef object = kNoObject;
  ImageDoc* image = nullptr;
  if (!SelectedPicture(&object, &image)) return false;
  // A picture read back from a document file has its data in the object's record.
  RestoreCameraData(object, *image);
  return !CameraBlockOf(*image).empty();
}

int32_t CameraCommand() {
  ObjectRef object = kNoObject;
  ImageDoc* image = nullptr;
  if (!SelectedPicture(&object, &image)) return -1;
  RestoreCameraData(object, *image);
  return RunCameraDialog(*image, object);
}

int32_t ShowCameraData(ImageDoc& image) {
  // The selected picture's image, read back from a document file, has its
  // data in the object's record.
  ObjectRef object = kNoObject;
  ImageDoc* selected = nullptr;
  if (SelectedPicture(&object, &selected) && selected == &image) RestoreCameraData(object, image);
  return RunCameraDialog(image, kNoObject);
}

}  // namespace lm::rasterport
