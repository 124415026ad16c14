// The Color Manager window's listeners.
#include "color_listeners.h"

#include <cstring>
#include <string>

#include "color_panes.h"
#include "sdk/color_records.h"
#include "sdk/ink_palette_records.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "selection_color.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/text_inks.h"

namespace lm::colors {
namespace {

constexpr uint32_t kListenedCodes[] = {TM_NOTIFY_INK_PICKED, TM_NOTIFY_ATTRIBUTES_CHANGED};

// The solid colour of an ink and its name (the host's description when it has none).
bool SolidInkColor(InkRef ink, ColorRecord& color, std::string& name) {
  HostProcs& host = Host();
  if (ink < 1 || host.GetInkType(ink) != kInkSolid) return false;
  const void* data = host.GetInkData(ink);
  if (data == nullptr || host.GetInkDataSize(ink) < sizeof color) return false;
  std::memcpy(&color, data, sizeof color);
  char text[256] = {};
  host.GetInkName(ink, text, sizeof text);
  name = text[0] != '\0' ? std::string(text) : DescribeColor(color);
  return true;
}

void TakePickedInk(const InkPickedRecord& picked) {
  ColorManagerState& state = ModuleColorState();
  ColorRecord color{};
  std::string name;
  if (picked.ink != 0) {
    if (!SolidInkColor(picked.ink, color, name)) return;
  } else {
    color = picked.color;
    if (state.convert != 0) ConvertToPaneModel(state, color);
    name = DescribeColor(color);
  }
  state.current = state.starting = color;
  ShowColor(state, color, name);
}

void TakeTextAttributeColor() {
  InkRef fill = 0, pen = 0;
  GetTextInks(fill, pen);
  ColorRecord color{};
  std::string name;
  if (!SolidInkColor(Host().GetInkPaletteTarget(0) != 0 ? pen : fill, color, name)) return;
  ColorManagerState& state = ModuleColorState();
  state.starting = color;
  ShowColor(state, color, name);
}

const MessageTable kColorNotices = MessageTable{}
                                       .On<TM_NOTIFY_INK_PICKED>([](const InkPickedRecord& record) {
                                         TakePickedInk(record);
                                         return 1;
                                       })
                                       .On<TM_NOTIFY_ATTRIBUTES_CHANGED>([] {
                                         TakeTextAttributeColor();
                                         return 0;
                                       });

int32_t ColorListenerProc(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kColorNotices.Dispatch(code, data);
}

}  // namespace

void StartColorListener(ColorManagerState& state) {
  HostProcs& host = Host();
  state.listener = nullptr;
  ProcHandle handle = host.NewProcHandle(&ColorListenerProc);
  if (handle == nullptr) return;
  Listener* listener = host.NewListener();
  if (listener == nullptr) {
    host.DisposeProcHandle(handle);
    return;
  }
  host.SetListenerProc(listener, handle);
  for (uint32_t code : kListenedCodes) host.ListenForMessage(code, listener);
  state.listener = listener;
}

void StopColorListener(ColorManagerState& state) {
  HostProcs& host = Host();
  Listener* listener = state.listener;
  if (listener == nullptr) return;
  for (uint32_t code : kListenedCodes) host.StopListeningForMessage(code, listener);
  if (ProcHandle handle = host.GetListenerProc(listener)) host.DisposeProcHandle(handle);
  host.DisposeProcRecord(listener);
  state.listener = nullptr;
}

}  // namespace lm::colors
