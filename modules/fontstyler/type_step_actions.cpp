// The type steps as the host's actions.
#include "type_step_actions.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "fine_kerning.h"
#include "fontstyler_ids.h"
#include "sdk/action_replay.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "type_actions.h"

namespace lm::fontstyler {
namespace {

bool TakesFlag(uint32_t id) { return id >= kActionBold && id <= kActionSubscript; }
bool TakesDouble(uint32_t id) { return id == kActionLeading || id == kActionKerning; }
bool IsFineKerning(uint32_t id) { return id == kActionTighten || id == kActionLoosen || id == kActionFineKerning; }
uint32_t KeyOf(uint32_t id) {
  if (TakesFlag(id)) return kKeyFirstFace + (id - kActionBold);
  if (id == kActionFineKerning) return kKeyFineKerning;
  return id == kActionLeading ? kKeyLeading : id == kActionKerning ? kKeyKerning : 0;
}

}  // namespace

int32_t WriteStamped(ActionDescriptor** holder, const ItemWriter& items) {
  ActionService& actions = TypeActions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyStamp, kStampValue);
  if (status == 0) status = items(actions, writer);
  return actions.CloseWriter(status, writer, holder);
}

int32_t ReadStamped(ActionDescriptor* descriptor, std::span<const uint32_t> required, const ItemReader& item) {
  ActionService& actions = TypeActions();
  std::vector<uint32_t> keys{kKeyStamp};
  keys.insert(keys.end(), required.begin(), required.end());
  keys.push_back(0);
  ActionReader* reader = actions.OpenReader(descriptor, keys.data());
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  // The stamp must come first; its value is not looked at.
  if (actions.GetNextKey(reader, &key, &type) != 0 && key == kKeyStamp) {
    int32_t stamp = 0;
    status = actions.ReadInteger(reader, &stamp);
  }
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) status = item(actions, reader, key, type);
  status = actions.CloseReader(status, reader);
  if (status != 0) return status;
  for (const uint32_t entry : keys) {
    if (entry != 0 && entry != kTypeNull) return -1;
  }
  return 0;
}

ActionService& TypeActions() { return *Services().action; }

int32_t CanPerformTypeStep() { return Host().CanPerformAction(); }

TypeStepAction::TypeStepAction(uint32_t actionId, double value)
    : ModuleAction(kTypeOwner, actionId, actionId == kActionFineKerning ? 1 : 0, 0), value_(value) {}

int32_t TypeStepAction::OnWriteParameters(ActionDescriptor** holder) {
  const uint32_t id = actionId;
  const uint32_t key = KeyOf(id);
  if (key == 0) return ModuleAction::OnWriteParameters(holder);
  return WriteStamped(holder, [&](ActionService& actions, ActionWriter* writer) {
    if (TakesFlag(id)) return actions.PutBoolean(writer, key, value_ != 0 ? 1 : 0);
    return actions.PutDouble(writer, key, id == kActionFineKerning ? value_ / 65536.0 : value_);
  });
}

int32_t TypeStepAction::OnReadParameters(ActionDescriptor* descriptor) {
  const uint32_t id = actionId;
  const uint32_t own = KeyOf(id);
  if (own == 0) return 0;
  double value = value_;
  const uint32_t required[] = {own};
  const int32_t status =
      ReadStamped(descriptor, required, [&](ActionService& actions, ActionReader* reader, uint32_t key, uint32_t) {
        if (key != own) return -1;
        if (TakesFlag(id)) {
          uint8_t flag = 0;
          const int32_t read = actions.ReadBoolean(reader, &flag);
          value = flag != 0 ? 1 : 0;
          return read;
        }
        double number = 0;
        if (const int32_t read = actions.ReadDouble(reader, &number); read != 0) return read;
        if (id == kActionFineKerning) {
          // Points back to 16.16, cut toward zero; a step beyond 16.16 is not one.
          number = std::trunc(number * 65536.0);
          if (!(std::fabs(number) < 2147483648.0)) return -1;
        }
        value = number;
        return 0;
      });
  if (status == 0) value_ = value;
  return status;
}

void TypeStepAction::OnResetParameters() {
  if (actionId == kActionFineKerning) value_ = kDefaultFineKerningStep;
}

int32_t TypeStepAction::OnCanRun() { return IsFineKerning(actionId) ? 1 : CanPerformTypeStep(); }

int32_t TypeStepAction::OnRun() {
  if (actionId == kActionFineKerning) {
    SetFineKerningStep(Fixed(value_));
    return 0;
  }
  // The step is carried out as its stored data would be.
  int32_t word = int32_t(value_);
  double number = value_;
  ActionPerformRecord record{actionId, nullptr, 0, kActionContextPlayback};
  if (TakesFlag(actionId)) {
    record.data = &word;
    record.size = sizeof word;
  } else if (TakesDouble(actionId)) {
    record.data = &number;
    record.size = sizeof number;
  }
  PerformTypeAction(record);
  return 0;
}

// Only the fine-kerning step has settings to ask for.
int32_t TypeStepAction::OnWantsDialog() { return actionId == kActionFineKerning ? 1 : 0; }

int32_t TypeStepAction::OnRunDialog() {
  if (actionId != kActionFineKerning) return 0;
  Fixed step = Fixed(value_);
  if (!ConfigureFineKerning(step)) return kActionDialogNothingDone;
  value_ = step;
  SetFineKerningStep(step);
  return 0;
}

bool IsTypeStep(uint32_t actionId) {
  return (actionId >= kActionPlain && actionId <= kActionRaise) || TakesDouble(actionId) || IsFineKerning(actionId);
}

int32_t DoTypeStep(uint32_t actionId, double value, int32_t context) {
  TypeStepAction action(actionId, value);
  return TypeActions().PerformAction(&action, context);
}

int32_t ReplayTypeStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode) {
  TypeStepAction action(actionId);
  action.ResetParameters();
  return TypeActions().ReplayAction(&action, holder, mode);
}

}  // namespace lm::fontstyler
