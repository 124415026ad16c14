#include "blend_actions.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "blend_palette.h"
#include "blend_queries.h"
#include "module_state.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

ActionService& Actions() { return *Services().action; }

constexpr int32_t kStrBlendOperation = 1108;  // "blend"
constexpr int32_t kStrNothingToBlend = 1244;  // why a selection cannot be blended

// A recorded count outside the palette's range is refused, as the steps
// would be cut to 16 bits or run for very long. `where` names the count in
// the step.

bool ShapeCountAccepted(int32_t count, const char* where) {
  if (count >= kFewestShapes && count <= kMostShapes) return true;
  const std::string line = std::string(where) + ": the number of shapes " + std::to_string(count) + " is not from " +
                           std::to_string(kFewestShapes) + " to " + std::to_string(kMostShapes) + ".";
  Host().ShowAlert(ToolString(line.c_str()), ToolString("OK"), ToolString(""), ToolString(""));
  return false;
}

// The items after the version item, in the order of `keys`, each read by
// `item`; a key out of its place, a missing key or a failed read refuses the
// whole descriptor (-1 or the reader's status).
int32_t ReadItems(ActionDescriptor* descriptor, const uint32_t* order, int32_t keyCount,
                  const std::function<int32_t(ActionReader*, uint32_t)>& item) {
  // The reader marks each key it delivers in this copy.
  std::vector<uint32_t> keys(order, order + keyCount);
  keys.push_back(0);
  ActionReader* reader = Actions().OpenReader(descriptor, keys.data());
  if (reader == nullptr) return 0;
  uint32_t key = 0;
  uint32_t type = 0;
  int32_t status = 0;
  if (Actions().GetNextKey(reader, &key, &type) == 0 || key != kKeyVersion) {
    status = -1;
  } else {
    int32_t version = 0;
    status = Actions().ReadInteger(reader, &version);
  }
  int32_t next = 1;
  while (status == 0 && Actions().GetNextKey(reader, &key, &type) != 0) {
    status = next < keyCount && key == order[next] ? item(reader, key) : -1;
    ++next;
  }
  status = Actions().CloseReader(status, reader);
  if (status != 0) return status;
  for (int32_t i = 0; i < keyCount; ++i) {
    if (keys[i] != kTypeNull) return -1;
  }
  return 0;
}

int32_t ReadFlag(ActionReader* reader, uint32_t& flags, uint32_t flag) {
  uint8_t on = 0;
  const int32_t status = Actions().ReadBoolean(reader, &on);
  if (on != 0) {
    flags |= flag;
  } else {
    flags &= ~flag;
  }
  return status;
}

void CopyEntries(BlendGroupInfo& info) {
  BlendGroupEntry* source = info.entries;
  info.entries = nullptr;
  if (source == nullptr || info.capacity <= 0) return;
  const auto size = uint32_t(info.capacity) * uint32_t(sizeof(BlendGroupEntry));
  auto* copy = static_cast<BlendGroupEntry*>(Host().AllocMemBlock(size, 66));
  if (copy == nullptr) return;
  std::memcpy(copy, source, size);
  info.entries = copy;
}

}  // namespace

BlendAction::BlendAction() : ModuleAction(kBlendOwner, kBlendActionId, 0, 1) {
  command.groupInfo.entries = nullptr;
  command.groupInfo.capacity = 0;
  OnResetParameters();
}

BlendAction::BlendAction(const BlendCommand& from) : ModuleAction(kBlendOwner, kBlendActionId, 0, 1) {
  command = from;
  CopyEntries(command.groupInfo);
}

BlendAction::~BlendAction() {
  if (command.groupInfo.entries != nullptr) Host().FreeMemBlock(command.groupInfo.entries);
}

int32_t BlendAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionWriter* writer = Actions().NewWriter();
  if (writer == nullptr) return -1;
  const BlendSettings& s = command.settings;
  const uint32_t colours = s.colourMode != kColourRainbow ? kColoursNormal
                           : s.wheelDirection != 0        ? kColoursCounterClockwise
                                                          : kColoursClockwise;
  ActionService& a = Actions();
  int32_t status = a.PutInteger(writer, kKeyVersion, kDescriptorVersion);
  if (status == 0) status = a.PutInteger(writer, kKeyShapes, s.shapeCount);
  if (status == 0) status = a.PutEnumerated(writer, kKeyColours, colours);
  if (status == 0) status = a.PutBoolean(writer, kKeyBind, uint8_t(s.flags & kBlendFlagBindToPath));
  if (status == 0) status = a.PutBoolean(writer, kKeyPoints, uint8_t(s.flags & kBlendFlagChoosePoints));
  if (status == 0) status = a.PutBoolean(writer, kKeyDynamic, uint8_t(s.flags & kBlendFlagDynamic));
  return a.CloseWriter(status, writer, holder);
}

int32_t BlendAction::OnReadParameters(ActionDescriptor* descriptor) {
  constexpr uint32_t keys[] = {kKeyVersion, kKeyShapes, kKeyColours, kKeyBind, kKeyPoints, kKeyDynamic};
  BlendSettings read = command.settings;
  const int32_t status = ReadItems(descriptor, keys, 6, [&read](ActionReader* reader, uint32_t key) {
    switch (key) {
      case kKeyShapes: return Actions().ReadInteger(reader, &read.shapeCount);
      case kKeyColours: {
        uint32_t code = 0;
        const int32_t s = Actions().ReadEnumerated(reader, &code);
        read.colourMode =
            code == kColoursClockwise || code == kColoursCounterClockwise ? kColourRainbow : kColourNormal;
        read.wheelDirection = code == kColoursClockwise ? 0 : 1;
        return s;
      }
      case kKeyBind: return ReadFlag(reader, read.flags, kBlendFlagBindToPath);
      case kKeyPoints: return ReadFlag(reader, read.flags, kBlendFlagChoosePoints);
      case kKeyDynamic: return ReadFlag(reader, read.flags, kBlendFlagDynamic);
      default: return -1;
    }
  });
  // The count is the descriptor's item 1, after the version.
  if (status == 0 && !ShapeCountAccepted(read.shapeCount, "/descriptor/1/value")) return -1;
  if (status == 0) command.settings = read;
  return status;
}

void BlendAction::OnResetParameters() {
  BlendToolData* data = ToolData();
  const int16_t toolId = data != nullptr ? data->command.toolId : 0;
  if (command.groupInfo.entries != nullptr) Host().FreeMemBlock(command.groupInfo.entries);
  std::memset(&command, 0xFF, sizeof command);
  command.isBlendGroupSelected = 0;
  SetBlendDefaults(command, toolId);
}

int32_t BlendAction::OnRun() {
  if (IsBlendBlocked()) return 0;
  // A selection the palette would not blend (its Apply is disabled then):
  // the step fails with the reason rather than doing nothing in silence.
  if (ClassifySelection(0) == 0) {
    Host().ShowErrorAlert(0, ToolString().FromResource(kStrBlendOperation),
                          ToolString().FromResource(kStrNothingToBlend));
    return kResultRefused;
  }
  SelectBlendSource(command);
  StoreLastApplied(command.settings);
  RunBlend(command);
  return 0;
}

BindToPathAction::BindToPathAction() : ModuleAction(kBlendOwner, kBindActionId, 0, 0) {}

int32_t BindToPathAction::OnCanRun() {
  ObjectRef objects = kNoObject;
  ObjectRef path = kNoObject;
  if (GetBindSelection(&objects, &path) == 0) return 0;
  return Host().IsObjectLocked(objects) == 0 && Host().IsObjectLocked(path) == 0 ? 1 : 0;
}

int32_t BindToPathAction::OnRun() {
  ObjectRef objects = kNoObject;
  ObjectRef path = kNoObject;
  char errorText[256] = {};
  if (GetBindSelection(&objects, &path) == 0) return -1;
  return BindToPathWithDialog(objects, path, errorText);
}

BindToPathSettingsAction::BindToPathSettingsAction() : ModuleAction(kBlendOwner, kBindSettingsActionId, 1, 1) {}

BindToPathSettingsAction::BindToPathSettingsAction(const BindToPathSettings& from) : BindToPathSettingsAction() {
  settings = from;
}

int32_t BindToPathSettingsAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionWriter* writer = Actions().NewWriter();
  if (writer == nullptr) return -1;
  const uint32_t alignment = settings.alignment == kAlignCenters  ? kAlignCodeCenters
                             : settings.alignment == kAlignBottom ? kAlignCodeBottom
                                                                  : kAlignCodeTops;
  ActionService& a = Actions();
  int32_t status = a.PutInteger(writer, kKeyVersion, kDescriptorVersion);
  if (status == 0) status = a.PutInteger(writer, kKeyCopies, settings.copies);
  if (status == 0) status = a.PutEnumerated(writer, kKeyAlignment, alignment);
  if (status == 0) status = a.PutBoolean(writer, kKeyRotate, uint8_t(settings.rotate));
  return a.CloseWriter(status, writer, holder);
}

int32_t BindToPathSettingsAction::OnReadParameters(ActionDescriptor* descriptor) {
  constexpr uint32_t keys[] = {kKeyVersion, kKeyCopies, kKeyAlignment, kKeyRotate};
  BindToPathSettings read = settings;
  const int32_t status = ReadItems(descriptor, keys, 4, [&read](ActionReader* reader, uint32_t key) {
    switch (key) {
      case kKeyCopies: {
        const int32_t s = Actions().ReadInteger(reader, &read.copies);
        // A step may not ask for more copies than the dialog allows.
        return s == 0 && (read.copies < 1 || read.copies > kMostCopies) ? -1 : s;
      }
      case kKeyAlignment: {
        uint32_t code = 0;
        const int32_t s = Actions().ReadEnumerated(reader, &code);
        read.alignment = code == kAlignCodeCenters  ? kAlignCenters
                         : code == kAlignCodeBottom ? kAlignBottom
                                                    : kAlignTops;
        return s;
      }
      case kKeyRotate: {
        uint8_t on = 0;
        const int32_t s = Actions().ReadBoolean(reader, &on);
        read.rotate = on;
        return s;
      }
      default: return -1;
    }
  });
  if (status == 0) settings = read;
  return status;
}

void BindToPathSettingsAction::OnResetParameters() { settings = BindToPathSettings{kAlignCenters, 1, 1}; }

int32_t BindToPathSettingsAction::OnRun() {
  if (IsBindBlocked()) return 0;
  ObjectRef objects = kNoObject;
  ObjectRef path = kNoObject;
  if (GetBindSelection(&objects, &path) == 0) return 0;
  char errorText[256] = {};
  StoreBindSettings(settings);
  const int32_t result = BindObjectsToPath(objects, path, errorText);
  SetBindFirstUse(1);
  return result;
}

int32_t BindToPathSettingsAction::OnRunDialog() {
  StoreBindSettings(settings);
  if (RunBindDialog() != 0) LoadBindSettings(settings);
  SetBindFirstUse(1);
  return 0;
}

int32_t RecordBlendAction(const BlendCommand& command, int32_t context) {
  BlendAction action(command);
  return Actions().PerformAction(&action, context);
}

int32_t PerformBindToPathAction(int32_t context) {
  BindToPathAction action;
  return Actions().PerformAction(&action, context);
}

int32_t PerformBindToPathSettingsAction(const BindToPathSettings& settings, int32_t context) {
  BindToPathSettingsAction action(settings);
  return Actions().PerformAction(&action, context);
}

void ReplayBlendActionMessage(ActionPlayRecord& record) {
  switch (record.actionId) {
    case kBlendActionId: {
      BlendAction action;
      record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
      return;
    }
    case kBindActionId: {
      BindToPathAction action;
      record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
      return;
    }
    case kBindSettingsActionId: {
      BindToPathSettingsAction action;
      record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
      return;
    }
    default: record.result = -1;
  }
}

void PerformBlendActionMessage(const ActionPerformRecord& record) {
  if (record.actionId == kBindActionId) {
    PerformBindToPathAction(record.context);
    return;
  }
  constexpr uint32_t kOldBlendStepSize = 12;
  if (record.actionId != kBlendActionId || record.data == nullptr || record.size != kOldBlendStepSize) return;
  const auto* bytes = static_cast<const uint8_t*>(record.data);
  BlendAction action;
  BlendSettings& s = action.command.settings;
  std::memcpy(&s.shapeCount, bytes, 4);
  s.wheelDirection = bytes[4];
  if (bytes[6] != 0) s.flags |= kBlendFlagBindToPath;
  if (bytes[7] != 0) s.flags |= kBlendFlagChoosePoints;
  if (bytes[8] != 0) s.flags |= kBlendFlagDynamic;
  if (!ShapeCountAccepted(s.shapeCount, "bytes 0-3 of the step")) return;
  RecordBlendAction(action.command, record.context);
}

}  // namespace lm::morphsteps
