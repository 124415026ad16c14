#include "filter_commands.h"

#include <cstring>

#include "color_range_settings.h"
#include "feather.h"
#include "filters.h"
#include "sdk/fourcc.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kSelectionMenu = 1232;

void RegisterCommand(int32_t textId, int32_t number, uint32_t commandId) {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  record.text = ToolString().FromResource(textId).Text();
  record.owner = FourCC("filt");
  record.number = uint32_t(number);
  record.one = 1;
  record.command = commandId;
  if (MenuHandle item = Host().NewCommandItem(&record); item != nullptr) Host().AddToHostMenu(kSelectionMenu, item);
}

}  // namespace

void RegisterColorRangeCommand(int16_t) { RegisterCommand(18040, kColorRangeCommand, 17017); }
void RegisterFeatherCommand(int16_t) { RegisterCommand(18053, kFeatherCommand, 17018); }

// Both work on the image being edited: Color Range on any image with
// colour or grey channels (not bitmap or multichannel images), Feather on
// one with a selection to soften.
void EnableCommand(MenuHandle item, int32_t command) {
  ImageDoc* image = Host().IsPaintEditMode();
  bool enabled = false;
  if (image != nullptr && command == kColorRangeCommand)
    enabled = image->mode != kModeBitmap && image->mode != kModeMultichannel;
  if (image != nullptr && command == kFeatherCommand) enabled = Host().GetImageRecord(image)->selectionMask != nullptr;
  enabled ? Host().SetMenuItemEnabled(item, 1) : Host().DisableMenuItem(item);
}

int32_t RunColorRange() { return RunColorRange(false, nullptr); }
int32_t RunFeather() { return RunFeather(false, nullptr); }

int32_t ReplayColorRange(ActionDescriptor** holder, int32_t mode) { return ReplayColorRangeAction(holder, mode); }
int32_t ReplayFeather(ActionDescriptor** holder, int32_t mode) { return ReplayFeatherAction(holder, mode); }
void PerformColorRange(const uint8_t (&bytes)[528], int32_t context) {
  ColorRangeSettings settings;
  std::memcpy(&settings, bytes, sizeof settings);
  PerformColorRangeAction(settings, context);
}
void PerformFeather(int16_t radius, int32_t context) { PerformFeatherAction(radius, context); }

}  // namespace lm::pixelfx
