// Options dialogs of the export modules. ExDialog runs one host dialog built
// from the module's template: it gives the title and the items their texts
// from the message table, fills pop-up menus from a description and hands
// the host's events to the concrete dialog. ExOptionsDialog binds every
// control to a field of a fixed-size options record, loads the record from
// the document's or the user's saved block, writes it to the controls, reads
// it back on OK and saves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "exportkit/control_bindings.h"
#include "sdk/procs/ui_types.h"

namespace lm::exportkit {

// Items every options dialog shares.
inline constexpr int32_t kItemOk = 24577;
inline constexpr int32_t kItemCancel = 24578;
inline constexpr int32_t kItemDefault = 24585;
inline constexpr int32_t kItemSaveAsDefault = 24833;

class ExDialog;

// The modal run of an options dialog of this module: placed by the host, in
// its standard size, with `data` handed to `proc`.
DialogRecord OptionsDialogRecord(int16_t id, DialogProc proc, void* data);

// A handler of an item, called with the item's new value.
struct ItemHandlerEntry {
  int32_t item;
  void (*handler)(ExDialog& dialog, int32_t value);  // null ends the table
};

// One entry of a pop-up: the text of a message (0: none), else the literal.
struct MenuEntry {
  uint32_t message;
  const char* literal;
};
// The picture pop-ups that the export dialogs share, their texts in the
// framework's message table.
inline constexpr MenuEntry kImageFormatMenu[] = {{0x610F, "Automatic"}, {0x6110, "JPEG"}, {0x6111, "GIF"}};
inline constexpr MenuEntry kJpegQualityMenu[] = {
    {0x6104, "Best"}, {0x6105, "Fine"}, {0x6106, "Good"}, {0x6107, "Draft"}};
inline constexpr MenuEntry kAntialiasingMenu[] = {
    {0x6109, "Finest"}, {0x610A, "Fine"}, {0x610B, "Medium"}, {0x610C, "Coarse"}, {0x610D, "None"}};

// The entries of one pop-up; a control id of 0 ends the table.
struct MenuDescription {
  uint32_t controlId;
  const MenuEntry* entries;
  uint32_t count;
};

class ExDialog {
 public:
  ExDialog() = default;
  virtual ~ExDialog() = default;
  ExDialog(const ExDialog&) = delete;
  ExDialog& operator=(const ExDialog&) = delete;

  virtual uint32_t GetOwnerCode() const = 0;
  virtual int16_t GetDialogId() const = 0;
  virtual uint32_t GetMessageBase() const = 0;
  virtual uint8_t GetRecordVersion() const = 0;
  // The message's text; "???" when it is missing and there is no default.
  virtual const char* GetText(uint32_t message, const char* defaultText) const;
  virtual void Init();
  virtual void OnClose(int32_t /*accepted*/) {}
  virtual void OnKey(uint32_t firstWord, uint32_t secondWord);
  virtual void OnItem(int32_t item);
  virtual int32_t Accept();
  virtual int32_t Dismiss() { return 1; }
  virtual void ResetToDefaults() {}
  virtual void ConvertControls();
  virtual void SetTexts();
  virtual int32_t BuildMenus();
  virtual const ControlDescription* GetControlDescription() const { return nullptr; }
  virtual const ItemHandlerEntry* GetItemHandlers() const { return nullptr; }
  virtual const MenuDescription* GetMenuDescription() const { return nullptr; }
  virtual int32_t KeepsSettings() const { return 1; }
  virtual void SaveOptions(int32_t /*asDefault*/) {}
  virtual void LoadOptions() {}
  virtual void TransferData(int32_t /*toControls*/) {}
  virtual void UpdateControls() {}
  void ReadControls() { TransferData(0); }
  int32_t WriteControls();
  virtual int32_t HandleEvent(int32_t item, uint32_t code, void* data);

  // Runs the dialog modally from the template of the module's instance:
  // 1 accepted, 0 cancelled (or no such template).
  int32_t RunModal();
  static int32_t DialogProc(DialogWindow* window, int32_t item, uint32_t code, void* data);

  DialogWindow* window() const { return window_; }
  void Attach(DialogWindow* window) { window_ = window; }
  uint32_t flags() const { return flags_; }
  void setFlags(uint32_t flags) { flags_ = flags; }

  bool HasItem(int32_t item) const;
  void SetControlNumber(int32_t item, int32_t value) { SetControlValue(item, value); }
  void SetControlValue(int32_t item, double value);
  double GetControlNumber(int32_t item) const;
  void EnableControl(int32_t item, int32_t enable);
  void DisableControl(int32_t item);
  int32_t IsControlEnabled(int32_t item) const;
  int32_t IsControlOn(int32_t item) const;
  int32_t AddMenuText(MenuHandle menu, const char* text);
  int32_t AddMenuMessage(MenuHandle menu, uint32_t message) { return AddMenuText(menu, GetText(message, nullptr)); }
  const ItemHandlerEntry* FindItemHandler(int32_t item) const;
  const ControlDescription* FindControlDescription(uint32_t controlId) const;
  // The message id of an item's text (or of the title for the dialog id).
  uint32_t MessageIdOf(uint32_t id) const;

 private:
  DialogWindow* window_ = nullptr;
  uint32_t flags_ = 0;
};

// Binds the controls to an options record of `size` bytes whose built-in
// defaults lie at `defaults` (the record the description's addresses point into).
class ExOptionsDialog : public ExDialog {
 public:
  ExOptionsDialog(const uint8_t* defaults, size_t size);
  ~ExOptionsDialog() override;

  void Init() override;
  void ResetToDefaults() override;
  void SaveOptions(int32_t asDefault) override;
  void LoadOptions() override;
  void TransferData(int32_t toControls) override;
  // 1 when the record may be used; out-of-range values are repaired in it.
  virtual int32_t ValidateRecord(uint8_t* record);
  virtual void InitValues();
  virtual void GetBuiltInDefaults(uint8_t* record) const;
  virtual int32_t UpgradeRecord(uint8_t* /*record*/) { return 0; }

  void BuildBindings();
  // The user's saved record into `record`; 0 when there is none that validates.
  int32_t LoadPrefDefaults(uint8_t* record);
  // Bound fields holding 255 take the user's saved default, those holding 254
  // the document's setting.
  void LoadSavedOptions();
  int32_t GetBlockId() const { return (int32_t(uint16_t(GetDialogId())) << 16) + GetRecordVersion(); }

  uint8_t* record() { return record_.get(); }
  size_t recordSize() const { return size_; }
  ControlBinding* BindingFor(int32_t controlId);

 private:
  // Copies a validating block's bytes into `out`; 0 when absent or unusable.
  int32_t TakeDocBlock(uint8_t* out);
  int32_t TakePrefBlock(uint8_t* out);
  // The document's record, else the user's, else the built-in defaults.
  void LoadChain(uint8_t* out);

  const uint8_t* defaults_;
  size_t size_;
  std::unique_ptr<uint8_t[]> record_;
  std::unique_ptr<ControlBinding[]> bindings_;
  size_t bindingCount_ = 0;  // the terminator not counted
};

}  // namespace lm::exportkit
