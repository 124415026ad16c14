// The colour manager's start and end.
#include "color_startup.h"

#include <cstring>

#include "color_library_store.h"
#include "color_manager_dialog.h"
#include "color_spectrum.h"
#include "color_state.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int32_t kPickerNameString = 1608;  // "Color"
constexpr uint32_t kToolDataSize = 24;
constexpr CMYKColor16 kDefaultColor{61695, 3855, 8447, 256};

// Bytes 0-23 the colour, 24-27 the pane; the rest is left as it is.
void WritePrefs(uint8_t* data, const ColorRecord& color, uint32_t pane) {
  ByteWriter out;
  WriteColorRecord(out, color);
  out.U32(pane);
  std::memcpy(data, out.bytes().data(), out.bytes().size());
}

bool RegisterPicker(int16_t toolId) {
  ColorPickerRegistration record{};
  record.owner = kColorManagerCode;
  record.version = 1;
  record.kind = 2;
  record.toolId = toolId;
  ToolString name;
  name.FromResource(kPickerNameString);
  std::strncpy(record.name, name.Text(), sizeof record.name - 1);
  record.instance = ModuleInstance;
  return Host().RegisterColorPicker(1, &record) != 0;
}

// The preference block, made with the defaults when there is none; null
// when it cannot be made.
uint8_t* LoadColorPrefs() {
  HostProcs& host = Host();
  PrefBlock block = host.FindPrefBlock(kColorManagerCode, kColorPrefsId, kColorPrefsSize);
  if (block == 0) {
    block = host.NewPrefBlock(kColorManagerCode, kColorPrefsId);
    if (block == 0 || host.SetPrefBlockSize(block, kColorPrefsSize) == 0) return nullptr;
    auto* data = static_cast<uint8_t*>(host.GetPrefBlockData(block));
    if (data == nullptr) return nullptr;
    ColorRecord color{};
    host.CmykToColorSpec(&kDefaultColor, &color);
    WritePrefs(data, color, 0);
  }
  return static_cast<uint8_t*>(host.GetPrefBlockData(block));
}

bool InitColorState(const uint8_t* prefs) {
  ColorManagerState& state = ModuleColorState();
  ToolParams& params = *CurrentToolParams;
  void* block = reinterpret_cast<void*>(params.toolData);
  if (block == nullptr) block = Host().AllocMemBlock(kToolDataSize, 2);
  if (block == nullptr) return false;
  state.toolDataBlock = block;
  if (prefs != nullptr) {
    const uint32_t pane = LoadLE32(prefs + kColorPrefsPaneOffset);
    // A stored pane out of range is left for the pane switch to refuse.
    state.pane = pane <= uint32_t(kLastPane) ? int32_t(pane) : kPaneCmykBars;
    ByteReader in(prefs, sizeof(ColorRecord));
    ReadColorRecord(in, state.current);
    state.starting = state.tintBase = state.applied = state.current;
  }
  params.toolData = reinterpret_cast<uintptr_t>(block);
  return true;
}

}  // namespace

bool StartColorManager(int16_t toolId) {
  ModuleColorState() = DefaultColorState();
  const bool picker = RegisterPicker(toolId);
  const bool state = InitColorState(LoadColorPrefs());
  RegisterColorSpectrumClass();
  CheckColorLibraries();
  AddColorManagerMenuItem();
  return picker && state;
}

void QuitColorManager() {
  CloseColorManagerWindow();
  UnregisterColorSpectrumClass();
  ColorManagerState& state = ModuleColorState();
  if (state.toolDataBlock == nullptr) return;
  Host().FreeMemBlock(state.toolDataBlock);
  if (CurrentToolParams->toolData == reinterpret_cast<uintptr_t>(state.toolDataBlock)) CurrentToolParams->toolData = 0;
  state.toolDataBlock = nullptr;
  ForgetColorLibraryChecks();
}

void SaveColorPrefs() {
  const ColorManagerState& state = ModuleColorState();
  PrefBlock block = Host().FindPrefBlock(kColorManagerCode, kColorPrefsId, kColorPrefsSize);
  auto* data = block != 0 ? static_cast<uint8_t*>(Host().GetPrefBlockData(block)) : nullptr;
  if (data == nullptr) return;
  WritePrefs(data, state.current, uint32_t(state.pane));
}

ColorManagerState& ModuleColorState() {
  static ColorManagerState state;
  return state;
}

}  // namespace lm::colors
