// The options panel's type attributes: a font and a size combo box and six
// style buttons for each side, and Clear. Find-side changes restart the
// search pass only when they change what is searched for.
#include "find_options_panel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "find_ids.h"
#include "find_object_list.h"
#include "find_palette.h"
#include "find_records.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

DialogWindow* gPanel = nullptr;

// The style bit of each button, in item order.
constexpr uint8_t kStyleBits[] = {0x01, 0x02, 0x04, 0x08, 0x80, 0x10};
constexpr int32_t kFirstSizeString = 11655;
constexpr int32_t kLastSizeString = 11665;

struct FontLists {
  MenuHandle find;
  MenuHandle change;
};

int32_t AddFontToCombos(const uint8_t* name, void* data) {
  if (name == nullptr || name[0] == 0) return 0;
  // Vertical fonts of double-byte text are not offered.
  if (ModuleHostGlobals->doubleByteText != 0 && name[1] == '@') return 0;
  char text[32] = {};
  std::memcpy(text, name + 1, std::min<size_t>(name[0], 31));
  // The font walk's data is the lists this file passed in.
  auto* lists = static_cast<FontLists*>(data);
  for (MenuHandle menu : {lists->find, lists->change})
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text, 0, 0), -1);
  return 0;
}

void InitCombo(DialogWindow* panel, int32_t item, MenuHandle menu, bool numeric) {
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  source.numeric = numeric ? 1 : 0;
  source.minimum = 0.0;
  source.maximum = 1000.0;
  Host().InitComboItem(panel, item, &source);
}

MenuHandle SizeMenu() {
  MenuHandle menu = Host().NewMenu("FINDSIZES", 0, 0);
  for (int32_t id = kFirstSizeString; id <= kLastSizeString; ++id) {
    const std::string text = ToolString().FromResource(id).Text();
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, id), -1);
  }
  return menu;
}

// The style buttons show their style's picture on both rows; the host
// shows a button that is on pressed.
void SetStyleButtonPictures(DialogWindow* panel) {
  for (int32_t i = 0; i < 6; ++i) {
    Host().InitPictureButtonItem(panel, kItemFindStyles + i, kFirstStylePicture + 2 * i);
    Host().InitPictureButtonItem(panel, kItemChangeStyles + i, kFirstStylePicture + 2 * i);
  }
}

void InitPanel(DialogWindow* panel) {
  for (int32_t item : {kItemOr, kItemCopy, kItemClear}) Host().InitPushButtonItem(panel, item);
  FontLists fonts{Host().NewMenu("FINDFONTS", 0, 0), Host().NewMenu("CHANGEFONTS", 0, 0)};
  Host().ForEachFont(&AddFontToCombos, &fonts);
  InitCombo(panel, kItemFindFont, fonts.find, false);
  InitCombo(panel, kItemChangeFont, fonts.change, false);
  InitCombo(panel, kItemFindSize, SizeMenu(), true);
  InitCombo(panel, kItemChangeSize, SizeMenu(), true);
  SetStyleButtonPictures(panel);
  const FindObjectListHeader* list = GetFindObjectList();
  Host().InitDrawnListItem(panel, kItemCriteriaList, nullptr, 0, 0, kCriteriaRowHeight,
                           list != nullptr ? list->count : 0);
  for (int32_t item = kItemCriteriaList; item <= kItemLastAttribute; ++item) Host().HideDialogItem(panel, item);
}

std::string ItemText(int32_t item, int32_t size) {
  std::string text(size_t(size) + 1, '\0');
  if (gPanel != nullptr) Host().GetDialogItemText(gPanel, item, text.data(), size + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The host's font and number texts are length-prefixed.
std::string FromLengthPrefixed(const uint8_t* text) {
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ToLengthPrefixed(const std::string& given, uint8_t* text) {
  text[0] = uint8_t(std::min<size_t>(given.size(), 255));
  std::memcpy(text + 1, given.data(), text[0]);
}

std::string FontName(int16_t number) {
  if (number == 0) return "";
  uint8_t name[256] = {};
  Host().GetFontName(number, name);
  return FromLengthPrefixed(name);
}

int16_t FontNumber(const std::string& name) {
  uint8_t text[256] = {};
  ToLengthPrefixed(name, text);
  int16_t number = 0;
  Host().GetFontNumber(text, &number);
  return number;
}

std::string SizeText(double size) {
  if (size == 0) return "";
  uint8_t text[256] = {};
  Host().NumberToText(size, text);
  return FromLengthPrefixed(text);
}

double SizeValue(const std::string& given) {
  uint8_t text[256] = {};
  ToLengthPrefixed(given, text);
  return Host().TextToNumber(text);
}

void ClearAttributeCriteria(FindTextSpec& spec) {
  spec.findFont = spec.changeFont = 0;
  spec.findSize = spec.changeSize = 0;
  spec.findStyle = spec.changeStyle = 0;
  ShowAttributeCriteria();
  UpdateTextButtons();
}

}  // namespace

DialogWindow* OptionsPanelWindow() { return gPanel; }

void CreateOptionsPanel(DialogWindow* frame) {
  if (gPanel != nullptr) {
    Host().ShowDialogItem(gPanel, 0);
    return;
  }
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kOptionsDialog;
  record.proc = Guarded<&FindPaletteDialogProc>;
  // Under the control bar; the palette grows to hold it while it shows.
  const ChildPaneRecord place = MakeChildPane("FINDEXPAND", kPanePlacedBelow);
  gPanel = Host().CreateChildPane(frame, &record, &place);
  if (gPanel != nullptr) InitPanel(gPanel);
}

void DestroyOptionsPanel() {
  if (gPanel != nullptr) Host().HideDialogItem(gPanel, 0);
}

void ForgetOptionsPanel() { gPanel = nullptr; }

void ShowAttributeCriteria() {
  const FindTextSpec* spec = GetFindTextSpec();
  if (gPanel == nullptr || spec == nullptr) return;
  Host().SetDialogItemText(gPanel, kItemFindFont, FontName(spec->findFont).c_str());
  Host().SetDialogItemText(gPanel, kItemChangeFont, FontName(spec->changeFont).c_str());
  Host().SetDialogItemText(gPanel, kItemFindSize, SizeText(spec->findSize).c_str());
  Host().SetDialogItemText(gPanel, kItemChangeSize, SizeText(spec->changeSize).c_str());
  for (int32_t i = 0; i < 6; ++i) {
    Host().SetDialogItemValue(gPanel, kItemFindStyles + i, (spec->findStyle & kStyleBits[i]) != 0 ? 1 : 0);
    Host().SetDialogItemValue(gPanel, kItemChangeStyles + i, (spec->changeStyle & kStyleBits[i]) != 0 ? 1 : 0);
  }
}

void UpdateClearButton() {
  const FindPrefs* prefs = GetFindPrefs();
  const FindTextSpec* spec = GetFindTextSpec();
  if (gPanel == nullptr || prefs == nullptr || spec == nullptr) return;
  bool enabled = false;
  if (prefs->objectMode == 0) {
    enabled = spec->findFont != 0 || spec->findSize != 0 || spec->findStyle != 0 || HasChangeAttributes(*spec);
  }
  enabled ? Host().EnableDialogItem(gPanel, kItemClear) : Host().DisableDialogItem(gPanel, kItemClear);
}

bool OptionsItemHit(int32_t item) {
  FindTextSpec* spec = GetFindTextSpec();
  const FindPrefs* prefs = GetFindPrefs();
  if (spec == nullptr || gPanel == nullptr) return false;
  if (item == kItemClear) {
    if (prefs != nullptr && prefs->objectMode == 0 && (HasFindCriteria(*spec) || HasChangeCriteria(*spec)))
      ClearAttributeCriteria(*spec);
    return true;
  }
  const bool findSide = item >= kItemFindStyles && item < kItemFindStyles + 6;
  const bool changeSide = item >= kItemChangeStyles && item < kItemChangeStyles + 6;
  if (!findSide && !changeSide) return false;
  const uint8_t bit = kStyleBits[item - (findSide ? kItemFindStyles : kItemChangeStyles)];
  uint32_t& style = findSide ? spec->findStyle : spec->changeStyle;
  // A style button is a toggle: a press turns it on or off.
  const bool on = Host().GetDialogItemValue(gPanel, item) == 0;
  Host().SetDialogItemValue(gPanel, item, on ? 1 : 0);
  if (on) {
    style |= bit;
    // A style turned on narrows the search; turned off it does not restart it.
    if (findSide) MarkSearchRestart();
  } else {
    style &= ~uint32_t(bit);
  }
  UpdateTextButtons();
  return true;
}

bool OptionsItemChanged(int32_t item) {
  FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr || gPanel == nullptr) return false;
  switch (item) {
    case kItemFindFont:
      spec->findFont = FontNumber(ItemText(item, 255));
      if (spec->findFont != 0) MarkSearchRestart();
      break;
    case kItemChangeFont: spec->changeFont = FontNumber(ItemText(item, 255)); break;
    case kItemFindSize: {
      const double size = SizeValue(ItemText(item, 20));
      // The same size typed again searches for what it did.
      if (size != spec->findSize) {
        spec->findSize = size;
        MarkSearchRestart();
      }
      break;
    }
    case kItemChangeSize: spec->changeSize = SizeValue(ItemText(item, 20)); break;
    default: return false;
  }
  UpdateTextButtons();
  return true;
}

}  // namespace lm::find
