#include "slice_properties.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exportkit/control_bindings.h"
#include "exportkit/message_text.h"
#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/image_io.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "slice_changes.h"
#include "slice_image_options.h"
#include "slice_layer.h"
#include "slice_objects.h"
#include "slice_option_summary.h"
#include "slice_record.h"
#include "slice_render.h"
#include "slicer_dialog_base.h"
#include "slicer_dialog_templates.h"
#include "slicer_messages.h"
#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

using namespace exportkit;

enum PropertiesField : size_t {
  kPropChangeIndex = 8,
  kPropIndex = 9,
  kPropName = 13,
  kPropAltText = 45,
  kPropTitle = 109,
  kPropSettingMode = 173,
  kPropFormat = 174,
  kPropQuality = 175,
  kPropAntiAliasing = 176,
  kPropOptions = 177,
};
constexpr uint8_t kPropertiesKind = 2;
constexpr uint32_t kMostIndex = 32;
constexpr uint32_t kIndexListLimit = 33;
constexpr size_t kNameCheckLength = 30;
constexpr size_t kTitleRoom = 64;

const std::array<uint8_t, kSlicePropertiesSize> kPropertiesDefaults = DefaultSlicePropertiesRecord();

uint8_t* PropertiesAt(size_t offset) { return const_cast<uint8_t*>(kPropertiesDefaults.data() + offset); }

const ControlDescription kPropertiesControls[] = {
    {kItemChangeIndex, kValueUInt8, 1, PropertiesAt(kPropChangeIndex), kBindCheckBox},
    {kItemNewIndex, kValueUInt32, 4, PropertiesAt(kPropIndex), kBindPopUp | kBindNumberAsText},
    {kItemSliceName, kValueText, 32, PropertiesAt(kPropName), kBindNumberAsText},
    {kItemAltText, kValueText, 64, PropertiesAt(kPropAltText), kBindNumberAsText},
    {kItemImageTitle, kValueText, 64, PropertiesAt(kPropTitle), kBindNumberAsText},
    {kItemSettingMode, kValueUInt8, 1, PropertiesAt(kPropSettingMode), kBindPopUp | 3},
    {kItemImageFormat, kValueUInt8, 1, PropertiesAt(kPropFormat), kBindPopUp | 3},
    {kItemJpegQuality, kValueUInt8, 1, PropertiesAt(kPropQuality), kBindPopUp | 4},
    {kItemAntiAliasing, kValueUInt8, 1, PropertiesAt(kPropAntiAliasing), kBindPopUp | 5},
    {0, kValueUInt32, 4, PropertiesAt(kPropOptions), 0},
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const MenuEntry kNames[] = {{kMsgDefaultName, "[default]"},
                            {kMsgCurrentText, "[current]"},
                            {0, "image_#"},
                            {0, "image_##"},
                            {0, "image_&"},
                            {0, "image_&&"},
                            {0, "[document]"},
                            {0, "[page]"},
                            {0, "[pagex]"}};
const MenuEntry kCurrent[] = {{kMsgCurrentText, "[current]"}};
const MenuEntry kModes[] = {{0, "Default options"}, {0, "Simple setting"}, {0, "Optimized"}};

const MenuDescription kPropertiesMenus[] = {
    {kItemSliceName, kNames, 9},
    {kItemAltText, kCurrent, 1},
    {kItemImageTitle, kCurrent, 1},
    {kItemSettingMode, kModes, 3},
    {kItemImageFormat, kImageFormatEntries, 3},
    {kItemJpegQuality, kJpegQualityEntries, 4},
    {kItemAntiAliasing, kAntiAliasingEntries, 5},
    {0, nullptr, 0},
};

void OnChangeIndex(ExDialog& dialog, int32_t on) { dialog.EnableControl(kItemNewIndex, on); }

// The options every slice without options of its own gets.
void OnPrefsDefaults(ExDialog& dialog, int32_t) {
  const SlicerPrefs prefs = LoadSlicerPrefs();
  dialog.SetControlNumber(kItemImageFormat, prefs.imageFormat);
  dialog.SetControlNumber(kItemJpegQuality, prefs.jpegQuality);
  dialog.SetControlNumber(kItemAntiAliasing, prefs.antiAliasing);
  SlicerDialog::OnImageFormat(dialog, prefs.imageFormat);
}

void OnSettingMode(ExDialog& dialog, int32_t mode);
void OnAntiAliasing(ExDialog& dialog, int32_t);
void OnOptimizedButton(ExDialog& dialog, int32_t);

const ItemHandlerEntry kPropertiesHandlers[] = {
    {kItemChangeIndex, &OnChangeIndex},
    {kItemImageFormat, &SlicerDialog::OnImageFormat},
    {kItemPrefsDefaults, &OnPrefsDefaults},
    {kItemSettingMode, &OnSettingMode},
    {kItemAntiAliasing, &OnAntiAliasing},
    {kItemOptimizedButton, &OnOptimizedButton},
    {0, nullptr},
};

constexpr uint8_t kModeSimple = 2, kModeOptimized = 3;
// The image format pop-up's GIF entry.
constexpr int32_t kSliceFormatGif = 3;
constexpr int32_t kOptimizerFlags = kImageIoPreviewDialog | kImageIoSourceIsPixelMap | kImageIoEncoder64;
constexpr int32_t kSimpleItems[] = {kItemImageFormat, kItemFormatLabel, kItemJpegQuality, kItemQualityLabel};
constexpr int32_t kSummaryItems[] = {kItemSummaryFrame, kItemSummary1, kItemSummary2, kItemSummary3,
                                     kItemOptimizedButton};

std::string TextAt(const uint8_t* record, size_t offset, size_t size) {
  return std::string(reinterpret_cast<const char*>(record + offset),
                     strnlen(reinterpret_cast<const char*>(record + offset), size));
}

void PutText(uint8_t* record, size_t offset, size_t size, const char* text) {
  CopyFixedText(reinterpret_cast<char*>(record + offset), uint32_t(size), text);
}

class PropertiesDialog final : public SlicerDialog {
 public:
  PropertiesDialog(bool several, uint32_t index, std::vector<uint32_t> numbers, ObjectRef slice)
      : SlicerDialog(kPropertiesDefaults.data(), kSlicePropertiesSize, PropertiesDialogTemplate()),
        several_(several),
        index_(index),
        numbers_(std::move(numbers)),
        slice_(slice) {}
  ~PropertiesDialog() override { DropPreview(); }
  PropertiesDialog(const PropertiesDialog&) = delete;
  PropertiesDialog& operator=(const PropertiesDialog&) = delete;

  uint32_t Word() { return LoadUnsigned<uint32_t>(record() + kPropOptions, kNativeOrder); }
  void SetWord(uint32_t word) { StoreUnsigned<uint32_t>(record() + kPropOptions, word, kNativeOrder); }
  int32_t Format() const { return int32_t(GetControlNumber(kItemImageFormat)); }

  void DropPreview() {
    if (previewPixels_ != nullptr) Host().FreeMemBlock(previewPixels_);
    previewPixels_ = nullptr;
    preview_ = PlanarImageRecord{};
  }

  // Which controls the mode shows: the format and quality of a simple
  // setting, or the summary of optimized options.
  void ShowOptionMode(int32_t mode) {
    const bool optimized = mode == kModeOptimized;
    for (int32_t item : kSimpleItems)
      optimized ? Host().HideDialogItem(window(), item) : Host().ShowDialogItem(window(), item);
    for (int32_t item : kSummaryItems)
      optimized ? Host().ShowDialogItem(window(), item) : Host().HideDialogItem(window(), item);
    if (optimized) {
      EnableControl(kItemAntiAliasing, 1);
      EnableControl(kItemAntiAliasingLabel, 1);
      ShowSummary();
      return;
    }
    const bool simple = mode == kModeSimple;
    for (int32_t item :
         {kItemPrefsDefaults, kItemImageFormat, kItemFormatLabel, kItemAntiAliasing, kItemAntiAliasingLabel})
      EnableControl(item, simple);
    EnableControl(kItemJpegQuality, simple && Format() != kSliceFormatGif);
    EnableControl(kItemQualityLabel, simple && Format() != kSliceFormatGif);
  }

  void ShowSummary() {
    if (Word() == 0) RunOptimizer();
    const OptionSummary summary = SummarizeImageOptions(Word(), Format() == kSliceFormatGif);
    Host().SetDialogItemText(window(), kItemSummary1, summary.label.c_str());
    Host().SetDialogItemText(window(), kItemSummary2, summary.line1.c_str());
    Host().SetDialogItemText(window(), kItemSummary3, summary.line2.c_str());
  }

  // The Image IO suite's own options dialog over a picture of the slice.
  void RunOptimizer() {
    if (previewPixels_ == nullptr && !several_ && slice_ > 0) {
      FixedRect bounds{};
      Host().GetObjectBounds(slice_, &bounds);
      MemBlock pixels = nullptr;
      PlanarImageRecord image{};
      const auto antiAliasing = int32_t(GetControlNumber(kItemAntiAliasing));
      if (RenderSliceImage(bounds, 0, &pixels, image, antiAliasing, 0, false) == 0 && pixels != nullptr) {
        image.pixels = static_cast<uint8_t*>(pixels);
        previewPixels_ = pixels;
        preview_ = image;
      }
    }
    if (previewPixels_ == nullptr) return;
    WebImageOptions options{};
    if (UnpackImageOptions(Word(), options) != 1) options = OptimizerStartRecord(Format() == kSliceFormatGif);
    SuiteBroker* broker = nullptr;
    void* table = nullptr;
    if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
        broker->AcquireSuite(kImageInOutSuiteName, kImageInOutSuiteVersion, &table) != 0 || table == nullptr)
      return;
    WebImageOptions chosen = options;
    PlanarImageRecord source = preview_;
    int32_t recognized = 0;
    uint32_t length = 0;
    const int32_t answer = static_cast<ImageInOutSuite*>(table)->ExportImage(&source, &chosen, FileSpec{}, nullptr,
                                                                             kOptimizerFlags, &recognized, &length);
    broker->ReleaseSuite(kImageInOutSuiteName, kImageInOutSuiteVersion);
    if (answer == 0) {
      SetWord(PackImageOptions(chosen));
    } else if (answer == -1) {
      // The suite has no options dialog to show: the user is told, not left waiting.
      TellNotAvailable("choose optimized image options", "the export preview dialog");
    }
  }

  const ControlDescription* GetControlDescription() const override { return kPropertiesControls; }
  const ItemHandlerEntry* GetItemHandlers() const override { return kPropertiesHandlers; }
  const MenuDescription* GetMenuDescription() const override { return kPropertiesMenus; }
  int32_t KeepsSettings() const override { return 0; }
  // The record is made from the slice before the run.
  void LoadOptions() override {}

  void SetTexts() override {
    SlicerDialog::SetTexts();
    char title[kTitleRoom + 16];
    std::snprintf(title, kTitleRoom, "%s", GetText(SlicerTextIdOf(kPropertiesDialogId), nullptr));
    const size_t length = std::strlen(title);
    if (several_) {
      std::snprintf(title + length, sizeof title - length, " - [...]");
    } else {
      std::snprintf(title + length, sizeof title - length, " - [%u]", index_);
    }
    Host().SetDialogItemText(window(), 0, title);
  }

  int32_t BuildMenus() override {
    int32_t result = SlicerDialog::BuildMenus();
    if (numbers_.size() < kIndexListLimit) {
      if (MenuHandle menu = Host().NewMenu("MNUX", 0, 0)) {
        for (uint32_t number : numbers_) AddMenuText(menu, std::to_string(number).c_str());
        ItemSource source{};
        source.menu = menu;
        source.ownsMenu = 1;
        source.itemId = kItemNewIndex;
        Host().InitComboItem(window(), kItemNewIndex, &source);
      } else {
        result = 0;
      }
    }
    // "Optimized" options belong to one slice.
    if (several_) {
      if (MenuHandle menu = Host().GetDialogItemMenu(window(), kItemSettingMode)) {
        if (MenuHandle item = Host().GetMenuItem(menu, 3)) Host().DisableMenuItem(item);
      }
    }
    return result;
  }

  void UpdateControls() override {
    OnImageFormat(*this, int32_t(GetControlNumber(kItemImageFormat)));
    ShowOptionMode(int32_t(GetControlNumber(kItemSettingMode)));
    if (several_) {
      DisableControl(kItemChangeIndex);
      DisableControl(kItemNewIndex);
    } else {
      EnableControl(kItemNewIndex, IsControlOn(kItemChangeIndex));
    }
  }

  int32_t Accept() override {
    char name[kNameCheckLength + 1] = {};
    Host().GetDialogItemText(window(), kItemSliceName, name, sizeof name);
    const std::string current = SlicerText(kMsgCurrentText), byDefault = SlicerText(kMsgDefaultName);
    if (name[0] == '\0') {
      if (MessageText(kMsgNoNameQuestion).AskYesNo() != 0) return 0;
      Host().SetDialogItemText(window(), kItemSliceName, current.c_str());
    } else if (several_ && name != current && name != byDefault && std::strpbrk(name, "#&") == nullptr) {
      if (MessageText(kMsgSameNameQuestion).AskYesNo() != 0) return 0;
      const std::string numbered = std::string(name) + "#";
      Host().SetDialogItemText(window(), kItemSliceName, numbered.c_str());
    }
    return SlicerDialog::Accept();
  }

 private:
  bool several_;
  uint32_t index_;
  std::vector<uint32_t> numbers_;
  ObjectRef slice_;
  MemBlock previewPixels_ = nullptr;
  PlanarImageRecord preview_{};
};

PropertiesDialog& Properties(ExDialog& dialog) {
  // These handlers belong to the properties dialog alone.
  return static_cast<PropertiesDialog&>(dialog);
}

void OnSettingMode(ExDialog& dialog, int32_t mode) { Properties(dialog).ShowOptionMode(mode); }
void OnAntiAliasing(ExDialog& dialog, int32_t) { Properties(dialog).DropPreview(); }
void OnOptimizedButton(ExDialog& dialog, int32_t) {
  Properties(dialog).RunOptimizer();
  Properties(dialog).ShowSummary();
}

std::vector<uint32_t> NumbersOf(MemBlock slices) {
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < SliceCount(slices); ++i) {
    if (const SliceRecord* record = GetSliceRecord(SliceAt(slices, i), true)) numbers.push_back(record->sliceNumber());
  }
  return numbers;
}

void TakeImageOptions(uint8_t* properties, const SliceRecord& from) {
  properties[kPropFormat] = from.bytes[kFieldImageFormat];
  properties[kPropQuality] = from.bytes[kFieldJpegQuality];
  properties[kPropAntiAliasing] = from.bytes[kFieldAntiAliasing];
  // A stored word may come from another writer: the dialog shows it in range.
  const uint32_t word = NormalizeImageOptionsWord(from.U32(kFieldOptimizedOptions));
  std::memcpy(properties + kPropOptions, &word, 4);
}

struct Changes {
  bool name = false;
  bool alt = false;
  bool title = false;
};

void Apply(ObjectRef slice, const uint8_t* properties, const Changes& changes) {
  SliceRecord* record = GetSliceRecord(slice, true);
  if (record == nullptr) return;
  PostSliceUndo(kUndoSliceRecordChanged, slice, *record, nullptr);
  Host().LockObject(slice);
  record->bytes[kFieldSettingMode] = properties[kPropSettingMode];
  record->bytes[kFieldImageFormat] = properties[kPropFormat];
  record->bytes[kFieldJpegQuality] = properties[kPropQuality];
  record->bytes[kFieldAntiAliasing] = properties[kPropAntiAliasing];
  std::memcpy(record->bytes + kFieldOptimizedOptions, properties + kPropOptions, 4);
  if (changes.name) {
    const std::string name = TextAt(properties, kPropName, 32);
    record->SetSliceName(name == SlicerText(kMsgDefaultName) ? "" : name.c_str());
  }
  if (changes.alt) PutText(record->bytes, kFieldAltText, kAltTextSize, TextAt(properties, kPropAltText, 64).c_str());
  if (changes.title)
    PutText(record->bytes, kFieldImageTitle, kImageTitleSize, TextAt(properties, kPropTitle, 64).c_str());
  if (record->bytes[kFieldCheckByte] != kNoCheckByte) record->bytes[kFieldCheckByte] = SliceCheckSum(record->bytes);
  Host().UnlockObject(slice);
}

}  // namespace

std::array<uint8_t, kSlicePropertiesSize> DefaultSlicePropertiesRecord() {
  std::array<uint8_t, kSlicePropertiesSize> record{};
  StoreUnsigned<uint32_t>(record.data() + kPropIndex, 1, kNativeOrder);
  record[kPropSettingMode] = 1;
  record[kPropFormat] = 1;
  record[kPropQuality] = 2;
  record[kPropAntiAliasing] = 2;
  SealSlicerRecord(record.data(), record.size(), kPropertiesKind, kByteOrderMark);
  return record;
}

int32_t EditSliceProperties(ObjectRef slice, MemBlock list, MemBlock allSlices) {
  std::array<uint8_t, kSlicePropertiesSize> values = kPropertiesDefaults;
  const std::string current = SlicerText(kMsgCurrentText), byDefault = SlicerText(kMsgDefaultName);
  const bool several = list != nullptr;
  const bool locked = !several && slice != 0;
  if (locked) Host().LockObject(slice);
  const SliceRecord* record = locked ? GetSliceRecord(slice, true) : nullptr;
  uint32_t index = 1;
  std::string shownName = current;
  if (record != nullptr) {
    index = record->sliceNumber();
    StoreUnsigned<uint32_t>(values.data() + kPropIndex, index, kNativeOrder);
    shownName = record->sliceName()[0] != '\0' ? TextAt(record->bytes, kFieldSliceName, kSliceNameSize) : byDefault;
    PutText(values.data(), kPropAltText, 64, TextAt(record->bytes, kFieldAltText, kAltTextSize).c_str());
    PutText(values.data(), kPropTitle, 64, TextAt(record->bytes, kFieldImageTitle, kImageTitleSize).c_str());
    values[kPropSettingMode] = record->bytes[kFieldSettingMode];
    TakeImageOptions(values.data(), values[kPropSettingMode] == 1 ? DefaultSliceRecord() : *record);
  } else {
    PutText(values.data(), kPropAltText, 64, current.c_str());
    PutText(values.data(), kPropTitle, 64, current.c_str());
  }
  PutText(values.data(), kPropName, 32, shownName.c_str());

  MemBlock ownList = allSlices == nullptr ? ListSlices(0, false, 0) : nullptr;
  PropertiesDialog dialog(several || record == nullptr, index, NumbersOf(allSlices != nullptr ? allSlices : ownList),
                          several ? 0 : slice);
  if (ownList != nullptr) Host().FreeMemBlock(ownList);
  std::memcpy(dialog.record(), values.data(), values.size());
  const int32_t accepted = dialog.RunModal();
  if (accepted != 0) {
    const uint8_t* result = dialog.record();
    const std::string name = TextAt(result, kPropName, 32);
    Changes changes;
    changes.alt = TextAt(result, kPropAltText, 64) != current;
    changes.title = TextAt(result, kPropTitle, 64) != current;
    changes.name = name != current && name != shownName;
    if (several) {
      for (uint32_t i = 0; i < SliceCount(list); ++i) Apply(SliceAt(list, i), result, changes);
    } else if (record != nullptr) {
      Apply(slice, result, changes);
      const uint32_t wanted = LoadUnsigned<uint32_t>(result + kPropIndex, kNativeOrder);
      // A typed index outside the slicer's range changes nothing.
      if (result[kPropChangeIndex] == 1 && wanted >= 1 && wanted <= kMostIndex && wanted != index)
        ExchangeSliceNumbers(index, wanted, nullptr);
    }
  }
  if (locked) Host().UnlockObject(slice);
  return accepted;
}

}  // namespace lm::webcutter
