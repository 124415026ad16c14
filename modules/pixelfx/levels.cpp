// Levels' filter entry: its settings block (checked when loaded), the
// histograms counted at every Start, the passes through each plane's table,
// the scripting descriptor and selector 28's settings file.
#include <cstring>

#include "filter_base.h"
#include "levels.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr uint32_t kChannelKey = 0x8A2F;
constexpr uint32_t kFirstRecordKey = 0x8A30;

// Which table each plane goes through, fixed when the pass starts.
CompositePlanes gPlaneTables;

bool StoredLevelsValid(const LevelsSettings& s) {
  if (s.currentChannel >= kLevelsRecords) return false;
  for (const ChannelLevels& levels : s.channels) {
    if (!LevelsValuesValid(ValuesOf(levels), kLowestGamma, kHighestGamma)) return false;
  }
  return true;
}

void Band(const Rect16* band, FilterRecord* record, void*, void*) {
  LevelsSettings& s = LevelsOf(*record);
  const int32_t p = record->outLoPlane;
  const uint8_t* table = nullptr;
  if (gPlaneTables.composite) {
    if (p + 1 >= kLevelsRecords) return;
    table = p < gPlaneTables.colours ? s.channels[p + 1].combinedTable : s.channels[p + 1].levelsTable;
  } else {
    if (p >= kLevelsRecords) return;
    table = s.channels[p].levelsTable;
  }
  MapBandThroughTable(*band, *record, table);
}

int16_t StartLevelsPass(FilterRecord& record) {
  gPlaneTables = CompositePlanesOf(record);
  return PassStartFirstPlane(record);
}

// 136 items: the channel, then per record gamma ('doub') and the four points.
uint32_t RecordKey(int32_t c, int32_t field) { return kFirstRecordKey + uint32_t(5 * c + field); }

int16_t ReadLevelsDescriptor(FilterRecord& record) {
  FilterDescriptorParameters* d = record.descriptorParameters;
  if (d == nullptr || d->descriptor == nullptr) return 0;
  FilterDescriptorToken* token = d->readProcs->Open(d->descriptor, nullptr);
  if (token == nullptr) return 0;
  LevelsSettings& s = LevelsOf(record);
  LevelsValues read[kLevelsRecords] = {};
  int32_t channel = -1, items = 0;
  int16_t status = 0;
  bool wrong = false;
  uint32_t key = 0, type = 0;
  int32_t flags = 0;
  while (status == 0 && !wrong && items < 1 + 5 * kLevelsRecords && d->readProcs->GetKey(token, &key, &type, &flags)) {
    if (items == 0) {
      wrong = type != kTypeInteger || (key != kChannelKey && key != FourCC("lchn"));
      if (!wrong) status = d->readProcs->GetInteger(token, &channel);
      ++items;
      continue;
    }
    const int32_t c = (items - 1) / 5, field = (items - 1) % 5;
    wrong = key != RecordKey(c, field) || type != (field == 0 ? kTypeDouble : kTypeInteger);
    int32_t value = 0;
    if (!wrong && field == 0) status = d->readProcs->GetFloat(token, &read[c].gamma);
    if (!wrong && field > 0) status = d->readProcs->GetInteger(token, &value);
    int32_t* points[] = {nullptr, &read[c].inputBlack, &read[c].inputWhite, &read[c].outputBlack, &read[c].outputWhite};
    if (field > 0) *points[field] = value & 0xFF;
    ++items;
  }
  const int16_t closed = d->readProcs->Close(token);
  if (status != 0) return status;
  // A descriptor that is short, or has an item of another key or type, changes nothing.
  if (wrong || items != 1 + 5 * kLevelsRecords || closed != 0) return closed;
  for (const LevelsValues& v : read) {
    if (!LevelsValuesValid(v, kLowestGamma, kHighestGamma)) return 0;
  }
  for (int32_t c = 0; c < kLevelsRecords; ++c) {
    ChannelLevels& levels = s.channels[c];
    levels.gamma = read[c].gamma;
    levels.inputBlack = uint8_t(read[c].inputBlack);
    levels.inputWhite = uint8_t(read[c].inputWhite);
    levels.outputBlack = uint8_t(read[c].outputBlack);
    levels.outputWhite = uint8_t(read[c].outputWhite);
  }
  if (channel >= 0 && channel < kLevelsRecords) s.currentChannel = uint16_t(channel);
  RebuildAllLevelsTables(s);
  return 0;
}

int16_t WriteLevelsDescriptor(FilterRecord& record) {
  FilterDescriptorParameters* d = record.descriptorParameters;
  if (d == nullptr) return 0;
  FilterDescriptorToken* token = d->writeProcs->Open();
  if (token == nullptr) return 0;
  const LevelsSettings& s = LevelsOf(record);
  int16_t status = d->writeProcs->PutInteger(token, kChannelKey, s.currentChannel);
  for (int32_t c = 0; c < kLevelsRecords && status == 0; ++c) {
    const ChannelLevels& levels = s.channels[c];
    const int32_t points[4] = {levels.inputBlack, levels.inputWhite, levels.outputBlack, levels.outputWhite};
    status = d->writeProcs->PutFloat(token, RecordKey(c, 0), &levels.gamma);
    for (int32_t i = 0; i < 4 && status == 0; ++i)
      status = d->writeProcs->PutInteger(token, RecordKey(c, i + 1), points[i]);
  }
  MemBlock written = nullptr;
  const int16_t closed = d->writeProcs->Close(token, &written);
  if (status != 0 || closed != 0) {
    if (written != nullptr) record.handleProcs->Dispose(written);
    return status != 0 ? status : closed;
  }
  if (d->descriptor != nullptr) record.handleProcs->Dispose(d->descriptor);
  d->descriptor = written;
  return 0;
}

int16_t CountHistograms(FilterRecord& record) {
  MemBlock buffer = nullptr;
  if (const int16_t status = Host().NewMemBlock(&buffer, kTileBufferBytes); status != 0) return status;
  const int16_t status =
      GatherPlaneHistograms(record, LevelsOf(record).histograms, kLevelsRecords, static_cast<uint8_t*>(buffer));
  Host().FreeMemBlock(buffer);
  return status;
}

int16_t StartLevels(FilterRecord& record);

int16_t ReadLevelsFileRef(FilterRecord& record, FileSpec file) {
  LevelsSettings& s = LevelsOf(record);
  const int16_t status = ReadLevelsFile(file, s);
  if (status == 0) RebuildAllLevelsTables(s);
  return status;
}

int16_t SetLevelsFile(FilterRecord& record, const intptr_t* data) {
  return SetParameterFile(record, data, {&ReadLevelsFileRef, &RerunLevels, &WriteLevelsDescriptor});
}

struct Levels {
  static constexpr int32_t kPiplId = 17000;
  static constexpr int32_t kAboutString = 18015;
  using Settings = LevelsSettings;
  static constexpr int32_t kVersion = 0x100;
  static constexpr PassShape kPass{0, PlaneRule::kColourOnly, &Band, nullptr, false};
  static void Defaults(Settings& s) { ResetLevels(s); }
  // A damaged block would divide by an empty input range: it goes, the defaults serve.
  static bool Stored(Settings& s) {
    if (!StoredLevelsValid(s)) return false;
    RebuildAllLevelsTables(s);
    return true;
  }
  static int16_t Start(FilterRecord& record) { return StartLevels(record); }
  static int16_t PassStart(FilterRecord& record) { return StartLevelsPass(record); }
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) { return SetLevelsFile(record, data); }
};
const bool kLevelsListed = ListFilter<Levels>();

int16_t StartLevels(FilterRecord& record) {
  LevelsSettings& s = LevelsOf(record);
  if (const int16_t status = ReadLevelsDescriptor(record); status != 0) return status;
  if (const int16_t status = CountHistograms(record); status != 0) return status;
  if (s.showDialog) s.currentChannel = 0;
  if (const int16_t status = StartWithPreviewDialog<Levels>(record, &RunLevelsDialog); status != 0) return status;
  return WriteLevelsDescriptor(record);
}

}  // namespace

LevelsSettings& LevelsOf(FilterRecord& record) { return *static_cast<LevelsSettings*>(record.parameters); }

int16_t RerunLevels(FilterRecord& record) { return RerunFilter<Levels>(record); }

}  // namespace lm::pixelfx
