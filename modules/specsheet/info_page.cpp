#include "info_page.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "ink_swatch.h"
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

// The inks the swatches show: the one selected object's fill and pen.
InkRef gShownInks[2] = {0, 0};

struct InkSwatch {
  int32_t item;
  int32_t name;
};
constexpr InkSwatch kInkSwatches[] = {{kItemInfoFill, kItemInfoFillName}, {kItemInfoPen, kItemInfoPenName}};

// The pen size, dash and arrowhead buttons: each names that part of the
// shown object's stroke and picks it from the host's frame picker for
// every selected object.
struct StrokePartButton {
  int32_t item;
  int32_t kind;
};
constexpr StrokePartButton kPartButtons[] = {
    {kItemInfoPenSize, kFramePickPenSize}, {kItemInfoDash, kFramePickDash}, {kItemInfoArrows, kFramePickArrows}};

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
  gShownInks[0] = gShownInks[1] = 0;
  if (object != kNoObject) {
    gShownInks[0] = Host().GetObjectFillInk(object);
    gShownInks[1] = Host().GetObjectPenInk(object);
    ReadLook(object, opacity, mode);
  }
  DialogWindow* page = PaneOf(kItemInfoFill);
  for (size_t i = 0; i < std::size(kInkSwatches); ++i) {
    char name[64] = {};
    if (gShownInks[i] != 0) Host().GetInkName(gShownInks[i], name, sizeof name);
    SetItemText(kInkSwatches[i].name, name);
    Host().InvalidateDialogItem(page, kInkSwatches[i].item);
  }
  const StrokeRef stroke = object != kNoObject ? Host().GetObjectStroke(object) : kNoStroke;
  for (const StrokePartButton& button : kPartButtons) {
    char name[64] = {};
    Host().GetStrokePartName(stroke, button.kind, name, sizeof name);
    SetItemText(button.item, name);
  }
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

// One object's opacity or mode before and after a change of the page.
struct LookChange {
  ObjectRef object;
  int32_t before;
  int32_t after;
};
// An undo record's data: which look, how many objects, then the changes.
struct LookRecord {
  int32_t opacity;  // 1 for the opacity, 0 for the mode
  int32_t count;
  LookChange changes[1];
};

int32_t SetLook(ObjectTransparencySuite& suite, bool opacity, ObjectRef object, int32_t value) {
  const int32_t status = opacity ? suite.SetOpacity(object, value) : suite.SetBlendMode(object, value);
  if (status == 0) Services().document->UpdateObject(object, 0);
  return status;
}

int32_t UndoLooks(UndoRecord* record, int32_t code, void*) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  Transparency suite;
  if (!suite) return -1;
  const auto* data = static_cast<const LookRecord*>(Services().undo->GetUndoRecordData(record));
  for (int32_t i = 0; i < data->count; ++i) {
    const LookChange& change = data->changes[i];
    SetLook(*suite, data->opacity != 0, change.object, code == kUndoCodeUndo ? change.before : change.after);
  }
  Services().document->MarkDocumentChanged();
  return 0;
}

// The paint objects selected and inside selected groups.
void CollectPaint(ObjectRef object, std::vector<ObjectRef>& out) {
  if (Host().GetObjectKind(object) != kObjectGroup) {
    out.push_back(object);
    return;
  }
  const int32_t count = Host().CountMemberObjects(object);
  for (int32_t i = 0; i < count; ++i) CollectPaint(Host().GetMemberObject(object, i), out);
}

// Only paint objects carry an opacity and a mode here: those selected and
// those inside selected groups take them, as one undo step; other objects
// refuse them.
void ApplyLook(bool opacity, int32_t value) {
  Transparency suite;
  if (!suite) return;
  std::vector<ObjectRef> objects;
  ForEachSelected([&](ObjectRef object) { CollectPaint(object, objects); });
  std::vector<LookChange> changes;
  for (ObjectRef object : objects) {
    int32_t before = 0;
    if ((opacity ? suite->GetOpacity(object, &before) : suite->GetBlendMode(object, &before)) == 0 && before != value)
      changes.push_back({object, before, value});
  }
  if (changes.empty()) return;
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  UndoRecord* record = nullptr;
  int32_t status = undo.NewUndoRecord(&record, &UndoLooks,
                                      uint32_t(sizeof(LookRecord) + sizeof(LookChange) * changes.size()), kSpecsCode);
  if (status == 0) {
    auto* data = static_cast<LookRecord*>(undo.GetUndoRecordData(record));
    data->opacity = opacity ? 1 : 0;
    data->count = int32_t(changes.size());
    std::memcpy(data->changes, changes.data(), sizeof(LookChange) * changes.size());
    for (const LookChange& change : changes) SetLook(*suite, opacity, change.object, value);
    Services().document->MarkDocumentChanged();
    status = undo.PostUndoRecord(record, 0);
    if (status == 0) undo.SetUndoText(opacity ? "Undo Opacity" : "Undo Mode", opacity ? "Redo Opacity" : "Redo Mode");
  }
  undo.EndUndoGroup(status);
}

void ApplyOpacity() {
  int32_t value = int32_t(ItemValue(kItemInfoOpacity) * 255.0);
  if (value < 1) value = 1;
  if (value > 255) value = 255;
  ApplyLook(true, value);
}

void ApplyMode() {
  const int32_t mode = MenuEntryToMode(int32_t(ItemValue(kItemInfoMode)));
  if (mode != 0) ApplyLook(false, mode);
}

// The ink to every selected object but groups, as one undo step.
int32_t ApplyInk(int32_t item, InkRef ink) {
  const bool fill = item == kItemInfoFill;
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

// A swatch clicked: the host's ink picker under it; a new ink goes to the
// selection and takes the opacity the page shows along.
void PickInk(DialogWindow* page, size_t index) {
  const InkRef chosen = PickInkUnder(page, kInkSwatches[index].item, gShownInks[index]);
  if (chosen == 0 || chosen == gShownInks[index]) return;
  ApplyInk(kInkSwatches[index].item, chosen);
  ApplyOpacity();
}

// A stroke part picked goes to every selected object, as one undo step.
void PickStrokePart(DialogWindow* page, const StrokePartButton& button) {
  const StrokeRef chosen = PickStrokeUnder(page, button.item, button.kind);
  if (chosen <= 0 || Services().selection->GetSelectionCount() == 0) return;
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  undo.SetUndoText("Undo Stroke", "Redo Stroke");
  const int32_t status = Host().SetObjectStrokePart(kSelectionObject, chosen, button.kind);
  if (status == 0) Services().document->MarkDocumentChanged();
  undo.EndUndoGroup(status);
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
  SliderItemSetup slider{};
  slider.style22 = 2;
  slider.style24 = 5;
  slider.minimum = 0;
  slider.maximum = 1 << 16;
  Host().InitSliderItem(page, kItemInfoOpacity, &slider);
  for (const InkSwatch& swatch : kInkSwatches) {
    Host().InitUserDrawnItem(page, swatch.item);
    Host().InitTextItem(page, swatch.name);
  }
  FillModePopup();
  ReadInfoPage();
}

void ReadInfoPage() {
  if (PaneOf(kItemInfoFill) == nullptr) return;
  const bool one = Services().selection->GetSelectionCount() == 1;
  ShowObject(one ? Services().selection->GetSelectedObject(1) : kNoObject);
}

int32_t InfoPageHit(int32_t item) {
  DialogWindow* page = PaneOf(kItemInfoFill);
  if (page == nullptr) return 0;
  for (size_t i = 0; i < std::size(kInkSwatches); ++i) {
    if (item != kInkSwatches[i].item) continue;
    PickInk(page, i);
    ReadInfoPage();
    return 1;
  }
  for (const StrokePartButton& button : kPartButtons) {
    if (item != button.item) continue;
    PickStrokePart(page, button);
    ReadInfoPage();
    return 1;
  }
  return 0;
}

bool DrawInfoSwatch(int32_t item, const DialogDrawItemRecord& record) {
  for (size_t i = 0; i < std::size(kInkSwatches); ++i) {
    if (item != kInkSwatches[i].item) continue;
    DrawInkSwatch(record, gShownInks[i]);
    return true;
  }
  return false;
}

int32_t InfoPageChanged(int32_t item) {
  switch (item) {
    case kItemInfoOpacity: ApplyOpacity(); return 1;
    case kItemInfoMode: ApplyMode(); return 1;
    default: return 0;
  }
}

}  // namespace lm::specsheet
