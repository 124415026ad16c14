// The ink palette: the current fill and pen of the document, applying an
// ink to what the palette targets, the palette's entries (the document's
// inks) and panels, and the document's colour, dash and drawing-scale
// tables that modules read.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "document_ops.h"
#include "host/actions.h"
#include "host/object_commands.h"
#include "sdk/gradient_records.h"

namespace lm::host {

std::optional<DrawingScale> KeptDrawingScale(const DrawingScale* scale) {
  if (scale == nullptr || !ModuleBlockHolds(scale, sizeof *scale)) return std::nullopt;
  if (strnlen(scale->name, sizeof scale->name) == sizeof scale->name) return std::nullopt;
  if (scale->scaleA <= 0 || scale->scaleB <= 0) return std::nullopt;
  DrawingScale kept{};
  std::memcpy(kept.name, scale->name, strnlen(scale->name, sizeof scale->name));
  kept.scaleA = scale->scaleA;
  kept.scaleB = scale->scaleB;
  kept.originH = scale->originH;
  kept.originV = scale->originV;
  return kept;
}
namespace {

Ink* CurrentInk(int32_t target) {
  Document* document = Docs().current();
  if (document == nullptr) return nullptr;
  return Docs().FindInk(target == kInkTargetPen ? document->currentPen : document->currentFill);
}

InkRef LockCurrentFill() {
  const Ink* ink = CurrentInk(kInkTargetFill);
  return ink ? ink->ref : kNoInk;
}
InkRef LockCurrentPen() {
  const Ink* ink = CurrentInk(kInkTargetPen);
  return ink ? ink->ref : kNoInk;
}
uint32_t KindOf(const Ink* ink) { return ink ? ink->type : 0; }
const void* DataOf(const Ink* ink) { return ink && !ink->data.empty() ? ink->data.data() : nullptr; }
uint32_t SizeOf(const Ink* ink) { return ink ? uint32_t(ink->data.size()) : 0; }
int32_t NameOf(const Ink* ink, char* name, int32_t size) {
  if (ink == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(ink->name, name, size);
  return kResultOk;
}
uint32_t GetCurrentFillKind() { return KindOf(CurrentInk(kInkTargetFill)); }
uint32_t GetCurrentPenKind() { return KindOf(CurrentInk(kInkTargetPen)); }
const void* GetCurrentFillColor() { return DataOf(CurrentInk(kInkTargetFill)); }
const void* GetCurrentPenColor() { return DataOf(CurrentInk(kInkTargetPen)); }
uint32_t GetCurrentFillDataSize() { return SizeOf(CurrentInk(kInkTargetFill)); }
uint32_t GetCurrentPenDataSize() { return SizeOf(CurrentInk(kInkTargetPen)); }
int32_t GetCurrentFillName(char* name, int32_t size) { return NameOf(CurrentInk(kInkTargetFill), name, size); }
int32_t GetCurrentPenName(char* name, int32_t size) { return NameOf(CurrentInk(kInkTargetPen), name, size); }

// The ink becomes the current attribute; the selected objects, when there
// are any, get it as one step.
int32_t ApplyInkToTarget(const void* data, uint32_t size, uint32_t type, const char* name, int32_t target) {
  Document* document = Docs().current();
  if (document == nullptr || (target != kInkTargetFill && target != kInkTargetPen)) return kResultRefused;
  // An ink of a module's kind is recorded by its owner, which alone can read
  // it back into a step. The caller's bytes may not outlive the change (a
  // module that follows the current ink replaces its own), so the step is
  // made from a copy.
  const bool record =
      type > 0xFFFF && CurrentHost().actions().IsRecording() && data != nullptr && ModuleBlockHolds(data, size);
  const std::vector<uint8_t> recorded =
      record ? std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
             : std::vector<uint8_t>();
  const std::string recordedName = record && name != nullptr ? std::string(name) : std::string();
  InkRef ink = kNoInk;
  if (type != 0) {
    ink = Docs().AddInk(*document, type, data, size, name);
    if (ink == kNoInk) return kResultRefused;
  }
  int32_t status = kResultOk;
  const std::vector<ObjectRef> targets = Docs().Targets(kSelectionObject);
  if (!targets.empty()) {
    status = ChangeObjects(kSelectionObject, [target, ink](DrawingObject& o) {
      target == kInkTargetPen ? Docs().SetPenInk(o, ink) : Docs().SetFillInk(o, ink);
      return kResultOk;
    });
    if (status == kResultOk)
      TellOwnersOfAttribute(targets, target == kInkTargetPen ? TM_OBJECT_APPLY_PEN_INK : TM_OBJECT_APPLY_FILL_INK);
  }
  if (status == kResultOk) Docs().SetCurrentInk(*document, target, ink);
  Docs().UnrefInk(ink);
  if (status == kResultOk && record) {
    const int16_t owner = CurrentHost().tools().Find(type);
    RecordFillMessage message{recorded.data(), uint32_t(recorded.size()), recordedName.c_str(), target};
    if (owner >= 0) CurrentHost().tools().Send(owner, TM_ACTION_RECORD_FILL, &message);
  }
  return status;
}

int32_t GetInkPaletteTarget(int32_t /*word*/) { return Docs().inkPalette().target; }

uint32_t GetPaletteInkKind(InkRef entry) { return KindOf(Docs().FindInk(entry)); }
const void* GetPaletteInkColor(InkRef entry) { return DataOf(Docs().FindInk(entry)); }
uint32_t GetPaletteInkDataSize(InkRef entry) { return SizeOf(Docs().FindInk(entry)); }
int32_t GetPaletteInkName(InkRef entry, char* name, int32_t size) { return NameOf(Docs().FindInk(entry), name, size); }
const void* LockPaletteInk(InkRef entry) {
  Ink* ink = Docs().FindInk(entry);
  if (ink == nullptr) return nullptr;
  ++ink->locks;
  return DataOf(ink);
}
void UnlockPaletteInk(InkRef entry) {
  if (Ink* ink = Docs().FindInk(entry); ink && ink->locks > 0) --ink->locks;
}

int32_t DropInkOnDocument(const InkDropRecord* drop) {
  if (drop == nullptr || !ModuleBlockHolds(drop, sizeof *drop) || drop->event != kInkDropEvent) return kResultRefused;
  const InkDropPayload* payload = drop->payload;
  if (payload == nullptr || !ModuleBlockHolds(payload, sizeof *payload)) return kResultRefused;
  const std::string name(payload->name, strnlen(payload->name, sizeof payload->name));
  return ApplyInkToTarget(payload->data, payload->size, payload->type, name.c_str(), Docs().inkPalette().target);
}

int32_t PickColorAtPoint(Point16 point, ColorRecord* color) {
  InkPalette& palette = Docs().inkPalette();
  palette.popupsShown.push_back(point);
  if (color == nullptr || !ModuleBlockHolds(color, sizeof *color) || palette.colorPicks.empty()) return 0;
  *color = palette.colorPicks.front();
  palette.colorPicks.pop_front();
  return 1;
}

// A panel of the same owner and kind replaces the one registered before.
int32_t RegisterInkPanel(int16_t kind, const InkPanelRecord* panel) {
  if (panel == nullptr || !ModuleBlockHolds(panel, sizeof *panel)) return kResultRefused;
  InkPanelRecord kept = *panel;
  kept.kind = kind;
  kept.name[sizeof kept.name - 1] = '\0';
  kept.title[sizeof kept.title - 1] = '\0';
  std::vector<InkPanelRecord>& panels = Docs().inkPalette().panels;
  std::erase_if(panels, [&kept](const InkPanelRecord& p) { return p.owner == kept.owner && p.kind == kept.kind; });
  panels.push_back(kept);
  return kResultOk;
}

// --- the document's tables

std::vector<ColorRecord> DocumentColors() {
  std::vector<ColorRecord> colors{ColorRecord{0, {}, 65535, {65535, 65535, 65535, 0}, FourCC("rgb ")},
                                  ColorRecord{0, {}, 65535, {0, 0, 0, 0}, FourCC("rgb ")}};
  const Document* document = Docs().current();
  if (document == nullptr) return colors;
  for (const Ink* ink : Docs().InksOf(*document)) {
    if (ink->type != kInkSolid || ink->data.size() != sizeof(ColorRecord)) continue;
    ColorRecord color;
    std::memcpy(&color, ink->data.data(), sizeof color);
    const bool known = std::any_of(colors.begin(), colors.end(), [&color](const ColorRecord& c) {
      return std::memcmp(&c, &color, sizeof color) == 0;
    });
    if (!known) colors.push_back(color);
  }
  return colors;
}

template <typename T>
MemBlock BlockOf(const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  MemBlock block = CurrentHost().procs().AllocMemBlock(uint32_t(items.size() * sizeof(T)), kMemFlagPlain);
  if (block != nullptr) std::memcpy(block, items.data(), items.size() * sizeof(T));
  return block;
}

MemBlock GetDocumentPalette(int32_t* count) {
  const std::vector<ColorRecord> colors = DocumentColors();
  MemBlock block = BlockOf(colors);
  if (count) *count = block ? int32_t(colors.size()) : 0;
  return block;
}

int32_t GetDocumentColors(MemBlock* block) {
  int32_t count = 0;
  MemBlock made = GetDocumentPalette(&count);
  if (block) {
    *block = made;
  } else if (made) {
    CurrentHost().procs().FreeMemBlock(made);
  }
  return count;
}

int32_t GetDashPatternCount() {
  const Document* document = Docs().current();
  return document ? int32_t(document->dashes.size()) : 0;
}

MemBlock GetDashPatterns() {
  const Document* document = Docs().current();
  return document ? BlockOf(document->dashes) : nullptr;
}

int32_t AddDrawingScale(const DrawingScale* scale) {
  Document* document = Docs().current();
  const std::optional<DrawingScale> kept = KeptDrawingScale(scale);
  if (document == nullptr || !kept) return kResultRefused;
  document->newScales.push_back(*kept);
  return kResultOk;
}

int32_t EndDrawingScales() {
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  if (!document->newScales.empty()) {
    document->scales = std::move(document->newScales);
    document->newScales.clear();
    document->changed = true;
  }
  return int32_t(document->scales.size());
}

}  // namespace

void InstallInkPaletteProcs(HostProcs& procs) {
  procs.LockCurrentFill = &LockCurrentFill;
  procs.LockCurrentPen = &LockCurrentPen;
  procs.GetCurrentFillKind = &GetCurrentFillKind;
  procs.GetCurrentPenKind = &GetCurrentPenKind;
  procs.GetCurrentFillColor = &GetCurrentFillColor;
  procs.GetCurrentPenColor = &GetCurrentPenColor;
  procs.GetCurrentFillDataSize = &GetCurrentFillDataSize;
  procs.GetCurrentPenDataSize = &GetCurrentPenDataSize;
  procs.GetCurrentFillName = &GetCurrentFillName;
  procs.GetCurrentPenName = &GetCurrentPenName;
  procs.ApplyInkToTarget = &ApplyInkToTarget;
  procs.GetInkPaletteTarget = &GetInkPaletteTarget;
  procs.GetPaletteInkKind = &GetPaletteInkKind;
  procs.GetPaletteInkColor = &GetPaletteInkColor;
  procs.GetPaletteInkDataSize = &GetPaletteInkDataSize;
  procs.GetPaletteInkName = &GetPaletteInkName;
  procs.LockPaletteInk = &LockPaletteInk;
  procs.UnlockPaletteInk = &UnlockPaletteInk;
  procs.DropInkOnDocument = &DropInkOnDocument;
  procs.PickColorAtPoint = &PickColorAtPoint;
  procs.RegisterInkPanel = &RegisterInkPanel;
  procs.GetDocumentPalette = &GetDocumentPalette;
  procs.GetDocumentColors = &GetDocumentColors;
  procs.GetDashPatternCount = &GetDashPatternCount;
  procs.GetDashPatterns = &GetDashPatterns;
  procs.AddDrawingScale = &AddDrawingScale;
  procs.EndDrawingScales = &EndDrawingScales;
}

}  // namespace lm::host
