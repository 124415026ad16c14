#include "recorded_steps.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "define_dialog.h"
#include "modify_dialog.h"
#include "property_edits.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/property_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

ActionService& Actions() { return *ModuleHostGlobals->hostServices->action; }
SelectionService& StepSelection() { return *ModuleHostGlobals->hostServices->selection; }

// The buffer a 'TEXT' summary is read into; the text itself is not used.
constexpr int32_t kSummaryBuffer = 256;

std::string Summary(const std::string& text) { return text.substr(0, std::min(text.size(), kSummaryLength)); }

// A walk over a descriptor's items in their written order: each must have
// the key and type the layout puts next, and every required key must have
// been delivered when the walk closes.
class StepReader {
 public:
  StepReader(ActionDescriptor* descriptor, uint32_t* required) : required_(required) {
    reader_ = Actions().OpenReader(descriptor, required);
    if (reader_ == nullptr) status = kResultRefused;
  }
  ~StepReader() {
    if (reader_ != nullptr) Actions().CloseReader(kResultRefused, reader_);
  }
  // The next item, when it has this key and type.
  bool Next(uint32_t key, uint32_t type) {
    if (status != kResultOk) return false;
    uint32_t found = 0, foundType = 0;
    if (Actions().GetNextKey(reader_, &found, &foundType) == 0 || found != key || foundType != type)
      status = kResultRefused;
    return status == kResultOk;
  }
  void Integer(uint32_t key, int32_t* value) {
    if (Next(key, kTypeInteger)) status = Actions().ReadInteger(reader_, value);
  }
  void Stamp() {
    int32_t stamp = 0;
    Integer(kKeyStamp, &stamp);
    if (status == kResultOk && stamp != kStepLayoutStamp) status = kResultRefused;
  }
  void Block(uint32_t key, std::vector<uint8_t>* bytes) {
    if (!Next(key, kTypeDataBlock)) return;
    MemBlock block = nullptr;
    status = Actions().ReadDataBlock(reader_, &block);
    if (status == kResultOk && block == nullptr) status = kResultRefused;
    if (status != kResultOk) return;
    const auto* data = static_cast<const uint8_t*>(block);
    bytes->assign(data, data + Host().GetBlockSize(block));
    Host().FreeMemBlock(block);
  }
  // A block holding one NUL-ended text.
  void TextBlock(uint32_t key, std::string* text) {
    std::vector<uint8_t> bytes;
    Block(key, &bytes);
    if (status != kResultOk) return;
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    if (end == bytes.end()) {
      status = kResultRefused;
      return;
    }
    text->assign(bytes.begin(), end);
  }
  void SkipText(uint32_t key) {
    char buffer[kSummaryBuffer] = {};
    if (Next(key, kTypeText)) status = Actions().ReadText(reader_, kSummaryBuffer - 1, buffer);
  }
  int32_t Close() {
    if (reader_ == nullptr) return status;
    status = Actions().CloseReader(status, reader_);
    reader_ = nullptr;
    for (uint32_t* key = required_; status == kResultOk && *key != 0; ++key) {
      if (*key != kTypeNull) status = kResultRefused;
    }
    return status;
  }

  int32_t status = kResultOk;

 private:
  ActionReader* reader_ = nullptr;
  uint32_t* required_;
};

// Writes the items in order while every earlier one succeeded.
class StepWriter {
 public:
  StepWriter() : writer_(Actions().NewWriter()) {
    if (writer_ == nullptr) status = kResultRefused;
    Integer(kKeyStamp, kStepLayoutStamp);
  }
  void Integer(uint32_t key, int32_t value) {
    if (status == kResultOk) status = Actions().PutInteger(writer_, key, value);
  }
  void Text(uint32_t key, const std::string& text) {
    if (status == kResultOk) status = Actions().PutText(writer_, key, Summary(text).c_str());
  }
  void Block(uint32_t key, const void* bytes, size_t size) {
    if (status == kResultOk) status = Actions().PutDataBlock(writer_, key, uint32_t(size), bytes);
  }
  void TextBlock(uint32_t key, const std::string& text) { Block(key, text.c_str(), text.size() + 1); }
  int32_t Close(ActionDescriptor** out) {
    if (writer_ == nullptr) return status;
    return Actions().CloseWriter(status, writer_, out);
  }

  int32_t status = kResultOk;

 private:
  ActionWriter* writer_;
};

// The list a stored block holds; -1 for a block that does not read whole.
int32_t LoadList(const std::vector<uint8_t>& block, PropertyList* list) {
  list->Read(block.data(), block.size());
  return list->damaged() ? kResultRefused : kResultOk;
}

ObjectRef FirstSelected() {
  return StepSelection().GetSelectionCount() > 0 ? StepSelection().GetSelectedObject(1) : kNoObject;
}

std::string ServiceText(int32_t (*get)(ObjectRef, uint32_t, PropertyText*), ObjectRef object, uint32_t position) {
  std::vector<char> buffer(propertykit::kMaxStoredText + 1);
  PropertyText text{buffer.data(), uint32_t(buffer.size())};
  return get(object, position, &text) == kResultOk ? std::string(buffer.data()) : std::string();
}

}  // namespace

DefinePropertiesAction::DefinePropertiesAction()
    : ModuleAction(kUserfieldsOwner, uint32_t(kDefinePropertiesAction), 1, 0) {}

DefinePropertiesAction::DefinePropertiesAction(const PropertyList& list) : DefinePropertiesAction() {
  listBlock = list.Bytes();
}

int32_t DefinePropertiesAction::OnWriteParameters(ActionDescriptor** holder) {
  if (!listBlock) return kResultRefused;
  PropertyList list;
  if (const int32_t status = LoadList(*listBlock, &list); status != kResultOk) return status;
  StepWriter writer;
  writer.Block(kKeyListBlock, listBlock->data(), listBlock->size());
  const uint32_t shown = list.ShownCount();
  writer.Integer(kKeyShownCount, int32_t(shown));
  for (uint32_t i = 0; i < std::min(shown, kSummarisedProperties); ++i) {
    const PropertyRecord* record = nullptr;
    uint32_t position = 0;
    list.GetShown(i, &record, &position);
    writer.Text(kKeySummary, record->fields.label + "  -  " + record->fields.value);
  }
  if (shown > kSummarisedProperties) writer.Integer(kKeyMoreShown, int32_t(shown - kSummarisedProperties));
  return writer.Close(holder);
}

int32_t DefinePropertiesAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t required[] = {kKeyStamp, kKeyListBlock, 0};
  StepReader reader(descriptor, required);
  reader.Stamp();
  std::vector<uint8_t> block;
  reader.Block(kKeyListBlock, &block);
  int32_t shown = 0;
  reader.Integer(kKeyShownCount, &shown);
  PropertyList list;
  if (reader.status == kResultOk) reader.status = LoadList(block, &list);
  const uint32_t summarised = std::min(uint32_t(std::max(shown, 0)), kSummarisedProperties);
  for (uint32_t i = 0; i < summarised && reader.status == kResultOk; ++i) {
    const PropertyRecord* record = nullptr;
    uint32_t position = 0;
    reader.status = list.GetShown(i, &record, &position);
    reader.SkipText(kKeySummary);
  }
  if (shown > int32_t(kSummarisedProperties)) {
    int32_t more = 0;
    reader.Integer(kKeyMoreShown, &more);
  }
  const int32_t status = reader.Close();
  // Taken only when the whole descriptor read.
  if (status == kResultOk) listBlock = std::move(block);
  return status;
}

int32_t DefinePropertiesAction::OnCanRun() { return StepSelection().GetSelectionCount() > 0 ? 1 : 0; }

// One pass over the selection defines the list on every object.
int32_t DefinePropertiesAction::OnRun() {
  if (!listBlock) return kResultRefused;
  PropertyList list;
  if (const int32_t status = LoadList(*listBlock, &list); status != kResultOk) return status;
  if (OnCanRun() == 0) return kResultRefused;
  return ApplyDefinitions(list, nullptr);
}

// The user edits the step's list in the Define Properties dialog; OK keeps
// the edited list and carries the step out.
int32_t DefinePropertiesAction::OnRunDialog() {
  if (OnCanRun() == 0) return kResultRefused;
  if (!listBlock) return kResultOutOfMemory;
  PropertyList list;
  if (const int32_t status = LoadList(*listBlock, &list); status != kResultOk) return status;
  DefineDialogData data{&list, FirstSelected(), 0};
  bool ok = false;
  if (const int32_t status = RunDefinePropertiesDialog(&data, &ok); status != kResultOk) return status;
  if (!ok) return kResultCancelled;
  listBlock = list.Bytes();
  return OnRun();
}

ModifyPropertyAction::ModifyPropertyAction() : ModuleAction(kUserfieldsOwner, uint32_t(kModifyPropertyAction), 1, 0) {
  OnResetParameters();
}

ModifyPropertyAction::ModifyPropertyAction(std::string label, std::string value)
    : ModuleAction(kUserfieldsOwner, uint32_t(kModifyPropertyAction), 1, 0),
      label(std::move(label)),
      value(std::move(value)) {}

void ModifyPropertyAction::OnResetParameters() {
  PropertyService& service = *ModuleHostGlobals->hostServices->properties;
  const ObjectRef first = FirstSelected();
  label = first != kNoObject ? ServiceText(service.GetPropertyLabel, first, 0) : "";
  value = first != kNoObject ? ServiceText(service.GetPropertyValue, first, 0) : "";
}

int32_t ModifyPropertyAction::OnWriteParameters(ActionDescriptor** holder) {
  StepWriter writer;
  writer.TextBlock(kKeyLabelBlock, label);
  writer.TextBlock(kKeyValueBlock, value);
  writer.Text(kKeyLabelText, label);
  writer.Text(kKeyValueText, value);
  return writer.Close(holder);
}

int32_t ModifyPropertyAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint32_t required[] = {kKeyStamp, kKeyLabelBlock, kKeyValueBlock, kKeyLabelText, kKeyValueText, 0};
  StepReader reader(descriptor, required);
  reader.Stamp();
  std::string readLabel, readValue;
  reader.TextBlock(kKeyLabelBlock, &readLabel);
  reader.TextBlock(kKeyValueBlock, &readValue);
  reader.SkipText(kKeyLabelText);
  reader.SkipText(kKeyValueText);
  if (const int32_t status = reader.Close(); status != kResultOk) return status;
  label = std::move(readLabel);
  value = std::move(readValue);
  PropertyList first;
  if (const ObjectRef object = FirstSelected(); object != kNoObject) {
    if (const int32_t status = first.LoadFromObject(object); status != kResultOk) return status;
  }
  return first.FindByLabel(label, nullptr, nullptr) ? kResultOk : kResultRefused;
}

int32_t ModifyPropertyAction::OnCanRun() {
  const ObjectRef first = FirstSelected();
  if (first == kNoObject) return 0;
  PropertyList list;
  return list.LoadFromObject(first) == kResultOk && list.ShownCount() > 0 ? 1 : 0;
}

int32_t ModifyPropertyAction::OnRun() {
  if (OnCanRun() == 0) return kResultRefused;
  return SetValueByLabelOnSelection(label, value);
}

// The user adjusts the step's label and value, then it is carried out.
int32_t ModifyPropertyAction::OnRunDialog() {
  if (OnCanRun() == 0) return kResultRefused;
  LabelValue data{label, value};
  bool ok = false;
  if (const int32_t status = RunValueDialog(&data, &ok); status != kResultOk) return status;
  if (!ok) return kResultCancelled;
  label = std::move(data.label);
  value = std::move(data.value);
  return OnRun();
}

int32_t DoDefineProperties(const PropertyList& list) {
  DefinePropertiesAction step(list);
  return Actions().PerformAction(&step, kActionContextRecordOnly);
}

int32_t DoModifyProperty(const std::string& label, const std::string& value) {
  ModifyPropertyAction step(label, value);
  return Actions().PerformAction(&step, kActionContextRecordOnly);
}

bool ReplayPropertyStep(ActionPlayRecord& record) {
  if (record.actionId == uint32_t(kDefinePropertiesAction)) {
    DefinePropertiesAction step;
    record.result = Actions().ReplayAction(&step, record.descriptor, record.context);
    return true;
  }
  if (record.actionId == uint32_t(kModifyPropertyAction)) {
    ModifyPropertyAction step;
    record.result = Actions().ReplayAction(&step, record.descriptor, record.context);
    return true;
  }
  return false;
}

}  // namespace lm::userfields
