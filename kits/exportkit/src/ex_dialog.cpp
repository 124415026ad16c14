#include "exportkit/ex_dialog.h"

#include <cstring>

#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "exportkit/options_dialog.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::exportkit {

namespace {
constexpr uint16_t kKeyAccept = 0x0941;
constexpr uint16_t kKeyDismiss = 0x0901;
}  // namespace

const char* ExDialog::GetText(uint32_t message, const char* defaultText) const {
  const char* text = LookUpMessage(message);
  if (text != nullptr) return text;
  return defaultText != nullptr ? defaultText : kMissingText;
}

uint32_t ExDialog::MessageIdOf(uint32_t id) const { return (id & 0x2000) != 0 ? id : (id | GetMessageBase()); }

void ExDialog::Init() {
  ConvertControls();
  SetTexts();
  BuildMenus();
}

// The headless host builds items of the template's kinds; the check boxes
// the description binds are made host check boxes here, the pop-ups by
// BuildMenus.
void ExDialog::ConvertControls() {
  const ControlDescription* entry = GetControlDescription();
  for (; entry != nullptr && entry->controlId != kNoControl; ++entry) {
    if (entry->controlId != 0 && (entry->flags & kBindCheckBox) != 0)
      Host().InitCheckBoxItem(window_, int32_t(entry->controlId));
  }
  Host().InitCheckBoxItem(window_, kItemSaveAsDefault);
}

void ExDialog::SetTexts() {
  const auto id = uint32_t(uint16_t(GetDialogId()));
  if (id != 0) Host().SetDialogItemText(window_, 0, GetText(MessageIdOf(id), nullptr));
}

int32_t ExDialog::BuildMenus() {
  int32_t result = 1;
  for (const MenuDescription* menu = GetMenuDescription(); menu != nullptr && menu->controlId != 0; ++menu) {
    char name[16];
    std::snprintf(name, sizeof name, "MNU%X", menu->controlId);
    MenuHandle handle = Host().NewMenu(name, 0, 0);
    if (handle == nullptr) {
      result = 0;
      continue;
    }
    for (uint32_t i = 0; i < menu->count; ++i) {
      const MenuEntry& entry = menu->entries[i];
      entry.message != 0 ? AddMenuText(handle, GetText(entry.message, entry.literal))
                         : AddMenuText(handle, entry.literal);
    }
    ItemSource source{};
    source.menu = handle;
    source.ownsMenu = 1;
    source.itemId = int32_t(menu->controlId);
    Host().InitPopupItem(window_, int32_t(menu->controlId), &source);
  }
  return result;
}

void ExDialog::OnKey(uint32_t firstWord, uint32_t /*secondWord*/) {
  const auto field = uint16_t(firstWord >> 16);
  if (field == kKeyAccept) OnItem(kItemOk);
  if (field == kKeyDismiss) OnItem(kItemCancel);
}

void ExDialog::OnItem(int32_t item) {
  switch (item) {
    case kItemOk:
      if (Accept() != 0) {
        OnClose(1);
        Host().CloseDialog(window_, 1);
      }
      return;
    case kItemCancel:
      if (Dismiss() != 0) {
        OnClose(0);
        Host().CloseDialog(window_, 0);
      }
      return;
    case kItemDefault: ResetToDefaults(); return;
    default: break;
  }
  if (const ItemHandlerEntry* entry = FindItemHandler(item); entry != nullptr)
    entry->handler(*this, int32_t(Host().GetDialogItemValue(window_, item)));
}

int32_t ExDialog::Accept() {
  ReadControls();
  if (KeepsSettings() != 0) SaveOptions(HasItem(kItemSaveAsDefault) ? IsControlOn(kItemSaveAsDefault) : 0);
  return 1;
}

int32_t ExDialog::WriteControls() {
  TransferData(1);
  UpdateControls();
  return 1;
}

int32_t ExDialog::HandleEvent(int32_t item, uint32_t code, void* data) {
  // Defined here so that its handlers reach the dialog's protected steps.
  static const ContextMessageTable<ExDialog&, int32_t> kEvents =
      ContextMessageTable<ExDialog&, int32_t>{}
          .On<TM_DIALOG_INIT>([](ExDialog& dialog, int32_t) {
            dialog.Init();
            return 1;
          })
          .On<TM_DIALOG_ITEM_HIT>([](ExDialog& dialog, int32_t hit) {
            dialog.OnItem(hit & 0xFFFF);
            return 0;
          })
          .On<TM_DIALOG_DRAW_ITEM>([] { return 1; })
          .On<TM_DIALOG_KEY_DOWN>([](ExDialog& dialog, int32_t, const DialogKeyRecord& key) {
            dialog.OnKey(uint32_t(key.key) << 16 | key.character, key.modifiers);
            return 0;
          });
  return kEvents.Dispatch(code, data, 0, *this, item);
}

DialogRecord OptionsDialogRecord(int16_t id, DialogProc proc, void* data) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = proc;
  record.data = data;
  record.placement1 = 1;
  record.sizes[0] = record.sizes[2] = 3000;
  record.sizes[1] = record.sizes[3] = 180;
  record.flags[2] = 1;
  return record;
}

int32_t ExDialog::RunModal() {
  DialogRecord record = OptionsDialogRecord(int16_t(GetDialogId()), Guarded<&ExDialog::DialogProc>, this);
  return Host().RunModalDialog(&record) == 1 ? 1 : 0;
}

int32_t ExDialog::DialogProc(DialogWindow* window, int32_t item, uint32_t code, void* data) {
  auto* dialog = static_cast<ExDialog*>(Host().GetDialogUserData(window));
  if (dialog == nullptr) return 0;
  if (dialog->window_ == nullptr) dialog->Attach(window);
  const int32_t answer = dialog->HandleEvent(item, code, data);
  // OK and Cancel are this dialog's to close: the host must not close them
  // again when the event was refused (an Accept that answered 0).
  if (code == TM_DIALOG_ITEM_HIT && (item == kItemOk || item == kItemCancel)) return 1;
  return answer;
}

bool ExDialog::HasItem(int32_t item) const {
  Rect16 rect{};
  rect.right = -1;
  Host().GetDialogItemRect(window_, item, &rect);
  return rect.right != -1 || rect.left != 0 || rect.top != 0 || rect.bottom != 0;
}

void ExDialog::SetControlValue(int32_t item, double value) { Host().SetDialogItemValue(window_, item, value); }
double ExDialog::GetControlNumber(int32_t item) const { return Host().GetDialogItemValue(window_, item); }
void ExDialog::EnableControl(int32_t item, int32_t enable) {
  enable != 0 ? Host().EnableDialogItem(window_, item) : DisableControl(item);
}
void ExDialog::DisableControl(int32_t item) { Host().DisableDialogItem(window_, item); }
int32_t ExDialog::IsControlEnabled(int32_t item) const { return Host().IsDialogItemEnabled(window_, item) == 1; }
int32_t ExDialog::IsControlOn(int32_t item) const { return Host().GetDialogItemValue(window_, item) == 1.0; }

int32_t ExDialog::AddMenuText(MenuHandle menu, const char* text) {
  MenuHandle item = Host().NewMenuItem(text, 0, 0);
  return item != nullptr ? Host().InsertItemIntoMenu(menu, item, 0) : 0;
}

const ItemHandlerEntry* ExDialog::FindItemHandler(int32_t item) const {
  for (const ItemHandlerEntry* entry = GetItemHandlers(); entry != nullptr && entry->handler != nullptr; ++entry)
    if (entry->item == item) return entry;
  return nullptr;
}

const ControlDescription* ExDialog::FindControlDescription(uint32_t controlId) const {
  for (const ControlDescription* entry = GetControlDescription();
       entry != nullptr && entry->value != nullptr && entry->size != 0; ++entry)
    if (entry->controlId == controlId) return entry;
  return nullptr;
}

// --- ExOptionsDialog

ExOptionsDialog::ExOptionsDialog(const uint8_t* defaults, size_t size)
    : defaults_(defaults), size_(size), record_(new uint8_t[size]()) {}

ExOptionsDialog::~ExOptionsDialog() = default;

void ExOptionsDialog::BuildBindings() {
  if (bindings_ != nullptr) return;
  const ControlDescription* description = GetControlDescription();
  if (description == nullptr) return;
  size_t count = 0;
  while (description[count].value != nullptr && description[count].size != 0) ++count;
  bindings_.reset(new ControlBinding[count + 1]);
  for (size_t i = 0; i <= count; ++i) {
    bindings_[i].Set(description[i], const_cast<uint8_t*>(defaults_), defaults_);
    bindings_[i].Rebase(record_.get());
  }
  bindingCount_ = count;
}

ControlBinding* ExOptionsDialog::BindingFor(int32_t controlId) {
  for (size_t i = 0; i < bindingCount_; ++i)
    if (bindings_[i].HasControl() && int32_t(bindings_[i].ControlId()) == controlId) return &bindings_[i];
  return nullptr;
}

void ExOptionsDialog::Init() {
  BuildBindings();
  ExDialog::Init();
  InitValues();
}

void ExOptionsDialog::InitValues() {
  LoadOptions();
  WriteControls();
  if (HasItem(kItemSaveAsDefault)) SetControlNumber(kItemSaveAsDefault, 0);
}

void ExOptionsDialog::GetBuiltInDefaults(uint8_t* record) const { std::memcpy(record, defaults_, size_); }

int32_t ExOptionsDialog::ValidateRecord(uint8_t* record) {
  if (record[2] < GetRecordVersion()) {
    if (UpgradeRecord(record) == 0) return 0;
  } else if (record[2] > GetRecordVersion()) {
    return 0;
  }
  if (record[0] != 0 || record[1] != size_) return 0;
  const OptionsOrder order = OptionsRecordOrder(record);
  if (order == OptionsOrder::kUnknown) return 0;
  if (order == OptionsOrder::kSwapped)
    for (size_t i = 0; i < bindingCount_; ++i) bindings_[i].SwapBytes(record);
  if (OptionsCheckByteMatches(record, size_) == 0) return 0;
  for (size_t i = 0; i < bindingCount_ && bindings_[i].Kind() != kValueNone; ++i) bindings_[i].RepairValue(record);
  return 1;
}

int32_t ExOptionsDialog::TakeDocBlock(uint8_t* out) {
  const DocBlock block = Host().FindDocBlock(GetOwnerCode(), GetBlockId());
  if (block == 0) return 0;
  int32_t taken = 0;
  auto* bytes = static_cast<uint8_t*>(Host().LockDocBlock(block));
  if (bytes != nullptr && size_t(Host().GetDocBlockSize(block)) == size_ && ValidateRecord(bytes) != 0) {
    std::memcpy(out, bytes, size_);
    taken = 1;
  }
  Host().UnlockDocBlock(block);
  return taken;
}

int32_t ExOptionsDialog::TakePrefBlock(uint8_t* out) {
  const PrefBlock block = Host().FindPrefBlock(GetOwnerCode(), GetBlockId(), kAnyPrefBlockSize);
  if (block == 0) return 0;
  int32_t taken = 0;
  auto* bytes = static_cast<uint8_t*>(Host().LockPrefBlock(block));
  if (bytes != nullptr && size_t(Host().GetPrefBlockSize(block)) == size_ && ValidateRecord(bytes) != 0) {
    std::memcpy(out, bytes, size_);
    taken = 1;
  }
  Host().UnlockPrefBlock(block);
  return taken;
}

int32_t ExOptionsDialog::LoadPrefDefaults(uint8_t* record) {
  if (KeepsSettings() == 0) return 0;
  std::memset(record, 0, size_);
  return TakePrefBlock(record);
}

void ExOptionsDialog::LoadChain(uint8_t* out) {
  std::memset(out, 0, size_);
  if (TakeDocBlock(out) != 0) return;
  std::memset(out, 0, size_);
  if (TakePrefBlock(out) != 0) return;
  GetBuiltInDefaults(out);
}

void ExOptionsDialog::LoadOptions() {
  if (KeepsSettings() != 0) return LoadChain(record_.get());
  LoadSavedOptions();
  if (ValidateRecord(record_.get()) == 0) GetBuiltInDefaults(record_.get());
}

void ExOptionsDialog::LoadSavedOptions() {
  bool marked = false;
  for (size_t i = 0; i < bindingCount_ && bindings_[i].Kind() != kValueNone; ++i) {
    const int32_t value =
        bindings_[i].Kind() == kValueText ? *static_cast<uint8_t*>(bindings_[i].ValueAddress()) : bindings_[i].GetInt();
    marked = marked || value == 255 || value == 254;
  }
  if (!marked) return;
  std::unique_ptr<uint8_t[]> document(new uint8_t[size_]());
  std::unique_ptr<uint8_t[]> user(new uint8_t[size_]());
  if (KeepsSettings() != 0) {
    LoadChain(document.get());
    if (TakePrefBlock(user.get()) == 0) std::memcpy(user.get(), document.get(), size_);
  } else {
    GetBuiltInDefaults(document.get());
    GetBuiltInDefaults(user.get());
  }
  bool changed = false;
  for (size_t i = 0; i < bindingCount_ && bindings_[i].Kind() != kValueNone; ++i) {
    ControlBinding& binding = bindings_[i];
    const int32_t value =
        binding.Kind() == kValueText ? *static_cast<uint8_t*>(binding.ValueAddress()) : binding.GetInt();
    if (value == 255) binding.CopyValueFrom(user.get());
    if (value == 254) binding.CopyValueFrom(document.get());
    changed = changed || value == 255 || value == 254;
  }
  // The record's check byte was made over the markers.
  if (changed) record_[size_ - 1] = kOptionsNoCheckByte;
}

void ExOptionsDialog::ResetToDefaults() {
  if (LoadPrefDefaults(record_.get()) == 0) LoadChain(record_.get());
  WriteControls();
}

void ExOptionsDialog::TransferData(int32_t toControls) {
  for (size_t i = 0; i < bindingCount_; ++i)
    if (bindings_[i].IsValid() && bindings_[i].HasControl()) bindings_[i].Transfer(window(), toControls != 0);
  if (toControls != 0) return;
  CompleteOptionsRecord(record_.get(), size_, GetRecordVersion(), defaults_);
  ValidateRecord(record_.get());
  SealOptionsRecord(record_.get(), size_);
}

void ExOptionsDialog::SaveOptions(int32_t asDefault) {
  if (KeepsSettings() == 0) return;
  const auto size = int32_t(size_);
  DocBlock doc = Host().FindDocBlock(GetOwnerCode(), GetBlockId());
  if (doc != 0 && Host().GetDocBlockSize(doc) != size) {
    Host().DeleteDocBlock(doc);
    doc = 0;
  }
  if (doc == 0 && (doc = Host().NewDocBlock(GetOwnerCode(), GetBlockId())) != 0) Host().SetDocBlockSize(doc, size);
  if (doc != 0 && Host().GetDocBlockSize(doc) == size) {
    if (void* bytes = Host().LockDocBlock(doc); bytes != nullptr) std::memcpy(bytes, record_.get(), size_);
    Host().UnlockDocBlock(doc);
  }
  if (asDefault == 0) return;
  PrefBlock pref = Host().FindPrefBlock(GetOwnerCode(), GetBlockId(), kAnyPrefBlockSize);
  if (pref != 0 && Host().GetPrefBlockSize(pref) != size) {
    Host().DeletePrefBlock(pref);
    pref = 0;
  }
  if (pref == 0 && (pref = Host().NewPrefBlock(GetOwnerCode(), GetBlockId())) != 0) Host().SetPrefBlockSize(pref, size);
  if (pref != 0 && Host().GetPrefBlockSize(pref) == size) {
    if (void* bytes = Host().LockPrefBlock(pref); bytes != nullptr) std::memcpy(bytes, record_.get(), size_);
    Host().UnlockPrefBlock(pref);
  }
}

}  // namespace lm::exportkit
