#include "replace_undo.h"

#include <cstring>

#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_undo.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

struct ReplaceData {
  int32_t toggle;  // 1 while the curve text stands in the drawing
  ObjectRef curve;
  ObjectRef replaced;
  ObjectRef path;
};
static_assert(sizeof(ReplaceData) == 16);

bool Placed(ObjectRef object) {
  ObjectPosition place{};
  return Services().page->GetObjectPosition(object, &place) == 0;
}

// `in` takes the place of `out` on its layer; the selection follows.
bool Swap(ObjectRef out, ObjectRef in) {
  ObjectPosition place{};
  if (Services().page->GetObjectPosition(out, &place) != 0) return false;
  const bool selected = Services().selection->IsObjectSelected(out) != 0;
  UnrecordedChanges unrecorded;
  if (Services().page->RemoveObjectAt(&place) != 0) return false;
  if (Services().page->InsertObjectAt(&place, in) != 0) {
    Services().page->InsertObjectAt(&place, out);
    return false;
  }
  if (selected) Host().SelectOnly(in);
  Host().InvalidateObject(in, 1);
  return true;
}

// The curve text leaves its path's binding: the binding goes with it when
// only the two were in it.
void Unbind(ObjectRef curve) {
  const AttachmentRef binding = FindCurveTextAttachment(curve);
  if (binding == -1) return;
  if (Host().CountAttachmentMembers(binding) > 2)
    Host().RemoveAttachmentMembers(binding, 1, &curve);
  else
    Host().DisposeAttachment(binding);
}

void Bind(ObjectRef curve, ObjectRef path) {
  if (path == -1 || FindCurveTextAttachment(curve) != -1) return;
  const AttachmentRef binding = FindCurveTextAttachment(path);
  if (binding != -1)
    Host().AddAttachmentMembers(binding, 1, &curve);
  else
    NewBindingAttachment(curve, path);
}

// A path flagged for the curve text alone goes with its last curve text.
void DropPathOfLastUser(ObjectRef path) {
  if (path == -1 || FindCurveTextAttachment(path) != -1) return;
  if ((Host().GetObjectFlags(path) & kPathFlag) == 0) return;
  Host().SetObjectFlags(path, kPathFlag, 0);
  Host().DisposeObject(path);
}

uint8_t ReplaceUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  ReplaceData data{0, -1, -1, -1};
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size >= sizeof data) std::memcpy(&data, bytes, sizeof data);
  });
  if (code == TM_UNDO_QUERY) {
    auto* query = static_cast<UndoQuery*>(message);
    if (query != nullptr && query->object == data.replaced) query->answer = 1;
    return 1;
  }
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    // Only the one of the two that no longer stands in the drawing goes.
    const ObjectRef gone = data.toggle != 0 ? data.replaced : data.curve;
    if (gone != -1 && !Placed(gone)) {
      if (gone == data.curve) Unbind(gone);
      Host().DisposeObject(gone);
      if (gone == data.curve) DropPathOfLastUser(data.path);
    }
    return 1;
  }
  if (code == TM_UNDO_CENSUS) return 1;
  if (!IsUndoOrRedo(code)) return 0;
  if (data.toggle != 0) {
    if (!Swap(data.curve, data.replaced)) return 1;
    Unbind(data.curve);
  } else {
    if (!Swap(data.replaced, data.curve)) return 1;
    Bind(data.curve, data.path);
  }
  ChangeUndoData<ReplaceData>(record, [](ReplaceData& saved) { saved.toggle = saved.toggle != 0 ? 0 : 1; });
  return 1;
}

}  // namespace

bool PostReplaceObjectUndo(ObjectRef curve, ObjectRef replaced, ObjectRef path) {
  const ReplaceData data{1, curve, replaced, path};
  return PostCurveTextUndo(Guarded<&ReplaceUndoProc>, &data, sizeof data, nullptr);
}

bool ReplaceObject(ObjectRef replaced, ObjectRef curve) {
  if (Host().GetLinkedObject(replaced, kFieldGroup) != -1) return false;
  return Swap(replaced, curve);
}

}  // namespace lm::pathglyph

namespace lm::pathglyph {

bool PostConvertObjectUndo(ObjectRef curve, ObjectRef text, ObjectRef path) {
  const ReplaceData data{0, curve, text, path};
  return PostCurveTextUndo(Guarded<&ReplaceUndoProc>, &data, sizeof data, nullptr);
}

}  // namespace lm::pathglyph
