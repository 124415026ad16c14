#include "collect_pass.h"

#include "edit_session.h"
#include "gradient_selection.h"
#include "gradient_state.h"
#include "sdk/fourcc.h"
#include "sdk/gradient_records.h"
#include "sdk/procs/drawing_types.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr uint32_t kSessionToolCode = FourCC("ObVg");

void RefreshBox(ObjectRef object, InkRef ink, bool pen) {
  if (ink == 0 || Host().GetInkGeometryKind(Host().GetInkType(ink)) != kInkGeometryBox) return;
  int32_t unchanged = 1;
  FixedRect box{};
  const int32_t status =
      pen ? Host().GetPenInkBox(object, &unchanged, &box, 1) : Host().GetFillInkBox(object, &unchanged, &box, 1);
  if (status != 0 || unchanged != 0) return;
  if (pen)
    Host().SetPenInkBox(object, &box);
  else
    Host().SetFillInkBox(object, &box);
}

}  // namespace

void JoinCollectPass(MemBlock* entries, HostProc proc) {
  ModuleState& state = State();
  if (state.collectCallback == nullptr) state.collectCallback = Host().NewProcHandle(proc);
  if (entries == nullptr || *entries == nullptr || state.collectCallback == nullptr) return;
  const uint32_t count = Host().GetBlockSize(*entries) / sizeof(CollectEntry);
  if (Host().ResizeMemBlock(entries, (count + 1) * sizeof(CollectEntry)) != 0) return;
  static_cast<CollectEntry*>(*entries)[count] = CollectEntry{0, 0, 0, state.collectCallback, 0};
}

void LeaveCollectPass() {
  ModuleState& state = State();
  if (state.collectCallback == nullptr) return;
  Host().DisposeProcHandle(state.collectCallback);
  state.collectCallback = nullptr;
}

void RefreshInkBoxes(ObjectRef object) {
  if (object == 0 || object == -1) return;
  if (Host().GetObjectKind(object) == kObjectGroup) {
    for (int32_t i = 0; i < Host().CountMemberObjects(object); ++i) RefreshInkBoxes(Host().GetMemberObject(object, i));
    return;
  }
  RefreshBox(object, Host().GetObjectFillInk(object), false);
  RefreshBox(object, Host().GetObjectPenInk(object), true);
}

void ResumeSessionOn(ObjectRef object) {
  if (object == 0 || object == -1) return;
  PaletteTool* tool = Host().FindPaletteTool(kSessionToolCode);
  if (tool == nullptr || Host().GetCurrentPaletteTool() != tool) return;
  if (EditSessionRuns() && EditSessionObject() == object) return;
  if (ObjectHasEditableGradient(object)) EditObjectGradient(object, nullptr);
}

}  // namespace lm::gradient
