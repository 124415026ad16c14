#include "info_page.h"

#include <cstring>

#include "sdk/services/document_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "specs_palette.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

// The kinds of undo state kept before fills and pens change.
constexpr int16_t kUndoFill = 31;
constexpr int16_t kUndoPen = 32;

// Entry and mode, in the popup's order; entries 2 and 8 are separators.
struct ModeEntry {
  int32_t mode;
  int32_t entry;
  const char* label;
};
constexpr ModeEntry kModes[] = {{kPaintBlendNormal, 1, "Normal"},         {kPaintBlendMultiply, 3, "Multiply"},
                                {kPaintBlendScreen, 4, "Screen"},         {kPaintBlendOverlay, 5, "Overlay"},
                                {kPaintBlendSoftLight, 6, "Soft Light"},  {kPaintBlendHardLight, 7, "Hard Light"},
                                {kPaintBlendDarken, 9, "Darken"},         {kPaintBlendLighten, 10, "Lighten"},
                                {kPaintBlendDifference, 11, "Difference"}};
constexpr int32_t kModeEntries = 11;

struct Transparency : HeldSuite<ObjectTransparencySuite> {
  Transparency() : HeldSuite(kObjectTransparencySuiteName, 1) {}
};

// The ink popups list "None" and then the document's inks in the order the
// ink palette shows them.
int32_t EntryOfInk(InkRef ink) {
  if (ink == 0) return 1;
  for (int32_t i = 1;; ++i) {
    const InkRef at = Host().GetInkAt(i);
    if (at == 0) return 1;
    if (at == ink) return i + 1;
  }
}

void FillInkPopup(int32_t item) {
  MenuHandle menu = Host().NewMenu(item == kItemInfoFill ? "FILLINKS" : "PENINKS", 0, 0);
  Host().InsertItemIntoMenu(menu, Host().NewMenuItem("None", 0, 1), -1);
  for (int32_t i = 1;; ++i) {
    const InkRef ink = Host().GetInkAt(i);
    if (ink == 0) break;
    char name[64] = {};
    Host().GetInkName(ink, name, sizeof name);
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(name, 0, i + 1), -1);
  }
  SetItemMenu(item, menu);
}

void FillModePopup() {
  MenuHandle menu = Host().NewMenu("TRANSFERMODES", 0, 0);
  for (int32_t entry = 1; entry <= kModeEntries; ++entry) {
    const char* label = "-";
    for (const ModeEntry& m : kModes) {
      if (m.entry == entry) label = m.label;
    }
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(label, 0, entry), -1);
  }
  SetItemMenu(kItemInfoMode, menu);
}

// Opacity and mode of an object that has them; opaque and normal otherwise.
void ReadLook(ObjectRef object, int32_t& opacity, int32_t& mode) {
  opacity = 255;
  mode = kPaintBlendNormal;
  Transparency suite;
  if (!suite || object == kNoObject) return;
  int32_t value = 0;
  if (suite->GetOpacity(object, &value) == 0) opacity = value;
  if (suite->GetBlendMode(object, &value) == 0) mode = value;
}

void ShowObject(ObjectRef object) {
  int32_t opacity = 255, mode = kPaintBlendNormal;
  InkRef fill = 0, pen = 0;
  if (object != kNoObject) {
    fill = Host().GetObjectFillInk(object);
    pen = Host().GetObjectPenInk(object);
    ReadLook(object, opacity, mode);
  }
  SetItemValue(kItemInfoFill, EntryOfInk(fill));
  SetItemValue(kItemInfoPen, EntryOfInk(pen));
  SetItemValue(kItemInfoOpacity, opacity / 255.0);
  SetItemValue(kItemInfoMode, ModeToMenuEntry(mode));
}

template <typename Apply>
void ForEachSelected(Apply apply) {
  const int32_t count = Services().selection->GetSelectionCount();
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = Services().selection->GetSelectedObject(i);
    if (object != kNoObject && object != ObjectRef(-1)) apply(object);
  }
}

// Only paint objects carry an opacity and a mode here: those selected and
// those inside selected groups take them; other objects refuse them.
template <typename Apply>
void ForEachSelectedPaint(Apply apply) {
  auto visit = [&](auto& self, ObjectRef object) -> void {
    if (Host().GetObjectKind(object) == kObjectGroup) {
      const int32_t count = Host().CountMemberObjects(object);
      for (int32_t i = 0; i < count; ++i) self(self, Host().GetMemberObject(object, i));
      return;
    }
    if (apply(object) == 0) Services().document->UpdateObject(object, 0);
  };
  ForEachSelected([&](ObjectRef object) { visit(visit, object); });
  Services().document->MarkDocumentChanged();
}

void ApplyOpacity() {
  Transparency suite;
  if (!suite) return;
  int32_t value = int32_t(ItemValue(kItemInfoOpacity) * 255.0);
  if (value < 1) value = 1;
  if (value > 255) value = 255;
  ForEachSelectedPaint([&](ObjectRef object) { return suite->SetOpacity(object, value); });
}

void ApplyMode() {
  Transparency suite;
  const int32_t mode = MenuEntryToMode(int32_t(ItemValue(kItemInfoMode)));
  if (!suite || mode == 0) return;
  ForEachSelectedPaint([&](ObjectRef object) { return suite->SetBlendMode(object, mode); });
}

// The ink of the popup's entry to every selected object but groups, as one
// undo step.
int32_t ApplyInk(int32_t item) {
  const bool fill = item == kItemInfoFill;
  const int32_t entry = int32_t(ItemValue(item));
  const InkRef ink = entry >= 2 ? Host().GetInkAt(entry - 1) : 0;
  if (entry >= 2 && ink == 0) return -1;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  undo.SetUndoText(fill ? "Undo Fill Object" : "Undo Pen Object", fill ? "Redo Fill Object" : "Redo Pen Object");
  status = Host().SaveUndoState(fill ? kUndoFill : kUndoPen, nullptr);
  if (status == 0) {
    ForEachSelected([&](ObjectRef object) {
      if (Host().GetObjectKind(object) == kObjectGroup) return;
      (fill ? Host().SetObjectFillInk : Host().SetObjectPenInk)(object, ink);
      Services().document->UpdateObject(object, 0);
    });
    Services().document->MarkDocumentChanged();
  }
  return undo.EndUndoGroup(status);
}

}  // namespace

int32_t ModeToMenuEntry(int32_t mode) {
  for (const ModeEntry& m : kModes) {
    if (m.mode == mode) return m.entry;
  }
  return 1;
}

int32_t MenuEntryToMode(int32_t entry) {
  for (const ModeEntry& m : kModes) {
    if (m.entry == entry) return m.mode;
  }
  return 0;
}

void InitInfoPage() {
  DialogWindow* page = PaneOf(kItemInfoFill);
  if (page == nullptr) return;
  FillInkPopup(kItemInfoFill);
  FillInkPopup(kItemInfoPen);
  SliderItemSetup slider{};
  slider.style22 = 2;
  slider.style24 = 5;
  slider.minimum = 0;
  slider.maximum = 1 << 16;
  Host().InitSliderItem(page, kItemInfoOpacity, &slider);
  FillModePopup();
  ReadInfoPage();
}

void ReadInfoPage() {
  if (PaneOf(kItemInfoFill) == nullptr) return;
  const bool one = Services().selection->GetSelectionCount() == 1;
  ShowObject(one ? Services().selection->GetSelectedObject(1) : kNoObject);
}

int32_t InfoPageChanged(int32_t item) {
  switch (item) {
    case kItemInfoFill:
    case kItemInfoPen:
      // A new ink also takes the opacity the page shows.
      ApplyInk(item);
      ApplyOpacity();
      return 1;
    case kItemInfoOpacity: ApplyOpacity(); return 1;
    case kItemInfoMode: ApplyMode(); return 1;
    default: return 0;
  }
}

}  // namespace lm::specsheet
