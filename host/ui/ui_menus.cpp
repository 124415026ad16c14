// Menus, command items and the host's menus; the user's menu choices go to
// the command item's owner as TM_MENU_ENABLE, then TM_MENU_COMMAND.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "host/alerts.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/object_commands.h"
#include "host/selection_case.h"
#include "host/text.h"
#include "host/tool_entry.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/align_records.h"
#include "sdk/file_messages.h"
#include "sdk/filter_records.h"
#include "sdk/place_object.h"
#include "sdk/text_exchange.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"
#include "sdk/tool_param_records.h"
#include "ui_internal.h"
#include "ui_palette_placement.h"
#include "ui_view_refresh.h"

namespace lm::host {
namespace {

constexpr int32_t kLayoutHostMenu = 1141;
constexpr int32_t kArrangeHostMenu = 1111;
constexpr int32_t kTextHostMenu = 1152;

// Text > Convert to Text: the selected objects their owners can convert
// become objects of the host's.
std::string ConvertToText(Host& host) {
  host.text().EndEdit();
  const Document* document = host.documents().current();
  if (document == nullptr || document->selection.empty())
    return "the menu \"Text\" has no enabled item \"Convert to Text\": nothing is selected";
  return ConvertSelection() == 0 ? "" : "nothing selected could be converted";
}

// Text > Link Frames: the selected text frames, in the order they were
// selected, become one story; the owner of the chains links them as one
// undo step, or refuses (a frame that cannot be linked) with a beep.
std::string LinkTextFrames(Host& host) {
  host.text().EndEdit();
  const Document* document = host.documents().current();
  std::vector<ObjectRef> frames;
  for (ObjectRef ref : document != nullptr ? document->selection : std::vector<ObjectRef>{}) {
    const DrawingObject* object = host.documents().FindObject(ref);
    if (object != nullptr && object->kind() == kObjectText) frames.push_back(ref);
  }
  const int16_t owner = host.tools().Find(kTextFlowTool);
  if (frames.size() < 2 || owner < 0)
    return "the menu \"Text\" has no enabled item \"Link Frames\": " +
           std::string(owner < 0 ? "no module links text frames" : "fewer than two text frames are selected");
  const size_t beeps = host.alerts().beeps().size();
  const uint32_t size = uint32_t(frames.size() * sizeof(ObjectRef));
  MemBlock block = host.procs().AllocMemBlock(size, 66);
  if (block == nullptr) return "out of memory";
  std::memcpy(block, frames.data(), size);
  LinkTextObjectsRequest request{block};
  host.tools().Send(owner, TM_LINK_TEXT_OBJECTS, &request);
  host.procs().FreeMemBlock(block);
  return host.alerts().beeps().size() == beeps ? "" : "the frames could not be linked";
}

// The host menus modules place command items in.
constexpr struct {
  int32_t id;
  const char* name;
} kHostMenus[] = {
    {1021, "Xtras"},
    {1024, "Macros"},
    {1032, "Commands"},
    {1042, "Links"},
    {kArrangeHostMenu, "Arrange"},
    {kWindowHostMenu, "Window"},
    {kFileHostMenu, "File"},
    {kEditHostMenu, "Edit"},
    {kViewMenuId, "View"},
    {kImageMenuId, "Image"},
    {1117, "Link Tools"},
    {1119, "Align"},
    {kLayoutHostMenu, "Layout"},
    {1142, "Grids"},
    {kTextHostMenu, "Text"},
    {10113, "Type"},
    {1185, "Modify"},
    {1238, "Images"},
    {1250, "Palettes"},
    {1251, "Brushes"},
    {1232, "Selection"},
    {1242, "Adjust Color"},
    {1243, "Adjust Tone"},
    {1244, "Adjust Channels"},
    {1245, "Adjust Other"},
    {kAcquireHostMenu, "Acquire"},
    {kExportHostMenu, "Export"},
};

}  // namespace

Ui::Ui(Host& host) : host_(host), script_(*this), mouse_(*this), clipboards_(host), panels_(host) {
  for (const auto& menu : kHostMenus) hostMenus_.push_back({menu.id, menu.name, {}});
  InstallUiProcs(host);
  toolEntry_ = std::make_unique<ToolEntry>(host);
  RegisterDrawingTools(*this);
  RegisterTextTool(host, *this);
  placements_ = MakePalettePlacements(*this);
  host.keyedBlocks().SetWindowLayer(placements_.get());
}

Ui::~Ui() {
  host_.keyedBlocks().SetWindowLayer(nullptr);
  if (mainWindow_ != nullptr) platform::DestroyWindow(mainWindow_);
}

platform::HWND Ui::MainWindow() {
  if (mainWindow_ != nullptr && platform::IsWindow(mainWindow_)) return mainWindow_;
  constexpr char kClass[] = "LumaroMainWindow";
  platform::WNDCLASSA known{};
  if (!platform::GetClassInfoA(nullptr, kClass, &known)) {
    // White, as the view shows paper.
    platform::WNDCLASSA shape{};
    shape.lpfnWndProc = &platform::DefWindowProcA;
    shape.hbrBackground = platform::HBRUSH(platform::GetStockObject(platform::WHITE_BRUSH));
    shape.lpszClassName = kClass;
    platform::RegisterClassA(&shape);
  }
  using platform::GetSystemMetrics;
  mainWindow_ = platform::CreateWindowExA(0, kClass, "Lumaro", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                          GetSystemMetrics(platform::SM_CXSCREEN),
                                          GetSystemMetrics(platform::SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  return mainWindow_;
}

bool Ui::TestDoubleClick(uint32_t time, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
  constexpr uint32_t kDoubleClickMs = 500;
  const bool doubled = lastPress_ && time - lastPress_->time <= kDoubleClickMs && lastPress_->x >= left &&
                       lastPress_->x <= right && lastPress_->y >= top && lastPress_->y <= bottom;
  lastPress_ = Press{time, x, y};
  return doubled;
}

MenuNode* Ui::NewNode(std::string text, bool isMenu) {
  auto node = std::make_unique<MenuNode>();
  node->text = std::move(text);
  node->isMenu = isMenu;
  node->madeBy = host_.tools().callerCode();
  MenuNode* made = node.get();
  menus_.emplace(made, std::move(node));
  return made;
}

MenuNode* Ui::Live(MenuNode* node) const { return node != nullptr && menus_.count(node) != 0 ? node : nullptr; }

void Ui::DisposeNode(MenuNode* node) {
  if (!Live(node)) return;
  for (MenuNode* item : std::vector<MenuNode*>(node->items)) DisposeNode(item);
  if (node->parent != nullptr) std::erase(node->parent->items, node);
  for (HostMenu& menu : hostMenus_) std::erase(menu.items, node);
  // Items that showed this menu keep no dangling source.
  for (auto& [window, dialog] : dialogs_) {
    for (DialogItem& item : dialog->items) {
      if (item.source == node) item.source = nullptr;
    }
  }
  menus_.erase(node);
}

bool Ui::PlaceInHostMenu(int32_t menuId, MenuNode* item) {
  if (!Live(item) || !(item->command || item->isMenu) || item->parent != nullptr || item->hostMenu != 0) return false;
  for (HostMenu& menu : hostMenus_) {
    if (menu.id != menuId) continue;
    menu.items.push_back(item);
    item->hostMenu = menuId;
    return true;
  }
  return false;
}

const HostMenu* Ui::FindHostMenu(int32_t menuId) const {
  for (const HostMenu& menu : hostMenus_) {
    if (menu.id == menuId) return &menu;
  }
  return nullptr;
}

namespace {

// The items the host carries out itself (ChooseMenuItemAsRead and the
// choosers it calls), which no module lays in its menu: a label that names
// no item lists them with the modules' items.
std::vector<std::string_view> HostOwnItems(int32_t menuId) {
  switch (menuId) {
    case kFileHostMenu: return {"New...", "Open...", "Place...", "Export..."};
    case kEditHostMenu: return {"Undo", "Redo", "Cut", "Copy", "Paste", "Clear", "Duplicate", "Select All"};
    case kArrangeHostMenu: return {"Cut Along Top Object", "Lock", "Unlock", "Group", "Ungroup"};
    case kTextHostMenu: return {"Convert to Text", "Link Frames", "Wrap Around", "Flow When Idle"};
    case kViewMenuId: return {"Rulers", "Refresh", "Hide Palettes", "Show Palettes"};
    case kWindowHostMenu: return {"Stroke"};
    case kLayoutHostMenu: return {"Slide Transition/NAME"};
    default: return {};
  }
}

// The command items of a host menu, those of its submenus among them.
std::vector<MenuNode*> CommandItems(const HostMenu& menu) {
  std::vector<MenuNode*> commands;
  std::function<void(const std::vector<MenuNode*>&)> collect = [&](const std::vector<MenuNode*>& items) {
    for (MenuNode* item : items) {
      if (item->isMenu) {
        collect(item->items);
      } else if (item->command) {
        commands.push_back(item);
      }
    }
  };
  collect(menu.items);
  return commands;
}

bool NamesItem(const MenuNode& item, const std::string& text) { return NamesMenuItem(item.text, text); }

}  // namespace

bool NamesMenuItem(const std::string& itemText, const std::string& text) {
  // A label's blanks at its end do not show: the user types it without them.
  const auto trimmed = [](std::string label) {
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
  };
  return itemText == text || trimmed(MenuLabel(itemText)) == trimmed(MenuLabel(text));
}

int32_t Ui::Choose(int32_t menuId, const std::function<bool(const MenuNode&)>& match, bool* chosen, bool* found) {
  if (chosen != nullptr) *chosen = false;
  if (found != nullptr) *found = false;
  const HostMenu* menu = FindHostMenu(menuId);
  if (menu == nullptr) return -1;
  for (MenuNode* item : CommandItems(*menu)) {
    if (!match(*item)) continue;
    if (found != nullptr) *found = true;
    const int16_t owner = host_.tools().Find(item->owner);
    if (owner < 0) return -1;
    MenuCommandRecord record{item, item->number};
    host_.globals().selectionCaseFlags = SelectionCaseFlags(host_.text());
    // The menu drops down: its entries' owners grey what cannot be chosen
    // now, and the item's owner decides whether it can.
    item->enabled = true;
    UpdateMenuEntries(menuId);
    if (!Live(item) || !item->enabled) return -1;
    // An export command is greyed while the document holds nothing its
    // module writes; a module that does not answer leaves it enabled.
    nothingToExport_ = false;
    if (menuId == kExportHostMenu) {
      uint8_t exportable = 1;
      host_.tools().Send<TM_FILE_HAS_EXPORTABLE>(owner, exportable);
      nothingToExport_ = exportable == 0;
      if (nothingToExport_) return -1;
    }
    host_.tools().Send<TM_MENU_ENABLE>(owner, record);
    if (!Live(item) || !item->enabled) return -1;
    record = {item, item->number};
    if (chosen != nullptr) *chosen = true;
    return host_.tools().Send<TM_MENU_COMMAND>(owner, record);
  }
  return -1;
}

std::string Ui::MenuHelp(MenuNode& item) {
  const int16_t owner = host_.tools().Find(item.owner);
  if (owner < 0 || !item.command) return "";
  const size_t before = status_.texts().size();
  MenuCommandRecord record{&item, item.number};
  host_.tools().Send<TM_MENU_HELP>(owner, record);
  // The last text the owner put in the status line is what the user reads.
  const std::vector<StatusText>& texts = status_.texts();
  for (size_t i = texts.size(); i > before; --i) {
    if (!texts[i - 1].text.empty()) return texts[i - 1].text;
  }
  return "";
}

int32_t Ui::ChooseMenuItem(int32_t menuId, const std::string& text) {
  return Choose(menuId, [&](const MenuNode& item) { return NamesItem(item, text); });
}

int32_t Ui::ChooseMenuItem(int32_t menuId, const std::string& text, bool* chosen) {
  return Choose(
      menuId, [&](const MenuNode& item) { return NamesItem(item, text); }, chosen);
}

std::string Ui::ChooseMenuItemAsRead(int32_t menuId, const std::string& label) {
  const HostMenu* menu = FindHostMenu(menuId);
  if (menu == nullptr) return "no host menu " + std::to_string(menuId);
  // The Window menu's "Stroke" is the host's own: it opens the stroke window.
  if (menuId == kWindowHostMenu && NamesMenuItem("Stroke", label)) {
    std::string why;
    return OpenStrokeWindow(&why) != nullptr ? "" : why;
  }
  // The Layout menu's "Slide Transition/NAME" is the host's per-slide setting.
  if (constexpr std::string_view kSlideTransition = "Slide Transition/";
      menuId == kLayoutHostMenu && label.starts_with(kSlideTransition))
    return ChooseSlideTransition(label.substr(kSlideTransition.size()));
  // The View menu's "Rulers" are the host's: the document window's own.
  if (menuId == kViewMenuId && NamesMenuItem("Rulers", label)) return ChooseViewMenuItem();
  if (menuId == kViewMenuId && NamesMenuItem("Refresh", label)) return RefreshView(host_);
  if (menuId == kViewMenuId && (NamesMenuItem("Hide Palettes", label) || NamesMenuItem("Show Palettes", label)))
    return HidePalettes(NamesMenuItem("Hide Palettes", label));
  if (menuId == kTextHostMenu && NamesMenuItem("Convert to Text", label)) return ConvertToText(host_);
  if (menuId == kTextHostMenu && NamesMenuItem("Link Frames", label)) return LinkTextFrames(host_);
  if (menuId == kTextHostMenu) {
    bool own = false;
    std::string said = ChooseTextFlowMenuItem(host_, label, &own);
    if (own) return said;
  }
  if (menuId == kArrangeHostMenu) {
    bool own = false;
    std::string said = ChooseArrangeMenuItem(label, &own);
    if (own) return said;
  }
  if (menuId == kEditHostMenu || menuId == kFileHostMenu) {
    bool own = false;
    std::string said = menuId == kEditHostMenu ? ChooseEditMenuItem(label, &own) : ChooseFileMenuItem(label, &own);
    if (own) return said;
  }
  bool chosen = false, found = false;
  const size_t alerts = host_.alerts().shown().size();
  const int32_t result = Choose(
      menuId, [&](const MenuNode& item) { return NamesItem(item, label); }, &chosen, &found);
  // A command its module does not carry yet is not done: the user was told why.
  if (chosen && result == kFilterNotAvailable)
    return NotDoneBecause(host_, alerts, "\"" + label + "\" is not available yet");
  if (chosen) return "";
  const std::string name = "the menu \"" + std::string(menu->name) + "\"";
  if (found && menuId == kExportHostMenu && nothingToExport_)
    return name + " has no enabled item \"" + label + "\": the document holds nothing it writes";
  if (found) return name + " has no enabled item \"" + label + "\"";
  const std::vector<std::string_view> own = HostOwnItems(menuId);
  std::vector<std::string> labels(own.begin(), own.end());
  for (const MenuNode* item : CommandItems(*menu)) {
    std::string one = MenuLabel(item->text);
    if (std::find(labels.begin(), labels.end(), one) == labels.end()) labels.push_back(std::move(one));
  }
  std::string items;
  for (const std::string& one : labels) items += (items.empty() ? "\"" : ", \"") + one + "\"";
  return name + " has no item \"" + label + "\" (its items: " + (items.empty() ? "none" : items) + ")";
}

std::string Ui::ChooseObjectMenuItem(const std::string& path) {
  if (NamesMenuItem(kCameraInformationItem, path)) return ShowCameraInformation();
  MenuNode* menu = NewNode(kObjectMenuName, true);
  struct Disposal {
    Ui& ui;
    MenuNode* menu;
    ~Disposal() { ui.DisposeNode(menu); }
  } disposal{*this, menu};
  ObjectMenuRecord record{menu, kNoObject};
  host_.messages().Broadcast(TM_BUILD_OBJECT_MENU, &record);
  // The owner of a selected plug-in object adds the items of its own.
  Documents& documents = host_.documents();
  for (ObjectRef ref : documents.Targets(1)) {
    const DrawingObject* object = documents.FindObject(ref);
    if (object == nullptr || object->kind() != kObjectPlugin) continue;
    ObjectMenuRecord own{menu, ref};
    documents.SendToOwner(*object, TM_OBJECT_MENU, &own);
  }
  const size_t slash = path.find('/');
  const std::string submenu = slash == std::string::npos ? "" : path.substr(0, slash);
  const std::string label = slash == std::string::npos ? path : path.substr(slash + 1);
  bool found = false;
  std::string offered;  // the enabled items, as paths, for a miss
  std::function<std::string(MenuNode&, bool, bool, const std::string&)> walk =
      [&](MenuNode& node, bool inside, bool enabled, const std::string& above) -> std::string {
    for (MenuNode* item : std::vector<MenuNode*>(node.items)) {
      if (!Live(item)) continue;
      if (item->isMenu) {
        const bool named = submenu.empty() || NamesItem(*item, submenu);
        if (std::string said = walk(*item, inside || named, enabled && item->enabled, MenuLabel(item->text) + "/");
            said != "\n")
          return said;
        continue;
      }
      if (!item->command && item->owner == 0) continue;
      if (enabled && item->enabled) offered += (offered.empty() ? "\"" : ", \"") + above + MenuLabel(item->text) + "\"";
      if (!(inside || submenu.empty()) || !NamesItem(*item, label)) continue;
      found = true;
      if (!enabled || !item->enabled) continue;
      ObjectCommandRecord command{item->owner, item->number, 0};
      const size_t alerts = host_.alerts().shown().size();
      host_.messages().Broadcast(TM_OBJECT_COMMAND, &command);
      if (command.handled == kObjectCommandNotDone)
        return NotDoneBecause(host_, alerts, "\"" + path + "\" of the object menu was not done");
      return command.handled != 0 ? "" : "no module took \"" + path + "\" of the object menu";
    }
    return "\n";
  };
  const std::string said = walk(*menu, false, true, "");
  if (said != "\n") return said;
  return (found ? "the object menu has no enabled item \"" : "the object menu has no item \"") + path +
         "\" (its enabled items: " + (offered.empty() ? "none" : offered) + ")";
}

int32_t Ui::ChooseMenuItem(int32_t menuId, int32_t number) {
  return Choose(menuId, [&](const MenuNode& item) { return item.number == number; });
}

std::vector<std::string> Ui::MenuTexts(int32_t menuId) {
  std::vector<std::string> texts;
  const HostMenu* menu = FindHostMenu(menuId);
  if (menu == nullptr) return texts;
  for (MenuNode* item : std::vector<MenuNode*>(menu->items)) texts.push_back(item->text);
  return texts;
}

PaletteTool* Ui::RegisterTool(const PaletteToolData& data, int32_t icon, PaletteToolProc proc) {
  if (FindTool(data.code) != nullptr) return nullptr;
  auto tool = std::make_unique<PaletteTool>();
  tool->data = data;
  tool->icon = icon;
  tool->proc = proc;
  tools_.push_back(std::move(tool));
  return tools_.back().get();
}

bool Ui::AddToolGroup(uint32_t group, uint32_t parent, const std::string& title) {
  for (const ToolGroup& known : toolGroups_) {
    if (known.group == group) return false;
  }
  toolGroups_.push_back({group, parent, title});
  return true;
}

PaletteTool* Ui::FindTool(uint32_t code) const {
  for (const auto& tool : tools_) {
    if (tool->data.code == code) return tool.get();
  }
  return nullptr;
}

PaletteTool* Ui::LiveTool(PaletteTool* tool) const {
  for (const auto& candidate : tools_) {
    if (candidate.get() == tool) return tool;
  }
  return nullptr;
}

bool Ui::InstallHook(ToolEventHook hook) {
  const auto same = [hook](const InstalledHook& h) { return h.hook == hook; };
  if (hook == nullptr || std::find_if(hooks_.begin(), hooks_.end(), same) != hooks_.end()) return false;
  hooks_.push_back({hook, host_.tools().caller()});
  if (hooks_.size() == 1) TellAlignWhetherEnabled();
  return true;
}

void Ui::RemoveHook(ToolEventHook hook) {
  const size_t before = hooks_.size();
  std::erase_if(hooks_, [hook](const InstalledHook& h) { return h.hook == hook; });
  if (before != 0 && hooks_.empty()) TellAlignWhetherEnabled();
}

// While a hook runs, an align run goes to it (TM_ALIGN_REQUEST), so Apply can
// be pressed whatever is selected; when the last hook goes, Apply again needs
// two objects to align against each other.
void Ui::TellAlignWhetherEnabled() {
  int32_t enabled = !hooks_.empty() || host_.procs().CountSelectedObjects() >= 2 ? 1 : 0;
  host_.messages().Broadcast(TM_ALIGN_ENABLE, &enabled);
}

// The event to the installed hooks, the one installed last first, until one
// answers nonzero or, with `toEvery`, to all of them. A hook may remove
// itself (or install another) while it runs: a copy is walked, and a hook
// removed meanwhile is skipped.
int32_t Ui::SendToInstalledHooks(uint32_t code, void* data, bool toEvery, int* answered) {
  const std::vector<InstalledHook> hooks(hooks_.rbegin(), hooks_.rend());
  int32_t answer = 0;
  for (const InstalledHook& h : hooks) {
    const auto same = [&h](const InstalledHook& other) { return other.hook == h.hook; };
    if (std::find_if(hooks_.begin(), hooks_.end(), same) == hooks_.end()) continue;
    if (h.owner >= 0) {
      Tools::CallerScope caller(host_.tools(), h.owner);
      answer = h.hook(code, data);
    } else {
      answer = h.hook(code, data);
    }
    if (answer != 0 && answered != nullptr) ++*answered;
    if (answer != 0 && !toEvery) break;
  }
  return answer;
}

int32_t Ui::SendHookEvent(uint32_t code, void* data) { return SendToInstalledHooks(code, data, false); }

void Ui::TellHooksToolChanged(uint32_t code) {
  ToolChangedRecord record{code};
  SendToInstalledHooks(TM_HOOK_TOOL_CHANGED, &record, true);
}

void Ui::EndEdits() {
  host_.text().EndUserEdit();
  // Every hook hears the finish, whatever an earlier one answered: each
  // may hold an edit of its own.
  SendToInstalledHooks(TM_HOOK_FINISH, nullptr, true);
}

void Ui::InstallMessageHandlers(Messages& messages) {
  // A dialog or palette that listens in its window hears the notification
  // as an event of item 0 with the notification's record.
  // Any other window (a panel's) hears it as the window message.
  messages.SetWindowSink([this](void* target, uint32_t message, uintptr_t code, void* data) -> int32_t {
    DialogWindow* window = Live(static_cast<DialogWindow*>(target));
    if (window == nullptr) {
      const auto hwnd = static_cast<platform::HWND>(target);
      if (!platform::IsWindow(hwnd)) return 0;
      return int32_t(platform::SendMessageA(hwnd, message, code, reinterpret_cast<platform::LPARAM>(data)));
    }
    if (window->closed) return 0;
    return CallProc(*window, 0, uint32_t(code), data);
  });
  // A button of the drawing tool's entry: the hooks hear it first (a module
  // waiting for its own entry's button), then the current tool.
  messages.SetHostHandler(TM_HOOK_TOOL_PARAMETERS, [this](uint32_t code, void* record) {
    const auto* held = static_cast<ToolParamRecord* const*>(record);
    if (held == nullptr || *held == nullptr) return int32_t(kResultRefused);
    return SendToolEvent(code, record);
  });
  // A module's new object goes on top of the current layer, unless that
  // layer is locked.
  messages.SetHostHandler(TM_PLACE_OBJECT, [this](uint32_t, void* record) {
    auto* place = static_cast<PlaceObjectRecord*>(record);
    if (place == nullptr) return int32_t(kResultRefused);
    PageService& pages = *host_.services().page;
    const LayerRef layer = pages.GetCurrentLayer();
    if (layer == kNoRef || pages.GetLayerLocked(layer) != 0 ||
        pages.PlaceObjectAt(nullptr, ObjectRef(place->object)) != kResultOk) {
      place->object = uint32_t(-1);
      return 0;
    }
    return 1;
  });
  // The style of the text being edited, asked of the host: without a text
  // of its own in edit, a tool's text edited in place answers (its hook).
  messages.SetHostHandler(TM_OBJECT_GET_TEXT_STYLE, [this](uint32_t code, void* record) {
    return IsHookActive() ? SendHookEvent(code, record) : 0;
  });
  // The speller's exchange with the text a tool edits in place: its hook answers.
  messages.SetHostHandler(TM_EXCHANGE_EDITED_TEXT, [this](uint32_t code, void* record) {
    return IsHookActive() ? SendHookEvent(code, record) : 0;
  });
  messages.SetHostHandler(TM_ALIGN_REQUEST, [this](uint32_t code, void* record) {
    if (!IsHookActive()) return 0;
    SendHookEvent(code, record);
    return 1;
  });
  // A type change that no text of the host's in edit takes goes to the
  // running hooks (a tool's own text edited in place) before the sender
  // makes it the defaults.
  messages.SetHostHandler(TM_APPLY_TEXT_STYLE,
                          [this, hostText = messages.HostHandler(TM_APPLY_TEXT_STYLE)](uint32_t code, void* record) {
                            if (hostText && hostText(code, record) != 0) return 1;
                            return IsHookActive() ? SendHookEvent(code, record) : 0;
                          });
}

int32_t Ui::SendToolEvent(uint32_t code, void* data) {
  if (const int32_t answer = SendHookEvent(code, data); answer != 0) return answer;
  PaletteTool* tool = currentTool_;
  if (tool == nullptr) return defaultTool_ ? defaultTool_(nullptr, code, data) : 0;
  if (tool->proc == nullptr) return 0;
  Tools::CallerScope scope(host_.tools(), tool->data.ownerTool);
  // The tool's records are about to be used: its module sets them up once,
  // before the first event it hears.
  if (!tool->prepared) {
    tool->prepared = true;
    tool->proc(tool, TM_TOOL_PREPARE, nullptr);
  }
  return tool->proc(tool, code, data);
}

std::string Ui::ToolName(PaletteTool& tool) {
  if (tool.proc == nullptr) return "";
  char name[256] = {};
  ToolNameRecord record{name, int32_t(sizeof name), 0};
  Tools::CallerScope scope(host_.tools(), tool.data.ownerTool);
  tool.proc(&tool, TM_TOOL_GET_NAME, &record);
  return record.given != 0 ? std::string(name, strnlen(name, sizeof name)) : "";
}

}  // namespace lm::host
