// Dialogs: built from a module's template, driven by the user script, closed
// by the module or by the host's own handling of OK and Cancel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/alerts.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host/messages.h"
#include "host/platform_dialogs.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/staged_file.h"
#include "platform/windows.h"
#include "sdk/draw_port.h"
#include "sdk/fourcc.h"
#include "sdk/host_procs.h"
#include "ui_frame_procs.h"
#include "ui_internal.h"
#include "ui_windows.h"

namespace lm {

DialogItem* DialogWindow::Item(int32_t item) {
  if (item == kRemovedItem) return nullptr;
  for (DialogItem& candidate : items) {
    if (candidate.id == item) return &candidate;
  }
  return nullptr;
}

}  // namespace lm

namespace lm::host {
namespace {

const DialogTemplate* FindTemplate(const ModuleResources* resources, int16_t id) {
  if (resources == nullptr) return nullptr;
  for (const BlobResource& blob : resources->blobs) {
    if (blob.type != nullptr && std::strcmp(blob.type, kDialogTemplateType) == 0 && blob.id == uint32_t(uint16_t(id)) &&
        blob.size == sizeof(DialogTemplate)) {
      return static_cast<const DialogTemplate*>(blob.data);
    }
  }
  return nullptr;
}

// A template text "Label-+1506" is the item's label and the module string
// 1506, the item's help; the reference itself is never shown.
void TakeTemplateText(const ModuleResources* resources, const char* text, DialogItem& item) {
  item.text = text != nullptr ? text : "";
  const size_t mark = item.text.rfind("-+");
  if (mark == std::string::npos || mark + 2 == item.text.size() ||
      item.text.find_first_not_of("0123456789", mark + 2) != std::string::npos || item.text.size() - mark > 11) {
    return;
  }
  const uint32_t id = uint32_t(std::stoul(item.text.substr(mark + 2)));
  item.text.erase(mark);
  if (resources == nullptr) return;
  for (const StringResource& string : resources->strings) {
    if (string.id == id && string.text != nullptr) item.tip = string.text;
  }
}

const char* KindName(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::kButton: return "button";
    case DialogItemKind::kEdit: return "edit";
    case DialogItemKind::kSlider: return "slider";
    case DialogItemKind::kPopup: return "popup";
    case DialogItemKind::kCombo: return "combo";
    case DialogItemKind::kCheckBox: return "checkbox";
    case DialogItemKind::kRadio: return "radio";
    case DialogItemKind::kGroupBox: return "group";
    case DialogItemKind::kText: return "text";
    case DialogItemKind::kUserDrawn: return "user-drawn";
    case DialogItemKind::kList: return "list";
    case DialogItemKind::kTab: return "tabs";
    case DialogItemKind::kToolbar: return "toolbar";
    case DialogItemKind::kDrawnList: return "drawn-list";
    case DialogItemKind::kColor: return "color";
    case DialogItemKind::kPicture: return "picture";
  }
  return "?";
}

// Where the item is drawn in the dialog, as left, top, right and bottom: its
// control's place (a closed combo box is one field high), else its rect.
nlohmann::json ShownItemRect(const DialogWindow& window, const DialogItem& item) {
  platform::RECT r{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
  if (item.window != nullptr && window.window != nullptr && platform::GetWindowRect(item.window, &r)) {
    platform::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    platform::ScreenToClient(window.window, &corners[0]);
    platform::ScreenToClient(window.window, &corners[1]);
    r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  return {r.left, r.top, r.right, r.bottom};
}

nlohmann::json EntryPictures(const DialogItem& item) {
  nlohmann::json pictures = nlohmann::json::array();
  for (int32_t bitmap = item.firstEntryPicture; bitmap <= item.lastEntryPicture; ++bitmap) pictures.push_back(bitmap);
  return pictures;
}

// One item as a script finds it: its id, kind, text, value, where it is
// drawn in `window`, whether it can be used, and the entries of pop-ups,
// combos and tabs.
nlohmann::json ItemEntry(const DialogWindow& window, const DialogItem& item) {
  nlohmann::json entry{
      {"id", item.id},       {"kind", KindName(item.kind)}, {"text", HostCharsToUtf8(ShownItemText(item))},
      {"value", item.value}, {"enabled", item.enabled},     {"visible", item.visible}};
  if (!item.tip.empty()) entry["tip"] = HostCharsToUtf8(item.tip);
  entry["rect"] = ShownItemRect(window, item);
  // A picture item shows its bitmaps (off, on, disabled; 0 none), not its text.
  if (item.picture != 0) entry["pictures"] = {item.picture, item.pictureOn, item.pictureDisabled};
  // A pop-up of pictures: the bitmap each entry shows.
  if (item.firstEntryPicture != 0) entry["pictures"] = EntryPictures(item);
  // A pop-up as narrow as its arrow shows no entry: it is a menu button.
  if (item.kind == DialogItemKind::kPopup && item.window != nullptr && platform::IsMenuButtonCombo(item.window))
    entry["menu-button"] = true;
  if (item.minimum < item.maximum) entry["range"] = {item.minimum, item.maximum};
  if (item.source != nullptr && (item.kind == DialogItemKind::kPopup || item.kind == DialogItemKind::kCombo ||
                                 item.kind == DialogItemKind::kTab)) {
    nlohmann::json entries = nlohmann::json::array();
    nlohmann::json disabled = nlohmann::json::array();
    for (const MenuNode* node : item.source->items) {
      entries.push_back(HostCharsToUtf8(node->text));
      if (!node->enabled) disabled.push_back(entries.size());
    }
    entry["entries"] = std::move(entries);
    // A stroke chooser's value is one of these strokes, entry by entry.
    if (item.strokeChooser) {
      nlohmann::json strokes = nlohmann::json::array();
      for (const MenuNode* node : item.source->items) strokes.push_back(node->number);
      entry["strokes"] = std::move(strokes);
    }
    // The 1-based places of the entries that cannot be chosen, when any.
    if (!disabled.empty()) entry["disabled"] = std::move(disabled);
  }
  return entry;
}

// The items of a dialog as a script finds them (ItemEntry); the items of
// the panes in its window follow its own, in its coordinates, each with its
// pane's id, shown when it and its pane show. With `drawn`, the text calls of its picture: the texts they cut as well.
std::string ItemsText(const DialogWindow& window, const std::vector<platform::GdiCall>& drawn,
                      const PaletteInfoRecord* identity = nullptr) {
  nlohmann::json items = nlohmann::json::array();
  for (const DialogItem& item : window.items) {
    if (item.id != kRemovedItem) items.push_back(ItemEntry(window, item));
  }
  for (const DialogWindow* pane : PlacedPanes(window)) {
    for (const DialogItem& item : pane->items) {
      if (item.id == kRemovedItem || item.window == nullptr) continue;
      nlohmann::json entry = ItemEntry(window, item);
      entry["pane"] = pane->id;
      entry["visible"] = item.visible && platform::IsWindowVisible(item.window) != 0;
      items.push_back(std::move(entry));
    }
  }
  nlohmann::json dialog{{"dialog", window.id}, {"title", HostCharsToUtf8(window.title)}, {"items", items}};
  // A palette's place on the screen: left, top, width and height.
  if (window.palette) dialog["place"] = {window.left, window.top, window.width, window.height};
  if (identity != nullptr) {
    dialog["palette"] = {{"title", HostCharsToUtf8(std::string(identity->title, strnlen(identity->title, 100)))},
                         {"owner", FourCCText(identity->owner)},
                         {"id", identity->id},
                         {"left", window.left},
                         {"top", window.top}};
  }
  AddCutTexts(window, drawn, dialog);
  return dialog.dump(1) + "\n";
}

// The 1-based entry of a popup whose text names `text`; 0 when none does.
size_t PopupEntryNamed(const DialogItem& item, const std::string& text) {
  if (item.source == nullptr) return 0;
  for (size_t i = 0; i < item.source->items.size(); ++i) {
    if (NamesMenuItem(item.source->items[i]->text, text)) return i + 1;
  }
  return 0;
}

bool IsButtonLike(DialogItemKind kind) {
  return kind == DialogItemKind::kButton || kind == DialogItemKind::kCheckBox || kind == DialogItemKind::kRadio;
}

}  // namespace

void TypeIntoItem(DialogItem& item, std::string text) {
  item.text = std::move(text);
  item.typed = true;
  item.caret = item.selectionAnchor = -1;
  if (!item.numeric) return;
  if (item.mayBeEmpty && item.text.empty()) {
    item.value = 0;
    return;
  }
  char* end = nullptr;
  const double typed = std::strtod(item.text.c_str(), &end);
  if (end == item.text.c_str() || !std::isfinite(typed)) return;
  while (*end == ' ') ++end;
  if (*end != '\0') return;  // "12x" is not a number yet
  item.value = item.maximum > item.minimum ? std::clamp(typed, item.minimum, item.maximum) : typed;
}

const ItemSnapshot* ShownDialog::OpenedItem(int16_t item) const {
  for (const ItemSnapshot& snapshot : opened) {
    if (snapshot.id == item) return &snapshot;
  }
  return nullptr;
}

DialogWindow* Ui::Live(DialogWindow* window) const {
  return window != nullptr && dialogs_.count(window) != 0 ? window : nullptr;
}

DialogWindow* Ui::Open(const DialogRecord& record, DialogWindow* parent, bool palette, const ChildPaneRecord* pane) {
  int16_t ownerTool = -1;
  const ModuleResources* resources = record.instance;
  for (const auto& tool : host_.tools().all()) {
    if (tool->resources == record.instance) ownerTool = tool->record.toolId;
  }
  const DialogTemplate* dialogTemplate = FindTemplate(resources, record.id);
  if (dialogTemplate == nullptr) {
    NoteMissing(std::string(resources ? resources->name : "?") + ":" + std::to_string(record.id));
    return nullptr;
  }
  auto window = std::make_unique<DialogWindow>();
  window->id = record.id;
  window->ownerTool = ownerTool;
  window->proc = record.proc;
  window->userData = record.data;
  const std::string title(record.title, strnlen(record.title, sizeof record.title));
  window->title = title.empty() && dialogTemplate->title ? dialogTemplate->title : title;
  const platform::SIZE size = PlacedDialogSize(*dialogTemplate);
  window->width = int16_t(size.cx);
  window->height = window->templateHeight = int16_t(size.cy);
  window->okItem = dialogTemplate->okItem;
  window->cancelItem = dialogTemplate->cancelItem;
  window->palette = palette;
  window->parent = Live(parent);
  if (pane != nullptr && window->parent != nullptr) {
    // A pane's name, when its owner gave no title, finds it as its title does.
    if (title.empty()) window->title.assign(pane->name, strnlen(pane->name, sizeof pane->name));
    window->placement = pane->placement != 0 ? pane->placement : kPanePlacedAt;
    window->paneLeft = pane->left;
    window->paneTop = pane->top;
  }
  for (const DialogItemTemplate& item : dialogTemplate->items) {
    DialogItem built;
    built.id = item.id;
    built.kind = item.kind;
    built.rect = PlacedItemRect(*dialogTemplate, item);
    TakeTemplateText(resources, item.text, built);
    built.value = item.value;
    window->items.push_back(std::move(built));
  }
  DialogWindow* made = window.get();
  dialogs_.emplace(made, std::move(window));
  MakeDialogWindows(*made);
  if (made->parent != nullptr) made->parent->children.push_back(made);
  if (made->placement != 0) FitParentToPanes(*made->parent);
  if (palette) palettes_.push_back(made);

  made->shown = int32_t(shown_.size());
  ShownDialog shown;
  shown.id = made->id;
  shown.owner = ownerTool >= 0 ? host_.tools().Get(ownerTool)->record.code : 0;
  shown_.push_back(std::move(shown));
  CallProc(*made, 0, TM_DIALOG_INIT, nullptr);
  if (!Live(made)) return nullptr;
  shown_[size_t(made->shown)].title = made->title;
  Snapshot(*made, shown_[size_t(made->shown)].opened);
  CallProc(*made, 0, TM_DIALOG_OPENED, nullptr);
  if (!Live(made)) return nullptr;
  // The picture keeps its place among the snapshots; it is drawn when the
  // host next has control, with what the owner put in after opening it.
  if (CommandLineDialogs& settings = CommandLineDialogSettings(); !settings.snapshotFolder.empty()) {
    std::string name = SnapshotName(*made, "");
    settings.snapshots.push_back(settings.snapshotFolder / (name + ".png"));
    openedPictures_.emplace_back(made, std::move(name));
  }
  return made;
}

int8_t Ui::RunModal(const DialogRecord& record, const PopupPlace* popup) {
  DialogWindow* window = Open(record, nullptr, false);
  if (window == nullptr) return 0;  // no dialog: nothing was accepted
  window->modal = true;
  const bool paused = PauseHooks();
  if (popup != nullptr) {
    if (popup->width > 0) window->width = popup->width;
    if (popup->height > 0) window->height = popup->height;
    if (window->window != nullptr) {
      platform::MoveWindow(window->window, popup->left, popup->top, window->width, window->height, platform::TRUE);
      platform::RECT placed{};
      if (window->shown >= 0 && platform::GetWindowRect(window->window, &placed)) {
        ShownDialog& shown = shown_[size_t(window->shown)];
        shown.screenLeft = placed.left, shown.screenTop = placed.top;
        shown.screenRight = placed.right, shown.screenBottom = placed.bottom;
      }
    }
  }
  modal_.push_back(window);
  SaveOpenedPictures();
  // Each turn the user does the next scripted thing; with nothing queued the
  // user presses OK, and Cancel if the module kept the dialog open. After a
  // stop notice the dialog showed (the action fails with it) the OK is not
  // pressed: it would only do again what was refused.
  int unscripted = 0;
  const size_t alertsBefore = host_.alerts().shown().size();
  while (!window->closed) {
    if (!script_.empty()) {
      Perform(*window, script_.Take());
      SaveOpenedPictures();
      // Between the user's actions the dialog shows what changed, as a message loop would paint it.
      if (Live(window) && !window->closed) PaintDialog(*window);
      continue;
    }
    if (popup != nullptr) {
      Close(window, 0);  // the user clicks outside the pop-up
      break;
    }
    if (unscripted == 0 && StopNoticeSince(alertsBefore)) unscripted = 1;
    switch (unscripted++) {
      case 0:
        GiveCommandLineAnswers(*window);
        if (window->closed) break;
        Perform(*window, UserAction(UserAction::Kind::kPressItem, window->okItem));
        break;
      case 1: Perform(*window, UserAction(UserAction::Kind::kPressItem, window->cancelItem)); break;
      default: Close(window, 0); break;  // a dialog nobody can end would hang the host
    }
  }
  modal_.pop_back();
  const int32_t result = window->result;
  Dispose(window);
  ResumeHooks(paused);
  return int8_t(result);
}

bool Ui::StopNoticeSince(size_t first) const {
  const std::vector<ShownAlert>& shown = host_.alerts().shown();
  for (size_t i = first; i < shown.size(); ++i) {
    if (shown[i].endsAction) return true;
  }
  return false;
}

void Ui::Close(DialogWindow* window, int32_t result) {
  if (!Live(window) || window->closed) return;
  window->closed = true;
  window->result = result;
}

void Ui::Dispose(DialogWindow* window) {
  if (!Live(window)) return;
  for (DialogWindow* child : std::vector<DialogWindow*>(window->children)) Dispose(child);
  SaveOpenedPicture(window);
  int32_t result = window->result;
  DialogWindow* const outer = disposing_;
  disposing_ = window;
  CallProc(*window, 0, TM_DIALOG_CLOSING, &result);
  disposing_ = outer;
  // A palette the user closes is not open when the host starts again.
  if (window->palette && !quitting_ && window->paletteOwner != 0)
    host_.keyedBlocks().MarkWindowClosed(window->paletteOwner, window->paletteStateId);
  if (window->shown >= 0) {
    ShownDialog& shown = shown_[size_t(window->shown)];
    Snapshot(*window, shown.closed);
    shown.result = window->result;
  }
  for (DialogItem& item : window->items) {
    if (item.ownsSource) DisposeNode(item.source);
  }
  if (window->parent != nullptr) std::erase(window->parent->children, window);
  DialogWindow* const paneParent = window->placement != 0 ? window->parent : nullptr;
  std::erase(palettes_, window);
  // The pointer is over no item of a closed dialog, even one that a later
  // dialog happens to reuse the memory of.
  if (itemPointer_.over == window) itemPointer_.over = nullptr;
  DestroyDialogWindows(*window);
  dialogs_.erase(window);
  // A parent that grew to hold the pane gives its room back.
  if (paneParent != nullptr && Live(paneParent) != nullptr && !paneParent->closed) FitParentToPanes(*paneParent);
}

int32_t Ui::CallProc(DialogWindow& window, int32_t item, uint32_t code, void* extra, DialogProc proc) {
  int32_t answer = 0;
  // The procedure may close a palette, freeing the window.
  const int16_t id = window.id;
  if (proc == nullptr) proc = window.proc;
  if (proc != nullptr) {
    Tools::CallerScope scope(host_.tools(), window.ownerTool);
    answer = proc(&window, item, code, extra);
  }
  if (Live(&window)) PushDialog(window);
  events_.push_back({id, item, code, answer});
  return answer;
}

int32_t Ui::ListEvent(DialogWindow& window, DialogItem& item, uint32_t code, void* extra) {
  return CallProc(window, item.id, code, extra, item.list.rowProc);
}

int32_t Ui::Event(DialogWindow& window, int32_t item, uint32_t code, void* extra) {
  const int32_t answer = CallProc(window, item, code, extra);
  if (answer == 0 && Live(&window) && !window.closed) DefaultHandling(window, item, code, extra);
  return answer;
}

int32_t Ui::DefaultHandling(DialogWindow& window, int32_t item, uint32_t code, void* extra) {
  if (code == TM_DIALOG_ITEM_HIT) {
    if (item == window.okItem) {
      Close(&window, 1);
      return 1;
    }
    if (item == window.cancelItem) {
      Close(&window, 0);
      return 1;
    }
  }
  if (code == TM_DIALOG_KEY_DOWN && extra != nullptr) {
    const auto& key = *static_cast<const DialogKeyRecord*>(extra);
    const int32_t pressed = key.key == kKeyReturn || key.key == kKeyEnter ? window.okItem
                            : key.key == kKeyEscape                       ? window.cancelItem
                                                                          : 0;
    DialogItem* target = window.Item(pressed);
    if (target != nullptr && target->enabled && target->visible) {
      Event(window, pressed, TM_DIALOG_ITEM_HIT);
      return 1;
    }
    // A dialog without the button leaves the key to the pane shown inside it.
    if (target == nullptr) {
      for (DialogWindow* child : std::vector<DialogWindow*>(window.children)) {
        if (Live(child) && child->visible && DefaultHandling(*child, item, code, extra) != 0) return 1;
      }
    }
  }
  return 0;
}

void Ui::AnswerInPalette(DialogWindow* palette) {
  while (!script_.empty() && Live(palette) != nullptr) Perform(*palette, script_.Take());
}

void Ui::AnswerInPanels() {
  using Kind = UserAction::Kind;
  while (!script_.empty()) {
    const UserAction& next = script_.front();
    if ((next.kind != Kind::kClickCell && next.kind != Kind::kOpenCell && next.kind != Kind::kDragCell &&
         next.kind != Kind::kScrollGrid) ||
        panels_.FindGrid(next.item, [](const GridPane& pane) { return platform::IsWindowVisible(pane.window) != 0; }) ==
            nullptr)
      return;
    PanelAction(script_.Take());
  }
}

void Ui::ChooseInkPaletteEntry(InkRef entry) {
  Documents& documents = host_.documents();
  Document* document = documents.current();
  const Ink* ink = document != nullptr ? documents.FindInk(entry) : nullptr;
  if (ink == nullptr) return;
  const uint32_t type = ink->type;
  documents.SetCurrentInk(*document, documents.inkPalette().target, entry);
  OpenInkPanel(type);
  for (DialogWindow* palette : std::vector<DialogWindow*>(palettes_)) {
    if (Live(palette)) Event(*palette, 0, TM_DIALOG_INK_CHOICE, &entry);
  }
}

void Ui::PerformAnywhere(const UserAction& action) {
  if (DialogWindow* top = ModalTop()) {
    Perform(*top, action);
    return;
  }
  if (AnywhereAction(action, nullptr)) return;
  NoteMissing("item " + std::to_string(action.item) + " outside any dialog");
}

bool Ui::AnywhereAction(const UserAction& action, DialogWindow* window) {
  using Kind = UserAction::Kind;
  // A cell of a dialog's drawn grid is its row.
  if ((action.kind == Kind::kClickCell || action.kind == Kind::kOpenCell) && window != nullptr) {
    if (DialogItem* grid = window->Item(action.item); grid != nullptr && grid->kind == DialogItemKind::kDrawnList) {
      UserAction row = action;
      row.kind = action.kind == Kind::kOpenCell ? Kind::kOpenRow : Kind::kClickRow;
      row.through.empty() ? RowAction(*window, *grid, row) : TrackRowAction(*window, *grid, row);
      return true;
    }
  }
  if (PanelAction(action)) return true;
  switch (action.kind) {
    case Kind::kChooseMenu: ChooseMenuItem(action.menu, action.text); return true;
    case Kind::kSetModifiers: modifiers_ = action.modifiers; return true;
    case Kind::kAdvanceClock:
      script_.now_ += action.milliseconds;
      host_.messages().Idle();
      if (window != nullptr && Live(window)) Event(*window, 0, TM_DIALOG_IDLE);
      return true;
    default: return false;
  }
}

bool Ui::PanelAction(const UserAction& action) {
  using Kind = UserAction::Kind;
  const std::string what = "panel " + std::to_string(action.item);
  switch (action.kind) {
    case Kind::kClickCell:
    case Kind::kOpenCell:
      if (!panels_.ClickCell(action.item, int32_t(action.value), action.kind == Kind::kOpenCell)) {
        NoteMissing("cell " + std::to_string(int32_t(action.value)) + " of grid " + std::to_string(action.item));
      }
      return true;
    case Kind::kScrollGrid:
      if (!panels_.ScrollGrid(action.item, uint32_t(action.value)))
        NoteMissing("the scroll bar of grid " + std::to_string(action.item));
      return true;
    case Kind::kDragCell: {
      // The press is the grid's; the pointer leaves the palette (off the
      // page) and goes on over the page to the point it is let go at.
      const FixedPoint to{DoubleToFixed(action.point[1]), DoubleToFixed(action.point[0])};
      const FixedPoint from{to.v - IntToFixed(400), to.h - IntToFixed(600)};
      mouse_.Clear();
      mouse_.HoldDownAt(from);
      for (int32_t i = 1; i <= 4; ++i)
        mouse_.MoveTo(FixedPoint{Fixed(from.v + (to.v - from.v) / 4 * i), Fixed(from.h + (to.h - from.h) / 4 * i)});
      mouse_.Release(to);
      const bool pressed = panels_.ClickCell(action.item, int32_t(action.value), false);
      mouse_.FinishDrag();
      if (!pressed)
        NoteMissing("cell " + std::to_string(int32_t(action.value)) + " of grid " + std::to_string(action.item));
      return true;
    }
    case Kind::kClosePanel: {
      Panel* panel = action.item != 0         ? panels_.FindById(uint32_t(action.item))
                     : panels_.open().empty() ? nullptr
                                              : panels_.open().back();
      if (panel != nullptr) {
        panels_.Close(panel, int32_t(action.value));
        return true;
      }
      // Else the user closes the open palette of that dialog id.
      const auto palette = std::find_if(palettes_.begin(), palettes_.end(), [&](const DialogWindow* open) {
        return action.item != 0 && open->id == action.item && !open->closed;
      });
      palette != palettes_.end() ? Dispose(*palette) : NoteMissing(what);
      return true;
    }
    case Kind::kTearOffPanel: {
      Panel* panel = panels_.FindById(uint32_t(action.item));
      if (panel == nullptr || !panel->modal) {
        NoteMissing(what);
        return true;
      }
      SetWindowPos(panel->window, nullptr, int(action.point[0]), int(action.point[1]), 0, 0,
                   platform::SWP_NOSIZE | platform::SWP_NOZORDER);
      panels_.Close(panel, 1);
      return true;
    }
    case Kind::kDockPanel:
      if (!panels_.Dock(panels_.FindById(uint32_t(action.item)))) NoteMissing(what);
      return true;
    case Kind::kChooseTab: {
      Panel* panel = action.item != 0         ? panels_.FindById(uint32_t(action.item))
                     : panels_.open().empty() ? nullptr
                                              : panels_.open().back();
      if (panel == nullptr || !Panels::ChooseTab(panel->window, int32_t(action.value))) {
        NoteMissing("tab " + std::to_string(int32_t(action.value)) + " of " + what);
      }
      return true;
    }
    case Kind::kUndockPanel:
      if (!panels_.Undock(panels_.FindById(uint32_t(action.item)))) NoteMissing(what);
      return true;
    case Kind::kDropObjects: {
      // The keys the script holds count while the drop is taken in.
      struct HeldKeys {
        uint32_t& modifiers;
        uint32_t before;
        ~HeldKeys() { modifiers = before; }
      } held{modifiers_, modifiers_};
      modifiers_ |= action.modifiers;
      bool taken = false;
      const std::string where = "a drop on grid " + std::to_string(action.item);
      if (!panels_.DropOnGrid(action.item, int32_t(action.value), &taken)) {
        // Not a grid: an item of an open palette takes the drop (cell 0).
        if (action.value == 0 && DropOnPaletteItem(action.item, &taken)) {
          if (!taken) NoteMissing("a drop on item " + std::to_string(action.item) + " that takes the objects");
          return true;
        }
        // Or a row of a palette's list.
        if (action.value > 0 && DropOnPaletteList(action.item, int32_t(action.value), &taken)) {
          if (!taken)
            NoteMissing("a drop on row " + std::to_string(int32_t(action.value)) + " of item " +
                        std::to_string(action.item) + " that takes the objects");
          return true;
        }
        // Or an entry of the stroke window's list of arrowheads.
        if (action.value > 0 && DropArrowheadPair(action.item, int32_t(action.value), &taken)) {
          if (!taken) NoteMissing("a drop on item " + std::to_string(action.item) + " that takes the arrowheads");
          return true;
        }
        NoteMissing(where);
      } else if (!taken) {
        NoteMissing(where + " that takes the objects");
      }
      return true;
    }
    default: return false;
  }
}

void Ui::Perform(DialogWindow& window, const UserAction& action) {
  using Kind = UserAction::Kind;
  if (AnywhereAction(action, &window)) return;
  switch (action.kind) {
    case Kind::kChoosePicture: ChoosePanelPicture(window, int32_t(action.value)); return;
    case Kind::kResizeDialog:
      if (action.item != window.id) {
        NoteMissing("a resize of dialog " + std::to_string(action.item) + " in dialog " + std::to_string(window.id));
        return;
      }
      ResizeDialog(window, int32_t(action.point[0]), int32_t(action.point[1]));
      return;
    case Kind::kSavePicture:
      if (action.item != window.id) {
        NoteMissing("a picture of dialog " + std::to_string(action.item) + " in dialog " + std::to_string(window.id));
        return;
      }
      SavePicture(window);
      return;
    case Kind::kPreviewStep:
      if (action.item != window.id) {
        NoteMissing("preview steps of dialog " + std::to_string(action.item) + " in dialog " +
                    std::to_string(window.id));
        return;
      }
      GivePreviewSteps(window, int32_t(action.value));
      return;
    case Kind::kSelectObjects:
      // The document's selection can change under an open dialog (another
      // window's doing); the dialogs listening hear of it.
      if (const std::string problem = Play(action); !problem.empty()) NoteMissing(problem);
      return;
    case Kind::kPressKey: {
      // A key answered for an item goes to that item, which the user focused.
      if (action.item != 0) {
        const DialogItem* focused = window.Item(action.item);
        // An item of a pane shown inside this dialog takes its keys there.
        for (DialogWindow* child : focused == nullptr ? window.children : std::vector<DialogWindow*>{}) {
          if (child->visible && child->Item(action.item) != nullptr) {
            Perform(*child, action);
            return;
          }
        }
        if (focused == nullptr || !focused->visible || !focused->enabled) {
          NoteMissing(UnreachableItem(host_, window, action.item));
          return;
        }
        window.focus = action.item;
      }
      // A field in focus moves its caret on the arrow, Home and End keys.
      if (DialogItem* field = window.Item(window.focus))
        MoveEditCaret(*field, action.key, action.modifiers ? action.modifiers : modifiers_);
      DialogKeyRecord key{0, action.key, action.modifiers ? action.modifiers : modifiers_};
      Event(window, window.focus, TM_DIALOG_KEY_DOWN, &key);
      if (Live(&window)) CallProc(window, window.focus, TM_DIALOG_KEY_UP, &key);
      return;
    }
    default: break;
  }
  DialogItem* item = window.Item(action.item);
  if (item == nullptr) {
    // An item of a dialog shown inside this one (a pane) is in reach too.
    for (DialogWindow* child : window.children) {
      if (child->visible && child->Item(action.item) != nullptr) {
        Perform(*child, action);
        return;
      }
    }
  }
  // The user cannot reach an item that is not there, hidden or disabled.
  if (item == nullptr || !item->enabled || !item->visible) {
    NoteMissing(UnreachableItem(host_, window, action.item));
    return;
  }
  window.focus = item->id;
  // The user sees the document's strokes as they are now.
  if (item->strokeChooser) RefreshStrokeEntries(*item);
  switch (action.kind) {
    case Kind::kPressItem:
      if (item->kind == DialogItemKind::kCheckBox) item->value = item->value != 0.0 ? 0.0 : 1.0;
      if (item->kind == DialogItemKind::kRadio) CheckRadio(window, *item);
      if (IsButtonLike(item->kind) || item->kind == DialogItemKind::kUserDrawn ||
          (item->kind == DialogItemKind::kPicture && item->picture != 0)) {
        Event(window, item->id, TM_DIALOG_ITEM_HIT);
      }
      return;
    case Kind::kTypeText:
      if (action.text.empty() && !action.typed.empty()) {
        NoteMissing("typing \"" + action.typed + "\", which the host's characters cannot hold, into item " +
                    std::to_string(item->id) + " of dialog " + std::to_string(window.id));
        return;
      }
      if (item->kind == DialogItemKind::kPopup || item->kind == DialogItemKind::kTab) {
        // A popup or a row of tabs takes no typing: the text names the entry
        // (the tab) the user picks.
        const size_t entry = PopupEntryNamed(*item, action.text);
        if (entry == 0) {
          const std::string names = EntryNames(*item);
          NoteMissing("entry \"" + action.text + "\" of " + (item->kind == DialogItemKind::kTab ? "tab" : "popup") +
                      " item " + std::to_string(item->id) + " of dialog " + std::to_string(window.id) +
                      " (its entries: " + (names.empty() ? "none" : names) + ")");
          return;
        }
        UserAction choose(Kind::kSetValue, item->id);
        choose.value = double(entry);
        Perform(window, choose);
        return;
      }
      // A button takes no typing: what the user meant is not done, and the
      // run must not go on as if it were.
      if (IsButtonLike(item->kind)) {
        NoteMissing("typing \"" + action.text + "\" into button item " + std::to_string(item->id) + " of dialog " +
                    std::to_string(window.id));
        return;
      }
      if (item->readOnly) return;
      TypeIntoItem(*item, action.text);
      Event(window, item->id, TM_DIALOG_CHANGED);
      return;
    case Kind::kSetValue:
      if (item->kind == DialogItemKind::kTab) {
        // The user shows another tab.
        if (item->value == action.value) return;
        item->value = action.value;
        PushItem(window, *item);
        Event(window, item->id, TM_DIALOG_TAB_CHANGED);
        return;
      }
      if (item->kind == DialogItemKind::kColor) {
        if (action.value < 0 || action.value > 0xFFFFFF) {
          NoteMissing("colour " + std::to_string(action.value) + " of item " + std::to_string(item->id));
          return;
        }
        SetColorItemValue(host_.procs(), *item, uint32_t(action.value));
        Event(window, item->id, TM_DIALOG_ITEM_CHANGED);
        return;
      }
      // A stroke chooser is played by its entries, as other pop-ups are; it
      // holds the stroke of the entry.
      if (item->strokeChooser && StrokeAtEntry(*item, action.value) == 0.0) {
        const std::string names = EntryNames(*item);
        char place[32];
        std::snprintf(place, sizeof place, "%g", action.value);
        NoteMissing("entry " + std::string(place) + " of stroke chooser " + std::to_string(item->id) + " of dialog " +
                    std::to_string(window.id) + " (its entries: " + (names.empty() ? "none" : names) + ")");
        return;
      }
      item->value = item->strokeChooser ? StrokeAtEntry(*item, action.value) : action.value;
      if (item->kind == DialogItemKind::kEdit || item->kind == DialogItemKind::kCombo) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", int(item->decimals), action.value);
        item->text = text;
        item->typed = true;
      }
      Event(window, item->id, TM_DIALOG_CHANGED);
      if (Live(&window) && !window.closed) Event(window, item->id, TM_DIALOG_ITEM_HIT);
      return;
    case Kind::kScrollList:
    case Kind::kClickRow:
    case Kind::kOpenRow: RowAction(window, *item, action); return;
    case Kind::kClickColumn:
      if (item->kind == DialogItemKind::kList && item->window != nullptr) {
        platform::ClickListViewColumn(item->window, int(action.value));
      } else {
        NoteMissing("the column header " + std::to_string(int(action.value)) + " of item " + std::to_string(item->id));
      }
      return;
    case Kind::kDropDown: DropDownAction(window, *item, action); return;
    case Kind::kOpenItemMenu: ItemMenuAction(window, *item, action); return;
    case Kind::kAskHelp: AskItemHelp(window, *item, int32_t(action.value), action.rowX); return;
    case Kind::kItemPointer: ItemPointerAction(window, *item, action); return;
    case Kind::kDragListRows: {
      ListRowDrag drag;
      drag.palette = window.id;
      drag.item = item->id;
      drag.from = int32_t(action.value);
      drag.above = action.point[1] != 0;
      drag.modifiers = action.modifiers;
      drag.restMs = uint32_t(action.milliseconds);
      // A number past the list's rows that names another shown item of the
      // dialog is that item.
      const int32_t onto = int32_t(action.point[0]);
      const DialogItem* other = onto > item->list.count && onto != item->id ? window.Item(onto) : nullptr;
      if (other != nullptr && other->visible) {
        drag.onItem = onto;
      } else {
        drag.to = onto;
      }
      const std::string missing = DragRowsInDialog(host_, &window, drag);
      if (!missing.empty()) NoteMissing(missing);
      return;
    }
    default: return;
  }
}

// The user presses the arrow of a toolbar's drop-down button, as a mouse
// would, and chooses in the menu the button shows.
void Ui::DropDownAction(DialogWindow& /*window*/, DialogItem& item, const UserAction& action) {
  using namespace platform;
  const WPARAM button = WPARAM(int32_t(action.value));
  RECT r{};
  TBBUTTON record{};
  const LRESULT index = item.window != nullptr ? SendMessageA(item.window, TB_COMMANDTOINDEX, button, 0) : -1;
  if (item.kind != DialogItemKind::kToolbar || index < 0 ||
      !SendMessageA(item.window, TB_GETBUTTON, WPARAM(index), LPARAM(&record)) ||
      (record.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) == 0 ||
      !SendMessageA(item.window, TB_GETRECT, button, LPARAM(&r))) {
    NoteMissing("the arrow of button " + std::to_string(button) + " of item " + std::to_string(item.id));
    return;
  }
  if (!action.text.empty()) {
    UserAction choose(UserAction::Kind::kChooseMenu);
    choose.menu = UserScript::kPopupMenu;
    choose.text = action.text;
    script_.actions_.push_front(std::move(choose));
  }
  if (action.picture >= 0) {
    UserAction choose(UserAction::Kind::kChoosePicture);
    choose.value = action.picture;
    script_.actions_.push_front(std::move(choose));
  }
  const size_t queued = script_.size();
  const size_t popups = shownPopups_.size();
  SendMessageA(item.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 1, (r.top + r.bottom) / 2));
  if (action.picture >= 0 && script_.size() == queued) {
    // No panel showed to take the choice.
    script_.Take();
    NoteMissing("picture " + std::to_string(action.picture) + " of the panel of button " + std::to_string(button));
  }
  if (action.text.empty()) return;
  // A menu that never showed, or one without the item, leaves the choice unmade.
  if (script_.size() == queued) script_.Take();
  if (shownPopups_.size() == popups || !NamesMenuItem(shownPopups_.back().chosen, action.text))
    NoteMissing("\"" + action.text + "\" in the menu of button " + std::to_string(button));
}

// The user opens a pop-up item's menu: the dialog readies the menu first,
// the menu shows as pop-ups do, and an enabled entry chosen in it is the
// dialog's command.
void Ui::ItemMenuAction(DialogWindow& window, DialogItem& item, const UserAction& action) {
  if (item.kind != DialogItemKind::kPopup) {
    // A button clicked in its middle pops up a menu of its own.
    UserAction click(UserAction::Kind::kItemPointer, item.id);
    click.value = 3;  // a press and release along its path, as {"at": [X, Y]} plays
    click.path = {{(item.rect.right - item.rect.left) / 2.0, (item.rect.bottom - item.rect.top) / 2.0}};
    const std::string problem = ContextPopup(
        action.text,
        [&] {
          const size_t before = shownPopups_.size();
          ItemPointerAction(window, item, click);
          // A button whose command pops the menu up shows it when pressed.
          if (shownPopups_.size() == before && Live(&window) &&
              (IsButtonLike(item.kind) || (item.kind == DialogItemKind::kPicture && item.picture != 0)))
            Event(window, item.id, TM_DIALOG_ITEM_HIT);
          return true;
        },
        "no pop-up menu from item " + std::to_string(item.id) + " of dialog " + std::to_string(window.id));
    if (!problem.empty()) NoteMissing(problem);
    return;
  }
  MenuNode* menu = item.kind == DialogItemKind::kPopup ? Live(item.source) : nullptr;
  if (menu == nullptr) {
    NoteMissing("the menu of item " + std::to_string(item.id) + " of dialog " + std::to_string(window.id));
    return;
  }
  const int32_t id = item.id;
  PaletteMenuRecord opening{menu};
  Event(window, id, TM_DIALOG_POPUP_OPENING, &opening);
  if (!Live(&window) || window.closed || Live(menu) == nullptr) return;
  if (!action.text.empty()) script_.ChoosePopupItemFirst(action.text);
  const size_t popups = shownPopups_.size();
  MenuNode* chosen = PopUp(menu, Point16{item.rect.bottom, item.rect.left});
  if (!action.text.empty() && shownPopups_.size() == popups) script_.Take();
  if (chosen == nullptr) {
    if (!action.text.empty())
      NoteMissing("enabled entry \"" + action.text + "\" of the menu of item " + std::to_string(id));
    return;
  }
  PaletteMenuCommandRecord command{chosen, chosen->number};
  Event(window, id, TM_DIALOG_POPUP_COMMAND, &command);
}

// The user picks a picture of a pop-up panel: the cell of its drawn list,
// after which the panel closes as pop-ups do.
void Ui::ChoosePanelPicture(DialogWindow& window, int32_t picture) {
  for (DialogItem& item : window.items) {
    if (item.kind != DialogItemKind::kDrawnList) continue;
    if (picture >= item.list.count) break;
    UserAction click(UserAction::Kind::kClickRow, item.id);
    click.value = picture + 1;
    RowAction(window, item, click);
    Close(&window, 1);
    return;
  }
  NoteMissing("picture " + std::to_string(picture) + " of dialog " + std::to_string(window.id));
}

// The user scrolls a drawn list, or clicks a row through the list's window
// as a mouse would, after scrolling it into view.
void Ui::RowAction(DialogWindow& window, DialogItem& item, const UserAction& action) {
  using namespace platform;
  const int32_t row = int32_t(action.value);
  if (item.kind == DialogItemKind::kList && item.window != nullptr && action.kind == UserAction::Kind::kClickRow &&
      row >= 1 && row <= int32_t(SendMessageA(item.window, LVM_GETITEMCOUNT, 0, 0))) {
    // A click on a list view's row selects it (and it alone).
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(item.window, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&none));
    LVITEMA chosen = none;
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(item.window, LVM_SETITEMSTATE, WPARAM(row - 1), LPARAM(&chosen));
    return;
  }
  if (item.kind != DialogItemKind::kDrawnList || item.window == nullptr || row < 1 || row > item.list.count) {
    NoteMissing("row " + std::to_string(row) + " of item " + std::to_string(item.id));
    return;
  }
  if (action.kind == UserAction::Kind::kScrollList) {
    SendToList(window, item, LB_SETTOPINDEX, WPARAM(row - 1), 0);
    return;
  }
  host_.procs().ScrollToListRow(&window, item.id, row);
  RECT cell{};
  SendToList(window, item, LB_GETITEMRECT, WPARAM(row - 1), LPARAM(&cell));
  const int32_t x =
      action.rowX >= 0 ? std::min<int32_t>(cell.left + action.rowX, cell.right - 1) : (cell.left + cell.right) / 2;
  const LPARAM at = MAKELPARAM(x, (cell.top + cell.bottom) / 2);
  const WPARAM keys = MK_LBUTTON | ((action.modifiers & kModifierShift) != 0 ? MK_SHIFT : 0) |
                      ((action.modifiers & kModifierControl) != 0 ? MK_CONTROL : 0);
  const HWND control = item.window;
  if (action.button == 1) {
    // A right click: the menu it shows takes the entry named (none: dismissed).
    const std::string problem = ContextPopup(
        action.text,
        [&] {
          SendMessageA(control, WM_RBUTTONDOWN, MK_RBUTTON, at);
          if (IsWindow(control)) SendMessageA(control, WM_RBUTTONUP, 0, at);
          return true;
        },
        "no pop-up menu from row " + std::to_string(row) + " of item " + std::to_string(item.id));
    if (!problem.empty()) NoteMissing(problem);
    return;
  }
  // Keys the button message cannot carry (Alt) are held around the click.
  const uint32_t held = modifiers_;
  modifiers_ = held | action.modifiers;
  SendMessageA(control, WM_LBUTTONDOWN, keys, at);
  modifiers_ = held;
  if (IsWindow(control)) SendMessageA(control, WM_LBUTTONUP, keys & ~MK_LBUTTON, at);
  if (action.kind == UserAction::Kind::kOpenRow && Live(&window) && !window.closed && IsWindow(control)) {
    SendMessageA(control, WM_LBUTTONDBLCLK, keys, at);
    if (IsWindow(control)) SendMessageA(control, WM_LBUTTONUP, keys & ~MK_LBUTTON, at);
  }
}

void Ui::TrackRowAction(DialogWindow& window, DialogItem& item, const UserAction& action) {
  using namespace platform;
  const int32_t row = int32_t(action.value);
  const auto shown = [&](int32_t cell) { return cell >= 1 && cell <= item.list.count; };
  if (item.kind != DialogItemKind::kDrawnList || item.window == nullptr || !shown(row)) {
    NoteMissing("row " + std::to_string(row) + " of item " + std::to_string(item.id));
    return;
  }
  const HWND control = item.window;
  // The middle of a row, scrolled into view first; off the list, left of it.
  const auto over = [&](int32_t cell) {
    if (!shown(cell)) return MAKELPARAM(-8, 0);
    host_.procs().ScrollToListRow(&window, item.id, cell);
    RECT rect{};
    SendToList(window, item, LB_GETITEMRECT, WPARAM(cell - 1), LPARAM(&rect));
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  };
  const WPARAM keys = MK_LBUTTON | ((action.modifiers & kModifierShift) != 0 ? MK_SHIFT : 0) |
                      ((action.modifiers & kModifierControl) != 0 ? MK_CONTROL : 0);
  const auto live = [&] { return Live(&window) != nullptr && !window.closed && IsWindow(control); };
  const uint32_t held = modifiers_;
  modifiers_ = held | action.modifiers;
  SendMessageA(control, WM_LBUTTONDOWN, keys, over(row));
  modifiers_ = held;
  for (const int32_t cell : action.through) {
    if (!live()) return;
    SendMessageA(control, WM_MOUSEMOVE, keys, over(cell));
  }
  if (live()) SendMessageA(control, WM_LBUTTONUP, keys & ~MK_LBUTTON, over(action.through.back()));
}

void Ui::NoteMissing(std::string what) {
  missing_.push_back(std::move(what));
  missingOrigins_.push_back(script_.lastOrigin());
}

void Ui::Snapshot(const DialogWindow& window, std::vector<ItemSnapshot>& into) const {
  into.clear();
  for (const DialogItem& item : window.items) {
    if (item.id == kRemovedItem) continue;
    into.push_back({item.id, item.kind, ShownItemText(item), item.value, item.enabled, item.visible});
  }
}

DialogWindow* Ui::FindPalette(uint32_t owner, int32_t stateId) const {
  for (DialogWindow* palette : palettes_) {
    if (palette->paletteOwner == owner && palette->paletteStateId == stateId) return palette;
  }
  return nullptr;
}

void Ui::RaisePalette(DialogWindow* palette) {
  const auto at = std::find(palettes_.begin(), palettes_.end(), palette);
  if (at == palettes_.end()) return;
  palettes_.erase(at);
  palettes_.push_back(palette);
}

CommandLineDialogs& CommandLineDialogSettings() {
  static CommandLineDialogs settings;
  return settings;
}

void Ui::GiveCommandLineAnswers(DialogWindow& window) {
  for (DialogAnswer& answer : CommandLineDialogSettings().answers) {
    if (window.closed || !Live(&window)) return;
    if (answer.dialog != 0 && answer.dialog != window.id) continue;
    DialogItem* item = window.Item(answer.item);
    if (item == nullptr || !item->enabled || !item->visible) continue;
    // A number out of the item's range (or no number) is refused, not
    // clamped: the command would not do what it says.
    if (const std::string refused = ValueRefusal(window, *item, answer.value); !refused.empty()) {
      answer.used = true;
      CommandLineDialogSettings().refusals.push_back(refused);
      continue;
    }
    char* end = nullptr;
    const double number = std::strtod(answer.value.c_str(), &end);
    const bool isNumber = !answer.value.empty() && *end == '\0' && std::isfinite(number);
    UserAction action(UserAction::Kind::kSetValue, item->id);
    switch (item->kind) {
      case DialogItemKind::kEdit:
      case DialogItemKind::kCombo:
        if (!item->numeric || !isNumber) action.kind = UserAction::Kind::kTypeText;
        action.text = answer.value;
        action.value = number;
        break;
      case DialogItemKind::kPopup:
      case DialogItemKind::kTab:
        // An entry (a tab) by its number or by its text.
        if (!isNumber && item->source != nullptr) {
          action.value = double(PopupEntryNamed(*item, answer.value));
          if (action.value == 0.0) continue;
        } else if (isNumber) {
          action.value = number;
        } else {
          continue;
        }
        break;
      case DialogItemKind::kCheckBox:
      case DialogItemKind::kRadio:
      case DialogItemKind::kSlider:
        if (!isNumber) continue;
        action.value = number;
        break;
      case DialogItemKind::kColor: {
        // "#RRGGBB" or the packed number.
        const bool hex = answer.value.size() == 7 && answer.value[0] == '#' &&
                         answer.value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex && !isNumber) continue;
        action.value = hex ? double(std::strtoul(answer.value.c_str() + 1, nullptr, 16)) : number;
        break;
      }
      default: continue;  // buttons and texts take no value
    }
    answer.used = true;
    Perform(window, action);
  }
}

void Ui::SaveOpenPalettePictures() {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty()) return;
  SaveOpenedPictures();
  // The palettes first, so that their pictures keep their numbers; then the
  // panes shown inside them, each a picture of its own.
  // Palettes hidden from the view are not on the screen, nor what they show.
  std::vector<DialogWindow*> windows;
  for (DialogWindow* palette : palettes_)
    if (std::find(hiddenPalettes_.begin(), hiddenPalettes_.end(), palette) == hiddenPalettes_.end())
      windows.push_back(palette);
  for (size_t i = 0; i < windows.size(); ++i) {
    if (Live(windows[i]) == nullptr) continue;
    for (DialogWindow* child : windows[i]->children) {
      // A page of another tab than the one shown is drawn as it shows.
      if (Live(child) != nullptr && child->window != nullptr &&
          (child->placement != 0 || platform::IsWindowVisible(child->window)))
        windows.push_back(child);
    }
  }
  for (DialogWindow* palette : windows) {
    if (Live(palette) == nullptr || palette->window == nullptr) continue;
    const std::string name = SnapshotName(*palette, "-end");
    const std::filesystem::path picture = settings.snapshotFolder / (name + ".png");
    // Every item draws again, and the texts it draws are kept.
    const std::optional<std::vector<platform::GdiCall>> drawn = SaveDrawnDialogPng(*palette, picture.string());
    if (!drawn) {
      settings.problems.push_back(picture.string() + ": cannot write the palette's picture");
      continue;
    }
    settings.snapshots.push_back(picture);
    std::string texts;
    for (const platform::GdiCall& call : *drawn) {
      if ((call.name == "DrawTextA" || call.name == "TextOutA") && !call.text.empty()) texts += call.text + "\n";
    }
    const std::filesystem::path list = settings.snapshotFolder / (name + ".txt");
    if (platform::WriteWholeFile(list.string(), texts) != 0)
      settings.problems.push_back(list.string() + ": cannot write the palette's texts");
    const std::filesystem::path items = settings.snapshotFolder / (name + ".json");
    // A palette's frame says who it is, as the host asks it.
    const std::optional<PaletteInfoRecord> identity =
        palette->paletteOwner != 0 ? AskPaletteInfo(*palette) : std::nullopt;
    if (platform::WriteWholeFile(items.string(), ItemsText(*palette, *drawn, identity ? &*identity : nullptr)) != 0)
      settings.problems.push_back(items.string() + ": cannot write the palette's items");
  }
  panels_.SaveEndPictures();
  // The main window as it stands: what tools drew on it over the view (a
  // brush outline under the pointer) shows there.
  SaveMainWindowPicture(host_, MainWindow());
  SaveDocumentWindowLayout();
}

void Ui::SaveViewPlace() {
  const CommandLineDialogs& settings = CommandLineDialogSettings();
  const HostContext* context = host_.globals().hostContext;
  if (!settings.snapshotFolder.empty() && context != nullptr && context->drawState != nullptr &&
      context->drawState->viewTransformed != 0) {
    const Matrix& m = context->drawState->viewMatrix;
    const Document* document = host_.documents().current();
    const Page* page = document != nullptr ? host_.documents().FindPage(document->currentPage) : nullptr;
    const double left = page != nullptr ? FixedToDouble(page->rect.left) : 0;
    const double top = page != nullptr ? FixedToDouble(page->rect.top) : 0;
    const double zoom = m.m[0];
    // The inverse of ShowView's matrix: h = (left - tx) / zoom - left; the
    // page point at the middle of the view besides.
    const auto [width, height] = ViewSize();
    const nlohmann::json view{{"zoom", zoom},
                              {"scroll", {(left - m.m[6]) / zoom - left, (top - m.m[7]) / zoom - top}},
                              {"centre", {(left + width / 2 - m.m[6]) / zoom, (top + height / 2 - m.m[7]) / zoom}}};
    platform::WriteWholeFile((settings.snapshotFolder / "host-view.json").string(), view.dump(1) + "\n");
  }
}

void Ui::SaveDocumentWindowLayout() const {
  const CommandLineDialogs& settings = CommandLineDialogSettings();
  const DocumentWindowLayout& layout = documentWindow_;
  // Written only when panes or the rulers took bands of the window.
  if (settings.snapshotFolder.empty() || !layout.laidOut || layout.topBand.bottom == layout.topBand.top) return;
  const auto place = [](const Rect16& r) {
    return nlohmann::json{{"left", r.left}, {"top", r.top}, {"width", r.right - r.left}, {"height", r.bottom - r.top}};
  };
  const nlohmann::json items{{"1", place(layout.view)},
                             {"2", place(layout.scrollBar)},
                             {"7", place(layout.sideBand)},
                             {"8", place(layout.topBand)}};
  platform::WriteWholeFile((settings.snapshotFolder / "host-document-window.json").string(),
                           nlohmann::json{{"items", items}, {"rulers", layout.rulers}}.dump(1) + "\n");
}

std::optional<PaletteInfoRecord> Ui::AskPaletteInfo(DialogWindow& palette) {
  PaletteInfoRecord info{};
  CallProc(palette, 0, TM_GET_PALETTE_INFO, &info);
  info.title[sizeof info.title - 1] = '\0';
  if (info.owner == 0) return std::nullopt;
  return info;
}

std::string Ui::SnapshotName(const DialogWindow& window, const char* ending) const {
  std::string module = "host";
  if (window.ownerTool >= 0) module = host_.tools().Get(window.ownerTool)->name();
  char name[96];
  std::snprintf(name, sizeof name, "%02zu-%s-%d%s", CommandLineDialogSettings().snapshots.size() + 1, module.c_str(),
                int(window.id), ending);
  return name;
}

void Ui::SavePicture(DialogWindow& window) {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty()) return;
  const std::string name = SnapshotName(window, "");
  settings.snapshots.push_back(settings.snapshotFolder / (name + ".png"));
  WritePicture(window, name);
}

bool Ui::WritePicture(DialogWindow& window, const std::string& name) {
  CommandLineDialogs& settings = CommandLineDialogSettings();
  const std::filesystem::path path = settings.snapshotFolder / (name + ".png");
  const std::optional<std::vector<platform::GdiCall>> drawn = SaveDrawnDialogPng(window, path.string());
  if (!drawn) {
    settings.problems.push_back(path.string() + ": cannot write the dialog's picture");
    std::erase(settings.snapshots, path);
    return false;
  }
  // Beside the picture, the items a script answers by their ids.
  const std::filesystem::path items = settings.snapshotFolder / (name + ".json");
  if (platform::WriteWholeFile(items.string(), ItemsText(window, *drawn)) != 0)
    settings.problems.push_back(items.string() + ": cannot write the dialog's items");
  return true;
}

void Ui::SaveOpenedPicture(const DialogWindow* window) {
  const auto at = std::find_if(openedPictures_.begin(), openedPictures_.end(),
                               [window](const auto& opened) { return opened.first == window; });
  if (at == openedPictures_.end()) return;
  auto [opened, name] = std::move(*at);
  openedPictures_.erase(at);
  WritePicture(*opened, name);
}

void Ui::SaveOpenedPictures() {
  // Writing one may run the owner's drawing, which may open or close others.
  while (!openedPictures_.empty()) {
    auto [opened, name] = std::move(openedPictures_.front());
    openedPictures_.erase(openedPictures_.begin());
    if (Live(opened) != nullptr) {
      WritePicture(*opened, name);
    } else {
      std::erase(CommandLineDialogSettings().snapshots, CommandLineDialogSettings().snapshotFolder / (name + ".png"));
    }
  }
}

}  // namespace lm::host
