#include "fill_descriptor.h"

#include <algorithm>
#include <cstring>

#include "edit_recording.h"
#include "gradient_objects.h"
#include "ink_data.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "vector_gradient_drag.h"

namespace lm::gradient {
namespace {

ActionService& Actions() { return *Services().action; }

// Stops an ink can hold; a descriptor claiming more is refused before
// anything is reserved.
constexpr int32_t kMostStops = 100;

FixedRect PointsAsRect(const GradientInkHeader& h) {
  return FixedRect{h.startPoint.v, h.startPoint.h, h.endPoint.v, h.endPoint.h};
}

// Fetches the next item and checks its key and type.
bool Next(ActionReader* reader, uint32_t key, uint32_t type) {
  uint32_t got = 0, gotType = 0;
  return Actions().GetNextKey(reader, &got, &gotType) != 0 && got == key && gotType == type;
}

// Reads the next item as `type` under `key` with `read`; -1 when the item
// is not that one.
template <typename Read>
int32_t Item(ActionReader* reader, uint32_t key, uint32_t type, Read read) {
  if (!Next(reader, key, type)) return kDescriptorError;
  return read();
}

int32_t ReadName(ActionReader* reader, uint32_t key, int32_t maxLength, std::string& out) {
  if (maxLength < 1) return kDescriptorError;
  std::string buffer(size_t(maxLength) + 1, '\0');
  const int32_t status =
      Item(reader, key, kTypeText, [&] { return Actions().ReadText(reader, maxLength + 1, buffer.data()); });
  if (status == 0) out = buffer.c_str();
  return status;
}

int32_t ReadColorTable(ActionReader* reader, const DescriptorKeys& keys, GradientInkHeader& h) {
  if (!Next(reader, keys.colorTable, kTypeArray)) return kDescriptorError;
  uint32_t elementType = 0, elementKey = 0, count = 0;
  MemBlock elements = nullptr;
  const int32_t status = Actions().ReadArray(reader, &elementType, &elementKey, &count, &elements);
  if (status != 0) return status;
  if (elements != nullptr) {
    const uint32_t bytes = std::min({count, Host().GetBlockSize(elements), kGradientColorTableSize});
    std::memcpy(h.colorTable, elements, bytes);
    Host().FreeMemBlock(elements);
  }
  return 0;
}

int32_t ReadHeader(ActionReader* reader, const DescriptorKeys& k, GradientInkHeader& h) {
  ActionService& a = Actions();
  uint32_t kind = 0;
  FixedRect points{};
  int32_t status = 0;
  const auto integer = [&](uint32_t key, int32_t& out) {
    if (status == 0) status = Item(reader, key, kTypeInteger, [&] { return a.ReadInteger(reader, &out); });
  };
  const auto fixed = [&](uint32_t key, Fixed& out) {
    if (status == 0) status = Item(reader, key, kTypeFixed, [&] { return a.ReadFixed(reader, &out); });
  };
  const auto point = [&](uint32_t key, FixedPoint& out) {
    if (status == 0) status = Item(reader, key, kTypeStructure, [&] { return a.ReadStructure(reader, &out); });
  };
  integer(k.version, h.version);
  integer(k.revision, h.revision);
  if (status == 0) status = Item(reader, k.kind, kTypeEnumerated, [&] { return a.ReadEnumerated(reader, &kind); });
  int32_t flags = 0;
  integer(k.flags, flags);
  if (status == 0) status = Item(reader, k.points, kTypeRect, [&] { return a.ReadRect(reader, &points); });
  integer(k.stopCount, h.stopCount);
  fixed(k.startLevel, h.startLevel);
  fixed(k.endLevel, h.endLevel);
  integer(k.reserved, h.reserved44);
  point(k.editStart, h.editStartPoint);
  point(k.editEnd, h.editEndPoint);
  if (status == 0) status = ReadColorTable(reader, k, h);
  if (status != 0) return status;
  h.kind = KindOfStoredValue(kind);
  h.flags = uint32_t(flags);
  h.startPoint = FixedPoint{points.top, points.left};
  h.endPoint = FixedPoint{points.bottom, points.right};
  return h.stopCount < 1 || h.stopCount > kMostStops ? kDescriptorError : 0;
}

int32_t ReadStop(ActionReader* reader, const DescriptorKeys& k, GradientStop& stop) {
  ActionService& a = Actions();
  int32_t status = Item(reader, k.stopPosition, kTypeInteger, [&] { return a.ReadInteger(reader, &stop.position); });
  if (status == 0) status = Item(reader, k.stopColor, kTypeColor, [&] { return a.ReadColor(reader, &stop.color); });
  std::string name;
  if (status == 0) status = ReadName(reader, k.stopName, kStopNameLength, name);
  if (status != 0) return status;
  std::memcpy(stop.name, name.data(), name.size());
  return 0;
}

int32_t TargetOf(uint32_t value) { return value == kTargetPenValue ? 1 : 0; }

bool StartsWithVersion(ActionReader* reader, int32_t& status) {
  int32_t version = 0;
  status = Item(reader, kDescriptorVersionKey, kTypeInteger, [&] { return Actions().ReadInteger(reader, &version); });
  return status == 0;
}

std::optional<GradientInk> InkOfData(const void* data, uint32_t size) { return ReadGradientInk(data, size); }

}  // namespace

uint32_t StoredKindValue(int32_t kind) {
  return kind >= kGradientRadial && kind <= kGradientSpiral ? kKindOtherValue + uint32_t(kind) : kKindOtherValue;
}

int32_t KindOfStoredValue(uint32_t value) {
  return value > kKindOtherValue && value <= kKindOtherValue + kGradientSpiral ? int32_t(value - kKindOtherValue) : 0;
}

int32_t WriteGradientDescriptor(ActionWriter* w, const DescriptorKeys& k, int32_t target, const char* name,
                                const GradientInk& ink) {
  ActionService& a = Actions();
  const GradientInkHeader& h = ink.header;
  const FixedRect points = PointsAsRect(h);
  int32_t status = a.PutEnumerated(w, k.target, target == 1 ? kTargetPenValue : kTargetFillValue);
  const auto put = [&status](auto&& write) {
    if (status == 0) status = write();
  };
  put([&] { return a.PutText(w, k.name, name != nullptr ? name : ""); });
  put([&] { return a.PutInteger(w, k.version, h.version); });
  put([&] { return a.PutInteger(w, k.revision, h.revision); });
  put([&] { return a.PutEnumerated(w, k.kind, StoredKindValue(h.kind)); });
  put([&] { return a.PutInteger(w, k.flags, int32_t(h.flags)); });
  put([&] { return a.PutRect(w, k.points, &points); });
  put([&] { return a.PutInteger(w, k.stopCount, int32_t(ink.stops.size())); });
  put([&] { return a.PutFixed(w, k.startLevel, h.startLevel); });
  put([&] { return a.PutFixed(w, k.endLevel, h.endLevel); });
  put([&] { return a.PutInteger(w, k.reserved, h.reserved44); });
  put([&] { return a.PutStructure(w, k.editStart, &h.editStartPoint); });
  put([&] { return a.PutStructure(w, k.editEnd, &h.editEndPoint); });
  put([&] { return a.PutArray(w, k.colorTable, kTypeByte, k.colorElement, kGradientColorTableSize, h.colorTable); });
  for (const GradientStop& stop : ink.stops) {
    char stopName[sizeof stop.name + 1]{};
    std::memcpy(stopName, stop.name, sizeof stop.name);
    put([&] { return a.PutInteger(w, k.stopPosition, stop.position); });
    put([&] { return a.PutColor(w, k.stopColor, &stop.color); });
    put([&] { return a.PutText(w, k.stopName, stopName); });
  }
  return status;
}

std::optional<ReadGradient> ReadGradientDescriptor(ActionReader* reader, const DescriptorKeys& k, int32_t maxNameLength,
                                                   int32_t& status) {
  ReadGradient read;
  uint32_t target = 0;
  status = Item(reader, k.target, kTypeEnumerated, [&] { return Actions().ReadEnumerated(reader, &target); });
  if (status == 0) status = ReadName(reader, k.name, maxNameLength, read.name);
  if (status == 0) status = ReadHeader(reader, k, read.ink.header);
  if (status != 0) return std::nullopt;
  read.target = TargetOf(target);
  read.ink.stops.resize(size_t(read.ink.header.stopCount));
  for (GradientStop& stop : read.ink.stops) {
    if ((status = ReadStop(reader, k, stop)) != 0) return std::nullopt;
  }
  return read;
}

void RecordGradientStep(uint32_t actionId, const GradientInk& ink, const char* name, int32_t target) {
  ActionService* actions = Services().action;
  if (actions == nullptr || actions->IsRecording() == 0) return;
  const std::string kept = std::string(name != nullptr ? name : "").substr(0, kRecordedNameLength);
  ActionWriter* writer = actions->NewWriter();
  int32_t status =
      writer != nullptr ? actions->PutInteger(writer, kDescriptorVersionKey, kDescriptorVersion) : kDescriptorNoMemory;
  if (status == 0) status = WriteGradientDescriptor(writer, kStepKeys, target, kept.c_str(), ink);
  ActionDescriptor* descriptor = nullptr;
  if (writer != nullptr && actions->CloseWriter(status, writer, &descriptor) != 0 && status == 0)
    status = kDescriptorError;
  if (status == 0) status = actions->RecordAction(kGradientToolCode, actionId, descriptor, kStepDialogNone);
  if (status != 0) ReportStepNotRecorded(kGradientToolCode, actionId);
}

void RecordGradientAction(const RecordFillMessage& message) {
  ActionService* actions = Services().action;
  if (actions == nullptr || actions->IsRecording() == 0) return;
  const std::optional<GradientInk> ink = InkOfData(message.data, message.size);
  if (ink) RecordGradientStep(kGradientFillStep, *ink, message.name, message.target);
}

void PlayGradientAction(ActionPlayRecord& record) {
  record.result = kResultRefused;
  ForgetEditTarget();
  const uint32_t id = record.actionId;
  if ((id != kGradientFillStep && id != kVectorGradientStep && id != kTransparencyStep) || record.descriptor == nullptr)
    return;
  uint32_t expected[] = {kDescriptorVersionKey,
                         kStepKeys.target,
                         kStepKeys.name,
                         27901,
                         27902,
                         27903,
                         27904,
                         27905,
                         27906,
                         27907,
                         27908,
                         27909,
                         27910,
                         27911,
                         27912,
                         0};
  ActionReader* reader = Actions().OpenReader(*record.descriptor, expected);
  if (reader == nullptr) return;
  int32_t status = 0;
  std::optional<ReadGradient> read;
  if (StartsWithVersion(reader, status)) read = ReadGradientDescriptor(reader, kStepKeys, kRecordedNameLength, status);
  Actions().CloseReader(status, reader);
  if (!read) return;
  if (record.actionId == kVectorGradientStep) {
    if (LayGradientOverSelection(read->ink, read->name, read->target) != 0) return;
    record.result = 0;
    return;
  }
  if (record.actionId == kTransparencyStep) {
    SelectionService& selection = *Services().selection;
    if (selection.GetSelectionCount() != 1) return;
    // Read back as the edit session reads an object's transparency, and
    // written as the session writes it.
    GradientRecord transparency{};
    transparency.startLevel = transparency.endLevel = kGradientLevelUnset;
    if (FillRecordFromInkData(transparency, read->ink) != 0 ||
        ApplyRecordToTarget(selection.GetSelectedObject(1), &transparency, kInkTargetFill) != 0)
      return;
    record.result = 0;
    return;
  }
  const std::vector<uint8_t> bytes = WriteGradientInk(read->ink);
  if (ApplyGradientInkToTarget(bytes.data(), uint32_t(bytes.size()), read->name.c_str(), read->target) != 0) return;
  record.result = 0;
}

void WriteFillParams(WriteFillParamsMessage& message) {
  const std::optional<GradientInk> ink = InkOfData(message.data, message.size);
  if (!ink || message.writer == nullptr) {
    message.status = kDescriptorError;
    return;
  }
  message.status = Actions().PutInteger(message.writer, kDescriptorVersionKey, kDescriptorVersion);
  if (message.status == 0)
    message.status = WriteGradientDescriptor(message.writer, kFillParamKeys, message.target, message.name, *ink);
}

void ReadFillParams(ReadFillParamsMessage& message) {
  message.block = nullptr;
  message.size = 0;
  int32_t status = kDescriptorError;
  std::optional<ReadGradient> read;
  if (message.reader != nullptr && StartsWithVersion(message.reader, status))
    read = ReadGradientDescriptor(message.reader, kFillParamKeys, message.maxNameLength - 1, status);
  if (read && (status = NewBlockWith(WriteGradientInk(read->ink), &message.block)) == 0) {
    message.size = Host().GetBlockSize(message.block);
    message.inkKind = kGradientToolCode;
    if (message.name != nullptr) std::memcpy(message.name, read->name.c_str(), read->name.size() + 1);
    if (message.target != nullptr) *message.target = read->target;
  }
  message.status = read ? status : (status != 0 ? status : kDescriptorError);
}

}  // namespace lm::gradient
