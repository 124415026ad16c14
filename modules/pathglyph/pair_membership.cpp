#include "pair_membership.h"

#include <cstring>

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "path_visibility.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

bool GroupingSuspended() { return ModuleHostGlobals != nullptr && ModuleHostGlobals->propagationSuspended != 0; }

// The member is `container` or sits inside it.
bool InsideOf(ObjectRef member, ObjectRef container) {
  for (ObjectRef at = member; at != -1 && at != kNoObject && at != 0; at = Host().GetEnclosingGroup(at)) {
    if (at == container) return true;
  }
  return false;
}

// A binding moved from the path to a hidden copy of it: undo ties the text
// to the path again, redo to the copy (the host's own steps take the copy
// away and bring it back).
struct MovedBinding {
  int16_t onCopy;  // 1 while the text is tied to the copy
  int16_t pad;
  ObjectRef text;
  ObjectRef path;
  ObjectRef copy;
};
static_assert(sizeof(MovedBinding) == 16);

void RebindText(ObjectRef text, ObjectRef to) {
  for (AttachmentRef a = FindCurveTextAttachment(text); a != -1; a = FindCurveTextAttachment(text)) {
    Host().DisposeAttachment(a);
  }
  NewBindingAttachment(text, to);
}

uint8_t MovedBindingUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code == TM_UNDO_FREED_DONE || code == TM_UNDO_FREED_UNDONE ? 1 : 0;
  ChangeUndoData<MovedBinding>(record, [](MovedBinding& data) {
    data.onCopy = data.onCopy != 0 ? 0 : 1;
    RebindText(data.text, data.onCopy != 0 ? data.copy : data.path);
    if (auto* text = static_cast<CurveTextRecord*>(Host().GetObjectRecord(data.text))) {
      text->pathVisible = data.onCopy != 0 ? 0 : 1;
    }
  });
  return 1;
}

// The text keeps a path of its own: a hidden copy of the one it ran along,
// just below the text, while the path is free from now on to go where the
// user takes it.
void KeepOwnPath(AttachmentRef binding, ObjectRef text, ObjectRef path) {
  const ObjectRef copy = Host().DuplicateObject(path);
  if (copy == -1 || copy == kNoObject) return;  // the old binding stays
  FixedRect bounds{};
  if (Host().GetObjectBounds(path, &bounds) == 0) Host().SetObjectFrame(copy, &bounds);
  Host().SetObjectFlags(copy, kObjectBusy | kObjectHidden, 1);
  ObjectPosition place{};
  int32_t order = 0;
  if (Services().page->GetObjectPosition(text, &place) == 0 && Services().page->InsertObjectAt(&place, copy) == 0) {
    Host().SaveUndoStateForObject(kUndoStateObjectMade, copy);
    order = place.index;
  }
  if (NewBindingAttachment(text, copy) == -1) {
    Host().DisposeObject(copy);
    return;
  }
  Host().DisposeAttachment(binding);
  if (auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(text))) {
    record->pathVisible = 0;
    record->savedPathOrder = order;
  }
  const MovedBinding data{1, 0, text, path, copy};
  PostCurveTextUndo(Guarded<&MovedBindingUndoProc>, &data, sizeof data, nullptr);
}

}  // namespace

int32_t CurveTextGrouped(const AttachmentEvent& event) {
  if (GroupingSuspended()) return 0;
  const ObjectRef text = AttachmentCurveText(event.attachment), path = AttachmentPath(event.attachment);
  if (text == -1 || path == -1) return 0;
  if (event.value != 0) {
    // Both in one group: the group holds them together now.
    if (InsideOf(text, event.object) && InsideOf(path, event.object)) {
      Host().DisposeAttachment(event.attachment);
      PostBindAttachmentUndo(text, path);
    } else if (InsideOf(path, event.object)) {
      KeepOwnPath(event.attachment, text, path);
    }
    return 0;
  }
  if (event.object == text) {
    // A shown path goes its own way; a hidden one is the text's alone.
    if ((Host().GetObjectFlags(path) & kObjectBusy) == 0) {
      Host().DisposeAttachment(event.attachment);
      PostBindAttachmentUndo(text, path);
    }
  } else if (event.object == path) {
    KeepOwnPath(event.attachment, text, path);
  }
  return 0;
}

// The path deleted alone is kept, hidden, for the text that runs along it;
// deleted with its text it goes as any object does. A text deleted alone
// takes a hidden path with it: no one else sees or holds that path.
int32_t CurveTextMemberDeleted(AttachmentEvent& event) {
  static bool droppingHiddenPath = false;
  const ObjectRef text = AttachmentCurveText(event.attachment), path = AttachmentPath(event.attachment);
  if (text == -1 || path == -1 || event.value2 != 0 || droppingHiddenPath) return 0;
  if (event.object == text) {
    if ((Host().GetObjectFlags(path) & kObjectHidden) != 0) {
      droppingHiddenPath = true;
      Services().object->DeleteObject(path);
      droppingHiddenPath = false;
    }
    return 0;
  }
  if (event.object != path) return 0;
  event.value = 0;
  if ((Host().GetObjectFlags(path) & kObjectBusy) != 0) return 0;
  Host().SaveUndoStateForObject(kUndoStateObjectChanged, path);
  PostObjectDataUndo(text);
  if (HidePathFor(text, kHidePath)) {
    if (auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(text))) record->pathVisible = 0;
  }
  Services().selection->DeselectObject(path);
  return 0;
}

// A copy of the text made together with a copy of its path runs along that
// copy, not along the hidden path it was given on its own.
int32_t CurveTextCopiesRebound(const AttachmentCopyEvent& event) {
  for (int32_t i = 0; i < event.count; ++i) {
    const ObjectRef source = event.pairs[i].source, copy = event.pairs[i].copy;
    if (!IsCurveTextObject(copy)) continue;
    const ObjectRef sourcePath = PathOfCurveText(source);
    ObjectRef copiedPath = -1;
    for (int32_t j = 0; j < event.count; ++j) {
      if (event.pairs[j].source == sourcePath) copiedPath = event.pairs[j].copy;
    }
    const ObjectRef held = PathOfCurveText(copy);
    if (copiedPath == -1 || copiedPath == held) continue;
    RebindText(copy, copiedPath);
    // The hidden path it was given alone is no one's.
    if (held != -1 && held != sourcePath && (Host().GetObjectFlags(held) & kObjectBusy) != 0) {
      Host().DisposeObject(held);
    }
    if (auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(copy))) {
      record->pathVisible = 1;
      record->objectMoved = kObjectMovedRelayout;
    }
  }
  return 0;
}

}  // namespace lm::pathglyph
