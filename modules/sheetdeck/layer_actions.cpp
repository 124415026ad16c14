#include "layer_actions.h"

#include <cstring>
#include <functional>

#include "layer_dialogs.h"
#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// Reads the attributes and, through `readMore`, the class's own items;
// `readMore` answers 1 for a key that is not its own.
int32_t ReadAttributes(ActionDescriptor* descriptor, std::initializer_list<uint32_t> required,
                       const LayerAttributeKeys& keys, LayerAttributes* into,
                       const std::function<int32_t(ActionReader*, uint32_t)>& readMore) {
  return ReadLayoutDescriptor(descriptor, required, [&](ActionReader* reader, uint32_t key) {
    const int32_t status = readMore ? readMore(reader, key) : 1;
    return status != 1 ? status : ReadLayerAttribute(reader, key, keys, into);
  });
}

}  // namespace

AddLayerAction::AddLayerAction() : LayoutStep(kAddLayerActionId, 1) { OnResetParameters(); }

AddLayerAction::AddLayerAction(const NewLayerRecord& record, bool useDefault) : AddLayerAction() {
  options = record;
  useDefaultName = useDefault ? 1 : 0;
}

AddLayerAction::~AddLayerAction() { ForgetPassword(options.password, sizeof options.password); }

void AddLayerAction::OnResetParameters() {
  options = DefaultNewLayerRecord("");
  useDefaultName = 1;
}

int32_t AddLayerAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    int32_t status = StepActions().PutBoolean(writer, kKeyAddLayerDefaultName, uint8_t(useDefaultName));
    if (status == 0) status = PutLayerAttributes(writer, kNewLayerKeys, options, useDefaultName == 0);
    return status;
  });
}

int32_t AddLayerAction::OnReadParameters(ActionDescriptor* descriptor) {
  NewLayerRecord read = options;
  uint8_t useDefault = uint8_t(useDefaultName);
  const LayerAttributeKeys& k = kNewLayerKeys;
  const int32_t status = ReadAttributes(descriptor,
                                        {kKeyAddLayerDefaultName, k.visible, k.grayed, k.locked, k.hasPassword,
                                         k.printable, k.colorOverride, k.whiteFill},
                                        k, &read, [&](ActionReader* reader, uint32_t key) {
                                          if (key != kKeyAddLayerDefaultName) return 1;
                                          return StepActions().ReadBoolean(reader, &useDefault) == 0 ? 0 : -1;
                                        });
  if (status == 0) {
    options = read;
    useDefaultName = useDefault != 0 ? 1 : 0;
  }
  ForgetPassword(read.password, sizeof read.password);
  return status;
}

int32_t AddLayerAction::OnRun() {
  NewLayerRecord record = options;
  if (useDefaultName != 0) DefaultLayerName(record.name, sizeof record.name);
  // Recorded without its text, a password cannot be given again.
  if (record.password[0] == '\0') record.hasPassword = 0;
  const int32_t status = NewLayer(record);
  ForgetPassword(record.password, sizeof record.password);
  return status;
}

int32_t AddLayerAction::OnRunDialog() {
  char defaultName[kLayoutLayerNameSize] = {};
  DefaultLayerName(defaultName, sizeof defaultName);
  if (useDefaultName != 0) std::memcpy(options.name, defaultName, sizeof options.name);
  if (ShowNewLayerDialog(&options) == 0) return kActionDialogNothingDone;
  useDefaultName = std::strcmp(options.name, defaultName) == 0 ? 1 : 0;
  return OnRun();
}

SetLayerOptionsAction::SetLayerOptionsAction() : LayoutStep(kSetLayerOptionsActionId, 1) { OnResetParameters(); }

SetLayerOptionsAction::SetLayerOptionsAction(const LayerOptionsRecord& record) : SetLayerOptionsAction() {
  options = record;
}

SetLayerOptionsAction::~SetLayerOptionsAction() { ForgetPassword(options.password, sizeof options.password); }

void SetLayerOptionsAction::OnResetParameters() {
  options = LayerOptionsRecord{};
  static_cast<LayerAttributes&>(options) = DefaultNewLayerRecord("");
}

int32_t SetLayerOptionsAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(
      holder, [&](ActionWriter* writer) { return PutLayerAttributes(writer, kLayerOptionsKeys, options, true); });
}

int32_t SetLayerOptionsAction::OnReadParameters(ActionDescriptor* descriptor) {
  LayerOptionsRecord read = options;
  const LayerAttributeKeys& k = kLayerOptionsKeys;
  const int32_t status = ReadAttributes(
      descriptor, {k.name, k.visible, k.grayed, k.locked, k.hasPassword, k.printable, k.colorOverride, k.whiteFill}, k,
      &read, {});
  if (status == 0) options = read;
  ForgetPassword(read.password, sizeof read.password);
  return status;
}

int32_t SetLayerOptionsAction::OnRun() {
  return ApplyLayerOptions(Pages().GetCurrentPage(), Pages().GetCurrentLayer(), options, 0);
}

int32_t SetLayerOptionsAction::OnRunDialog() {
  const LayerRef layer = Pages().GetCurrentLayer();
  options.isGridLayer = Pages().IsLayerRestricted(layer);
  options.isProtected = Pages().IsLayerProtected(layer);
  return ShowLayerOptionsDialog(layer, &options) != 0 ? OnRun() : kActionDialogNothingDone;
}

bool ReplayLayerAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId == kAddLayerActionId) {
    AddLayerAction action;
    *result = action.Replay(holder, mode);
    return true;
  }
  if (actionId == kSetLayerOptionsActionId) {
    SetLayerOptionsAction action;
    *result = action.Replay(holder, mode);
    return true;
  }
  return false;
}

void RecordAddLayer(const LayerAttributes& record, bool useDefaultName) {
  AddLayerAction action(record, useDefaultName);
  action.Perform(kActionContextRecordOnly);
}

void RecordLayerOptions(const LayerOptionsRecord& record) {
  SetLayerOptionsAction action(record);
  action.Perform(kActionContextRecordOnly);
}

}  // namespace lm::sheetdeck
