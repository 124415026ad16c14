// A stroke effect dragged out of its owner's palette and let go over the
// page: the object under the pointer, or the selection over empty page,
// takes the stroke as one undo step.
#include "host/documents.h"
#include "host/host.h"
#include "host/object_commands.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/stroke_effect_drag.h"
#include "sdk/stroke_effect_kind.h"
#include "ui_internal.h"

namespace lm::host {

int32_t DropStrokeEffect(Host& host, const PaletteDragRecord& drag, const FixedPoint& at) {
  const auto* effect = static_cast<const StrokeEffectDragRecord*>(drag.data);
  if (effect == nullptr || effect->record == nullptr || !IsStrokeEffectKind(effect->owner)) return kResultRefused;
  HostProcs& procs = host.procs();
  const uint32_t size = procs.GetBlockSize(effect->record);
  if (size == 0) return kResultRefused;
  const ObjectRef hit = ObjectUnderPoint(host.documents(), at.h, at.v);
  const ObjectRef target = hit != kNoObject ? hit : procs.CountSelectedObjects() > 0 ? kSelectionObject : kNoObject;
  if (target == kNoObject) return kResultRefused;
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Stroke", "Redo Stroke");
  const std::vector<ObjectRef> targets = host.documents().Targets(target);
  const int32_t result = procs.SetObjectStrokeData(target, effect->owner, effect->record, size);
  if (result == kResultOk) TellOwnersOfAttribute(targets, TM_OBJECT_APPLY_STROKE);
  undo.EndGroup(result == kResultOk ? kResultOk : kResultRefused);
  return result == kResultOk ? kResultOk : kResultRefused;
}

}  // namespace lm::host
