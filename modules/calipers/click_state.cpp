#include "click_state.h"

#include <cstring>

#include "calipers_ids.h"
#include "dim_settings.h"
#include "effectkit/host_routines.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/strings.h"
#include "sdk/arrowhead_picture.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/matrix.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

SharedSlot ClickSlot() { return Host().FindSharedSlot(kDimensionOwner, kSlotClickState); }

constexpr int kPromptBuffer = 50;

}  // namespace

bool SetDimClickState(const DimClickState& source) {
  if (Host().HasActiveDocument() == 0) return false;
  const SharedSlot slot = ClickSlot();
  if (slot == 0) return false;
  auto* state = static_cast<DimClickState*>(Host().GetSharedSlotValue(slot));
  const bool made = state == nullptr;
  if (made) {
    state = static_cast<DimClickState*>(Host().AllocMemBlock(sizeof(DimClickState), kBlockFlags));
    if (state == nullptr) return false;
  }
  std::memcpy(state, &source, sizeof *state);
  if (made && Host().SetSharedSlotValue(slot, state) == 0) {
    Host().FreeMemBlock(state);
    return false;
  }
  return true;
}

DimClickState* GetDimClickState() {
  if (Host().HasActiveDocument() == 0) return nullptr;
  const SharedSlot slot = ClickSlot();
  auto* state = slot != 0 ? static_cast<DimClickState*>(Host().GetSharedSlotValue(slot)) : nullptr;
  if (state != nullptr) {
    DocumentRef current = kNoRef;
    Services().document->GetCurrentDocument(&current);
    state->document = uint32_t(current);
  }
  return state;
}

void ResetDimClickState(DimToolData* data) {
  if (data == nullptr) data = GetDimToolData();
  if (data != nullptr) {
    data->currentTool = 1;
    data->secondWord = 0;
  }
  if (DimClickState* state = GetDimClickState()) {
    state->noDraw = 0;
    state->clickStep = -1;
    state->promptEnabled = 1;
    state->resetWord = 0;
    state->clickValue = 0;
    state->promptText = LoadClickPromptText(kStrClickFirstPoint);
  }
}

char* LoadClickPromptText(int16_t id) {
  char text[kPromptBuffer] = {};
  if (platform::LoadStringA(ModuleInstance, uint32_t(id), text, kPromptBuffer) == 0) {
    FreeClickPromptText();
    return nullptr;
  }
  DimClickState* state = GetDimClickState();
  if (state == nullptr) return nullptr;
  FreeClickPromptText();
  const uint32_t size = uint32_t(std::strlen(text)) + 1;
  state->promptText = static_cast<char*>(Host().AllocMemBlock(size, 2));
  if (state->promptText != nullptr) Host().MoveBytes(text, state->promptText, size);
  return state->promptText;
}

void FreeClickPromptText() {
  DimClickState* state = GetDimClickState();
  if (state == nullptr || state->promptText == nullptr) return;
  Host().FreeMemBlock(state->promptText);
  state->promptText = nullptr;
}

void SetClickPrompt(int16_t id) {
  DimClickState* state = GetDimClickState();
  if (state == nullptr) return;
  if (state->promptShown != 0) DrawClickPrompt(state->promptPoint, kPromptRasterOp);
  FreeClickPromptText();
  state->promptText = LoadClickPromptText(id);
  state->promptShown = 1;
}

void DrawClickPrompt(uint32_t point, uint32_t rasterOp) {
  const DimClickState* state = GetDimClickState();
  if (state == nullptr || state->promptText == nullptr) return;
  HostContext& context = *ModuleHostGlobals->hostContext;
  context.viewProcs->BeginViewDrawing();
  // Into the view window's own pixels: the text is set black on white aside,
  // then combined with the view, so that the same drawing again takes it
  // away and leaves what lay under it.
  if (auto* view = static_cast<platform::HWND>(Host().GetDocumentViewWindow())) {
    const platform::HDC dc = platform::GetDC(view);
    const int length = int(std::strlen(state->promptText));
    platform::SIZE size{};
    if (dc != nullptr && length > 0 && platform::GetTextExtentPoint32A(dc, state->promptText, length, &size) &&
        size.cx > 0 && size.cy > 0) {
      const platform::HDC aside = platform::CreateCompatibleDC(dc);
      const platform::HBITMAP picture = platform::CreateCompatibleBitmap(dc, size.cx, size.cy);
      const platform::HGDIOBJ kept = platform::SelectObject(aside, picture);
      platform::PatBlt(aside, 0, 0, size.cx, size.cy, platform::WHITENESS);
      platform::SetBkColor(aside, 0xFFFFFF);
      platform::SetTextColor(aside, 0);
      platform::TextOutA(aside, 0, 0, state->promptText, length);
      const int x = int16_t(point >> 16) + 5, y = int16_t(point & 0xFFFF) + 5;
      platform::BitBlt(dc, x, y, size.cx, size.cy, aside, 0, 0, rasterOp != 0 ? rasterOp : kPromptRasterOp);
      platform::SelectObject(aside, kept);
      platform::DeleteObject(picture);
      platform::DeleteDC(aside);
    }
    if (dc != nullptr) platform::ReleaseDC(view, dc);
  }
  context.viewProcs->EndViewDrawing();
}

void ShowStatusPrompt(int16_t id, const uint8_t* field) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  Host().SetStatusText(text, field != nullptr ? *field : 3, 1);
}

void FreeDimClickState() {
  const SharedSlot slot = ClickSlot();
  if (slot == 0) return;
  if (auto* state = static_cast<DimClickState*>(Host().GetSharedSlotValue(slot))) {
    if (state->promptText != nullptr) Host().FreeMemBlock(state->promptText);
    Host().FreeMemBlock(state);
    Host().SetSharedSlotValue(slot, nullptr);
  }
}

DimensionRecord* GetDimRecord(ObjectRef object) {
  int32_t kind = int8_t(Host().GetObjectKind(object));
  if (kind > 100) kind -= 100;
  if (kind != kObjectPlugin || uint32_t(Host().GetObjectField(object, kFieldOwner)) != kDimensionOwner) return nullptr;
  // A record of another size is not one to read 420 bytes of.
  if (uint32_t(Host().GetObjectField(object, kFieldDataSize)) != kDimensionRecordSize) return nullptr;
  return static_cast<DimensionRecord*>(Host().GetObjectRecord(object));
}

void MapPointFromObject(FixedPoint& point, ObjectRef object) {
  Matrix matrix{};
  if (Services().transform->GetEffectiveTransform(object, &matrix) != 0) Host().TransformFixedPoint(&point, &matrix);
}

void MapPointToObject(FixedPoint& point, ObjectRef object) {
  Matrix matrix{};
  if (Services().transform->GetEffectiveTransform(object, &matrix) != 0) Host().UntransformFixedPoint(&point, &matrix);
}

namespace {
bool gPlacementRunning = false;
bool gPlacementEndAsked = false;
}  // namespace

PlacementLoopScope::PlacementLoopScope() {
  gPlacementRunning = true;
  gPlacementEndAsked = false;
}
PlacementLoopScope::~PlacementLoopScope() { gPlacementRunning = gPlacementEndAsked = false; }

bool RequestPlacementEnd() {
  if (gPlacementRunning) gPlacementEndAsked = true;
  return gPlacementRunning;
}

int16_t WaitForFinishingClick() {
  if (gPlacementEndAsked) {
    gPlacementEndAsked = false;
    return 0;
  }
  platform::MSG message{};
  while (platform::PeekMessageA(&message, nullptr, platform::WM_MOUSEFIRST, platform::WM_MOUSELAST, 3)) {
    if (message.message != platform::WM_LBUTTONDOWN) continue;
    return effectkit::TestClickInSquare(int32_t(message.time), message.pt) != 0 ? 2 : 0;
  }
  return 1;
}

namespace {

// The triangle drawn into a picture; null when the host could not capture it.
MemBlock CaptureArrowheadTriangle() {
  const HostProcs& host = Host();
  const DrawingCapture capture = host.NewDrawingCapture(0, 3);
  if (capture == nullptr) return nullptr;
  if (host.BeginDrawingCapture(capture, 2) != 0) {
    if (MemBlock dropped = host.GetCapturedDrawing(capture)) host.FreeMemBlock(dropped);
    return nullptr;
  }
  const FixedPoint triangle[4] = {{0, 0}, {IntToFixed(4), IntToFixed(12)}, {IntToFixed(8), 0}, {0, 0}};
  ModuleHostGlobals->hostContext->drawPort->DrawPolygon(kVerbFillFrame, triangle, 4);
  const int32_t status = host.EndDrawingCapture(1);
  MemBlock picture = host.GetCapturedDrawing(capture);
  if (status != 0 && picture != nullptr) {
    host.FreeMemBlock(picture);
    picture = nullptr;
  }
  return picture;
}

// The host's current stroke settings carry an arrowhead at that end.
bool HasCurrentArrowhead(MemBlock (*get)(StrokeRef)) {
  MemBlock block = get(kNoStroke);
  if (block == nullptr) return false;
  Host().FreeMemBlock(block);
  return true;
}

}  // namespace

bool AddDimensionArrowheads(ObjectRef object) {
  const HostProcs& host = Host();
  MemBlock block = CaptureArrowheadTriangle();
  if (block == nullptr) return false;
  // The header goes in front of the picture; its first word counts the
  // picture's bytes that follow it, as the host's arrowhead reader takes it.
  const uint32_t length = host.GetBlockSize(block);
  if (host.ResizeMemBlock(&block, length + sizeof(ArrowheadPicture)) != 0) {
    host.FreeMemBlock(block);
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(block);
  std::memmove(bytes + sizeof(ArrowheadPicture), bytes, length);
  ArrowheadPicture header{};
  header.pictureSize = length;
  header.acrossOffset = IntToFixed(-4);
  header.alongOffset = IntToFixed(-12);
  header.axisOffset = IntToFixed(12);
  header.usePenSize = 1;
  header.usePenInk = 1;
  header.placeOnSegments = 4;
  StoreArrowheadPicture(bytes, header);
  const uint32_t size = host.GetBlockSize(block);
  const bool start = host.SetStartArrowhead(object, block, size) != 0;
  const bool end = host.SetEndArrowhead(object, block, size) != 0;
  host.FreeMemBlock(block);
  return start && end;
}

int32_t GetDefaultStartArrowhead() { return HasCurrentArrowhead(Host().GetStartArrowhead) ? 1 : 0; }
int32_t GetDefaultEndArrowhead() { return HasCurrentArrowhead(Host().GetEndArrowhead) ? 1 : 0; }

void AddArrowheadsUnlessDefault(ObjectRef object) {
  if (GetDefaultStartArrowhead() == 0 && GetDefaultEndArrowhead() == 0) AddDimensionArrowheads(object);
}

void ShowPlacedDimension(ObjectRef object, const DimensionRecord& record, const FixedRect& frame, bool first) {
  if (first) {
    Host().SetObjectData(object, &record, kDimensionRecordSize);
    AddArrowheadsUnlessDefault(object);
  } else if (DimensionRecord* live = GetDimRecord(object)) {
    *live = record;
  }
  Host().SetObjectBounds(&frame, object);
  effectkit::RedrawObject(object);
}

}  // namespace lm::calipers
