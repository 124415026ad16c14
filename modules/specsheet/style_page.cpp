#include "style_page.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ink_swatch.h"
#include "sdk/draw_port.h"
#include "sdk/services/object_style_suite.h"
#include "sdk/services/selection_service.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "specs_palette.h"
#include "specs_record.h"
#include "specs_text.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

// The styles as the list shows them: entry 1 is "No Style", entry i + 2
// the style of reference gStyles[i].
std::vector<int32_t> gStyles;
int32_t gSelected = 0;

constexpr uint32_t kStrokeBits = kStyleDash | kStyleArrows | kStylePenSize;

struct StyleSuite : HeldSuite<ObjectStyleSuite> {
  StyleSuite() : HeldSuite(kObjectStyleSuiteName, kObjectStyleSuiteVersion) {}
};

std::string InkName(InkRef ink) {
  char name[64] = {};
  Host().GetInkName(ink, name, sizeof name);
  return name;
}

// A plain stroke's pen, null for any other stroke or none.
const StrokeRecord* PenOf(const ObjectStyleRecord& style) {
  if (style.stroke == 0 || Host().GetStrokeType(StrokeRef(style.stroke)) != kStrokePlain) return nullptr;
  return static_cast<const StrokeRecord*>(Host().GetStrokeData(StrokeRef(style.stroke)));
}

// What the style gives: its inks and its pen size.
std::string Describe(const ObjectStyleRecord& style) {
  if (style.attributes == 0) return {};
  std::string text = "Fill Ink: ";
  text += (style.attributes & kStyleFillInk) && style.fillInk != 0 ? InkName(InkRef(style.fillInk)) : "No Fill Ink";
  text += ";\r\nStroke Ink: ";
  text += (style.attributes & kStylePenInk) && style.penInk != 0 ? InkName(InkRef(style.penInk)) : "No Frame Ink";
  text += ";\r\n";
  const StrokeRecord* pen = PenOf(style);
  if (pen == nullptr || (style.attributes & kStylePenSize) == 0) return text + SpecsText(kStrNoPen) + "\r\n";
  char line[96];
  std::snprintf(line, sizeof line, "%.2f x %.2fpt \r\n", pen->width / 65536.0, pen->height / 65536.0);
  return text + line;
}

// The chosen style, false for none.
bool ChosenStyle(ObjectStyleRecord& style) {
  StyleSuite suite;
  return gSelected != 0 && suite && suite->GetStyle(gSelected, &style) == 0;
}

void ShowDescription() {
  ObjectStyleRecord style{};
  SetItemText(kItemStyleText, ChosenStyle(style) ? Describe(style).c_str() : SpecsText(kStrNoPen).c_str());
  if (DialogWindow* page = PaneOf(kItemStylePreview)) Host().InvalidateDialogItem(page, kItemStylePreview);
}

bool NameIsFree(const char* name) {
  StyleSuite suite;
  if (!suite) return false;
  for (int32_t ref = suite->NextStyle(0); ref != 0; ref = suite->NextStyle(ref)) {
    ObjectStyleRecord style{};
    if (suite->GetStyle(ref, &style) == 0 && std::strcmp(style.name, name) == 0) return false;
  }
  return true;
}

void Alert(int32_t message) {
  const std::string text = SpecsText(message);
  Host().ShowAlert(text.c_str(), "OK", "", "");
}

// The define and edit dialogs work on one record; the check boxes are the
// attribute bits.
struct StyleCheck {
  int32_t item;
  uint32_t bit;
};
constexpr StyleCheck kChecks[] = {{kItemStyleFill, kStyleFillInk},
                                  {kItemStylePen, kStylePenInk},
                                  {kItemStyleStroke, kStylePenSize},
                                  {kItemStyleDash, kStyleDash},
                                  {kItemStyleArrow, kStyleArrows}};

struct DialogData {
  ObjectStyleRecord record;
  bool editing;
  double penSize;
  // The edit dialog's swatches: the inks they show, kept while their box is
  // off so that ticking it again gives the same ink back.
  InkRef swatches[2];
  // The strokes whose dash and arrowheads the edited style takes.
  StrokeRef parts[2];
};
DialogData& Data(DialogWindow* dialog) { return *static_cast<DialogData*>(Host().GetDialogUserData(dialog)); }

// The edit dialog's ink swatches: the fill's beside its box, then the pen's.
struct Swatch {
  int32_t item;
  int32_t box;
  int32_t name;
  uint32_t bit;
  uint32_t ObjectStyleRecord::*ink;
  InkRef (*current)();
};
constexpr Swatch kSwatches[] = {{kItemStyleFillSwatch, kItemStyleFill, kItemStyleFillName, kStyleFillInk,
                                 &ObjectStyleRecord::fillInk, [] { return Host().LockCurrentFill(); }},
                                {kItemStylePenSwatch, kItemStylePen, kItemStylePenName, kStylePenInk,
                                 &ObjectStyleRecord::penInk, [] { return Host().LockCurrentPen(); }}};

// The edit dialog's dash and arrowheads: each a button naming that part of
// its stroke, which opens the host's frame picker listing the strokes by it.
struct StrokePart {
  int32_t item;
  int32_t box;
  uint32_t bit;
  int32_t kind;
};
constexpr StrokePart kStrokeParts[] = {{kItemStyleDashPart, kItemStyleDash, kStyleDash, kFramePickDash},
                                       {kItemStyleArrowsPart, kItemStyleArrow, kStyleArrows, kFramePickArrows}};

void ShowStrokeParts(DialogWindow* dialog) {
  const DialogData& data = Data(dialog);
  for (size_t i = 0; i < std::size(kStrokeParts); ++i) {
    const StrokePart& part = kStrokeParts[i];
    char name[64] = {};
    if (Host().GetStrokePartName(data.parts[i], part.kind, name, sizeof name) != 0)
      std::snprintf(name, sizeof name, "%s", part.kind == kFramePickDash ? "Solid" : "No arrowheads");
    Host().SetDialogItemText(dialog, part.item, name);
    ((data.record.attributes & part.bit) != 0 ? Host().EnableDialogItem : Host().DisableDialogItem)(dialog, part.item);
  }
}

void PickStrokePart(DialogWindow* dialog, size_t index) {
  const StrokeRef chosen = PickStrokeUnder(dialog, kStrokeParts[index].item, kStrokeParts[index].kind);
  if (chosen > 0) Data(dialog).parts[index] = chosen;
}

// Each swatch is enabled while its box is ticked; the text beside it names its ink.
void ShowSwatches(DialogWindow* dialog) {
  const DialogData& data = Data(dialog);
  ShowStrokeParts(dialog);
  for (size_t i = 0; i < std::size(kSwatches); ++i) {
    const Swatch& swatch = kSwatches[i];
    const bool on = (data.record.attributes & swatch.bit) != 0;
    (on ? Host().EnableDialogItem : Host().DisableDialogItem)(dialog, swatch.item);
    Host().SetDialogItemText(dialog, swatch.name, data.swatches[i] != 0 ? InkName(data.swatches[i]).c_str() : "");
    Host().InvalidateDialogItem(dialog, swatch.item);
  }
}

// A ticked box gives the style its swatch's ink, or the ink palette's
// current one when the swatch shows none; an unticked one takes it away.
void SwatchBoxChanged(DialogWindow* dialog, size_t index, bool on) {
  DialogData& data = Data(dialog);
  const Swatch& swatch = kSwatches[index];
  if (on && data.swatches[index] == 0) data.swatches[index] = swatch.current();
  data.record.*(swatch.ink) = on ? uint32_t(data.swatches[index]) : 0;
  if (data.record.*(swatch.ink) == 0) data.record.attributes &= ~swatch.bit;
  Host().SetDialogItemValue(dialog, swatch.box, (data.record.attributes & swatch.bit) != 0 ? 1 : 0);
}

// A swatch clicked: the host's ink picker under it; the ink chosen is the style's.
void PickSwatchInk(DialogWindow* dialog, size_t index) {
  DialogData& data = Data(dialog);
  const Swatch& swatch = kSwatches[index];
  const InkRef chosen = PickInkUnder(dialog, swatch.item, data.swatches[index]);
  if (chosen == 0) return;
  data.swatches[index] = chosen;
  data.record.*(swatch.ink) = uint32_t(chosen);
}

void DrawSwatch(DialogWindow* dialog, int32_t item, const DialogDrawItemRecord& record) {
  const DialogData& data = Data(dialog);
  for (size_t i = 0; i < std::size(kSwatches); ++i)
    if (kSwatches[i].item == item) DrawInkSwatch(record, data.swatches[i]);
}

void InitStyleDialog(DialogWindow* dialog) {
  DialogData& data = Data(dialog);
  EditItemSetup name{};
  name.kind = kEditKindText;
  name.itemId = int16_t(kItemStyleName);
  Host().InitEditItem(dialog, &name);
  Host().SetDialogItemText(dialog, kItemStyleName, data.record.name);
  for (const StyleCheck& check : kChecks) {
    Host().InitCheckBoxItem(dialog, check.item);
    Host().SetDialogItemValue(dialog, check.item, (data.record.attributes & check.bit) != 0 ? 1 : 0);
  }
  if (data.editing) {
    for (const Swatch& swatch : kSwatches) Host().InitUserDrawnItem(dialog, swatch.item);
    for (int32_t name : {kItemStyleFillName, kItemStylePenName}) Host().InitTextItem(dialog, name);
    ShowSwatches(dialog);
    EditItemSetup size{};
    size.kind = kEditKindNumber;
    size.itemId = int16_t(kItemStylePenSize);
    size.minimum = 0;
    size.maximum = 100 << 16;
    size.decimals = 2;
    Host().InitEditItem(dialog, &size);
    Host().SetDialogItemValue(dialog, kItemStylePenSize, data.penSize);
  }
}

// OK: a name, one not taken by another style, and an attribute.
int32_t ConfirmStyle(DialogWindow* dialog) {
  DialogData& data = Data(dialog);
  if (!data.editing && data.record.name[0] == '\0') {
    Alert(kStrEnterName);
    return 1;
  }
  if (!data.editing && !NameIsFree(data.record.name)) {
    Alert(kStrDuplicateName);
    return 1;
  }
  if (data.record.attributes == 0) {
    Alert(kStrNoAttribute);
    return 1;
  }
  Host().CloseDialog(dialog, 1);
  return 1;
}

// A hit on an item or a change of its value.
int32_t StyleItemEvent(DialogWindow* dialog, int32_t item, uint32_t code) {
  DialogData& data = Data(dialog);
  for (const StyleCheck& check : kChecks) {
    if (item != check.item) continue;
    const bool on = Host().GetDialogItemValue(dialog, item) != 0;
    data.record.attributes = on ? data.record.attributes | check.bit : data.record.attributes & ~check.bit;
    if (data.editing) {
      for (size_t i = 0; i < std::size(kSwatches); ++i)
        if (kSwatches[i].box == item) SwatchBoxChanged(dialog, i, on);
      ShowSwatches(dialog);
    }
    return 1;
  }
  for (size_t i = 0; i < std::size(kSwatches); ++i) {
    if (item != kSwatches[i].item || !data.editing || code != TM_DIALOG_ITEM_HIT) continue;
    PickSwatchInk(dialog, i);
    ShowSwatches(dialog);
    return 1;
  }
  for (size_t i = 0; i < std::size(kStrokeParts); ++i) {
    if (item != kStrokeParts[i].item || !data.editing || code != TM_DIALOG_ITEM_HIT) continue;
    PickStrokePart(dialog, i);
    ShowStrokeParts(dialog);
    return 1;
  }
  switch (item) {
    case kItemStyleName: {
      // The name field holds what the list's name field holds.
      char name[kStyleNameField] = {};
      Host().GetDialogItemText(dialog, kItemStyleName, name, sizeof name);
      std::memset(data.record.name, 0, sizeof data.record.name);
      std::memcpy(data.record.name, name, strnlen(name, sizeof name - 1));
      return 1;
    }
    case kItemStylePenSize: data.penSize = Host().GetDialogItemValue(dialog, item); return 1;
    case kItemStyleOk: return ConfirmStyle(dialog);
    case kItemStyleCancel: Host().CloseDialog(dialog, 0); return 1;
    default: return 0;
  }
}

const ContextMessageTable<DialogWindow*, int32_t> kStyleDialogEvents =
    ContextMessageTable<DialogWindow*, int32_t>{}
        .On<TM_DIALOG_INIT>([](DialogWindow* dialog, int32_t) {
          InitStyleDialog(dialog);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow* dialog, int32_t item, const DialogDrawItemRecord& draw) {
          DrawSwatch(dialog, item, draw);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&StyleItemEvent)
        .On<TM_DIALOG_CHANGED>(&StyleItemEvent);

int32_t StyleDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kStyleDialogEvents.Dispatch(code, extra, 0, dialog, item);
}

bool RunStyleDialog(int16_t id, int32_t title, DialogData& data) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = Guarded<&StyleDialogProc>;
  record.data = &data;
  const std::string text = SpecsText(title);
  std::strncpy(record.title, text.c_str(), sizeof record.title - 1);
  return Host().RunModalDialog(&record) == 1;
}

// The style's list entry for a reference; 1 ("No Style") for none.
int32_t EntryOf(int32_t reference) {
  for (size_t i = 0; i < gStyles.size(); ++i)
    if (gStyles[i] == reference) return int32_t(i) + 2;
  return 1;
}

}  // namespace

void InitStylePage() {
  if (PaneOf(kItemStyleText) == nullptr) return;
  Host().InitTextItem(PaneOf(kItemStyleText), kItemStyleText);
  Host().InitUserDrawnItem(PaneOf(kItemStylePreview), kItemStylePreview);
  LoadStyles();
}

void LoadStyles() {
  DialogWindow* page = PaneOf(kItemStyleList);
  if (page == nullptr) return;
  StyleSuite suite;
  gStyles.clear();
  MenuHandle menu = Host().NewMenu("OBJECTSTYLES", 0, 0);
  Host().InsertItemIntoMenu(menu, Host().NewMenuItem(SpecsText(kStrNoStyle).c_str(), 0, 1), -1);
  for (int32_t ref = suite ? suite->NextStyle(0) : 0; ref != 0; ref = suite->NextStyle(ref)) {
    ObjectStyleRecord style{};
    if (suite->GetStyle(ref, &style) != 0) continue;
    gStyles.push_back(ref);
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(style.name, 0, int32_t(gStyles.size()) + 1), -1);
  }
  SetItemMenu(kItemStyleList, menu);
  if (EntryOf(gSelected) == 1) gSelected = 0;
  SetItemValue(kItemStyleList, EntryOf(gSelected));
  ShowDescription();
  UpdateButtonBar();
}

int32_t StylePageChanged(int32_t item) {
  if (item != kItemStyleList) return 0;
  const int32_t entry = int32_t(ItemValue(kItemStyleList));
  gSelected = entry >= 2 && size_t(entry - 2) < gStyles.size() ? gStyles[size_t(entry - 2)] : 0;
  ShowDescription();
  UpdateButtonBar();
  return 1;
}

int32_t SelectedStyle() { return gSelected; }

void DrawStylePreview(const DialogDrawItemRecord& record) {
  const Rect16& r = record.rect;
  Host().BeginDrawToDC(record.target, 0, 1);
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const int32_t saved = port.SavePortState();
  ObjectStyleRecord style{};
  if (ChosenStyle(style)) {
    constexpr Fixed kInset = 5 << 16;
    const FixedRect inner{(r.top << 16) + kInset, (r.left << 16) + kInset, (r.bottom << 16) - kInset,
                          (r.right << 16) - kInset};
    int32_t verb = 0;
    if ((style.attributes & kStyleFillInk) && SetPortInk(port, InkRef(style.fillInk), true)) verb |= kVerbFill;
    const StrokeRecord* pen = PenOf(style);
    if ((style.attributes & kStylePenInk) && SetPortInk(port, InkRef(style.penInk), false)) {
      if (pen != nullptr && (style.attributes & kStylePenSize)) port.SetPenSize(pen->width, pen->height);
      verb |= kVerbFrame;
    }
    if (verb != 0) port.DrawRect(verb, &inner);
  }
  port.RestorePortState(saved);
  Host().EndDrawToDC(0);
  Host().FrameRectWithColor(record.target, &r, nullptr, kStandardBlack);
}

int32_t DefineStyle() {
  const ObjectRef object = State().current.object;
  if (object == kNoObject || State().current.kind == kSpecGroup) return 0;
  DialogData data{};
  if (!RunStyleDialog(kDefineStyleDialog, kStrDefineStyleTitle, data)) return 1;
  // The attributes chosen take what the shown object has.
  ObjectStyleRecord& style = data.record;
  if (style.attributes & kStylePenInk) style.penInk = uint32_t(Host().GetObjectPenInk(object));
  if (style.penInk == 0) style.attributes &= ~kStylePenInk;
  if (style.attributes & kStyleFillInk) style.fillInk = uint32_t(Host().GetObjectFillInk(object));
  if (style.fillInk == 0) style.attributes &= ~kStyleFillInk;
  // Without a stroke the stroke parts stay chosen: the style then has no pen.
  if (style.attributes & kStrokeBits) style.stroke = uint32_t(Host().GetObjectStroke(object));
  StyleSuite suite;
  const int32_t made = suite && style.attributes != 0 ? suite->NewStyle(&style) : -1;
  if (made > 0) gSelected = made;
  LoadStyles();
  return 1;
}

int32_t EditStyle() {
  StyleSuite suite;
  DialogData data{};
  if (gSelected == 0 || !suite || suite->GetStyle(gSelected, &data.record) != 0) return 0;
  data.editing = true;
  data.swatches[0] = InkRef(data.record.fillInk);
  data.swatches[1] = InkRef(data.record.penInk);
  data.parts[0] = data.parts[1] = StrokeRef(data.record.stroke);
  const StrokeRecord* pen = PenOf(data.record);
  const StrokeRecord shown = pen != nullptr ? *pen : StrokeRecord{1 << 16, 1 << 16, 0, 0, 4 << 16, 0, 0, 0};
  data.penSize = shown.width / 65536.0;
  const ObjectStyleRecord before = data.record;
  if (!RunStyleDialog(kEditStyleDialog, kStrEditStyleTitle, data)) return 1;
  ObjectStyleRecord& style = data.record;
  StrokeRef made = kNoStroke;
  const Fixed size = Fixed(data.penSize * 65536.0 + 0.5);
  const StrokeRef own = StrokeRef(style.stroke);
  const bool resized = (style.attributes & kStylePenSize) && size != shown.width;
  const bool repartnered = data.parts[0] != own || data.parts[1] != own;
  // One stroke of the pen size shown and the dash and arrowheads picked.
  if ((style.attributes & kStrokeBits) && (resized || repartnered || own == 0)) {
    StrokeRecord record = shown;
    if (style.attributes & kStylePenSize) record.width = record.height = size;
    const StrokeRef pen = Host().AddStroke(&record);
    made = Host().ComposeStroke(pen, data.parts[0], data.parts[1]);
    Host().DropStrokeReference(pen);
    style.stroke = uint32_t(made);
  }
  if (std::memcmp(&before, &style, sizeof style) != 0) suite->ModifyStyle(gSelected, &style);
  // The style holds the stroke now.
  if (made != kNoStroke) Host().DropStrokeReference(made);
  LoadStyles();
  return 1;
}

int32_t DeleteStyle() {
  StyleSuite suite;
  if (gSelected == 0 || !suite) return 0;
  suite->DeleteStyle(gSelected);
  gSelected = 0;
  LoadStyles();
  return 1;
}

int32_t ApplyStyleToSelection() {
  StyleSuite suite;
  if (gSelected == 0 || !suite) return 0;
  suite->ApplyStyle(gSelected, kSelectionObject);
  return 1;
}

}  // namespace lm::specsheet
