#include "edit_box_record.h"

#include <array>
#include <map>
#include <memory>
#include <new>

#include "record_builders.h"
#include "render_record.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// The boxes of records in edit mode, by the number a record keeps in its
// `editDatabase` word.
struct EditBoxes {
  std::map<uint32_t, std::unique_ptr<ObjectDB>> byNumber;
  uint32_t next = 1;
};
EditBoxes& Boxes() {
  static EditBoxes boxes;
  return boxes;
}

void DropBox(uint32_t number) {
  auto found = Boxes().byNumber.find(number);
  if (found == Boxes().byNumber.end()) return;
  DestroyObjectDB(found->second);
  Boxes().byNumber.erase(found);
}

struct FrameHandle {
  int32_t code;
  FixedPoint point;
};

// The eight frame handles in the order they are drawn and tested; middles
// are halves truncated toward zero.
std::array<FrameHandle, 8> FrameHandles(const FixedRect& r) {
  const Fixed midH = r.left + (r.right - r.left) / 2;
  const Fixed midV = r.top + (r.bottom - r.top) / 2;
  return {{{11, {r.top, r.left}},
           {13, {r.top, r.right}},
           {15, {r.bottom, r.right}},
           {17, {r.bottom, r.left}},
           {12, {r.top, midH}},
           {18, {midV, r.left}},
           {16, {r.bottom, midH}},
           {14, {midV, r.right}}}};
}

bool WithinThree(WindowPoint pointer, WindowPoint centre) {
  return pointer.h >= centre.h - 3 && pointer.h < centre.h + 3 && pointer.v >= centre.v - 3 && pointer.v < centre.v + 3;
}

DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }
DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }

struct SavedPen {
  Fixed width = 0, height = 0;
};
SavedPen& Saved() {
  static SavedPen pen;
  return pen;
}

}  // namespace

bool BuildEditDatabase(Record record, const FixedRect& frame) {
  if (!record) return false;
  ExtrusionHeader h = record.Header();
  if (h.editDatabase != 0) DropBox(h.editDatabase);
  h.editDatabase = 0;
  h.SetState(kStateEditBit);
  record.Store(h);
  const FixedPoint corners[5] = {{frame.top, frame.left},
                                 {frame.top, frame.right},
                                 {frame.bottom, frame.right},
                                 {frame.bottom, frame.left},
                                 {frame.top, frame.left}};
  void* part = MakeSinglePart(corners, 5, 3);
  if (part == nullptr) return false;
  auto* bytes = static_cast<uint8_t*>(part);
  PartHeader p = LoadPart(bytes);
  p.kindFlags = kPartExtruded | kPartEditBox | kPartWireframe;
  StorePart(bytes, p);
  std::unique_ptr<ObjectDB> box;
  try {
    ObjectDBSpec spec;
    PreparePartSpec(record, bytes, p.VertexStart(), p.pointCount, &spec);
    box = CreateObjectDB(spec, true);
  } catch (const std::bad_alloc&) {
    box.reset();
  }
  FreeBlock(part);
  if (!box) return false;
  uint32_t number = Boxes().next++;
  if (Boxes().next == 0) Boxes().next = 1;
  Boxes().byNumber[number] = std::move(box);
  h.editDatabase = number;
  record.Store(h);
  return true;
}

void ReleaseEditDatabase(Record record) {
  if (!record) return;
  ExtrusionHeader h = record.Header();
  h.state = kStateSolid;
  if (h.editDatabase != 0) DropBox(h.editDatabase);
  h.editDatabase = 0;
  record.Store(h);
}

EditObjectDB* EditDatabaseOf(Record record) {
  if (!record) return nullptr;
  const ExtrusionHeader h = record.Header();
  if (!(h.state & kStateEditBit) || h.editDatabase == 0) return nullptr;
  const auto found = Boxes().byNumber.find(h.editDatabase);
  return found == Boxes().byNumber.end() ? nullptr : static_cast<EditObjectDB*>(found->second.get());
}

void DrawEditDatabase(Record record) {
  EditObjectDB* box = EditDatabaseOf(record);
  if (box == nullptr) return;
  RenderSetup setup;
  FillRenderSetup(record, nullptr, &setup);
  box->SetupRenderInfo(setup);
  BeginFeedbackPen();
  box->RenderTheObject();
  box->DrawBoxAxes();
  EndFeedbackPen();
}

void DrawEditBox(Record record) {
  if (EditDatabaseOf(record) == nullptr) return;
  Port().SetPenSize(1 << 16, 1 << 16);
  Port().SetPenMode(kPenXor);
  DrawEditDatabase(record);
  Port().SetPenMode(kPenCopy);
}

void HitEditFace(Record record, WindowPoint pointer, int32_t* face, int32_t* handle) {
  *face = kNoHandle;
  *handle = kNoHandle;
  if (EditObjectDB* box = EditDatabaseOf(record)) box->HitBoxFace(pointer, face, handle);
}

bool GetEditBoxCentre(Record record, FixedPoint* out) {
  EditObjectDB* box = EditDatabaseOf(record);
  if (box == nullptr) return false;
  box->ProjectBoxCentre(out);
  return true;
}

void DrawRecordHandles(Record record, const FixedRect& frame) {
  if (!record) return;
  if (record.Header().state & kStateEditBit) {
    if (EditObjectDB* box = EditDatabaseOf(record)) box->DrawFaceHandles();
    return;
  }
  for (const FrameHandle& handle : FrameHandles(frame)) Host().InvalidateHandleAt(&handle.point);
}

bool HitRecordHandle(Record record, WindowPoint pointer, const FixedRect& frame, int32_t* face, int32_t* handle) {
  if (!record) return false;
  const int32_t state = record.Header().state;
  if (state == kStateSolid) {
    *face = kNoHandle;
    *handle = kNoHandle;
    for (const FrameHandle& h : FrameHandles(frame)) {
      WindowPoint window{};
      Host().DocToWindowPoint(&h.point, &window);
      if (WithinThree(pointer, window)) {
        *face = 0;
        *handle = h.code;
        return true;
      }
    }
    return false;
  }
  if (state & kStateEditBit) {
    *face = kNoFace;
    *handle = kNoHandle;
    // Without a box this leaves -1 and -1: the press is taken but turns
    // nothing.
    HitEditFace(record, pointer, face, handle);
    return *face != kNoFace;
  }
  return false;
}

void GetEditDatabaseBoundsOf(Record record, FixedRect* out) {
  *out = FixedRect{};
  if (EditObjectDB* box = EditDatabaseOf(record)) box->Calc3DObjLongRect(out);
}

void BeginFeedbackPen() {
  DrawState& state = State();
  Saved() = {state.penWidth, state.penHeight};
  Port().SetPenSize(1 << 16, 1 << 16);
  const RGBColor16 blue{0, 0, 0xFFFF};
  ColorRecord colour{};
  Host().SetColorRGB(&blue, &colour);
  Port().SetPortPen(kInkSolid, &colour, nullptr);
}

void EndFeedbackPen() { Port().SetPenSize(Saved().width, Saved().height); }

void ReleaseAllEditDatabases() {
  for (auto& [number, box] : Boxes().byNumber) DestroyObjectDB(box);
  Boxes().byNumber.clear();
}

}  // namespace lm::extrude
