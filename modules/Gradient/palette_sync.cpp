#include "palette_sync.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "geometry_preview.h"
#include "gradient_editor.h"
#include "gradient_geometry.h"
#include "gradient_state.h"
#include "gradient_steps.h"
#include "sdk/gradient_records.h"
#include "sdk/sdk.h"
#include "sdk/services/group_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "shell/text_inks.h"

namespace lm::gradient {
namespace {

constexpr int32_t kGroupKind = 'c';

// The selection count seen at the last change.
int32_t gLastSelectionCount = 0;

// Loads the gradient unless it is the current one already (same name,
// same bytes) and nothing asks for it to be shown anyway.
int32_t LoadUnlessCurrent(const void* data, uint32_t size, const char* name, bool mustShow) {
  const ModuleState& state = State();
  const bool same = state.currentGradient != nullptr && Host().GetBlockSize(state.currentGradient) == size &&
                    state.currentGradientName == name && std::memcmp(state.currentGradient, data, size) == 0;
  if (same && !mustShow) return 0;
  return LoadGradientIntoEditor(data, size, name);
}

// A group stands for its first member, at any depth; an empty group for
// itself.
ObjectRef FirstLeafObject(ObjectRef object) {
  GroupService& groups = *Services().group;
  while (object != -1 && Host().GetObjectKind(object) == kGroupKind && groups.GetChildCount(object) > 0)
    object = groups.GetChild(object, 1);
  return object;
}

int32_t FromSelection(int32_t count) {
  const ObjectRef object = FirstLeafObject(Services().selection->GetSelectedObject(1));
  // An empty group shows nothing new.
  if (object == -1 || Host().GetObjectKind(object) == kGroupKind) return 0;
  const bool pen = Host().GetInkPaletteTarget(0) != 0;
  InkRef ink = 0;
  if (IsTextObject(object)) {
    // A text's inks are its style's.
    InkRef fill = 0, frame = 0;
    GetTextInks(fill, frame);
    ink = pen ? frame : fill;
  } else {
    ink = pen ? Host().GetObjectPenInk(object) : Host().GetObjectFillInk(object);
  }
  if (ink == 0 || Host().GetInkType(ink) != kGradientToolCode) return 0;
  // The palette shows the gradient afresh when the selection was empty.
  const bool fromNone = gLastSelectionCount < 1;
  gLastSelectionCount = count;
  char name[64]{};
  Host().GetInkName(ink, name, sizeof name);
  const void* data = Host().GetInkData(ink);
  const uint32_t size = Host().GetInkDataSize(ink);
  if (data == nullptr) return 0;
  // A directional gradient is shown from the centre of a box, running the
  // way it runs across the object; the object's own ink stays as it is.
  const std::optional<FixedRect> box = ObjectBounds(object);
  if (size >= kGradientHeaderSize && GradientDataFirstWord(data, size) == kGradientInkVersion && box) {
    GradientInkHeader header = ReadGradientHeader(data);
    if (FitDirectionalToBox(header, *box)) {
      // The ink's own stored bytes, copied to be fitted.
      std::vector<uint8_t> shown(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
      ByteWriter out;
      WriteGradientHeader(out, header);
      const std::vector<uint8_t> bytes = out.Take();
      std::memcpy(shown.data(), bytes.data(), kGradientHeaderSize);
      return LoadUnlessCurrent(shown.data(), size, name, fromNone);
    }
  }
  return LoadUnlessCurrent(data, size, name, fromNone);
}

int32_t FromCurrentInk() {
  gLastSelectionCount = 0;
  const bool pen = Host().GetInkPaletteTarget(0) != 0;
  if ((pen ? Host().GetCurrentPenKind() : Host().GetCurrentFillKind()) != kGradientToolCode) return 0;
  char name[64]{};
  if (pen) {
    Host().GetCurrentPenName(name, sizeof name);
  } else {
    Host().GetCurrentFillName(name, sizeof name);
  }
  const void* data = pen ? Host().GetCurrentPenColor() : Host().GetCurrentFillColor();
  const uint32_t size = pen ? Host().GetCurrentPenDataSize() : Host().GetCurrentFillDataSize();
  return data != nullptr ? LoadUnlessCurrent(data, size, name, false) : 0;
}

// Whatever the selection showed, the palette's gradient is one to apply
// afresh: a colour gradient without levels or edit points, its stops in
// order and its colour table made from them.
void PlainCurrentGradient() {
  std::optional<GradientInk> ink = CurrentGradientInk();
  if (!ink) return;
  GradientInkHeader& h = ink->header;
  if ((h.flags & kGradientGreyTable) != 0) h.flags &= ~uint32_t(kGradientTableValid);
  h.flags &= ~uint32_t(kGradientGreyTable | kGradientEditorPoints | kGradientTransparency);
  h.startLevel = h.endLevel = 0;
  h.reserved44 = 0;
  h.editStartPoint = h.editEndPoint = FixedPoint{};
  NormalizeGradientStops(*ink);
  StoreCurrentGradient(*ink);
}

}  // namespace

int32_t SyncPaletteWithSelection() {
  const int32_t count = Services().selection->GetSelectionCount();
  const int32_t result = count > 0 ? FromSelection(count) : FromCurrentInk();
  PlainCurrentGradient();
  if (DialogWindow* panel = State().editorDialog) SyncEditButton(panel);
  return result;
}

}  // namespace lm::gradient
