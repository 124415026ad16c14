// The extrude palette follows the selection: one extrudable object becomes
// the palette's object and, when it is extruded, shows its settings; a
// paint object, several objects or a document seen through a transformation
// show none.
#include <cstring>

#include "eligibility.h"
#include "extrude_palette.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

bool SlotHoldsValue(int32_t number) {
  return Host().GetSharedSlotValue(Host().FindSharedSlot(kExtrudeOwner, number)) != nullptr;
}

}  // namespace

bool IsObjectLocked(ObjectRef object) {
  const ObjectAttributeService* attributes = Services().objectAttribute;
  return attributes != nullptr && attributes->GetObjectFlag(object, kAttributeLocked) != 0;
}

void SyncPaletteToSelection(bool force) {
  PaintSuiteHold hold;
  if (hold.error() != 0) return;
  const DocumentService* document = Services().document;
  const bool transformed = document != nullptr && document->HasDocumentTransform() != 0;
  const SelectionService& selection = *Services().selection;
  const int32_t count = selection.GetSelectionCount();
  if (transformed) {
    ShowObjectInPalette(kNoObject);
  } else if (count == 1) {
    const ObjectRef o = selection.GetSelectedObject(1);
    int32_t isPaint = 0;
    if (o == kNoObject) {
      ShowObjectInPalette(kNoObject);
    } else if (hold.suite()->IsPaintObject(o, &isPaint) == 0) {
      ShowObjectInPalette(isPaint != 0 ? kNoObject : o);
    }
  } else if (count == 0) {
    const ObjectRef current = Module().palette.currentObject;
    // An object in edit mode stays shown while nothing is selected.
    const bool keep = !force && current != kNoObject && SlotHoldsValue(0) && !SlotHoldsValue(1);
    ShowObjectInPalette(keep ? current : kNoObject);
  } else {
    ShowObjectInPalette(kNoObject);
  }
}

void ShowObjectInPalette(ObjectRef object) {
  ExtrudePalette& palette = Module().palette;
  palette.currentObject = object;
  // The palette's own window: the host names it only once it is set up.
  DialogWindow* window = palette.window;
  if (window == nullptr) return;
  ExtrusionSettings s = palette.working;
  GetSettingsForObject(object, &s);
  if (IsExtrudedObject(object)) {
    CopyToPaletteSettings(s);
    ShowSettingsInPalette(window, s);
  }
  UpdatePaletteControls(window);
}

void GetSettingsForObject(ObjectRef object, ExtrusionSettings* out) {
  ExtrusionSettings& working = Module().palette.working;
  if (object == kNoObject) {
    *out = working;
    return;
  }
  if (IsExtrudedObject(object)) {
    GetObjectExtrusionSettings(object, out);
    return;
  }
  *out = working;
  if (Host().GetObjectKind(object) == kObjectText) return;
  // A plainly filled object's colour becomes the working material colour.
  const InkRef fill = Host().GetObjectFillInk(object);
  if (fill != kNoInk && Host().GetInkType(fill) == kInkSolid) {
    if (const void* colour = Host().GetInkData(fill)) {
      std::memcpy(&out->materialColorRecord, colour, sizeof(ColorRecord));
      out->material.colour.SetFromColor(&out->materialColorRecord);
    }
  }
  working = *out;
}

void CopyToPaletteSettings(const ExtrusionSettings& settings) { Module().palette.working = settings; }

}  // namespace lm::extrude
