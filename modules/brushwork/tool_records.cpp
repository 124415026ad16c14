#include "tool_records.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "brush_pointer.h"
#include "sdk/services/paint_session.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

// The module's tools' instances, in registration order.
std::vector<std::unique_ptr<PaintToolInstance>> gInstances;
int16_t gPointerOverride = 0;

PaletteTool* DropTarget() {
  PaintModuleRecord* record = OwnRecord();
  return record != nullptr ? record->dropHandler : nullptr;
}

int16_t PointerModeOf(const PaintModuleRecord* record) { return record != nullptr ? record->pointerMode : 0; }

}  // namespace

PaintModuleRecord* GetToolRecordByIndex(int16_t toolId) {
  return static_cast<PaintModuleRecord*>(Host().GetToolDataBlock(toolId));
}

namespace {
int32_t gPaintToolId = -1;
}  // namespace

int16_t GetPaintToolId() {
  if (gPaintToolId == -1) gPaintToolId = Host().FindToolByCode(kPaintCode);
  return int16_t(gPaintToolId);
}

void ForgetPaintToolId() { gPaintToolId = -1; }

PaintModuleRecord* OwnRecord() {
  const int16_t toolId = GetPaintToolId();
  return toolId == -1 ? nullptr : GetToolRecordByIndex(toolId);
}

PaintToolInstance* NewToolInstance(PaletteTool* tool) {
  auto instance = std::unique_ptr<PaintToolInstance>(new (std::nothrow) PaintToolInstance{});
  if (!instance) return nullptr;
  instance->tool = tool;
  gInstances.push_back(std::move(instance));
  return gInstances.back().get();
}

void GiveRegisteredPaletteData(PaintToolInstance& instance, uint8_t flag2, int16_t menuId) {
  instance.paletteFlags[0] = 0;
  instance.paletteFlags[1] = flag2;
  instance.toolMenuId = menuId;
  instance.toolDialogId = instance.spec != nullptr ? instance.spec->toolDialogId : 0;
}

PaintToolInstance* FindToolInstance(const PaletteTool* tool) {
  for (const auto& instance : gInstances) {
    if (tool != nullptr && instance->tool == tool) return instance.get();
  }
  return nullptr;
}

void DisposeToolInstances() { gInstances.clear(); }

int16_t AddLinkedTool(int16_t moduleToolId, PaletteTool* tool) {
  PaintModuleRecord* record = GetToolRecordByIndex(moduleToolId);
  if (record == nullptr) return int16_t(kResultOutOfMemory);
  MemBlock block = record->tools;
  const int16_t error = Host().ResizeMemBlock(&block, uint32_t(record->toolCount + 1) * sizeof(PaletteTool*));
  if (error != 0) return error;
  record->tools = block;
  static_cast<PaletteTool**>(block)[record->toolCount] = tool;
  ++record->toolCount;
  return 0;
}

void AddToolToPaintUtils(PaletteTool* tool, char key) {
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (utils) utils->AddToolShortcut(tool, key);
}

int16_t GetPaintToolMode() {
  const PaintModuleRecord* record = OwnRecord();
  const int16_t pointerMode = PointerModeOf(record);
  int16_t mode = pointerMode;
  PaletteTool* current = Host().GetCurrentPaletteTool();
  if (current == nullptr) return mode;
  // Tools of other modules have no menu id of ours.
  const PaintToolInstance* instance = FindToolInstance(current);
  const int16_t menuId = instance != nullptr ? instance->toolMenuId : 0;
  if ((menuId == 5230 || menuId == 5320) && pointerMode == kPointerBrushSize) mode = kPointerPrecise;
  if (mode == kPointerBrushSize && gPointerOverride == 2) mode = kPointerPrecise;
  if (mode == kPointerBrushSize && gPointerOverride == 1) mode = kPointerStandard;
  return mode;
}

void SetPointerOverride(int16_t value) { gPointerOverride = value; }
int16_t PointerOverride() { return gPointerOverride; }

void StoreBrushPointerMode(int32_t, int16_t mode) { Host().SetBrushPointerPreference(mode); }

void RefreshDropHandler(int16_t moduleToolId) {
  PaintModuleRecord* record = GetToolRecordByIndex(moduleToolId);
  if (record == nullptr) return;
  const int16_t drop = Host().FindToolByCode(kDropToolCode);
  if (drop == -1) {
    record->dropHandler = nullptr;
    return;
  }
  ToolTargetRecord target{nullptr, 1, 0};
  Host().SendToolMessage(drop, 0, TM_GET_TOOL_TARGET, &target);
  // The answer may have moved the record.
  record = GetToolRecordByIndex(moduleToolId);
  if (record != nullptr) record->dropHandler = target.handler;
}

int32_t LoadToolSettings(int32_t key, uint32_t version, void* out, uint32_t size) {
  const HostProcs& host = Host();
  const PrefBlock block = host.FindPrefBlock(kPaintCode, key, int32_t(size + 4));
  if (block == 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(host.GetPrefBlockData(block));
  if (bytes == nullptr) return 0;
  uint32_t stored = 0;
  std::memcpy(&stored, bytes, 4);
  if (stored != version) {
    host.DeletePrefBlock(block);
    return 0;
  }
  host.MoveBytes(bytes + 4, out, size);
  return 1;
}

int16_t SaveToolSettings(int32_t key, uint32_t version, const void* data, uint32_t size) {
  const HostProcs& host = Host();
  // A block of another size is never written at this one: it is replaced.
  PrefBlock block = host.FindPrefBlock(kPaintCode, key, int32_t(size + 4));
  if (block == 0) {
    block = host.NewPrefBlock(kPaintCode, key);
    if (block == 0) return -1;
    if (host.SetPrefBlockSize(block, int32_t(size + 4)) == 0) {
      host.DeletePrefBlock(block);
      return int16_t(kResultOutOfMemory);
    }
  }
  auto* bytes = static_cast<uint8_t*>(host.GetPrefBlockData(block));
  if (bytes == nullptr) return 0;
  std::memcpy(bytes, &version, 4);
  host.MoveBytes(data, bytes + 4, size);
  return 0;
}

int32_t GiveToolName(const char* name, ToolNameRecord& record) {
  const size_t length = std::strlen(name);
  if (record.buffer != nullptr && record.size > 0 && length < size_t(record.size)) {
    std::memcpy(record.buffer, name, length + 1);
    record.given = 1;
  }
  return 1;
}

int32_t GivePlugInRecord(const PaintToolInstance& instance, PaintFilterRecord& record) {
  record.hasFilter = 0;
  record.filter = instance.plugIn;
  return 1;
}

int32_t PaintToolSetCursor(PaletteTool*, int16_t, const PaintToolPointEvent* event) {
  PaletteTool* target = DropTarget();
  const uint32_t modifiers = Host().GetModifierKeys();
  if (target == nullptr || modifiers != kDropModifiers) return 0;
  PaintToolPointEvent passed{event->x, event->y, 0};
  return int8_t(Host().DeliverMessage(target, TM_TOOL_SET_CURSOR, &passed));
}

int32_t PaintToolHandleDrop(PaletteTool*, int16_t, const PaintToolKeyEvent* event) {
  PaletteTool* target = DropTarget();
  const uint32_t modifiers = Host().GetModifierKeys();
  if (target == nullptr || event->keyCode != kDropKeyCode || modifiers != kDropModifiers) return 0;
  if (PointerModeOf(OwnRecord()) == kPointerBrushSize) SetBrushPointerMode(0);
  PaintToolPointEvent passed{event->x, event->y, 0};
  return int8_t(Host().DeliverMessage(target, TM_TOOL_SET_CURSOR, &passed));
}

int32_t PaintToolRefreshCursor(PaletteTool* tool, int16_t, const uint16_t* modifiers) {
  FixedPoint point{};
  Host().GetMousePosition(&point, 0);
  if (PointerModeOf(OwnRecord()) == kPointerBrushSize) SetBrushPointerMode(1);
  PaintToolPointEvent passed{point.h, point.v, modifiers != nullptr ? *modifiers : uint16_t(0)};
  return int8_t(Host().DeliverMessage(tool, TM_TOOL_SET_CURSOR, &passed));
}

int32_t PaintToolTrackMouse(PaletteTool*, int16_t, const PaintToolPointEvent* event, int32_t asPopup) {
  PaletteTool* target = DropTarget();
  UpdateTransparencyPreview();
  const uint32_t modifiers = Host().GetModifierKeys();
  int32_t result = 0;
  if (target != nullptr && modifiers == kDropModifiers) {
    if (asPopup != 0) {
      PaintToolContextEvent passed{event->x, event->y, {}, event->modifiers};
      const FixedPoint point{event->y, event->x};
      Host().DocToWindowPoint(&point, &passed.window);
      result = int8_t(Host().DeliverMessage(target, TM_TOOL_CONTEXT_MENU, &passed));
    } else {
      PaintToolPointEvent passed{event->x, event->y, event->modifiers};
      result = int8_t(Host().DeliverMessage(target, TM_TOOL_MOUSE_DOWN, &passed));
    }
  }
  UpdateTransparencyPreview();
  return result;
}

}  // namespace lm::brushwork
