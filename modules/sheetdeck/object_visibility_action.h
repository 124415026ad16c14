// The recorded step of an object row's eye: every selected object shown or
// hidden, guides and sections aside.
#pragma once

#include <cstdint>

#include "layout_actions.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kSetObjectVisibilityActionId = 26349;

class ObjectVisibilityAction : public LayoutStep {
 public:
  explicit ObjectVisibilityAction(int32_t visible = 1);
  int32_t visible = 1;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override { visible = 1; }
  int32_t OnCanRun() override;
  int32_t OnRun() override;
};

// A change of one object through its row becomes a step when the object is
// the only one selected: the eye as this module's step, the printable and
// lock pictures as the host's own commands on the selection.
bool IsOnlySelectedObject(ObjectRef object);
void RecordObjectVisibility(ObjectRef object, int32_t visible);
void RecordObjectPrintability(ObjectRef object, int32_t printable);
void RecordObjectLock(ObjectRef object);
void RecordObjectUnlock(ObjectRef object);
// An undo record, in a group of its own, that marks the document changed
// when the hiding or showing is undone or redone.
int32_t NoteObjectVisibilityUndo();
// Performs the step with `context`, as played back from its data.
void DoObjectVisibility(int32_t visible, int32_t context);
bool ReplayObjectVisibilityAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
