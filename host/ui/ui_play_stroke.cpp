// A stroke chosen from the current document's strokes while a script plays:
// a running hook may give what it edits that stroke; when none takes it,
// the selected objects take it as one undo step.
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/host.h"
#include "host/object_commands.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "ui_internal.h"

namespace lm::host {

std::string ChooseStrokeEntry(Host& host, size_t entry) {
  Documents& documents = host.documents();
  const Document* document = documents.current();
  const std::vector<const Stroke*> strokes = document ? documents.StrokesOf(*document) : std::vector<const Stroke*>{};
  if (entry < 1 || entry > strokes.size()) return "the document has no stroke " + std::to_string(entry);
  // The hooks get a copy: making a stroke may move the document's.
  const std::vector<std::byte> data = strokes[entry - 1]->data;
  const uint32_t kind = strokes[entry - 1]->kind;
  HookStrokeRecord record{kind, uint32_t(data.size()), data.data()};
  if (host.ui().IsHookActive() && host.ui().SendHookEvent(TM_HOOK_SET_STROKE, &record) != 0) return "";
  HostProcs& procs = host.procs();
  if (procs.CountSelectedObjects() == 0) return "nothing is selected to take the stroke";
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Stroke", "Redo Stroke");
  const std::vector<ObjectRef> targets = host.documents().Targets(kSelectionObject);
  const int32_t result = procs.SetObjectStrokeData(kSelectionObject, kind, data.data(), uint32_t(data.size()));
  if (result == kResultOk) TellOwnersOfAttribute(targets, TM_OBJECT_APPLY_STROKE);
  undo.EndGroup(result == kResultOk ? kResultOk : kResultRefused);
  // A stroke effect of a module's kind is recorded by its owner, which alone
  // can read the record into a step that applies it again.
  if (result == kResultOk && kind > 0xFFFF && host.actions().IsRecording()) {
    const int16_t owner = host.tools().Find(kind);
    const void* stroke = data.data();
    if (owner >= 0) host.tools().Send(owner, TM_ACTION_RECORD, &stroke);
  }
  return result == kResultOk ? "" : "the selection refused the stroke";
}

}  // namespace lm::host
