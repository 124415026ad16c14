// The selection rules of the gradient tools and the panel's "Edit" button.
#include "gradient_selection.h"

#include <optional>

#include "gradient_state.h"
#include "ink_data.h"
#include "sdk/fourcc.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr uint32_t kPaintObjectOwner = FourCC("pobj");
constexpr uint32_t kOwnerField = 32;

// The kind of the gradient in the ink; 0 for an ink that is none.
int32_t GradientKindOf(InkRef ink) {
  if (ink == 0 || Host().GetInkType(ink) != kGradientToolCode) return 0;
  const std::optional<GradientInk> read = GradientOfInk(ink);
  return read ? read->header.kind : 0;
}

}  // namespace

bool SelectionTakesGradientTool() {
  SelectionService& selection = *Services().selection;
  const int32_t count = selection.GetSelectionCount();
  if (count < 1) return false;
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = selection.GetSelectedObject(i);
    if (uint32_t(Host().GetObjectField(object, kOwnerField)) == kPaintObjectOwner) return false;
    if (GradientKindOf(Host().GetObjectFillInk(object)) == kGradientShape) return false;
  }
  return true;
}

bool ObjectHasEditableGradient(ObjectRef object) {
  if (object == 0) return false;
  int32_t kind = GradientKindOf(Host().GetObjectFillInk(object));
  if (kind == 0) kind = GradientKindOf(Host().GetObjectPenInk(object));
  return kind != 0 && kind != kGradientShape;
}

bool CanEditSelectedGradient() {
  if (State().editSessionOpen) return false;
  SelectionService& selection = *Services().selection;
  return SelectionTakesGradientTool() && selection.GetSelectionCount() == 1 &&
         ObjectHasEditableGradient(selection.GetSelectedObject(1));
}

}  // namespace lm::gradient
