// Paint attributes that modules set by data: pens and fills, 8 x 8 patterns,
// strokes with their dashes and arrowheads, where box-placed fills lie, and
// the fill of a text's characters. Every record a module hands over is read
// within the size it states (or the record's fixed size) and copied; a bad
// one is refused before anything changes.
#include <algorithm>
#include <cstring>
#include <optional>

#include "document_ops.h"
#include "host/object_commands.h"
#include "host/paint_records.h"
#include "host/text.h"
#include "sdk/byte_order.h"

namespace lm::host {
namespace {

constexpr int32_t kMaxDashCount = 14;

// The pen a stroke starts from when an object has none: one point, butt
// caps, mitred joins.
constexpr StrokeRecord kDefaultPen{1 << 16, 1 << 16, 0, 0, 10 << 16, kCapButt, kJoinMiter, 0};

std::vector<std::byte> Bytes(const void* data, size_t size) {
  std::vector<std::byte> out(size);
  if (size > 0) std::memcpy(out.data(), data, size);
  return out;
}

// --- pens and fills by data, patterns

int32_t SetObjectPenInkData(ObjectRef object, uint32_t type, const void* data, uint32_t size, const char* name) {
  return SetObjectInkByData(object, kInkTargetPen, type, data, size, name);
}

bool PatternToolRuns() { return CurrentHost().tools().Find(kInkPattern) >= 0; }

int32_t SetPattern(int32_t target, ObjectRef object, const uint8_t* pattern, int16_t columns, int16_t rows,
                   const RGBColor16* fore, const RGBColor16* back, int16_t mode, int16_t scaleH, int16_t scaleV) {
  if (!PatternToolRuns()) return kPatternToolMissing;
  if (pattern == nullptr || fore == nullptr || back == nullptr || columns != 8 || rows != 8) return kResultRefused;
  if (!ModuleBlockHolds(pattern, 8) || !ModuleBlockHolds(fore, sizeof *fore) || !ModuleBlockHolds(back, sizeof *back))
    return kResultRefused;
  if (scaleH < 1 || scaleV < 1) return kResultRefused;
  // The record field by field: the rows, then its 16-bit words from +8.
  uint8_t data[sizeof(PatternInk)] = {};
  std::memcpy(data, pattern, 8);
  const uint16_t words[12] = {fore->red,      fore->green,      fore->blue,       back->red,
                              back->green,    back->blue,       uint16_t(mode),   uint16_t(columns),
                              uint16_t(rows), uint16_t(scaleH), uint16_t(scaleV), 0};
  for (size_t i = 0; i < 12; ++i) StoreLE16(data + 8 + 2 * i, words[i]);
  return SetObjectInkByData(object, target, kInkPattern, data, sizeof data, "");
}

int32_t SetObjectFillPattern(ObjectRef object, const uint8_t* pattern, int16_t columns, int16_t rows,
                             const RGBColor16* fore, const RGBColor16* back, int16_t mode, int16_t scaleH,
                             int16_t scaleV) {
  return SetPattern(kInkTargetFill, object, pattern, columns, rows, fore, back, mode, scaleH, scaleV);
}

int32_t SetObjectPenPattern(ObjectRef object, const uint8_t* pattern, int16_t columns, int16_t rows,
                            const RGBColor16* fore, const RGBColor16* back, int16_t mode, int16_t scaleH,
                            int16_t scaleV) {
  return SetPattern(kInkTargetPen, object, pattern, columns, rows, fore, back, mode, scaleH, scaleV);
}

// --- strokes

// What a stroke is made of, before it is a counted stroke.
struct StrokeSpec {
  uint32_t kind = kStrokePlain;
  std::vector<std::byte> data = Bytes(&kDefaultPen, sizeof kDefaultPen);
  int32_t dash = 0;
  Arrowheads arrowheads;
};

StrokeSpec SpecOf(const DrawingObject& object) {
  StrokeSpec spec;
  if (const Stroke* stroke = Docs().FindStroke(object.header.stroke)) {
    spec.kind = stroke->kind;
    spec.data = stroke->data;
    spec.dash = stroke->dash;
    spec.arrowheads = stroke->arrowheads;
  }
  return spec;
}

// The stroke data of a kind, read within `size`; nothing when it is not
// data of that kind: a plain stroke is one StrokeRecord of widths not
// below 0, other owners' data is kept as it is.
std::optional<std::vector<std::byte>> StrokeData(uint32_t kind, const void* data, uint32_t size) {
  if (!ModuleBlockHolds(data, size)) return std::nullopt;
  if (kind == kStrokeNone) return std::vector<std::byte>{};
  if (kind == kStrokePlain) {
    if (data == nullptr || size != sizeof(StrokeRecord)) return std::nullopt;
    StrokeRecord record;
    std::memcpy(&record, data, sizeof record);
    if (record.width < 0 || record.height < 0) return std::nullopt;
    return Bytes(&record, sizeof record);
  }
  if (kind <= 0xFFFF || data == nullptr || size == 0) return std::nullopt;
  return Bytes(data, size);
}

// The arrowheads a module hands over, copied from its blocks; nothing when
// the record or a block is not what it says.
std::optional<Arrowheads> ArrowheadsOf(const ArrowheadAttributes* given, uint32_t size) {
  if (size != sizeof(ArrowheadAttributes) || !ModuleBlockHolds(given, size)) return std::nullopt;
  Arrowheads out;
  out.mode = given->mode;
  auto take = [](uint8_t on, const void* block, uint32_t blockSize, std::vector<std::byte>& into) {
    if (!on) return true;
    if (block == nullptr || !ModuleBlockHolds(block, blockSize) || !ReadArrowheadPicture(block, blockSize))
      return false;
    into = Bytes(block, blockSize);
    return true;
  };
  if (!take(given->startOn, given->start, given->startSize, out.start)) return std::nullopt;
  if (!take(given->endOn, given->end, given->endSize, out.end)) return std::nullopt;
  if (out.empty()) out.mode = 0;
  return out;
}

// Gives each object a new stroke: its own (or the default pen) changed by `edit`.
template <typename Edit>
int32_t ChangeStroke(ObjectRef object, Edit edit) {
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  return ChangeObjects(object, [&](DrawingObject& o) {
    StrokeSpec spec = SpecOf(o);
    edit(spec);
    const StrokeRef made =
        Docs().AddStroke(*document, spec.kind, std::move(spec.data), spec.dash, std::move(spec.arrowheads));
    Docs().SetStroke(o, made);
    Docs().UnrefStroke(made);
    return kResultOk;
  });
}

int32_t SetObjectStrokeData(ObjectRef object, uint32_t kind, const void* data, uint32_t size) {
  std::optional<std::vector<std::byte>> bytes = StrokeData(kind, data, size);
  if (!bytes) return kResultRefused;
  return ChangeStroke(object, [&](StrokeSpec& spec) {
    spec.kind = kind;
    spec.data = *bytes;
  });
}

int32_t SetDefaultStrokeData(uint32_t kind, const void* data, uint32_t size) {
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  std::optional<std::vector<std::byte>> bytes = StrokeData(kind, data, size);
  if (!bytes) return kResultRefused;
  document->defaultStroke = Document::DefaultStroke{kind, std::move(*bytes)};
  return kResultOk;
}

int32_t SetObjectStrokeSize(ObjectRef object, const StrokeRecord* stroke, int32_t /*word*/,
                            const ArrowheadAttributes* arrowheads, uint32_t arrowheadsSize, int32_t, int32_t) {
  std::optional<std::vector<std::byte>> bytes = StrokeData(kStrokePlain, stroke, sizeof(StrokeRecord));
  if (!bytes) return kResultRefused;
  std::optional<Arrowheads> heads;
  if (arrowheads != nullptr) {
    heads = ArrowheadsOf(arrowheads, arrowheadsSize);
    if (!heads) return kResultRefused;
  }
  return ChangeStroke(object, [&](StrokeSpec& spec) {
    spec.kind = kStrokePlain;
    spec.data = *bytes;
    if (heads) spec.arrowheads = *heads;
  });
}

uint8_t SetArrowheadEnd(ObjectRef object, const void* block, uint32_t size, bool start) {
  if (block == nullptr || !ModuleBlockHolds(block, size) || !ReadArrowheadPicture(block, size)) return 0;
  const std::vector<std::byte> bytes = Bytes(block, size);
  if (object == 0) {
    Document* document = Docs().current();
    if (document == nullptr) return 0;
    (start ? document->currentArrowheads.start : document->currentArrowheads.end) = bytes;
    return 1;
  }
  const int32_t done =
      ChangeStroke(object, [&](StrokeSpec& spec) { (start ? spec.arrowheads.start : spec.arrowheads.end) = bytes; });
  return done == kResultOk ? 1 : 0;
}

// A copy of one end's block for the caller.
MemBlock GetArrowheadEnd(StrokeRef ref, bool start) {
  const Arrowheads* heads = nullptr;
  if (ref == kNoStroke) {
    if (const Document* document = Docs().current()) heads = &document->currentArrowheads;
  } else if (const Stroke* stroke = Docs().FindStroke(ref)) {
    heads = &stroke->arrowheads;
  }
  if (heads == nullptr) return nullptr;
  const std::vector<std::byte>& bytes = start ? heads->start : heads->end;
  if (bytes.empty()) return nullptr;
  MemBlock block = CurrentHost().procs().AllocMemBlock(uint32_t(bytes.size()), 0);
  if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

MemBlock GetStartArrowhead(StrokeRef stroke) { return GetArrowheadEnd(stroke, true); }
MemBlock GetEndArrowhead(StrokeRef stroke) { return GetArrowheadEnd(stroke, false); }

uint8_t SetStartArrowhead(ObjectRef object, const void* block, uint32_t size) {
  return SetArrowheadEnd(object, block, size, true);
}
uint8_t SetEndArrowhead(ObjectRef object, const void* block, uint32_t size) {
  return SetArrowheadEnd(object, block, size, false);
}

// The dash a module hands over: {scale, count, lengths}, read only as far
// as its count reaches.
std::optional<DashRecord> DashOf(const DashRecord* given) {
  constexpr size_t kHead = offsetof(DashRecord, lengths);
  if (given == nullptr || !ModuleBlockHolds(given, kHead)) return std::nullopt;
  DashRecord dash{};
  std::memcpy(&dash, given, kHead);
  if (dash.count < 0 || dash.count > kMaxDashCount || dash.scale <= 0) return std::nullopt;
  if (!ModuleBlockHolds(given, kHead + sizeof(Fixed) * size_t(dash.count))) return std::nullopt;
  std::memcpy(dash.lengths, given->lengths, sizeof(Fixed) * size_t(dash.count));
  int64_t total = 0;
  for (int32_t i = 0; i < dash.count; ++i) {
    if (dash.lengths[i] < 0) return std::nullopt;
    total += dash.lengths[i];
  }
  if (dash.count > 0 && total == 0) return std::nullopt;
  return dash;
}

int32_t SetObjectDash(ObjectRef object, const DashRecord* given) {
  Document* document = Docs().current();
  const std::optional<DashRecord> dash = DashOf(given);
  if (document == nullptr || !dash) return kResultRefused;
  if (Docs().Targets(object).empty()) return kResultRefused;
  const int32_t index = Docs().DashIndex(*document, *dash);
  return ChangeStroke(object, [index](StrokeSpec& spec) { spec.dash = index; });
}

int32_t GetObjectDash(ObjectRef object, DashRecord* dash) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || dash == nullptr) return kResultRefused;
  const Stroke* stroke = Docs().FindStroke(found->header.stroke);
  const Document* document = Docs().FindDocument(found->document);
  *dash = DashRecord{kFixedOne, 0, {}};
  if (stroke != nullptr && document != nullptr && stroke->dash >= 1 && size_t(stroke->dash) <= document->dashes.size())
    *dash = document->dashes[size_t(stroke->dash - 1)];
  return kResultOk;
}

int32_t GetObjectPenSize(ObjectRef object, FixedPoint* size, int32_t* kind) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  const Stroke* stroke = Docs().FindStroke(found->header.stroke);
  const StrokeRecord* record = stroke ? stroke->plain() : nullptr;
  if (size)
    *size = record ? FixedPoint{record->height, record->width} : FixedPoint{kDefaultPen.height, kDefaultPen.width};
  if (kind) *kind = stroke ? int32_t(stroke->kind) : 0;
  return kResultOk;
}

// A stroke that the calling module holds one reference of.
StrokeRef ModuleStroke(StrokeSpec spec) {
  Document* document = Docs().current();
  if (document == nullptr) return kNoStroke;
  const StrokeRef made =
      Docs().AddStroke(*document, spec.kind, std::move(spec.data), spec.dash, std::move(spec.arrowheads));
  Stroke* stroke = Docs().FindStroke(made);
  stroke->refs = 0;
  stroke->moduleRefs = 1;
  return made;
}

StrokeRef AddPen(uint32_t kind, const void* data, uint32_t size, const ArrowheadAttributes* arrowheads,
                 uint32_t arrowheadsSize, int32_t, int32_t, int32_t) {
  std::optional<std::vector<std::byte>> bytes = StrokeData(kind, data, size);
  if (!bytes) return kNoStroke;
  StrokeSpec spec;
  spec.kind = kind;
  spec.data = std::move(*bytes);
  if (arrowheads != nullptr) {
    std::optional<Arrowheads> heads = ArrowheadsOf(arrowheads, arrowheadsSize);
    if (!heads) return kNoStroke;
    spec.arrowheads = std::move(*heads);
  }
  return ModuleStroke(std::move(spec));
}

StrokeRef NewStroke(uint32_t kind) {
  if (kind != kStrokeNone && kind != kStrokePlain) return kNoStroke;
  StrokeSpec spec;
  spec.kind = kind;
  if (kind == kStrokeNone) spec.data.clear();
  return ModuleStroke(std::move(spec));
}

StrokeRef ComposeStroke(StrokeRef pen, StrokeRef dash, StrokeRef arrows) {
  Documents& docs = Docs();
  const Stroke* parts[3] = {nullptr, nullptr, nullptr};
  const StrokeRef refs[3] = {pen, dash, arrows};
  for (int i = 0; i < 3; ++i) {
    if (refs[i] != kNoStroke && (parts[i] = docs.FindStroke(refs[i])) == nullptr) return kNoStroke;
  }
  StrokeSpec spec;
  if (parts[0] != nullptr) {
    spec.kind = parts[0]->kind;
    spec.data = parts[0]->data;
  }
  if (parts[1] != nullptr) spec.dash = parts[1]->dash;
  if (parts[2] != nullptr) spec.arrowheads = parts[2]->arrowheads;
  return ModuleStroke(std::move(spec));
}

int32_t SetObjectStrokePart(ObjectRef object, StrokeRef from, int32_t kind) {
  const Stroke* part = Docs().FindStroke(from);
  if (part == nullptr) return kResultRefused;
  const Stroke taken = *part;
  return ChangeStroke(object, [&](StrokeSpec& spec) {
    if (kind == kFramePickDash) {
      spec.dash = taken.dash;
    } else if (kind == kFramePickArrows) {
      spec.arrowheads = taken.arrowheads;
    } else {
      spec.kind = taken.kind;
      spec.data = taken.data;
    }
  });
}

int32_t SetStrokeRecord(StrokeRef* stroke, const void* data, uint32_t size) {
  if (stroke == nullptr || !ModuleBlockHolds(stroke, sizeof *stroke)) return kResultRefused;
  const Stroke* old = Docs().FindStroke(*stroke);
  if (*stroke != kNoStroke && old == nullptr) return kResultRefused;
  StrokeSpec spec;
  if (old != nullptr) {
    spec.kind = old->kind == kStrokeNone ? kStrokePlain : old->kind;
    spec.dash = old->dash;
    spec.arrowheads = old->arrowheads;
  }
  std::optional<std::vector<std::byte>> bytes = StrokeData(spec.kind, data, size);
  if (!bytes) return kResultRefused;
  spec.data = std::move(*bytes);
  const StrokeRef made = ModuleStroke(std::move(spec));
  if (made == kNoStroke) return kResultRefused;
  Docs().ModuleRefStroke(*stroke, -1);
  *stroke = made;
  return kResultOk;
}

StrokeRef MakeStrokeFromEffect(uint32_t kind, const void* data, uint32_t size) {
  Document* document = Docs().current();
  std::optional<std::vector<std::byte>> bytes = StrokeData(kind, data, size);
  if (document == nullptr || !bytes) return kNoStroke;
  // A search by stroke matches the objects that hold this very stroke.
  for (const Stroke* stroke : Docs().StrokesOf(*document)) {
    if (stroke->kind == kind && stroke->data == *bytes && stroke->dash == 0 && stroke->arrowheads.empty()) {
      Docs().ModuleRefStroke(stroke->ref, 1);
      return stroke->ref;
    }
  }
  StrokeSpec spec;
  spec.kind = kind;
  spec.data = std::move(*bytes);
  return ModuleStroke(std::move(spec));
}

// --- where box-placed fills lie

void DefaultFillGeometry(const FixedRect* area, FillGeometry* out) {
  if (out == nullptr) return;
  const Fixed h = area ? area->bottom - area->top : 0, w = area ? area->right - area->left : 0;
  *out = FillGeometry{{0, 0, h, w, h, w, 0, 0, h, w}};
}

int32_t SetLayout(int32_t target, ObjectRef object, const FillGeometry* geometry) {
  std::optional<FillGeometry> given;
  if (geometry != nullptr) {
    if (!ModuleBlockHolds(geometry, sizeof *geometry)) return kResultRefused;
    given = *geometry;
  }
  return ChangeObjects(
      object,
      [&](DrawingObject& o) {
        std::optional<InkLayout>& layout =
            target == kInkTargetPen ? o.editExtras().penLayout : o.editExtras().fillLayout;
        if (given) {
          layout = InkLayout{*given, o.header.frame};
        } else {
          layout.reset();
        }
        return kResultOk;
      },
      false);
}

int32_t SetObjectFillGradient(ObjectRef object, const FillGeometry* geometry) {
  return SetLayout(kInkTargetFill, object, geometry);
}
int32_t SetObjectPenGradient(ObjectRef object, const FillGeometry* geometry) {
  return SetLayout(kInkTargetPen, object, geometry);
}

int32_t GetInkGeometryKind(uint32_t type) {
  if (type == kInkObjectFill) return kInkGeometryBox;
  if (type == kInkPattern) return kInkGeometryPage;
  if (type > 0xFFFF) return kInkGeometryPlacement;
  return kInkGeometryNone;
}

// The placements as the knife and other tools that make new objects read
// them: the stored layout, or the default one over the object's frame.
int32_t GetPlacement(int32_t target, ObjectRef object, FillGeometry* placement) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr || placement == nullptr) return kResultRefused;
  const std::optional<InkLayout>& layout =
      target == kInkTargetPen ? found->extras().penLayout : found->extras().fillLayout;
  const FixedRect& frame = found->header.frame;
  if (layout) {
    *placement = layout->geometry;
  } else {
    DefaultFillGeometry(&frame, placement);
    // Patterns lie on the page unless placed: the default starts them at
    // the page's origin, measured from the frame's corner.
    const InkRef ink = target == kInkTargetPen ? found->header.penInk : found->header.fillInk;
    const Ink* kept = Docs().FindInk(ink);
    if (kept != nullptr && GetInkGeometryKind(kept->type) == kInkGeometryPage) {
      Fixed* g = placement->g;
      g[0] = g[6] = -frame.top;
      g[1] = g[7] = -frame.left;
    }
  }
  return kResultOk;
}

int32_t GetFillPlacement(ObjectRef object, FillGeometry* placement, int32_t) {
  return GetPlacement(kInkTargetFill, object, placement);
}
int32_t GetPenPlacement(ObjectRef object, FillGeometry* placement, int32_t) {
  return GetPlacement(kInkTargetPen, object, placement);
}
int32_t SetFillPlacement(ObjectRef object, const FillGeometry* placement) {
  return placement != nullptr ? SetLayout(kInkTargetFill, object, placement) : kResultRefused;
}
int32_t SetPenPlacement(ObjectRef object, const FillGeometry* placement) {
  return placement != nullptr ? SetLayout(kInkTargetPen, object, placement) : kResultRefused;
}

int32_t GetInkBox(int32_t target, ObjectRef object, int32_t* unchanged, FixedRect* box, int32_t current) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  const std::optional<InkLayout>& layout =
      target == kInkTargetPen ? found->extras().penLayout : found->extras().fillLayout;
  const FixedRect& now = found->header.frame;
  const FixedRect stored = layout ? layout->box : now;
  if (box) *box = current ? now : stored;
  if (unchanged) *unchanged = stored == now ? 1 : 0;
  return kResultOk;
}

int32_t GetFillInkBox(ObjectRef object, int32_t* unchanged, FixedRect* box, int32_t current) {
  return GetInkBox(kInkTargetFill, object, unchanged, box, current);
}
int32_t GetPenInkBox(ObjectRef object, int32_t* unchanged, FixedRect* box, int32_t current) {
  return GetInkBox(kInkTargetPen, object, unchanged, box, current);
}

// The geometry keeps its place in the box: its vertical values scale with
// the box's height, its horizontal ones with its width.
int32_t SetInkBox(int32_t target, ObjectRef object, const FixedRect* box) {
  if (box == nullptr || !ModuleBlockHolds(box, sizeof *box) || box->bottom < box->top || box->right < box->left)
    return kResultRefused;
  const FixedRect wanted = *box;
  return ChangeObjects(
      object,
      [&](DrawingObject& o) {
        std::optional<InkLayout>& layout =
            target == kInkTargetPen ? o.editExtras().penLayout : o.editExtras().fillLayout;
        if (!layout) return kResultRefused;
        const double oldH = FixedToDouble(layout->box.bottom - layout->box.top);
        const double oldW = FixedToDouble(layout->box.right - layout->box.left);
        const double sy = oldH > 0 ? FixedToDouble(wanted.bottom - wanted.top) / oldH : 1;
        const double sx = oldW > 0 ? FixedToDouble(wanted.right - wanted.left) / oldW : 1;
        for (int i = 0; i < 10; ++i) {
          Fixed& g = layout->geometry.g[i];
          g = DoubleToFixed(FixedToDouble(g) * (i % 2 == 0 ? sy : sx));
        }
        layout->box = wanted;
        return kResultOk;
      },
      false);
}

int32_t SetFillInkBox(ObjectRef object, const FixedRect* box) { return SetInkBox(kInkTargetFill, object, box); }
int32_t SetPenInkBox(ObjectRef object, const FixedRect* box) { return SetInkBox(kInkTargetPen, object, box); }

// --- text

int32_t SetTextFillInk(ObjectRef object, InkRef ink) {
  if (ink != kNoInk && Docs().FindInk(ink) == nullptr) return kResultRefused;
  return ChangeObjects(object, [ink](DrawingObject& o) {
    if (o.kind() != kObjectText) return kResultRefused;
    TextStyle given{};
    given.ink = uint32_t(ink);
    text::ApplyStyle(o.editExtras().text, 0, int32_t(o.editExtras().text.chars.size()), kSelectInk, given);
    return kResultOk;
  });
}

}  // namespace

void TellOwnersOfAttribute(const std::vector<ObjectRef>& targets, uint32_t code) {
  for (ObjectRef ref : targets) {
    const DrawingObject* object = Docs().FindObject(ref);
    if (object == nullptr || object->kind() != kObjectPlugin) continue;
    const int16_t owner = CurrentHost().tools().Find(object->owner);
    if (owner >= 0) CurrentHost().tools().Send(owner, code, reinterpret_cast<void*>(intptr_t(ref)));
  }
}

void InstallPaintProcs(HostProcs& procs) {
  procs.SetObjectPenInkData = &SetObjectPenInkData;
  procs.SetObjectFillPattern = &SetObjectFillPattern;
  procs.SetObjectPenPattern = &SetObjectPenPattern;
  procs.SetObjectStrokeData = &SetObjectStrokeData;
  procs.SetDefaultStrokeData = &SetDefaultStrokeData;
  procs.SetObjectStrokeSize = &SetObjectStrokeSize;
  procs.SetStartArrowhead = &SetStartArrowhead;
  procs.GetStartArrowhead = &GetStartArrowhead;
  procs.GetEndArrowhead = &GetEndArrowhead;
  procs.SetEndArrowhead = &SetEndArrowhead;
  procs.SetObjectDash = &SetObjectDash;
  procs.GetObjectDash = &GetObjectDash;
  procs.GetObjectPenSize = &GetObjectPenSize;
  procs.AddPen = &AddPen;
  procs.ComposeStroke = &ComposeStroke;
  procs.SetObjectStrokePart = &SetObjectStrokePart;
  procs.NewStroke = &NewStroke;
  procs.SetStrokeRecord = &SetStrokeRecord;
  procs.MakeStrokeFromEffect = &MakeStrokeFromEffect;
  procs.SetObjectFillGradient = &SetObjectFillGradient;
  procs.GetFillPlacement = &GetFillPlacement;
  procs.SetFillPlacement = &SetFillPlacement;
  procs.GetPenPlacement = &GetPenPlacement;
  procs.SetPenPlacement = &SetPenPlacement;
  procs.SetObjectPenGradient = &SetObjectPenGradient;
  procs.DefaultFillGeometry = &DefaultFillGeometry;
  procs.GetInkGeometryKind = &GetInkGeometryKind;
  procs.GetFillInkBox = &GetFillInkBox;
  procs.GetPenInkBox = &GetPenInkBox;
  procs.SetFillInkBox = &SetFillInkBox;
  procs.SetPenInkBox = &SetPenInkBox;
  procs.SetTextFillInk = &SetTextFillInk;
}

}  // namespace lm::host
