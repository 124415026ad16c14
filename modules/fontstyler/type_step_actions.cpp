// The type steps as the host's actions.
#include "type_step_actions.h"

#include <cstring>

#include "fontstyler_ids.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "type_actions.h"

namespace lm::fontstyler {
namespace {

ActionService& Actions() { return *Services().action; }

bool TakesFlag(uint32_t id) { return id >= kActionBold && id <= kActionSubscript; }
bool TakesDouble(uint32_t id) { return id == kActionLeading || id == kActionKerning; }
uint32_t KeyOf(uint32_t id) {
  if (TakesFlag(id)) return kKeyFirstFace + (id - kActionBold);
  return id == kActionLeading ? kKeyLeading : id == kActionKerning ? kKeyKerning : 0;
}

}  // namespace

TypeStepAction::TypeStepAction(uint32_t actionId, double value)
    : ModuleAction(kTypeOwner, actionId, 0, 0), value_(value) {}

int32_t TypeStepAction::OnWriteParameters(ActionDescriptor** holder) {
  const uint32_t id = actionId;
  if (KeyOf(id) == 0) return ModuleAction::OnWriteParameters(holder);
  ActionService& actions = Actions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyStamp, kStampValue);
  if (status == 0) {
    status = TakesFlag(id) ? actions.PutBoolean(writer, KeyOf(id), value_ != 0 ? 1 : 0)
                           : actions.PutDouble(writer, KeyOf(id), value_);
  }
  return actions.CloseWriter(status, writer, holder);
}

int32_t TypeStepAction::OnReadParameters(ActionDescriptor* descriptor) {
  const uint32_t id = actionId;
  if (KeyOf(id) == 0) return 0;
  ActionService& actions = Actions();
  uint32_t required[] = {kKeyStamp, KeyOf(id), 0};
  ActionReader* reader = actions.OpenReader(descriptor, required);
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t status = 0;
  double value = value_;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) {
    if (key == kKeyStamp) {
      int32_t stamp = 0;
      status = actions.ReadInteger(reader, &stamp);
    } else if (key == KeyOf(id) && TakesFlag(id)) {
      uint8_t flag = 0;
      status = actions.ReadBoolean(reader, &flag);
      value = flag != 0 ? 1 : 0;
    } else if (key == KeyOf(id)) {
      status = actions.ReadDouble(reader, &value);
    }
  }
  if (const int32_t closed = actions.CloseReader(status, reader); closed != 0) return closed;
  // A step without its stamp or its value is not played.
  for (const uint32_t entry : required) {
    if (entry != 0 && entry != kTypeNull) return -1;
  }
  value_ = value;
  return 0;
}

int32_t TypeStepAction::OnRun() {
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

bool IsTypeStep(uint32_t actionId) {
  return (actionId >= kActionPlain && actionId <= kActionRaise) || TakesDouble(actionId) ||
         actionId == kActionTighten || actionId == kActionLoosen;
}

int32_t DoTypeStep(uint32_t actionId, double value, int32_t context) {
  TypeStepAction action(actionId, value);
  return Actions().PerformAction(&action, context);
}

int32_t ReplayTypeStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode) {
  TypeStepAction action(actionId);
  return Actions().ReplayAction(&action, holder, mode);
}

}  // namespace lm::fontstyler
