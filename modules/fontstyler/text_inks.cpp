// Text colours of the selection, the text in edit or the defaults.
#include "text_inks.h"

#include "fontstyler_ids.h"
#include "read_attributes.h"
#include "sdk/suites/curve_flow.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "type_changes.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

// The entry's description, as a new ink is made from it.
struct InkData {
  uint32_t type = 0;
  const void* data = nullptr;
  uint32_t size = 0;
  char name[32] = {};
};

InkData Describe(InkRef entry) {
  HostProcs& host = Host();
  InkData ink;
  ink.type = host.GetInkType(entry);
  ink.data = host.GetInkData(entry);
  ink.size = host.GetInkDataSize(entry);
  host.GetInkLabel(entry, ink.name, int32_t(sizeof ink.name));
  return ink;
}

bool HasHiddenMember(ObjectRef group) {
  HostProcs& host = Host();
  const int32_t count = host.CountMemberObjects(group);
  for (int32_t i = 0; i < count; ++i) {
    if (host.GetObjectFlags(host.GetMemberObject(group, i)) & kObjectHidden) return true;
  }
  return false;
}

void ApplyToObject(ObjectRef object, InkRef entry, const InkData& ink, TextInk kind) {
  HostProcs& host = Host();
  const int32_t objectKind = object == kSelectionObject ? kObjectGroup : host.GetObjectKind(object);
  if (object == kSelectionObject || objectKind == kObjectGroup) {
    // A group with a hidden member is left alone as a whole.
    if (HasHiddenMember(object)) return;
    const int32_t count = host.CountMemberObjects(object);
    for (int32_t i = 0; i < count; ++i) ApplyToObject(host.GetMemberObject(object, i), entry, ink, kind);
    return;
  }
  const bool curveText =
      objectKind == kObjectPlugin && uint32_t(host.GetObjectField(object, kFieldOwner)) == kCurveTextOwner;
  if (objectKind != kObjectText && !curveText) return;
  host.SaveUndoStateForObject(0, object);
  if (kind == TextInk::kFill && !curveText) {
    host.SetTextFillInk(object, entry);
  } else if (kind == TextInk::kFrame) {
    host.SetObjectPenInkData(object, ink.type, ink.data, ink.size, ink.name);
  } else {
    // A curve text's characters are its fill: both colours go there.
    host.SetObjectFillInkData(object, ink.type, ink.data, ink.size, ink.name);
  }
  host.InvalidateObject(object, 1);
}

}  // namespace

void ApplyTextInk(InkRef entry, TextInk kind) {
  HostProcs& host = Host();
  if (entry == 0) return;
  host.LockInk(entry);
  const InkData ink = Describe(entry);
  const HostContext* context = ModuleHostGlobals->hostContext;
  if (host.CountSelectedObjects() > 0) {
    ApplyToObject(kSelectionObject, entry, ink, kind);
  } else if (context != nullptr && context->editObject != -1) {
    if (kind == TextInk::kFill) {
      // The host gives the selected characters of the text in edit the ink.
      HostGlobals& globals = *ModuleHostGlobals;
      globals.pendingTextStyle = TextStyle{};
      globals.pendingTextStyle.ink = uint32_t(entry);
      globals.pendingStyleMask = kSelectInk;
      host.RequestViewUpdate(kApplyPendingStyle, 0);
    } else {
      ApplyToObject(context->editObject, entry, ink, kind);
    }
  } else if (kind == TextInk::kFill) {
    TextStyle style{};
    style.ink = uint32_t(entry);
    host.SetDefaultTextStyle(kSelectInk, &style);
  } else if (kind == TextInk::kBackground) {
    // An ink of no kind clears the default.
    host.SetDefaultTextBoxInk(ink.type == 0 ? 0 : entry);
  } else {
    host.SetDefaultTextBoxFrameInk(ink.type == 0 ? 0 : entry);
  }
  host.UnlockInk(entry);
}

void ApplyTextInkStep(InkRef entry, TextInk kind) {
  if (entry == 0) return;
  InUndoGroup([&] { ApplyTextInk(entry, kind); }, kStrUndoApplyColor, kStrRedoApplyColor);
}

}  // namespace lm::fontstyler
