// Counted inks and strokes of a document, and the object operations that
// set them. An ink's users are objects, modules and undo steps; the last
// reference frees it.
#include <algorithm>
#include <cstring>

#include "document_ops.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/paint_records.h"
#include "sdk/fourcc.h"

namespace lm::host {

InkRef Documents::AddInk(Document& document, uint32_t type, const void* data, uint32_t size, const char* name) {
  if (type == kInkSolid && size != sizeof(ColorRecord)) return kNoInk;
  if (size > 0 && data == nullptr) return kNoInk;
  if (!ModuleBlockHolds(data, size)) return kNoInk;
  if (type == kInkPattern && !ReadPatternInk(data, size)) return kNoInk;
  auto ink = std::make_unique<Ink>();
  ink->ref = NextRef();
  ink->document = document.ref;
  ink->type = type;
  ink->data.resize(size);
  if (size > 0) std::memcpy(ink->data.data(), data, size);
  ink->name = BoundedText(name, kInkNameSize);
  ink->refs = 1;
  const InkRef ref = ink->ref;
  inks_[ref] = std::move(ink);
  return ref;
}

InkRef Documents::FindEqualInk(const Document& document, uint32_t type, const void* data, uint32_t size,
                               const char* name) const {
  if (size > 0 && data == nullptr) return kNoInk;
  // Stored ink records keep names in 30-byte fields: names compare within 29 characters.
  constexpr size_t kStoredName = 29;
  const std::string wanted = BoundedText(name, kInkNameSize).substr(0, kStoredName);
  // The oldest equal ink, so that the answer does not depend on the map's order.
  InkRef found = kNoInk;
  for (const auto& [ref, ink] : inks_) {
    if (ink->document != document.ref || ink->type != type || ink->data.size() != size ||
        ink->name.substr(0, kStoredName) != wanted) {
      continue;
    }
    if (size > 0 && std::memcmp(ink->data.data(), data, size) != 0) continue;
    if (found == kNoInk || ref < found) found = ref;
  }
  return found;
}

std::vector<const Ink*> Documents::InksOf(const Document& document) const {
  std::vector<const Ink*> out;
  for (const auto& [ref, ink] : inks_) {
    if (ink->document == document.ref) out.push_back(ink.get());
  }
  std::sort(out.begin(), out.end(), [](const Ink* a, const Ink* b) { return a->ref < b->ref; });
  return out;
}

namespace {

// Takes (delta 1) or drops one of an entry's counts, never below zero; the
// entry goes when neither the host's nor the modules' count is left.
template <typename Table, typename Entry>
void Count(Table& table, Entry* entry, int32_t Entry::*count, int delta) {
  if (entry == nullptr) return;
  if (delta > 0) {
    ++(entry->*count);
    return;
  }
  if (entry->*count > 0) --(entry->*count);
  if (entry->refs == 0 && entry->moduleRefs == 0) table.erase(entry->ref);
}

}  // namespace

void Documents::RefInk(InkRef ref) { Count(inks_, FindInk(ref), &Ink::refs, 1); }
void Documents::UnrefInk(InkRef ref) { Count(inks_, FindInk(ref), &Ink::refs, -1); }
void Documents::ModuleRefInk(InkRef ref, int delta) { Count(inks_, FindInk(ref), &Ink::moduleRefs, delta); }
void Documents::RefStroke(StrokeRef ref) { Count(strokes_, FindStroke(ref), &Stroke::refs, 1); }
void Documents::UnrefStroke(StrokeRef ref) { Count(strokes_, FindStroke(ref), &Stroke::refs, -1); }
void Documents::ModuleRefStroke(StrokeRef ref, int delta) {
  Count(strokes_, FindStroke(ref), &Stroke::moduleRefs, delta);
}

StrokeRef Documents::AddStroke(Document& document, const StrokeRecord& record) {
  std::vector<std::byte> data(sizeof record);
  std::memcpy(data.data(), &record, sizeof record);
  return AddStroke(document, kStrokePlain, std::move(data), 0, {});
}

StrokeRef Documents::AddStroke(Document& document, uint32_t kind, std::vector<std::byte> data, int32_t dash,
                               Arrowheads arrowheads) {
  auto stroke = std::make_unique<Stroke>();
  stroke->ref = NextRef();
  stroke->document = document.ref;
  stroke->kind = kind;
  stroke->data = std::move(data);
  stroke->dash = dash >= 0 && size_t(dash) <= document.dashes.size() ? dash : 0;
  stroke->arrowheads = std::move(arrowheads);
  stroke->refs = 1;
  const StrokeRef ref = stroke->ref;
  strokes_[ref] = std::move(stroke);
  return ref;
}

int32_t Documents::DashIndex(Document& document, const DashRecord& dash) {
  if (dash.count <= 0) return 0;
  auto same = [&dash](const DashRecord& d) {
    return d.scale == dash.scale && d.count == dash.count && std::equal(d.lengths, d.lengths + d.count, dash.lengths);
  };
  const auto it = std::find_if(document.dashes.begin(), document.dashes.end(), same);
  if (it != document.dashes.end()) return int32_t(it - document.dashes.begin()) + 1;
  DashRecord kept{};
  kept.scale = dash.scale;
  kept.count = dash.count;
  std::copy(dash.lengths, dash.lengths + dash.count, kept.lengths);
  document.dashes.push_back(kept);
  return int32_t(document.dashes.size());
}

void Documents::SetCurrentInk(Document& document, int32_t target, InkRef ink) {
  InkRef& slot = target == kInkTargetPen ? document.currentPen : document.currentFill;
  RefInk(ink);
  UnrefInk(slot);
  slot = FindInk(ink) ? ink : kNoInk;
  int32_t which = target == kInkTargetPen ? kInkTargetPen : kInkTargetFill;
  Broadcast(TM_NOTIFY_CURRENT_INK_CHANGED, &which);
}

void Documents::CountHeaderRefs(const ObjectHeader& header, int delta) {
  if (delta > 0) {
    RefInk(header.fillInk);
    RefInk(header.penInk);
    RefStroke(header.stroke);
  } else {
    UnrefInk(header.fillInk);
    UnrefInk(header.penInk);
    UnrefStroke(header.stroke);
  }
}

void Documents::SetFillInk(DrawingObject& object, InkRef ink) {
  RefInk(ink);
  UnrefInk(object.header.fillInk);
  object.header.fillInk = FindInk(ink) ? ink : kNoInk;
}

void Documents::SetPenInk(DrawingObject& object, InkRef ink) {
  RefInk(ink);
  UnrefInk(object.header.penInk);
  object.header.penInk = FindInk(ink) ? ink : kNoInk;
}

void Documents::SetStroke(DrawingObject& object, StrokeRef stroke) {
  RefStroke(stroke);
  UnrefStroke(object.header.stroke);
  object.header.stroke = FindStroke(stroke) ? stroke : kNoStroke;
}

namespace {

// A new ink that the calling module holds one reference of.
InkRef AddInkOp(uint32_t type, const void* data, uint32_t size, const char* name) {
  Document* document = Docs().current();
  const InkRef ink = document ? Docs().AddInk(*document, type, data, size, name) : kNoInk;
  if (Ink* made = Docs().FindInk(ink)) made->refs = 0, made->moduleRefs = 1;
  return ink;
}
InkRef FindEqualInkOp(uint32_t type, const void* data, uint32_t size, const char* name, int32_t /*word*/) {
  const Document* document = Docs().current();
  return document ? Docs().FindEqualInk(*document, type, data, size, name) : kNoInk;
}
void UnrefInkOp(InkRef ink) { Docs().ModuleRefInk(ink, -1); }
void AddInkReference(InkRef ink) { Docs().ModuleRefInk(ink, 1); }
uint32_t GetInkType(InkRef ref) {
  Ink* ink = Docs().FindInk(ref);
  return ink ? ink->type : 0;
}
const void* GetInkData(InkRef ref) {
  Ink* ink = Docs().FindInk(ref);
  return ink && !ink->data.empty() ? ink->data.data() : nullptr;
}
uint32_t GetInkDataSize(InkRef ref) {
  Ink* ink = Docs().FindInk(ref);
  return ink ? uint32_t(ink->data.size()) : 0;
}
const void* LockInk(InkRef ref) {
  Ink* ink = Docs().FindInk(ref);
  if (ink == nullptr) return nullptr;
  ++ink->locks;
  return ink->data.empty() ? nullptr : ink->data.data();
}
void UnlockInk(InkRef ref) {
  if (Ink* ink = Docs().FindInk(ref); ink && ink->locks > 0) --ink->locks;
}
int32_t GetInkLabel(InkRef ref, char* name, int32_t size) {
  Ink* ink = Docs().FindInk(ref);
  if (ink == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(ink->name, name, size);
  return kResultOk;
}

StrokeRef AddStrokeOp(const StrokeRecord* record) {
  Document* document = Docs().current();
  if (document == nullptr || record == nullptr || !ModuleBlockHolds(record, sizeof *record)) return kNoStroke;
  if (record->width < 0 || record->height < 0) return kNoStroke;
  const StrokeRef stroke = Docs().AddStroke(*document, *record);
  if (Stroke* made = Docs().FindStroke(stroke)) made->refs = 0, made->moduleRefs = 1;
  return stroke;
}
void AddStrokeReference(StrokeRef stroke) { Docs().ModuleRefStroke(stroke, 1); }
void DropStrokeReference(StrokeRef stroke) { Docs().ModuleRefStroke(stroke, -1); }
const void* GetStrokeData(StrokeRef ref) {
  Stroke* stroke = Docs().FindStroke(ref);
  return stroke && !stroke->data.empty() ? stroke->data.data() : nullptr;
}
uint32_t GetStrokeDataSize(StrokeRef ref) {
  Stroke* stroke = Docs().FindStroke(ref);
  return stroke ? uint32_t(stroke->data.size()) : 0;
}
int32_t GetStrokeType(StrokeRef ref) {
  Stroke* stroke = Docs().FindStroke(ref);
  return stroke ? int32_t(stroke->kind) : 0;
}

InkRef GetObjectFillInk(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  return found ? found->header.fillInk : kNoInk;
}
InkRef GetObjectPenInk(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  return found ? found->header.penInk : kNoInk;
}
StrokeRef GetObjectStroke(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  return found ? found->header.stroke : kNoStroke;
}

int32_t SetObjectFillInk(ObjectRef object, InkRef ink) {
  if (ink != kNoInk && Docs().FindInk(ink) == nullptr) return kResultRefused;
  return ChangeObjects(object, [ink](DrawingObject& o) {
    Docs().SetFillInk(o, ink);
    return kResultOk;
  });
}
int32_t SetObjectPenInk(ObjectRef object, InkRef ink) {
  if (ink != kNoInk && Docs().FindInk(ink) == nullptr) return kResultRefused;
  return ChangeObjects(object, [ink](DrawingObject& o) {
    Docs().SetPenInk(o, ink);
    return kResultOk;
  });
}
int32_t SetObjectStroke(ObjectRef object, StrokeRef stroke) {
  if (stroke != kNoStroke && Docs().FindStroke(stroke) == nullptr) return kResultRefused;
  return ChangeObjects(object, [stroke](DrawingObject& o) {
    Docs().SetStroke(o, stroke);
    return kResultOk;
  });
}
int32_t SetObjectFillInkData(ObjectRef object, uint32_t type, const void* data, uint32_t size, const char* name) {
  return SetObjectInkByData(object, kInkTargetFill, type, data, size, name);
}

// The document's process inks, made when first asked for and kept with it.
InkRef GetProcessInk(int32_t plate) {
  static constexpr const char* kNames[] = {"Cyan", "Magenta", "Yellow", "Black"};
  Document* document = Docs().current();
  if (document == nullptr || plate < 0 || plate > 3) return kNoInk;
  ColorRecord color{};
  color.tint = 0xFFFF;
  color.components[plate] = 0xFFFF;
  color.model = FourCC("cmyk");
  const char* name = kNames[plate];
  const InkRef kept = Docs().FindEqualInk(*document, kInkSolid, &color, sizeof color, name);
  return kept != kNoInk ? kept : Docs().AddInk(*document, kInkSolid, &color, sizeof color, name);
}

}  // namespace

void InstallInkProcs(HostProcs& procs) {
  procs.GetProcessInk = &GetProcessInk;
  procs.AddInk = &AddInkOp;
  procs.UnrefInk = &UnrefInkOp;
  procs.FindEqualInk = &FindEqualInkOp;
  procs.AddInkReference = &AddInkReference;
  procs.DropInkReference = &UnrefInkOp;
  procs.GetInkType = &GetInkType;
  procs.GetInkData = &GetInkData;
  procs.GetInkDataSize = &GetInkDataSize;
  procs.LockInk = &LockInk;
  procs.UnlockInk = &UnlockInk;
  procs.GetInkLabel = &GetInkLabel;
  procs.AddStroke = &AddStrokeOp;
  procs.AddStrokeReference = &AddStrokeReference;
  procs.DropStrokeReference = &DropStrokeReference;
  procs.GetStrokeData = &GetStrokeData;
  procs.GetStrokeDataSize = &GetStrokeDataSize;
  procs.GetStrokeType = &GetStrokeType;
  procs.GetObjectFillInk = &GetObjectFillInk;
  procs.GetObjectPenInk = &GetObjectPenInk;
  procs.GetObjectStroke = &GetObjectStroke;
  procs.SetObjectFillInk = &SetObjectFillInk;
  procs.SetObjectPenInk = &SetObjectPenInk;
  procs.SetObjectStroke = &SetObjectStroke;
  procs.SetObjectFillInkData = &SetObjectFillInkData;
  InstallPaintProcs(procs);
  InstallInkPaletteProcs(procs);
}

int32_t SetObjectInkByData(ObjectRef object, int32_t target, uint32_t type, const void* data, uint32_t size,
                           const char* name) {
  if (type == 0) return target == kInkTargetPen ? SetObjectPenInk(object, kNoInk) : SetObjectFillInk(object, kNoInk);
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  const InkRef ink = Docs().AddInk(*document, type, data, size, name);
  if (ink == kNoInk) return kResultRefused;
  const int32_t status = target == kInkTargetPen ? SetObjectPenInk(object, ink) : SetObjectFillInk(object, ink);
  Docs().UnrefInk(ink);
  return status;
}

}  // namespace lm::host
