#include "flash_view.h"

#include "flash_filter.h"
#include "sdk/services/view_draw_service.h"
#include "shell/module_globals.h"

namespace lm::flash {

int32_t ClassifyViewObject(lm::ObjectRef object, uint32_t ids, uint32_t depths) {
  if (ids > kPictureLimit || depths > kPictureLimit) return lm::kViewObjectAsPixels;
  const lm::InkRef fill = Host().GetObjectFillInk(object);
  const lm::InkRef pen = Host().GetObjectPenInk(object);
  if (fill != lm::kNoInk && Host().GetInkType(fill) == lm::kInkVectorFill) return lm::kViewObjectAsPixels;
  if (pen != lm::kNoInk && Host().GetInkType(pen) == lm::kInkVectorFill) return lm::kViewObjectAsPixels;
  return lm::kViewObjectAsDrawing;
}

int32_t FlashViewDrawProc(lm::ObjectRef object, void* filter) {
  const auto& run = *static_cast<const FlashFilter*>(filter);
  return ClassifyViewObject(object, run.CharacterIdsUsed(), run.DepthsUsed());
}

}  // namespace lm::flash
