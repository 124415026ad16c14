#include "trap_page.h"

#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "specs_actions.h"
#include "specs_palette.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

constexpr uint32_t kNoPrintBit = kObjectNoPrint;
// The kind of undo state the Trap page keeps before it changes flags.
constexpr int16_t kUndoFlags = 33;
// Plug-in objects that hold paint carry this owner tag.
constexpr int32_t kPaintOwnerField = 32;
constexpr int32_t kPaintObjectTag = 0x706F626A;  // 'pobj'

bool On(int32_t item) { return ItemValue(item) != 0; }

void Set(int32_t item, bool value, bool enabled) {
  SetItemValue(item, value ? 1 : 0);
  SetItemEnabled(item, enabled);
}

bool ContainsPaintObject(ObjectRef object) {
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectPaint) return true;
  if (kind == kObjectPlugin) return Host().GetObjectField(object, kPaintOwnerField) == kPaintObjectTag;
  if (kind != kObjectGroup) return false;
  const int32_t count = Host().CountMemberObjects(object);
  for (int32_t i = 0; i < count; ++i) {
    if (ContainsPaintObject(Host().GetMemberObject(object, i))) return true;
  }
  return false;
}

void SetFlagsDeep(ObjectRef object, uint32_t set, uint32_t clear) {
  Host().SetObjectFlags(object, clear, 0);
  Host().SetObjectFlags(object, set & ~clear, 1);
  if (Host().GetObjectKind(object) != kObjectGroup) return;
  const int32_t count = Host().CountMemberObjects(object);
  for (int32_t i = 0; i < count; ++i) SetFlagsDeep(Host().GetMemberObject(object, i), set, clear);
}

// The record keeps what the page shows.
void KeepTrapValues() {
  SpecsRecord& s = State().current;
  s.noPrint = On(kItemNoPrint) ? 1 : 0;
  s.choke = On(kItemChoke) ? 1 : 0;
  s.spread = On(kItemSpread) ? 1 : 0;
  s.overprint = On(kItemOverprint) ? 1 : 0;
  s.trap = On(kItemTrap) ? 1 : 0;
}

// Overprint and Trap exclude each other; Trap on with neither Choke nor
// Spread picks Choke; a paint object in the selection allows neither.
void UpdateTrapItems(bool fromCommand) {
  const int32_t count = Services().selection->GetSelectionCount();
  bool paint = SelectionHasPaintObject();
  if (count <= 0) {
    Set(kItemOverprint, false, false);
    Set(kItemNoPrint, false, false);
    paint = true;
  } else {
    if (!fromCommand) {
      SetItemEnabled(kItemChoke, On(kItemTrap));
      SetItemEnabled(kItemSpread, On(kItemTrap));
    }
    if (On(kItemOverprint)) {
      Set(kItemTrap, false, false);
      Set(kItemChoke, false, false);
      Set(kItemSpread, false, false);
    } else if (On(kItemTrap)) {
      Set(kItemOverprint, false, false);
      SetItemEnabled(kItemChoke, true);
      SetItemEnabled(kItemSpread, true);
      if (!On(kItemChoke) && !On(kItemSpread)) SetItemValue(kItemChoke, 1);
    }
  }
  if (paint) {
    for (int32_t item : {kItemTrap, kItemSpread, kItemChoke}) Set(item, false, false);
  }
  KeepTrapValues();
}

}  // namespace

bool SelectionHasPaintObject() {
  const int32_t count = Host().CountMemberObjects(kSelectionObject);
  for (int32_t i = 0; i < count; ++i) {
    if (ContainsPaintObject(Host().GetMemberObject(kSelectionObject, i))) return true;
  }
  return false;
}

void InitTrapPage() {
  DialogWindow* page = PaneOf(kItemNoPrint);
  if (page == nullptr) return;
  Host().InitGroupBoxItem(page, kItemOutputBox);
  for (int32_t item : {kItemNoPrint, kItemTrap, kItemOverprint}) Host().InitCheckBoxItem(page, item);
  for (int32_t item : {kItemChoke, kItemSpread}) Host().InitRadioButtonItem(page, item);
}

void ReadTrapPage() {
  if (PaneOf(kItemNoPrint) == nullptr) return;
  const int32_t count = Host().CountMemberObjects(kSelectionObject);
  if (count < 1) {
    Set(kItemOverprint, false, false);
    Set(kItemNoPrint, false, false);
  } else {
    uint32_t flags = 0;
    for (int32_t i = 0; i < count; ++i) flags |= Host().GetObjectFlags(Host().GetMemberObject(kSelectionObject, i));
    const bool trapped = (flags & kTrapPair) != 0;
    Set(kItemTrap, trapped, true);
    Set(kItemChoke, trapped && (flags & kObjectChoke) != 0, trapped);
    Set(kItemSpread, trapped && (flags & kObjectSpread) != 0, trapped);
    Set(kItemNoPrint, (flags & kNoPrintBit) != 0, true);
    Set(kItemOverprint, (flags & kOverprintPair) != 0, true);
  }
  if (count < 1 || SelectionHasPaintObject()) {
    for (int32_t item : {kItemOverprint, kItemTrap, kItemChoke, kItemSpread}) Set(item, false, false);
  }
  UpdateTrapItems(false);
}

int32_t TrapPageHit(int32_t item) {
  switch (item) {
    case kItemNoPrint: break;
    case kItemTrap:
      if (On(kItemTrap)) {
        SetItemEnabled(kItemChoke, true);
        SetItemEnabled(kItemSpread, true);
        if (!On(kItemSpread)) SetItemValue(kItemChoke, 1);
        SetItemEnabled(kItemOverprint, false);
      } else {
        Set(kItemChoke, false, false);
        Set(kItemSpread, false, false);
        SetItemEnabled(kItemOverprint, true);
      }
      break;
    case kItemOverprint:
      if (On(kItemOverprint)) {
        for (int32_t other : {kItemTrap, kItemChoke, kItemSpread}) Set(other, false, false);
      } else {
        SetItemEnabled(kItemTrap, true);
      }
      break;
    case kItemChoke:
    case kItemSpread:
      // One of the two: choosing one takes the other back.
      SetItemValue(item == kItemChoke ? kItemSpread : kItemChoke, On(item) ? 0 : 1);
      KeepTrapValues();
      return 1;
    default: return 0;
  }
  UpdateTrapItems(true);
  return 1;
}

int32_t ApplyTrapSettings() {
  uint32_t set = 0, clear = 0;
  (On(kItemNoPrint) ? set : clear) |= kNoPrintBit;
  if (On(kItemOverprint)) {
    set |= kOverprintPair;
    clear |= kTrapPair;
  } else {
    clear |= kOverprintPair;
  }
  if (!On(kItemTrap)) {
    clear |= kTrapPair;
  } else {
    const bool choke = On(kItemChoke);
    set |= choke ? kObjectChoke : kObjectSpread;
    clear |= (choke ? kObjectSpread : kObjectChoke) | kOverprintPair;
    set &= ~kOverprintPair;
  }
  const int32_t status = ApplyObjectFlags(set, clear);
  State().saved = State().current;
  if (status == 0) {
    const int32_t trap = (set & kObjectChoke) != 0 ? kTrapChoke : (set & kObjectSpread) != 0 ? kTrapSpread : kNoTrap;
    RecordTrapAction((set & kOverprintPair) != 0, trap);
  }
  return 1;
}

int32_t ApplyObjectFlags(uint32_t set, uint32_t clear) {
  UndoService& undo = *Services().undo;
  const int32_t count = Host().CountMemberObjects(kSelectionObject);
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  if (count != 0) status = Host().SaveUndoState(kUndoFlags, nullptr);
  if (status == 0) {
    for (int32_t i = 0; i < count; ++i) {
      const ObjectRef object = Host().GetMemberObject(kSelectionObject, i);
      SetFlagsDeep(object, set, clear);
      Services().document->UpdateObject(object, 1);
    }
    Services().document->MarkDocumentChanged();
  } else {
    Host().ShowErrorAlert(int16_t(status), "apply new attributes ", nullptr);
  }
  return undo.EndUndoGroup(status);
}

}  // namespace lm::specsheet
