// Full-screen modal windows and accelerator keys. A full-screen window is a
// modal panel of the screen's size whose windows hear the user directly: the
// script's keys and clicks reach the window with the focus as window input,
// its clock steps bring the periodic notification to the window listeners,
// and every new picture the window shows is saved as a frame.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/windows.h"
#include "sdk/procs/messages_types.h"
#include "ui_panel_procs.h"

namespace lm::host {
namespace {

using namespace platform;

constexpr UINT kVirtualPrior = 0x21;
constexpr UINT kVirtualNext = 0x22;
constexpr UINT kVirtualEnd = 0x23;
constexpr UINT kVirtualHome = 0x24;
constexpr UINT kVirtualF1 = 0x70;
// An accelerator's command is the owner's item number, or that number in
// the host's command range (10000 + number), as menu tables give it.
constexpr int32_t kHostCommandBase = 10000;

bool AcceleratorNamesItem(const AcceleratorEntry& entry, const MenuNode& item) {
  return item.number == entry.command ||
         (entry.command > kHostCommandBase && item.number == entry.command - kHostCommandBase);
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The modifier keys held while a scripted input goes to a window.
class HeldModifiers {
 public:
  explicit HeldModifiers(uint32_t modifiers) : modifiers_(modifiers) { Set(true); }
  ~HeldModifiers() { Set(false); }

 private:
  void Set(bool down) const {
    if (modifiers_ & kModifierShift) SetKeyDown(int(VK_SHIFT), down);
    if (modifiers_ & kModifierControl) SetKeyDown(int(VK_CONTROL), down);
    if (modifiers_ & kModifierAlt) SetKeyDown(int(VK_MENU), down);
  }
  uint32_t modifiers_;
};

}  // namespace

uint32_t VirtualKeyOf(uint16_t key, const std::string& text) {
  struct Pair {
    uint16_t key;
    UINT virtualKey;
  };
  constexpr Pair kKeys[] = {
      {kKeyReturn, VK_RETURN},     {kKeyEnter, VK_RETURN},       {kKeyTab, VK_TAB},
      {kKeyEscape, VK_ESCAPE},     {kKeyBackspace, VK_BACK},     {kKeyDelete, VK_DELETE},
      {kKeyLeft, VK_LEFT},         {kKeyRight, VK_RIGHT},        {kKeyUp, VK_UP},
      {kKeyDown, VK_DOWN},         {kKeyHome, kVirtualHome},     {kKeyEnd, kVirtualEnd},
      {kKeyPageUp, kVirtualPrior}, {kKeyPageDown, kVirtualNext}, {kKeySpace, VK_SPACE},
  };
  if (key == 0) {
    if (text.size() != 1) return 0;
    const char c = text[0];
    if (c == ' ') return VK_SPACE;
    if (c >= 'a' && c <= 'z') return UINT(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return UINT(c);
    return 0;
  }
  if (key >= kKeyF1 && key < kKeyF1 + 12) return kVirtualF1 + (key - kKeyF1);
  for (const Pair& pair : kKeys) {
    if (pair.key == key) return pair.virtualKey;
  }
  return 0;
}

bool Ui::AddAccelerators(InstanceHandle instance, int32_t tableId, uint32_t owner) {
  if (instance == nullptr) return false;
  for (const BlobResource& blob : instance->blobs) {
    if (blob.id != uint32_t(tableId) || std::strcmp(blob.type, kAcceleratorTableType) != 0) continue;
    if (blob.size % sizeof(AcceleratorEntry) != 0) return false;
    const auto* entries = static_cast<const AcceleratorEntry*>(blob.data);
    const size_t count = blob.size / sizeof(AcceleratorEntry);
    // A key of the owner means the command of its latest table; the owner's
    // other keys, from its other tables, stay.
    std::erase_if(accelerators_, [&](const Accelerator& known) {
      if (known.owner != owner) return false;
      for (size_t i = 0; i < count; ++i) {
        if (entries[i].virtualKey == known.entry.virtualKey && entries[i].modifiers == known.entry.modifiers)
          return true;
      }
      return false;
    });
    for (size_t i = 0; i < count; ++i) accelerators_.push_back({owner, entries[i]});
    return true;
  }
  return false;
}

bool Ui::ChooseAccelerator(uint16_t virtualKey, uint32_t modifiers, int32_t* answer) {
  if (virtualKey == 0) return false;
  for (const Accelerator& accelerator : accelerators_) {
    if (accelerator.entry.virtualKey != virtualKey || accelerator.entry.modifiers != modifiers) continue;
    for (const HostMenu& menu : hostMenus_) {
      for (const MenuNode* item : menu.items) {
        if (!item->command || item->owner != accelerator.owner || !AcceleratorNamesItem(accelerator.entry, *item))
          continue;
        bool chosen = false;
        const int32_t result = Choose(
            menu.id,
            [&](const MenuNode& candidate) {
              return candidate.owner == accelerator.owner && AcceleratorNamesItem(accelerator.entry, candidate);
            },
            &chosen);
        if (answer != nullptr) *answer = chosen ? result : 0;
        // A disabled item swallows its key, as a greyed menu command would.
        return true;
      }
    }
  }
  return false;
}

std::optional<UserAction> Ui::NextModalAction() {
  if (!script_.empty()) return script_.Take();
  if (modalActions_) return modalActions_();
  return std::nullopt;
}

int32_t Panels::RunFullScreen(PanelProc proc) {
  Panel* const outer = fullScreen_;
  std::vector<uint8_t> outerLast = std::move(fullScreenLast_);
  fullScreen_ = nullptr;
  fullScreenLast_.clear();
  // What the window plays while it opens (its first slide's transition) has
  // steps too.
  openingFullScreen_ = true;
  Panel* panel = Open(proc, 0, 0, true, true);
  openingFullScreen_ = false;
  if (panel == nullptr) {
    fullScreen_ = outer;
    fullScreenLast_ = std::move(outerLast);
    return -1;
  }
  const HWND window = panel->window;
  Ui& ui = host_.ui();
  Messages& messages = host_.messages();
  // Notifications to a window listener arrive as HWM_NOTIFICATION; those
  // to the host's dialogs still go where they went.
  const Messages::WindowSink dialogs = messages.windowSink();
  messages.SetWindowSink([dialogs](void* target, uint32_t message, uintptr_t code, void* data) -> int32_t {
    const HWND hwnd = static_cast<HWND>(target);
    if (!IsWindow(hwnd)) return dialogs ? dialogs(target, message, code, data) : 0;
    return int32_t(SendMessageA(hwnd, message, WPARAM(code), LPARAM(data)));
  });
  fullScreen_ = panel;
  std::vector<uint8_t>& lastFrame = fullScreenLast_;
  SaveFrame(*panel, lastFrame);
  bool escaped = false;
  while (Find(window) == panel && !panel->closed) {
    const std::optional<UserAction> next = ui.NextModalAction();
    if (!next) {
      // The user leaves the way the window offers, or the host closes it.
      if (escaped) {
        Close(panel, 0);
        break;
      }
      escaped = true;
      PressKey(VK_ESCAPE);
    } else {
      using Kind = UserAction::Kind;
      const uint32_t modifiers = next->modifiers | ui.modifiers();
      HeldModifiers held(modifiers);
      RECT area{};
      GetWindowRect(window, &area);
      const POINT point{area.left + LONG(next->point[0]), area.top + LONG(next->point[1])};
      switch (next->kind) {
        case Kind::kPressKey: {
          const uint32_t key = VirtualKeyOf(next->key, next->text);
          if (key != 0) PressKey(UINT(key));
          break;
        }
        case Kind::kPointerDown: MouseDown(point, 0), PumpMessages(); break;
        case Kind::kPointerUp: MouseUp(point, 0), PumpMessages(); break;
        case Kind::kPointerMove: MoveMouseTo(point), PumpMessages(); break;
        default: ui.PerformAnywhere(*next); break;
      }
    }
    if (Find(window) != panel) break;
    UpdateWindow(window);
    SaveFrame(*panel, lastFrame);
  }
  messages.SetWindowSink(dialogs);
  fullScreen_ = outer;
  fullScreenLast_ = std::move(outerLast);
  if (Find(window) != panel) return 0;
  const int32_t result = panel->result;
  Forget(panel);
  return result;
}

void Panels::SaveFullScreenStep() {
  Panel* target = fullScreen_;
  if (target == nullptr && openingFullScreen_ && !order_.empty()) target = order_.back();
  if (!CommandLineDialogSettings().snapshotSteps || target == nullptr || Find(target->window) != target) return;
  SaveFrame(*target, fullScreenLast_);
}

void Panels::SaveFrame(const Panel& panel, std::vector<uint8_t>& last) {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty() || !IsWindow(panel.window)) return;
  const std::filesystem::path scratch = settings.snapshotFolder / ".frame.png";
  if (!SaveWindowPng(panel.window, scratch.string().c_str())) {
    settings.problems.push_back(scratch.string() + ": cannot write the window's picture");
    return;
  }
  std::vector<uint8_t> picture = ReadWhole(scratch.string());
  std::error_code error;
  if (picture == last) {
    std::filesystem::remove(scratch, error);
    return;
  }
  last = std::move(picture);
  std::string module = "host";
  if (LoadedTool* tool = panel.ownerTool >= 0 ? host_.tools().Get(panel.ownerTool) : nullptr) module = tool->name();
  char name[96];
  std::snprintf(name, sizeof name, "%02zu-%s-frame.png", settings.snapshots.size() + 1, module.c_str());
  const std::filesystem::path path = settings.snapshotFolder / name;
  std::filesystem::rename(scratch, path, error);
  if (error) {
    settings.problems.push_back(path.string() + ": cannot write the window's picture");
    return;
  }
  settings.snapshots.push_back(path);
}

// HostProcs.

int32_t RunModalWindow(PanelProc proc) {
  Ui& ui = CurrentHost().ui();
  if (ui.unattended()) return -1;
  return ui.panels().RunFullScreen(proc);
}

uint8_t RegisterAccelerators(InstanceHandle instance, int32_t tableId, uint32_t owner) {
  return CurrentHost().ui().AddAccelerators(instance, tableId, owner) ? 1 : 0;
}

uint8_t IsBackModifierDown() {
  return (CurrentHost().ui().modifiers() & kModifierShift) != 0 || (GetKeyState(int(VK_SHIFT)) & 0x8000) != 0 ? 1 : 0;
}

}  // namespace lm::host
