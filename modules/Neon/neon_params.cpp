#include "neon_params.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "neon_apply.h"
#include "neon_record.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

constexpr uint32_t kCapRound = 25080, kCapSquare = 25081, kCapButt = 25082;
constexpr uint32_t kJoinMiter = 25083, kJoinRound = 25084, kJoinBevel = 25085;
constexpr int32_t kLayerItems = 11;  // items before the layers

ActionService& Actions() { return *Services().action; }

double ToDegrees(Fixed value) { return double(value) / 65536.0 * 180.0 / std::numbers::pi; }
Fixed FromDegrees(double value) { return Fixed(value / 180.0 * std::numbers::pi * 65536.0); }

uint32_t CapCode(int32_t cap) { return cap == 1 ? kCapSquare : cap == 2 ? kCapButt : kCapRound; }
uint32_t JoinCode(int32_t join) { return join == 1 ? kJoinRound : join == 2 ? kJoinBevel : kJoinMiter; }

// The reader's next item must carry `key`.
bool NextIs(ActionReader* reader, uint32_t key) {
  uint32_t found = 0, type = 0;
  return Actions().GetNextKey(reader, &found, &type) != 0 && found == key;
}

int32_t ReadInt(ActionReader* reader, uint32_t key, int32_t& value) {
  return NextIs(reader, key) ? Actions().ReadInteger(reader, &value) : -1;
}

int32_t ReadHeaderItems(ActionReader* reader, uint32_t key, NeonHeader& h) {
  ActionService& a = Actions();
  int32_t width = 0, height = 0;
  double nib = 0, miter = 0;
  uint32_t cap = 0, join = 0;
  uint8_t partial = 0;
  int32_t status = ReadInt(reader, key, h.version);
  if (status == 0) status = ReadInt(reader, key + 1, h.writerVersion);
  if (status == 0) status = ReadInt(reader, key + 2, h.keptWord);
  if (status == 0) status = ReadInt(reader, key + 3, width);
  if (status == 0) status = ReadInt(reader, key + 4, height);
  if (status == 0) status = NextIs(reader, key + 5) ? a.ReadDouble(reader, &nib) : -1;
  if (status == 0) status = NextIs(reader, key + 6) ? a.ReadDouble(reader, &miter) : -1;
  if (status == 0) status = NextIs(reader, key + 7) ? a.ReadEnumerated(reader, &cap) : -1;
  if (status == 0) status = NextIs(reader, key + 8) ? a.ReadEnumerated(reader, &join) : -1;
  if (status == 0) status = NextIs(reader, key + 9) ? a.ReadBoolean(reader, &partial) : -1;
  if (status == 0) status = ReadInt(reader, key + 10, h.layerCount);
  if (status != 0) return status;
  if (!std::isfinite(nib) || !std::isfinite(miter) || std::fabs(nib) > 32767 || std::fabs(miter) > 32767) return -1;
  h.width = Fixed(uint32_t(width) << 16);
  h.height = Fixed(uint32_t(height) << 16);
  h.nibAngle = FromDegrees(nib);
  h.miterAngle = FromDegrees(miter);
  h.cap = cap == kCapSquare ? 1 : cap == kCapButt ? 2 : 0;
  h.join = join == kJoinRound ? 1 : join == kJoinBevel ? 2 : 0;
  h.fullStroke = partial == 0 ? 1 : 0;
  return 0;
}

}  // namespace

int32_t WriteNeonItems(ActionWriter* writer, uint32_t key, const void* record) {
  ActionService& a = Actions();
  const NeonHeader& h = *Header(record);
  int32_t status = a.PutInteger(writer, key, h.version);
  if (status == 0) status = a.PutInteger(writer, key + 1, h.writerVersion);
  if (status == 0) status = a.PutInteger(writer, key + 2, h.keptWord);
  if (status == 0) status = a.PutInteger(writer, key + 3, h.width / 65536);
  if (status == 0) status = a.PutInteger(writer, key + 4, h.height / 65536);
  if (status == 0) status = a.PutDouble(writer, key + 5, ToDegrees(h.nibAngle));
  if (status == 0) status = a.PutDouble(writer, key + 6, ToDegrees(h.miterAngle));
  if (status == 0) status = a.PutEnumerated(writer, key + 7, CapCode(h.cap));
  if (status == 0) status = a.PutEnumerated(writer, key + 8, JoinCode(h.join));
  if (status == 0) status = a.PutBoolean(writer, key + 9, h.fullStroke == 0 ? 1 : 0);
  if (status == 0) status = a.PutInteger(writer, key + 10, h.layerCount);
  for (int32_t i = 0; status == 0 && i < h.layerCount; ++i) {
    const NeonLayer& layer = Layers(record)[i];
    char name[sizeof layer.name + 1] = {};
    std::memcpy(name, layer.name, sizeof layer.name);
    status = a.PutColor(writer, key + kLayerItems, &layer.color);
    if (status == 0) status = a.PutText(writer, key + kLayerItems + 1, name);
    if (status == 0) status = a.PutInteger(writer, key + kLayerItems + 2, layer.position);
  }
  return status;
}

int32_t ReadNeonItems(ActionReader* reader, uint32_t key, MemBlock* out) {
  NeonHeader h{};
  int32_t status = ReadHeaderItems(reader, key, h);
  if (status != 0) return status;
  // Fewer than two layers leave no room for the header in the block the
  // size rule gives; more than a block can hold are not believed.
  if (h.layerCount < 2 || h.layerCount > kMostLayers) return -1;
  MemBlock block = nullptr;
  const int16_t error = Host().NewMemBlock(&block, BlockSizeFor(h.layerCount));
  if (error != 0 || block == nullptr) return error != 0 ? error : kDescriptorNoMemory;
  std::memset(block, 0, BlockSizeFor(h.layerCount));
  std::memcpy(block, &h, sizeof h);
  ActionService& a = Actions();
  for (int32_t i = 0; status == 0 && i < h.layerCount; ++i) {
    NeonLayer& layer = Layers(block)[i];
    status = NextIs(reader, key + kLayerItems) ? a.ReadColor(reader, &layer.color) : -1;
    if (status == 0) status = NextIs(reader, key + kLayerItems + 1) ? a.ReadText(reader, 30, layer.name) : -1;
    if (status == 0) status = ReadInt(reader, key + kLayerItems + 2, layer.position);
  }
  if (status != 0) {
    Host().FreeMemBlock(block);
    return status;
  }
  *out = block;
  return 0;
}

void RecordNeonAction(const void* record) {
  ActionService& a = Actions();
  if (record == nullptr || a.IsRecording() == 0) return;
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return;
  int32_t status = a.PutInteger(writer, kStandardKey, kStandardValue);
  if (status == 0) status = WriteNeonItems(writer, kFirstRecordKey, record);
  ActionDescriptor* descriptor = nullptr;
  if (a.CloseWriter(status, writer, &descriptor) == 0 && descriptor != nullptr)
    a.RecordAction(kNeonOwner, kNeonActionId, descriptor, kReplayNoDialogs);
}

int32_t ApplyNeonToSelection(ActionDescriptor* descriptor) {
  ActionService& a = Actions();
  uint32_t keys[] = {kStandardKey, 27801, 27802, 27803, 27804, 27805, 27806, 27807, 27808, 27809, 27810, 27811, 0};
  ActionReader* reader = a.OpenReader(descriptor, keys);
  if (reader == nullptr) return -1;
  int32_t standard = 0;
  int32_t status = ReadInt(reader, kStandardKey, standard);
  MemBlock block = nullptr;
  if (status == 0) status = ReadNeonItems(reader, kFirstRecordKey, &block);
  status = a.CloseReader(status, reader);
  if (status != 0) {
    if (block != nullptr) Host().FreeMemBlock(block);
    return status;
  }
  const int32_t applied = ApplyNeonStroke(block);
  Host().FreeMemBlock(block);
  return applied;
}

int32_t PlayNeonAction(ActionPlayRecord& record) {
  record.result =
      record.actionId == kNeonActionId && record.descriptor != nullptr ? ApplyNeonToSelection(*record.descriptor) : -1;
  return 1;
}

void WriteNeonParams(NeonWriteParams& params) {
  ActionService& a = Actions();
  if (params.writer == nullptr || params.record == nullptr) {
    params.status = -1;
    return;
  }
  params.status = a.PutInteger(params.writer, kStandardKey, kStandardValue);
  if (params.status == 0) params.status = WriteNeonItems(params.writer, kFirstParamKey, params.record);
}

void ReadNeonParams(NeonReadParams& params) {
  int32_t standard = 0;
  params.status = params.reader != nullptr ? ReadInt(params.reader, kStandardKey, standard) : -1;
  if (params.status != 0) return;
  MemBlock block = nullptr;
  params.status = ReadNeonItems(params.reader, kFirstParamKey, &block);
  if (params.status != 0) return;
  if (params.ownerCode) *params.ownerCode = kNeonOwner;
  if (params.size) *params.size = Host().GetBlockSize(block);
  if (params.block) {
    *params.block = block;
  } else {
    Host().FreeMemBlock(block);
  }
}

}  // namespace lm::neon
