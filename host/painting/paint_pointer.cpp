// The paint tools' pointer as the host steers it: the Brush Pointer choice
// of the View menu, Caps Lock putting the brush outline away, the modifier
// keys that change while the pointer is over the image, the tool's cursor
// set anew when the pointer comes back to it, and the paint entry a tool
// names checked against the image's mode before the tool is handed a press.
#include <array>
#include <string>

#include "host/filters.h"
#include "host/host.h"
#include "host/painting.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/keyboard.h"
#include "platform/windows_types.h"
#include "sdk/fourcc.h"

namespace lm::host {
namespace {

// The paint tools' module.
constexpr uint32_t kPaintToolsCode = FourCC("pain");

struct ModifierKey {
  uint32_t modifier;
  uint16_t keyCode;  // what the paint tools call the key
};
constexpr std::array<ModifierKey, 3> kModifierKeys{{
    {kModifierShift, 2336},
    {kModifierControl, 2337},
    {kModifierAlt, kDropKeyCode},  // Alt, which the drop tool also listens for
}};

struct PointerChoice {
  const char* name;
  int16_t mode;
};
constexpr std::array<PointerChoice, 3> kPointers{{{"Standard", 1}, {"Precise", 2}, {"Brush Size", 3}}};

}  // namespace

std::string Painting::ChooseBrushPointer(const std::string& name) {
  const PointerChoice* chosen = nullptr;
  for (const PointerChoice& pointer : kPointers) {
    if (NamesMenuItem(pointer.name, name)) chosen = &pointer;
  }
  if (chosen == nullptr)
    return "the menu \"View\" has no item \"Brush Pointer/" + name +
           "\" (its items: \"Brush Pointer/Standard\", \"Brush Pointer/Precise\", \"Brush Pointer/Brush Size\")";
  const int16_t owner = host_.tools().Find(kPaintToolsCode);
  if (owner < 0) return "the menu \"View\" has no enabled item \"Brush Pointer/" + name + "\": no module paints";
  // The outline leaves the screen before the pointer changes under it.
  if (current_) TellPointer(host_.ui().currentTool(), TM_HIDE_BRUSH_POINTER, nullptr);
  int16_t mode = chosen->mode;
  host_.tools().Send<TM_SET_PAINT_MODE>(owner, mode);
  host_.ui().SetBrushPointerPreference(chosen->mode);
  if (current_) RefreshToolCursor();
  return "";
}

void Painting::CapsLockToggled() {
  const int16_t owner = host_.tools().Find(kPaintToolsCode);
  if (!current_ || owner < 0) return;
  // The key's state word as the keyboard gives it: its low bit is the toggle.
  int16_t state = int16_t(platform::GetKeyState(platform::VK_CAPITAL));
  if ((state & 1) != 0) {
    // The outline goes while the tools still know it is shown, then the
    // tools are told that it cannot stand in for the pointer.
    int16_t off = 0;
    host_.tools().Send<TM_SET_BRUSH_POINTER_MODE>(owner, off);
    host_.tools().Send<TM_SET_POINTER_OVERRIDE>(owner, state);
  } else {
    int16_t none = 0, on = 1;
    host_.tools().Send<TM_SET_POINTER_OVERRIDE>(owner, none);
    host_.tools().Send<TM_SET_BRUSH_POINTER_MODE>(owner, on);
  }
  // The chosen tool shows the pointer that is now in force.
  if (PaletteTool* tool = host_.ui().currentTool(); tool != nullptr && pointer_) {
    PaintCursorEvent cursor = CursorEventAt(*pointer_, host_.ui().modifiers());
    host_.procs().DeliverMessage(tool, TM_PAINT_SET_CURSOR, &cursor);
  }
}

void Painting::TellKeyChanges(uint32_t modifiers, const PaintCursorEvent& cursor) {
  const uint32_t before = std::exchange(hoverModifiers_, modifiers);
  PaletteTool* tool = host_.ui().currentTool();
  for (const ModifierKey& key : kModifierKeys) {
    if (((before ^ modifiers) & key.modifier) == 0 || tool == nullptr) continue;
    PaintKeyEvent event{};
    event.keyCode = key.keyCode;
    event.modifiers = cursor.modifiers;
    event.hasSelection = cursor.hasSelection;
    event.inSelection = cursor.inSelection;
    host_.procs().DeliverMessage(tool, (modifiers & key.modifier) != 0 ? TM_PAINT_KEY_EVENT_1 : TM_PAINT_KEY_EVENT_2,
                                 &event);
  }
}

void Painting::RefreshToolCursor() {
  PaletteTool* tool = host_.ui().currentTool();
  if (tool == nullptr) return;
  ActivateTool(tool);
  uint16_t modifiers = PaintKeysOf(host_.ui().modifiers());
  host_.procs().DeliverMessage(tool, TM_TOOL_REFRESH_CURSOR, &modifiers);
}

std::string Painting::ModeRefusal(PaletteTool* tool) const {
  if (tool == nullptr || !current_) return "";
  PaintFilterRecord named{};
  if (host_.procs().DeliverMessage(tool, TM_PAINT_GET_FILTER, &named) == 0 || named.hasFilter == 0) return "";
  const PlugIn* plugIn = FindPlugIn(named.filter);
  const std::optional<FilterEntryInfo> info = plugIn != nullptr ? host_.filters().Find(plugIn->key) : std::nullopt;
  if (!info || info->pipl->TakesMode(current_->image->mode)) return "";
  // The tool's name without its shortcut letter ("Blur tool[F]").
  std::string name = info->pipl->name;
  if (const size_t bracket = name.rfind('['); bracket != std::string::npos && name.ends_with("]")) name.erase(bracket);
  return "the " + name + " does not paint in images of mode " + std::to_string(current_->image->mode);
}

}  // namespace lm::host
