// Dialogs that modules create through the platform layer (CreateDialogParamA,
// DialogBoxParamA) come from the same templates as the host's own dialogs: the
// module's DLGT resources. Each template is turned once into the platform's
// window-and-controls form and kept for the host's lifetime.
#include "host/platform_dialogs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"
#include "sdk/dialog_template.h"

namespace lm::host {
namespace {

// A text field's height: the dialog font's cell and the field's frame.
constexpr int kClosedComboHeight = 22;

struct ConvertedDialog {
  std::vector<platform::DialogItemTemplate> items;
  platform::DialogTemplate dialog;
};

std::map<std::pair<InstanceHandle, uint32_t>, std::unique_ptr<ConvertedDialog>>& Converted() {
  static std::map<std::pair<InstanceHandle, uint32_t>, std::unique_ptr<ConvertedDialog>> converted;
  return converted;
}

}  // namespace

Rect16 PlacedItemRect(const DialogTemplate& dialog, const DialogItemTemplate& item) {
  const Rect16& units = item.rect;
  if (!dialog.dialogUnits) return units;
  platform::RECT r{units.left, units.top, units.right, units.bottom};
  platform::MapDialogRect(nullptr, &r);
  if (item.pixelSize) {
    r.right = r.left + (units.right - units.left);
    r.bottom = r.top + (units.bottom - units.top);
  }
  return Rect16{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}

platform::SIZE PlacedDialogSize(const DialogTemplate& dialog) {
  platform::RECT r{0, 0, dialog.width, dialog.height};
  if (dialog.dialogUnits) platform::MapDialogRect(nullptr, &r);
  return platform::SIZE{r.right, r.bottom};
}

platform::DialogItemTemplate PlatformItem(DialogItemKind kind, int16_t id, const Rect16& rect, const char* text) {
  using namespace platform;
  platform::DialogItemTemplate out{};
  out.text = text;
  out.id = id;
  out.rect = RECT{rect.left, rect.top, rect.right, rect.bottom};
  out.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  switch (kind) {
    case DialogItemKind::kButton:
      out.className = "Button";
      out.style |= BS_PUSHBUTTON;
      break;
    case DialogItemKind::kCheckBox:
      out.className = "Button";
      out.style |= BS_AUTOCHECKBOX;
      break;
    case DialogItemKind::kRadio:
      out.className = "Button";
      out.style |= BS_AUTORADIOBUTTON;
      break;
    case DialogItemKind::kGroupBox:
      out.className = "Button";
      out.style |= BS_GROUPBOX;
      break;
    case DialogItemKind::kEdit: out.className = "Edit"; break;
    case DialogItemKind::kPopup:
    case DialogItemKind::kCombo:
      out.className = "ComboBox";
      // A pop-up's text is one of its entries; a combo box's is typed.
      out.style |= kind == DialogItemKind::kPopup ? platform::CBS_DROPDOWNLIST : platform::CBS_DROPDOWN;
      // A template gives a combo box the height of its dropped list; closed,
      // it is one field high and leaves the items below it in view.
      out.rect.bottom = std::min<platform::LONG>(out.rect.bottom, out.rect.top + kClosedComboHeight);
      break;
    case DialogItemKind::kList: out.className = "SysListView32"; break;
    case DialogItemKind::kDrawnList:
      out.className = kListBoxClass;
      out.style |= LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_MULTICOLUMN;
      break;
    case DialogItemKind::kTab: out.className = kTabControlClass; break;
    case DialogItemKind::kToolbar: out.className = kToolbarClass; break;
    case DialogItemKind::kUserDrawn:
      // The module draws it (WM_DRAWITEM becomes TM_DIALOG_DRAW_ITEM).
      out.className = "Button";
      out.style |= BS_OWNERDRAW;
      break;
    case DialogItemKind::kSlider:
    case DialogItemKind::kText:
    case DialogItemKind::kColor:
    case DialogItemKind::kPicture: out.className = "Static"; break;
  }
  return out;
}

namespace {

const DialogTemplate* FindTemplate(InstanceHandle instance, uint32_t id) {
  if (instance == nullptr) return nullptr;
  for (const BlobResource& blob : instance->blobs) {
    if (blob.id == id && blob.size == sizeof(DialogTemplate) && std::string_view(blob.type) == kDialogTemplateType) {
      return static_cast<const DialogTemplate*>(blob.data);
    }
  }
  return nullptr;
}

const platform::DialogTemplate* Lookup(platform::HINSTANCE instance, platform::LPCSTR name) {
  // Dialogs are named by number, as the modules' resources number them.
  if (!platform::IS_INTRESOURCE(name)) return nullptr;
  const uint32_t id = uint32_t(reinterpret_cast<uintptr_t>(name));
  auto& converted = Converted();
  const auto key = std::make_pair(instance, id);
  if (auto found = converted.find(key); found != converted.end()) return &found->second->dialog;
  const DialogTemplate* source = FindTemplate(instance, id);
  if (source == nullptr) return nullptr;
  auto result = std::make_unique<ConvertedDialog>();
  for (const DialogItemTemplate& item : source->items)
    result->items.push_back(PlatformItem(item.kind, item.id, PlacedItemRect(*source, item), item.text));
  result->dialog.title = source->title;
  const platform::SIZE size = PlacedDialogSize(*source);
  result->dialog.rect = platform::RECT{0, 0, size.cx, size.cy};
  result->dialog.style = platform::WS_POPUP | platform::WS_CAPTION;
  result->dialog.items = result->items.data();
  result->dialog.itemCount = int(result->items.size());
  return &converted.emplace(key, std::move(result)).first->second->dialog;
}

}  // namespace

void InstallDialogTemplateSource() { platform::SetDialogTemplateSource(&Lookup); }

void RemoveDialogTemplateSource() {
  platform::SetDialogTemplateSource({});
  Converted().clear();
}

}  // namespace lm::host
