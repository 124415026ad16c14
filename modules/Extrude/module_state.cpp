#include "module_state.h"

#include <cstring>

#include "edit_box_record.h"
#include "edit_mode.h"
#include "extrude_actions.h"
#include "extrude_ids.h"
#include "extrude_palette.h"
#include "model_cache.h"
#include "palette_toolbar.h"
#include "platform/strings.h"
#include "sdk/messages.h"
#include "shell/command_item.h"
#include "shell/module_globals.h"
#include "sweep_radius.h"

namespace lm::extrude {
namespace {

constexpr uint32_t kDocumentNotices[] = {TM_NOTIFY_DOCUMENT_OPENED, TM_NOTIFY_DOCUMENT_CHANGED, 0x2C000015};

int32_t DocumentListenerProc(ProcRecord*, int32_t, uint32_t code, void*) {
  // The palette follows these notices once it shows the selection's settings.
  for (uint32_t notice : kDocumentNotices) {
    if (code == notice) return 1;
  }
  return 0;
}

// A command item of the module's own text (no host fallback).
MenuHandle NewExtrudeItem(int32_t stringId, uint32_t number) {
  char text[100] = {};
  if (platform::LoadStringA(ModuleInstance, uint32_t(stringId), text, sizeof text) == 0) return nullptr;
  return NewModuleCommandItem(text, kExtrudeOwner, number, kExtrudeCommand);
}

Listener* NewDocumentListener() {
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return nullptr;
  ProcHandle handle = Host().NewProcHandle(&DocumentListenerProc);
  if (handle == nullptr || Host().SetListenerProc(listener, handle) != 0) {
    if (handle != nullptr) Host().DisposeProcHandle(handle);
    Host().DisposeProcRecord(listener);
    return nullptr;
  }
  bool subscribed = true;
  for (uint32_t notice : kDocumentNotices) subscribed = Host().ListenForMessage(notice, listener) != 0 && subscribed;
  if (!subscribed) {
    for (uint32_t notice : kDocumentNotices) Host().StopListeningForMessage(notice, listener);
    Host().DisposeProcHandle(handle);
    Host().DisposeProcRecord(listener);
    return nullptr;
  }
  return listener;
}

void DisposeDocumentListener(Listener*& listener) {
  if (listener == nullptr) return;
  for (uint32_t notice : kDocumentNotices) Host().StopListeningForMessage(notice, listener);
  if (ProcHandle handle = Host().GetListenerProc(listener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(listener);
  listener = nullptr;
}

void FreeToolData(ExtrudeModule& m) {
  if (m.toolData != nullptr) Host().FreeMemBlock(m.toolData);
  m.toolData = nullptr;
  CurrentToolParams->toolData = 0;
}

}  // namespace

ExtrudeModule& Module() {
  static ExtrudeModule module;
  return module;
}

int32_t DoInitTool(int16_t toolId) {
  ExtrudeModule& m = Module();
  m.toolData = Host().AllocMemBlock(kToolDataSize, 2);
  if (m.toolData == nullptr) return kResultOutOfMemory;
  std::memset(m.toolData, 0, kToolDataSize);
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(m.toolData);
  m.palette.window = nullptr;
  m.palette.currentObject = kNoObject;
  m.palette.toolId = toolId;
  m.palette.renderFlag = 0;
  LoadSettingsPreference(m.palette.working);
  InitPendingExtrudeActions();

  // Both commands or neither: a failed second item takes the first back.
  MenuHandle first = NewExtrudeItem(kStrMenuExtrude, 1);
  const bool firstAdded = first != nullptr && Host().AddToHostMenu(kMenuEffects, first) != 0;
  MenuHandle second = firstAdded ? NewExtrudeItem(kStrMenuExtrudeShort, 2) : nullptr;
  const bool secondAdded = second != nullptr && Host().AddToHostMenu(kMenuObjects, second) != 0;
  if (!secondAdded) {
    if (first != nullptr) Host().DisposeMenu(first);
    if (second != nullptr) Host().DisposeMenu(second);
    FreeToolData(m);
    return kResultRefused;
  }

  Host().NewSharedSlot(kExtrudeOwner, 0, 0);
  Host().NewSharedSlot(kExtrudeOwner, 1, 0);
  m.documentListener = NewDocumentListener();
  if (m.documentListener == nullptr) {
    Host().DisposeMenu(first);
    Host().DisposeMenu(second);
    FreeToolData(m);
    return kResultRefused;
  }
  return kResultOk;
}

void QuitExtrudeTool() {
  ExtrudeModule& m = Module();
  DisposeDocumentListener(m.documentListener);
  // A palette still open as the host quits is never told it closes.
  DestroyPaletteToolbar();
  FreeToolData(m);
  // Neither mode outlives the module.
  CancelSweepRadiusEdit();
  LeaveExtrudeEdit(false);
  ReleaseAllEditDatabases();
  ForgetObjectModels();
}

void CreatePaletteForHost(CreatePaletteRecord& record) {
  ExtrudePalette& palette = Module().palette;
  record.opened = 0;
  record.window = palette.window;
  if (record.window == nullptr) record.window = OpenPalette();
  if (record.window != nullptr) record.opened = 1;
}

void RememberObjectBounds(ObjectRef object) {
  ExtrudeModule& m = Module();
  m.rememberedObject = object;
  m.rememberedBounds = {};
  if (object != kNoObject) Host().GetObjectBounds(object, &m.rememberedBounds);
}

void GetRememberedObject(ObjectRef* object, FixedRect* bounds) {
  *object = Module().rememberedObject;
  *bounds = Module().rememberedBounds;
}

}  // namespace lm::extrude
