#include "flash_options_dialog.h"

#include <cstring>

#include "exportkit/ex_dialog.h"
#include "exportkit/export_driver.h"
#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "exportkit/options_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::flash {

using namespace lm::exportkit;
using Kind = lm::DialogItemKind;

namespace {

constexpr uint32_t kOptionsDialogCode = lm::FourCC("FLSH");

// Rectangles as top, left, bottom, right in dialog units.
constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kGroupBox, kItemGeneralGroup, {5, 5, 93, 221}, " General options "},
    {Kind::kText, kItemExportModeLabel, {27, 13, 43, 90}, "Export mode:"},
    {Kind::kPopup, kItemExportMode, {25, 93, 61, 213}, ""},
    {Kind::kText, kItemPageExportLabel, {49, 13, 65, 90}, "Page export:"},
    {Kind::kPopup, kItemPageExport, {47, 93, 83, 213}, ""},
    {Kind::kCheckBox, kItemAccurateStrokes, {69, 13, 85, 213}, "Accurate strokes (slower)"},
    {Kind::kGroupBox, kItemImageGroup, {98, 5, 166, 221}, " Image options "},
    {Kind::kText, kItemImageFormatLabel, {120, 10, 136, 92}, "Image format:"},
    {Kind::kPopup, kItemImageFormat, {118, 93, 154, 213}, ""},
    {Kind::kText, kItemJpegQualityLabel, {142, 13, 158, 90}, "JPEG quality:"},
    {Kind::kPopup, kItemJpegQuality, {140, 93, 212, 213}, ""},
    {Kind::kCheckBox, kItemSaveAsDefault, {175, 5, 191, 221}, "Save these settings as default"},
    {Kind::kButton, kItemDefault, {199, 5, 217, 55}, "Default"},
    {Kind::kButton, kItemCancel, {199, 117, 217, 167}, "Cancel"},
    {Kind::kButton, kItemOk, {199, 171, 217, 221}, "OK"},
};
constexpr lm::DialogTemplate kTemplate = {kOptionsDialogId,         "Flash Options", 226,        222,
                                          lm::ResourceList(kItems), kItemOk,         kItemCancel};

const FlashSettings kBuiltIn = DefaultSettings();

ControlDescription Entry(uint32_t id, uint32_t byte, uint32_t flags) {
  return {id, kValueUInt8, 1, const_cast<uint8_t*>(&kBuiltIn[byte]), flags};
}

// The bound bytes; the spare bytes travel with the record without a control.
const ControlDescription kControls[] = {
    Entry(kItemImageFormat, kImageFormat, kBindPopUp | 2),
    Entry(kItemJpegQuality, kJpegQuality, kBindPopUp | 4),
    Entry(kItemExportMode, kExportMode, kBindPopUp | 2),
    Entry(kItemPageExport, kPageExport, kBindPopUp | 2),
    Entry(kItemAccurateStrokes, kAccurateStrokes, kBindCheckBox),
    Entry(0, 13, 0),
    Entry(0, 14, 0),
    Entry(0, 15, 0),
    Entry(0, 16, 0),
    Entry(0, 17, 0),
    Entry(0, 18, 0),
};
static_assert(std::size(kControls) == 11);

struct Choices {
  int16_t item;
  const char* entries[4];
};
const Choices kChoices[] = {
    {kItemImageFormat, {"JPEG", "LossLess"}},
    {kItemJpegQuality, {"Best", "Fine", "Good", "Draft"}},
    {kItemExportMode, {"SWF Players", "SWF Editors"}},
    {kItemPageExport, {"File with frames", "Individual files"}},
};

bool TakeIfUsable(const void* data, int32_t size, FlashSettings& out) {
  // A stored settings block is raw bytes, checked field by field.
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!SettingsUsable(bytes, size)) return false;
  std::memcpy(out.data(), bytes, kSettingsSize);
  return true;
}

bool FromDocument(FlashSettings& out) {
  const lm::DocBlock block = Host().FindDocBlock(kOptionsDialogCode, kSettingsBlockId);
  return block != 0 && TakeIfUsable(Host().GetDocBlockData(block), Host().GetDocBlockSize(block), out);
}

bool FromPreferences(FlashSettings& out) {
  const lm::PrefBlock block = Host().FindPrefBlock(kOptionsDialogCode, kSettingsBlockId, lm::kAnyPrefBlockSize);
  return block != 0 && TakeIfUsable(Host().GetPrefBlockData(block), Host().GetPrefBlockSize(block), out);
}

void Enable(lm::DialogWindow* window, int32_t item, bool on) {
  on ? Host().EnableDialogItem(window, item) : Host().DisableDialogItem(window, item);
}

}  // namespace

const lm::DialogTemplate& OptionsDialogTemplate() { return kTemplate; }

bool LoadStoredSettings(FlashSettings& out, bool preferencesFirst) {
  if (preferencesFirst) return FromPreferences(out) || FromDocument(out);
  return FromDocument(out) || FromPreferences(out);
}

void StoreSettings(const FlashSettings& settings, bool alsoAsDefault) {
  FlashSettings sealed = settings;
  SealSettings(sealed);
  lm::DocBlock doc = Host().FindDocBlock(kOptionsDialogCode, kSettingsBlockId);
  if (doc == 0) doc = Host().NewDocBlock(kOptionsDialogCode, kSettingsBlockId);
  if (doc != 0 && Host().SetDocBlockSize(doc, kSettingsSize) != 0)
    std::memcpy(Host().GetDocBlockData(doc), sealed.data(), kSettingsSize);
  if (!alsoAsDefault) return;
  lm::PrefBlock pref = Host().FindPrefBlock(kOptionsDialogCode, kSettingsBlockId, lm::kAnyPrefBlockSize);
  if (pref == 0) pref = Host().NewPrefBlock(kOptionsDialogCode, kSettingsBlockId);
  if (pref != 0 && Host().SetPrefBlockSize(pref, kSettingsSize) != 0)
    std::memcpy(Host().GetPrefBlockData(pref), sealed.data(), kSettingsSize);
}

bool ResolveReplayedSettings(const uint8_t* given, FlashSettings& out) {
  if (given == nullptr) return false;
  FlashSettings stored = kBuiltIn;
  LoadStoredSettings(stored, false);
  std::memcpy(out.data(), given, kSettingsSize);
  bool replaced = false;
  for (const ControlDescription& entry : kControls) {
    const auto byte = static_cast<size_t>(static_cast<const uint8_t*>(entry.value) - kBuiltIn.data());
    if (out[byte] == 255 || out[byte] == 254) {
      out[byte] = out[byte] == 255 ? stored[byte] : kBuiltIn[byte];
      replaced = true;
    }
  }
  // A changed record no longer matches its check byte.
  if (replaced && OptionsCheckByteMatches(given, kSettingsSize) != 0) out[kSettingsSize - 1] = kOptionsNoCheckByte;
  return SettingsUsable(out.data(), kSettingsSize);
}

bool HasSeveralExportablePages() {
  const int32_t count = GetPageCount();
  if (count <= 1) return false;
  int32_t exportable = 0;
  for (int32_t p = 1; p <= count && exportable < 2; ++p)
    if (PageHasExportableLayer(p) != 0) ++exportable;
  return exportable >= 2;
}

bool DocumentHasAnimatedObjects() {
  lm::PageService& pages = *Services().page;
  const int32_t count = pages.GetPageCount();
  for (int32_t p = 1; p <= count; ++p) {
    if (PageHasExportableLayer(p) == 0) continue;
    DocumentObjectIterator walk(pages.GetPageByIndex(p), 1, 1);
    lm::ObjectRef object = lm::kNoObject;
    ObjPosition position{};
    while (walk.Next(&object, &position) != 0) {
      if (Host().GetObjectKind(object) != lm::kObjectPlugin) continue;
      const auto owner = static_cast<uint32_t>(Host().GetObjectField(object, 32));
      if (owner == lm::FourCC("AnGf") || owner == lm::FourCC("CWEB")) return true;
    }
  }
  return false;
}

FlashOptionsDialog::FlashOptionsDialog(FlashSettings& buffer) : buffer_(buffer) {
  for (const ControlDescription& entry : kControls) {
    bindings_[bindingCount_].Set(entry, const_cast<uint8_t*>(kBuiltIn.data()), kBuiltIn.data());
    bindings_[bindingCount_].Rebase(buffer_.data());
    ++bindingCount_;
  }
}

int32_t FlashOptionsDialog::Run() {
  lm::DialogRecord record =
      lm::exportkit::OptionsDialogRecord(kOptionsDialogId, lm::Guarded<&FlashOptionsDialog::Procedure>, this);
  return Host().RunModalDialog(&record) != 0 ? 1 : 0;
}

int32_t FlashOptionsDialog::Procedure(lm::DialogWindow* window, int32_t item, uint32_t code, void* /*extra*/) {
  auto* dialog = static_cast<FlashOptionsDialog*>(Host().GetDialogUserData(window));
  if (dialog == nullptr) return 0;
  switch (code) {
    case lm::TM_DIALOG_INIT: dialog->Open(window); return 1;
    case lm::TM_DIALOG_ITEM_HIT: return dialog->ItemHit(window, item);
    default: return 0;
  }
}

ControlBinding* FlashOptionsDialog::Binding(int32_t item) {
  for (size_t i = 0; i < bindingCount_; ++i)
    if (bindings_[i].HasControl() && static_cast<int32_t>(bindings_[i].ControlId()) == item) return &bindings_[i];
  return nullptr;
}

void FlashOptionsDialog::Open(lm::DialogWindow* window) {
  for (const Choices& choice : kChoices) {
    lm::MenuHandle menu = Host().NewMenu("FLSHOPT", 0, 0);
    for (const char* text : choice.entries)
      if (text != nullptr) Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text, 0, 0), 0);
    lm::ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = choice.item;
    Host().InitPopupItem(window, choice.item, &source);
  }
  Host().InitCheckBoxItem(window, kItemAccurateStrokes);
  Host().InitCheckBoxItem(window, kItemSaveAsDefault);
  FlashSettings loaded = kBuiltIn;
  LoadStoredSettings(loaded, false);
  buffer_ = loaded;
  ToControls(window);
}

void FlashOptionsDialog::ToControls(lm::DialogWindow* window) {
  for (size_t i = 0; i < bindingCount_; ++i) bindings_[i].Transfer(window, true);
  UpdateControls(window);
}

void FlashOptionsDialog::FromControls(lm::DialogWindow* window) {
  for (size_t i = 0; i < bindingCount_; ++i) {
    bindings_[i].Transfer(window, false);
    bindings_[i].RepairValue();
  }
}

int32_t FlashOptionsDialog::ItemHit(lm::DialogWindow* window, int32_t item) {
  switch (item) {
    case kItemImageFormat:
    case kItemExportMode:
      if (ControlBinding* binding = Binding(item); binding != nullptr) {
        binding->Transfer(window, false);
        binding->RepairValue();
        item == kItemImageFormat ? OnImageFormat(window, binding->GetInt()) : OnExportMode(window, binding->GetInt());
      }
      return 1;
    case kItemDefault: {
      FlashSettings loaded = kBuiltIn;
      LoadStoredSettings(loaded, true);
      buffer_ = loaded;
      ToControls(window);
      return 1;
    }
    case kItemOk:
      FromControls(window);
      StoreSettings(buffer_, Host().GetDialogItemValue(window, kItemSaveAsDefault) != 0.0);
      return 0;  // the host closes the dialog with OK
    default: return 0;
  }
}

void FlashOptionsDialog::UpdateControls(lm::DialogWindow* window) {
  OnImageFormat(window, static_cast<int32_t>(Host().GetDialogItemValue(window, kItemImageFormat)));
  OnExportMode(window, static_cast<int32_t>(Host().GetDialogItemValue(window, kItemExportMode)));
  const bool special = DocumentHasAnimatedObjects();
  const bool enable = HasSeveralExportablePages() && !special;
  if (!enable) {
    // Animated objects are written as individual files whatever is shown;
    // a single page has only one file to write.
    Host().SetDialogItemValue(window, kItemPageExport, special ? 1.0 : 2.0);
  }
  Enable(window, kItemPageExportLabel, enable);
  Enable(window, kItemPageExport, enable);
}

void FlashOptionsDialog::OnImageFormat(lm::DialogWindow* window, int32_t value) {
  Enable(window, kItemJpegQuality, value != 2);
  Enable(window, kItemJpegQualityLabel, value != 2);
}

void FlashOptionsDialog::OnExportMode(lm::DialogWindow* window, int32_t value) {
  Enable(window, kItemAccurateStrokes, value == 1);
}

}  // namespace lm::flash
