#include "envelope_action.h"

#include <algorithm>

#include "envelope_apply.h"
#include "envelope_ids.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "template_store.h"

namespace lm::envelope {
namespace {

constexpr uint32_t kDistortCode = 29206;
constexpr int32_t kHostStrCannotRunStep = 8419, kHostStrUnreadableStep = 8420;
constexpr EnvelopeSettings kActionDefaults{kEnvelopeWarp, 1, 1, 2};

struct StyleEntry {
  int32_t style;
  uint32_t code;
};
constexpr StyleEntry kStyleCodes[] = {{kEnvelopeTemplate, 29204},     {kEnvelopeWarp, 29205},
                                      {kEnvelopeStraightLine, 29207}, {kEnvelopeSingleCusp, 29208},
                                      {kEnvelopeDoubleCusp, 29209},   {kEnvelopeBezier, 29210}};

ActionService& Actions() { return *Services().action; }

int32_t ReadItem(ActionReader* reader, uint32_t key, EnvelopeSettings& read) {
  ActionService& actions = Actions();
  switch (key) {
    case kKeyStyle: {
      uint32_t code = 0;
      const int32_t status = actions.ReadEnumerated(reader, &code);
      read.style = StyleOfCode(code);
      return status;
    }
    case kKeyRows: return actions.ReadInteger(reader, &read.rows);
    case kKeyColumns: return actions.ReadInteger(reader, &read.columns);
    case kKeyTemplate: {
      int16_t number = 0;
      const int32_t status = actions.ReadShort(reader, &number);
      read.templateNumber = number;
      return status;
    }
    default: return -1;
  }
}

}  // namespace

uint32_t StyleCode(int32_t style) {
  for (const StyleEntry& entry : kStyleCodes) {
    if (entry.style == style) return entry.code;
  }
  return kDistortCode;
}

int32_t StyleOfCode(uint32_t code) {
  for (const StyleEntry& entry : kStyleCodes) {
    if (entry.code == code) return entry.style;
  }
  return kEnvelopeDistort;
}

EnvelopeAction::EnvelopeAction() : ModuleAction(kEnvelopeOwner, kEnvelopeActionId, 0, 1), settings(kActionDefaults) {
  firstStringId = kHostStrCannotRunStep;
  secondStringId = kHostStrUnreadableStep;
}

EnvelopeAction::EnvelopeAction(const EnvelopeSettings& given) : EnvelopeAction() { settings = given; }

int32_t EnvelopeAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& actions = Actions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyStandard, kStandardValue);
  if (status == 0) status = actions.PutEnumerated(writer, kKeyStyle, StyleCode(settings.style));
  if (status == 0 && settings.style == kEnvelopeWarp) status = actions.PutInteger(writer, kKeyRows, settings.rows);
  if (status == 0 && settings.style == kEnvelopeWarp) {
    status = actions.PutInteger(writer, kKeyColumns, settings.columns);
  }
  if (status == 0 && settings.style == kEnvelopeTemplate) {
    status = actions.PutShort(writer, kKeyTemplate, int16_t(settings.templateNumber));
  }
  return actions.CloseWriter(status, writer, holder);
}

int32_t EnvelopeAction::OnReadParameters(ActionDescriptor* descriptor) {
  ActionService& actions = Actions();
  uint32_t required[] = {kKeyStandard, kKeyStyle, 0};
  ActionReader* reader = actions.OpenReader(descriptor, required);
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  if (actions.GetNextKey(reader, &key, &type) != 0 && key == kKeyStandard) {
    int32_t ignored = 0;
    status = actions.ReadInteger(reader, &ignored) != 0 ? -1 : 0;
  }
  EnvelopeSettings read = settings;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) status = ReadItem(reader, key, read);
  if (const int32_t closed = actions.CloseReader(status, reader); closed != 0) return closed;
  for (const uint32_t entry : required) {
    if (entry != 0 && entry != kTypeNull) return -1;
  }
  settings = read;
  return 0;
}

void EnvelopeAction::OnResetParameters() { settings = kActionDefaults; }

int32_t EnvelopeAction::OnCanRun() {
  ToolString name;
  name.FromResource(kStrCommandName);
  return Host().ConfirmCommand(name) != 0 ? 1 : 0;
}

int32_t EnvelopeAction::OnRun() {
  EnvelopeSettings run = settings;
  if (run.style == kEnvelopeTemplate) {
    const int16_t count = TemplateCount();
    // A step of a template no longer there takes the first; with none it
    // does nothing.
    if (run.templateNumber <= 0 || run.templateNumber > count) {
      if (count <= 0) return 0;
      run.templateNumber = 1;
    }
  }
  ApplyEnvelope(run);
  return 0;
}

int32_t PerformEnvelopeAction(const EnvelopeSettings& settings, int32_t context) {
  EnvelopeAction action(settings);
  return Actions().PerformAction(&action, context);
}

int32_t ReplayEnvelopeAction(ActionDescriptor** holder, int32_t context) {
  EnvelopeAction action;
  return Actions().ReplayAction(&action, holder, context);
}

}  // namespace lm::envelope
