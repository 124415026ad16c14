#include "dimension_object.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_settings.h"
#include "dimension_families.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::calipers {
namespace {

constexpr int32_t kDimensionObjectStrHostOk = 10004;

// The tool state of the active document, found without making another
// document current.
DimToolState* ActiveToolState() {
  const SharedSlot slot = Host().FindSharedSlot(kDimensionOwner, kSlotToolState);
  return slot != 0 ? static_cast<DimToolState*>(Host().GetSharedSlotValue(slot)) : nullptr;
}

bool PlausibleKind(int16_t kind) { return kind >= kDimHorizontal && kind <= kDimPerimeter; }

bool KnownUnit(uint16_t units) { return units >= 1 && units <= 4; }

bool IsFlag(uint16_t value) { return value <= 1; }

// A radius or diameter record keeps its seven points inside its frame, a
// justification of -1, 0 or 1 and its format's switches and leader side.
bool PlausibleRadialRecord(const DimensionRecord& record) {
  if (record.kind != kDimRadial && record.kind != kDimDiameter) return true;
  constexpr Fract kWhole = Fract(1) << 30;
  for (int i = 0; i < 7; ++i) {
    const DimensionRecord::FractPoint& point = record.points[i];
    if (point.v < 0 || point.v > kWhole || point.h < 0 || point.h > kWhole) return false;
  }
  const int32_t justification = record.points[7].h;
  const DimFormat& format = record.format;
  return justification >= -1 && justification <= 1 && IsFlag(format.arrowsInside) && IsFlag(format.centerText) &&
         IsFlag(format.frameText) && format.leaderSide >= 1 && format.leaderSide <= 4;
}

// A new object's default record: kind 0 and nothing laid out before the
// format (no points, font or text), which is drawn as nothing.
bool NotLaidOut(const DimensionRecord& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return std::all_of(bytes, bytes + offsetof(DimensionRecord, format), [](uint8_t b) { return b == 0; });
}

// What drawing and measuring rely on in a stored record: a known kind (or a
// record not laid out yet), precision and units, and texts that end within
// their fields.
bool PlausibleRecord(const DimensionRecord& record) {
  const DimFormat& format = record.format;
  const DimStandard& standard = record.standard;
  return (PlausibleKind(record.kind) || NotLaidOut(record)) && PlausibleRadialRecord(record) && format.precision <= 7 &&
         KnownUnit(format.units) && KnownUnit(standard.units) && format.unitSuffix[0] < sizeof format.unitSuffix &&
         record.fontName[0] < sizeof record.fontName && std::memchr(standard.name, 0, sizeof standard.name) != nullptr;
}

// Reads a whole record of `size` stored bytes; a block of any other size, a
// short read or a kind no tool makes is refused.
bool ReadStoredRecord(void* input, uint32_t size, DimensionRecord& out) {
  if (size != kDimensionRecordSize || input == nullptr) return false;
  DimensionRecord read = DefaultDimensionRecord();
  if (Host().ReadPipeBytes(static_cast<InputPipe*>(input), &read, kDimensionRecordSize) != 0) return false;
  if (!PlausibleRecord(read)) return false;
  out = read;
  return true;
}

void UpdateDisplay(ObjectRef object, int32_t redraw) { Services().document->UpdateObject(object, redraw); }

int32_t DimensionUndoProc(UndoRecord* record, int32_t code, void*) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  auto& saved = *static_cast<DimensionUndoData*>(Services().undo->GetUndoRecordData(record));
  DimensionRecord* current = GetDimRecord(saved.object);
  if (current == nullptr) return 0;
  UpdateDisplay(saved.object, 1);
  FixedRect bounds{};
  Host().GetObjectBounds(saved.object, &bounds);
  const DimensionRecord aside = *current;
  *current = saved.record;
  Host().SetObjectFrame(saved.object, &saved.bounds);
  saved.record = aside;
  saved.bounds = bounds;
  UpdateDisplay(saved.object, 1);
  return 0;
}

}  // namespace

DimensionRecord DefaultDimensionRecord() {
  DimensionRecord record{};
  record.format = MakeDimFormat();
  record.standard = MakeDimStandard();
  return record;
}

int32_t DrawDimensionObject(ObjectDrawRecord& record) {
  const ObjectRef object = record.object;
  if (Host().HasActiveDocument() == 0) {
    // Without a document only the font is made known to the port.
    const DimensionRecord* dimension = GetDimRecord(object);
    if (dimension != nullptr && dimension->fontNumber != 0) {
      HostContext& context = *ModuleHostGlobals->hostContext;
      context.drawState->font = dimension->fontNumber;
      context.drawPort->DrawTextRun(context.drawState, 0, 0, " ", 1, IntToFixed(10), 2, 0);
    }
    return 0;
  }
  DimToolState* state = ActiveToolState();
  // A document opened before the module listened has no state yet.
  if (state == nullptr && InitDimToolState(nullptr)) state = ActiveToolState();
  if (state == nullptr) return 0;
  const int32_t penSource = state->penSource;
  state->penSource = object;
  int32_t result = 0;
  if (const DimensionRecord* dimension = GetDimRecord(object))
    result = DrawDimension(object, dimension->kind, record.area);
  state->penSource = penSource;
  return result;
}

int32_t WriteDimensionObject(ObjectWriteRecord& record) {
  const DimensionRecord* dimension = GetDimRecord(record.object);
  if (dimension == nullptr) return 0;
  const DimensionRecord copy = *dimension;
  record.status = Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), &copy, kDimensionRecordSize);
  return 1;
}

int32_t ReadDimensionObject(ObjectReadRecord& record) {
  DimensionRecord read = DefaultDimensionRecord();
  const bool whole = ReadStoredRecord(record.input, record.size, read);
  // The object keeps a record in every case; a refused one gets the default.
  if (!whole) read = DefaultDimensionRecord();
  if (Host().SetObjectData(record.object, &read, kDimensionRecordSize) != 0 || !whole) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  return 1;
}

int32_t DrawDimensionStream(ObjectStreamDrawRecord& record) {
  DimensionRecord read{};
  if (!ReadStoredRecord(record.input, record.size, read)) return 0;
  if (Host().HasActiveDocument() != 0 && ActiveToolState() != nullptr) DrawDimensionData(read, record.area);
  return 1;
}

int32_t NameDimensionKind(ObjectKindNameRecord& record) {
  if (GetDimRecord(record.object) == nullptr) return 0;
  std::memset(record.name, 0, sizeof record.name);
  std::strncpy(record.name, ToolString().FromResource(kStrKindName).Text(), sizeof record.name - 1);
  record.given = 1;
  return 0;
}

int32_t SwapDimensionBlock(ObjectSwapBlockRecord& record) {
  if (record.size != kDimensionRecordSize || record.block == nullptr) return 0;
  return Host().SwapRecordByTemplate(record.block, record.block, kDimensionSwapTemplate, kDimensionRecordSize) ==
                 kSwapOk
             ? 1
             : 0;
}

void SwapDimensionObject(ObjectRef object) {
  if (DimensionRecord* dimension = GetDimRecord(object)) {
    Host().SwapRecordByTemplate(dimension, dimension, kDimensionSwapTemplate, kDimensionRecordSize);
  }
}

int32_t InitDimensionData(ObjectInitDataRecord& record) {
  record.result = 0;
  const DimensionRecord fresh = DefaultDimensionRecord();
  Host().SetObjectData(record.object, &fresh, kDimensionRecordSize);
  return 0;
}

int32_t BeginDimensionEdit(ObjectRef object, UndoRecord** undo) {
  UndoService& service = *Services().undo;
  service.BeginUndoGroup();
  const int32_t status = service.NewUndoRecord(undo, Guarded<&DimensionUndoProc>, sizeof(DimensionUndoData), 0);
  if (status != 0) return status;
  auto& data = *static_cast<DimensionUndoData*>(service.GetUndoRecordData(*undo));
  data.object = object;
  if (const DimensionRecord* dimension = GetDimRecord(object)) data.record = *dimension;
  Host().GetObjectBounds(object, &data.bounds);
  return 0;
}

int32_t EndDimensionEdit(UndoRecord* undo, int32_t status) {
  UndoService& service = *Services().undo;
  const int32_t posted = undo != nullptr ? service.PostUndoRecord(undo, status) : status;
  service.SetUndoText(ToolString().FromResource(kStrUndoSettings).Text(),
                      ToolString().FromResource(kStrRedoSettings).Text());
  return service.EndUndoGroup(posted);
}

void ApplyToolSettingsToDimension(ObjectRef object) {
  const DimensionRecord* dimension = GetDimRecord(object);
  DimToolData* data = GetDimToolData();
  if (dimension == nullptr || data == nullptr) return;
  DimensionRecord copy = *dimension;
  data->currentTool = copy.kind;
  if (copy.kind < kDimHorizontal || copy.kind > kDimCenter) return;
  copy.format = data->formats[FormatFamilyOf(copy.kind)];
  UpdateDisplay(object, 0);
  RebuildDimension(copy, object);
}

void EditDimensionObject(ObjectRef object) {
  if (GetDimRecord(object) == nullptr) return;
  if (Host().IsObjectProtected(object) != 0) {
    Host().ShowAlert(ToolString().FromResource(kStrObjectLocked), ToolString().FromResource(kDimensionObjectStrHostOk),
                     ToolString(""), ToolString(""));
    return;
  }
  DimToolData* data = GetDimToolData();
  if (data == nullptr || RunDimensionSettingsDialog(data) == 0) return;
  UndoRecord* undo = nullptr;
  const int32_t status = BeginDimensionEdit(object, &undo);
  if (status == 0) ApplyToolSettingsToDimension(object);
  EndDimensionEdit(status == 0 ? undo : nullptr, status);
  UpdateDisplay(object, 1);
}

void ScaleDimensionText(const ObjectNewFrameRecord& record) {
  DimensionRecord* dimension = GetDimRecord(record.object);
  if (dimension == nullptr || record.frame == nullptr || Host().IsScalingAttributes() == 0) return;
  FixedRect old{};
  Host().GetObjectBounds(record.object, &old);
  const double oldWidth = FixedToDouble(old.right - old.left);
  // A frame without width gives no ratio: the size stays.
  if (oldWidth == 0) return;
  UndoRecord* undo = nullptr;
  const int32_t status = BeginDimensionEdit(record.object, &undo);
  if (status == 0) {
    const double ratio = FixedToDouble(record.frame->right - record.frame->left) / oldWidth;
    dimension->fontSize = int16_t(double(dimension->fontSize) * ratio);
  }
  EndDimensionEdit(status == 0 ? undo : nullptr, status);
  UpdateDisplay(record.object, 1);
}

int32_t GetDimensionTextStyle(TextStyleQuery& query) {
  const DimensionRecord* dimension = GetDimRecord(query.object);
  if (dimension == nullptr) return 1;
  query.runMask = 0x8007;
  query.paragraphMask |= 0x40000000;
  query.answered = 1;
  query.style.font = dimension->fontNumber;
  query.style.face = uint8_t(dimension->fontStyle);
  query.style.size = dimension->fontSize;
  query.style.sizeFraction = 0;
  query.style.charStyleId = 0;
  std::memset(reinterpret_cast<uint8_t*>(&query) + 176, 0, 4);
  return 1;
}

int16_t RebuildDimensionRequest(const DimensionRebuildRequest& request) {
  const DimensionRecord* dimension = GetDimRecord(request.object);
  if (dimension == nullptr) return 0;
  DimToolState* state = ActiveToolState();
  const int32_t penSource = state != nullptr ? state->penSource : -1;
  if (state != nullptr) state->penSource = request.object;
  DimensionRecord copy = *dimension;
  RebuildDimension(copy, request.object);
  if (state != nullptr) state->penSource = penSource;
  return 0;
}

}  // namespace lm::calipers
