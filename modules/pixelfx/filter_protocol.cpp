#include "filter_protocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "filter_settings.h"
#include "mattekit/matte.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/services/action_service.h"
#include "sdk/services/color_calibration_suite.h"
#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

using pixelkit::CopyPixelRows;
namespace {

constexpr int32_t kCreditString = 18016;
constexpr int32_t kHostOkString = 10004;
constexpr char kImageModeSuiteName[] = "Image Mode Suite";

}  // namespace

int16_t PlaneLimit(const FilterRecord& record, PlaneRule rule) {
  const int16_t extra = record.outTransparencyMask != 0 ? 1 : 0;
  switch (rule) {
    case PlaneRule::kWithTransparency: return int16_t(record.planes + extra);
    case PlaneRule::kColourOnly: return int16_t(record.planes - extra);
    case PlaneRule::kAllPlanes: break;
  }
  return record.planes;
}

void ShowAbout(int32_t titleId) {
  char message[256];
  std::snprintf(message, sizeof message, "%s%s", ToolString().FromResource(titleId).Text(),
                ToolString().FromResource(kCreditString).Text());
  Host().ShowAlert(message, ToolString().FromResource(kHostOkString), "", "");
}

int16_t EnsureSettingsBlock(FilterRecord& record, uint32_t size, bool* made) {
  *made = false;
  if (record.parameters != nullptr) return 0;
  MemBlock block = nullptr;
  if (const int16_t status = Host().NewMemBlock(&block, size); status != 0) return status;
  Host().KeepBlock(block, 1);
  std::memset(block, 0, size);
  record.parameters = block;
  *made = true;
  return 0;
}

const uint8_t* BandInput(const FilterRecord& record, const Rect16& band, int32_t bytesPerPixel) {
  return static_cast<const uint8_t*>(record.inData) + (band.top - record.inRect.top) * record.inRowBytes +
         (band.left - record.inRect.left) * bytesPerPixel;
}

uint8_t* BandOutput(const FilterRecord& record, const Rect16& band, int32_t bytesPerPixel) {
  return static_cast<uint8_t*>(record.outData) + (band.top - record.outRect.top) * record.outRowBytes +
         (band.left - record.outRect.left) * bytesPerPixel;
}

int16_t SingleStepPass(FilterRecord& record, FilterBandProc band) {
  FilterHostExtension& host = *record.hostProc;
  record.outRect = host.workRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  record.inRect = record.outRect;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (host.bandCount < 1 || host.bandCount > kFilterMaxBands) return kFilterBadParameters;
  if (!IsEmpty(record.outRect) && record.outData != nullptr && record.inData != nullptr) {
    Rect16 bands[kFilterMaxBands];
    const int32_t count = SplitRectIntoBands(1, host.bandCount, &record.outRect, bands);
    host.RunBands(int16_t(count), bands, band, nullptr);
  }
  record.outRect = record.inRect = {};
  return 0;
}

void InterleavedOperationBand(const Rect16& band, FilterRecord& record, int32_t n, InterleavedOperation operation,
                              const void* data) {
  const int32_t rows = band.bottom - band.top, columns = band.right - band.left;
  if (rows <= 0 || columns <= 0) return;
  const uint8_t* in = BandInput(record, band, n);
  uint8_t* out = BandOutput(record, band, n);
  Channel* transparency = GetTargetChannelWord(record.hostProc->image);
  if (transparency != nullptr &&
      mattekit::UnmatteFromWhite(transparency, band, n, in, record.inRowBytes, out, record.outRowBytes) == 0) {
    operation(rows, columns, out, record.outRowBytes, out, record.outRowBytes, data);
    mattekit::MatteOverWhite(transparency, band, n, out, record.outRowBytes, out, record.outRowBytes);
    return;
  }
  operation(rows, columns, in, record.inRowBytes, out, record.outRowBytes, data);
}

int16_t DeliverWorkPlane(FilterRecord& record, int16_t reach) {
  record.outRect = record.hostProc->workRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  record.inRect = record.outRect;
  if (reach > 0) {
    record.inRect = {int16_t(record.outRect.top - reach), int16_t(record.outRect.left - reach),
                     int16_t(record.outRect.bottom + reach), int16_t(record.outRect.right + reach)};
    record.inputPadding = kFilterPadReplicate;
  }
  return record.advanceState();
}

bool DeliveredPixels(const FilterRecord& record) {
  return !IsEmpty(record.outRect) && record.outData != nullptr && record.inData != nullptr;
}

int16_t PassContinue(FilterRecord& record, const PassShape& shape, Progress& progress) {
  FilterHostExtension& host = *record.hostProc;
  if (const int16_t status = DeliverWorkPlane(record, shape.reach); status != 0) return status;
  // The band array holds at most kFilterMaxBands pieces: a larger count is refused before it is used.
  if (host.bandCount < 1 || host.bandCount > kFilterMaxBands) return kFilterBadParameters;
  if (DeliveredPixels(record)) {
    Rect16 bands[kFilterMaxBands];
    const int32_t count = SplitRectIntoBands(1, host.bandCount, &record.outRect, bands);
    host.RunBands(int16_t(count), bands, shape.band, shape.context);
  }
  return EndPlane(record, shape.rule, shape.labLightnessOnly, progress);
}

int16_t EndPlane(FilterRecord& record, PlaneRule rule, bool labLightnessOnly, Progress& progress) {
  record.outLoPlane = int16_t(record.outLoPlane + 1);
  record.outHiPlane = record.outLoPlane;
  int16_t result = 0;
  progress.done += Area(record.outRect);
  if (progress.total != 0) {
    record.progressProc(progress.done, progress.total);
    if (record.abortProc()) result = kResultCancelled;
  }
  if (record.outLoPlane >= PlaneLimit(record, rule) || (labLightnessOnly && record.imageMode == kModeLab)) {
    record.outRect = {};
    record.outLoPlane = record.outHiPlane = 0;
  }
  record.inRect = record.outRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  return result;
}

void PointOperationBand(const Rect16& band, FilterRecord& record, InPlaceOperation operation, const void* data) {
  const int32_t rows = band.bottom - band.top, columns = band.right - band.left;
  if (rows <= 0 || columns <= 0) return;
  const uint8_t* in = BandInput(record, band);
  uint8_t* out = BandOutput(record, band);
  Channel* transparency = TransparencyForColourWork(record.hostProc->image);
  if (transparency != nullptr &&
      mattekit::UnmatteFromWhite(transparency, band, 1, in, record.inRowBytes, out, record.outRowBytes) == 0) {
    operation(rows, columns, out, record.outRowBytes, data);
    mattekit::MatteOverWhite(transparency, band, 1, out, record.outRowBytes, out, record.outRowBytes);
    return;
  }
  CopyPixelRows(rows, columns, in, record.inRowBytes, 1, out, record.outRowBytes, 1);
  operation(rows, columns, out, record.outRowBytes, data);
}

void MapBandThroughTable(const Rect16& band, FilterRecord& record, const uint8_t* table) {
  PointOperationBand(
      band, record,
      [](int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void* data) {
        pixelkit::MapBytesThroughTable(rows, columns, pixels, rowBytes, pixels, rowBytes,
                                       // The band callback's data is the table passed in.
                                       static_cast<const uint8_t*>(data));
      },
      table);
}

int16_t SetParameterFile(FilterRecord& record, const intptr_t* data, const ParameterFileRoad& road) {
  const uint8_t* block = ParameterBlockOf(record, data, 4);
  if (block == nullptr) return 0;
  FileSpec file = 0;
  std::memcpy(&file, block, 4);
  // Outside a run there is no preview to start again.
  const bool running = record.hostProc != nullptr;
  if (running) record.hostProc->RestartPreview();
  int16_t status = road.read(record, file);
  const int16_t rerun = running ? road.rerun(record) : int16_t(0);
  if (status == 0) status = rerun != 0 ? rerun : road.describe(record);
  return status;
}

namespace {

uint32_t ItemTypeOf(DescriptorType type) {
  switch (type) {
    case DescriptorType::kBoolean: return kTypeBoolean;
    case DescriptorType::kDouble: return kTypeDouble;
    case DescriptorType::kInteger: break;
  }
  return kTypeInteger;
}

int16_t ReadDescriptorItem(FilterDescriptorParameters& d, FilterDescriptorToken* token, DescriptorType type,
                           double* value) {
  int16_t status = 0;
  if (type == DescriptorType::kBoolean) {
    uint8_t flag = 0;
    status = d.readProcs->GetBoolean(token, &flag);
    *value = flag != 0 ? 1 : 0;
  } else if (type == DescriptorType::kDouble) {
    status = d.readProcs->GetFloat(token, value);
  } else {
    int32_t integer = 0;
    status = d.readProcs->GetInteger(token, &integer);
    *value = integer;
  }
  return status;
}

int16_t WriteDescriptorItem(FilterDescriptorParameters& d, FilterDescriptorToken* token, const DescriptorKey& key,
                            double value) {
  switch (key.type) {
    case DescriptorType::kBoolean: return d.writeProcs->PutBoolean(token, key.key, value != 0 ? 1 : 0);
    case DescriptorType::kDouble: return d.writeProcs->PutFloat(token, key.key, &value);
    case DescriptorType::kInteger: break;
  }
  return d.writeProcs->PutInteger(token, key.key, int32_t(value));
}

}  // namespace

int16_t ReadDescriptorValues(FilterRecord& record, std::span<const DescriptorKey> keys, double* values,
                             bool leadingOnly) {
  FilterDescriptorParameters* d = record.descriptorParameters;
  if (d == nullptr || d->descriptor == nullptr) return 0;
  FilterDescriptorToken* token = d->readProcs->Open(d->descriptor, nullptr);
  if (token == nullptr) return 0;
  std::vector<double> read(keys.size());
  size_t next = 0;
  int16_t status = 0;
  uint32_t key = 0, type = 0;
  int32_t flags = 0;
  while (status == 0 && next < keys.size() && d->readProcs->GetKey(token, &key, &type, &flags)) {
    const DescriptorKey& expected = keys[next];
    if ((key != expected.key && key != expected.alias) || type != ItemTypeOf(expected.type)) {
      if (leadingOnly) break;
      continue;
    }
    status = ReadDescriptorItem(*d, token, expected.type, &read[next]);
    if (status == 0) ++next;
  }
  const int16_t closed = d->readProcs->Close(token);
  if (status == 0 && next == keys.size()) std::copy(read.begin(), read.end(), values);
  return status != 0 ? status : closed;
}

int16_t ReadDescriptorValuesInTurn(FilterRecord& record, std::span<const DescriptorKey> keys, double* values,
                                   bool* found) {
  std::fill(found, found + keys.size(), false);
  FilterDescriptorParameters* d = record.descriptorParameters;
  if (d == nullptr || d->descriptor == nullptr) return 0;
  FilterDescriptorToken* token = d->readProcs->Open(d->descriptor, nullptr);
  if (token == nullptr) return 0;
  std::vector<double> read(keys.size());
  std::vector<bool> got(keys.size());
  int16_t status = 0;
  uint32_t key = 0, type = 0;
  int32_t flags = 0;
  for (size_t i = 0; status == 0 && i < keys.size() && d->readProcs->GetKey(token, &key, &type, &flags); ++i) {
    if ((key != keys[i].key && key != keys[i].alias) || type != ItemTypeOf(keys[i].type)) continue;
    status = ReadDescriptorItem(*d, token, keys[i].type, &read[i]);
    got[i] = status == 0;
  }
  const int16_t closed = d->readProcs->Close(token);
  if (status != 0) return status;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!got[i]) continue;
    values[i] = read[i];
    found[i] = true;
  }
  return closed;
}

int16_t WriteDescriptorValues(FilterRecord& record, std::span<const DescriptorKey> keys, const double* values) {
  FilterDescriptorParameters* d = record.descriptorParameters;
  if (d == nullptr) return 0;
  FilterDescriptorToken* token = d->writeProcs->Open();
  if (token == nullptr) return 0;
  int16_t status = 0;
  for (size_t i = 0; i < keys.size() && status == 0; ++i) status = WriteDescriptorItem(*d, token, keys[i], values[i]);
  if (status != 0) {
    MemBlock unused = nullptr;
    d->writeProcs->Close(token, &unused);
    if (unused != nullptr) record.handleProcs->Dispose(unused);
    return status;
  }
  if (d->descriptor != nullptr) {
    record.handleProcs->Dispose(d->descriptor);
    d->descriptor = nullptr;
  }
  return d->writeProcs->Close(token, &d->descriptor);
}

int16_t TranslateDescriptor(const FilterConvertRequest& request, TranslateItem item) {
  ActionService& actions = *Services().action;
  *request.output = nullptr;
  ActionReader* reader = actions.OpenReader(request.input, nullptr);
  if (reader == nullptr) return kFilterDescriptorFailed;
  ActionWriter* writer = actions.NewWriter();
  int32_t status = 0;
  uint32_t key = 0, type = 0;
  while (status == 0 && actions.GetNextKey(reader, &key, &type)) status = item(actions, reader, writer, key, type);
  status = actions.CloseWriter(status, writer, request.output);
  status = actions.CloseReader(status, reader);
  if (status != 0 && *request.output != nullptr) {
    actions.DisposeDescriptor(*request.output);
    *request.output = nullptr;
  }
  return int16_t(status);
}

int16_t WithColourSuites(FilterRecord& record, int16_t (*body)(FilterRecord& record)) {
  SuiteBroker* broker = nullptr;
  if (const int32_t status = Host().GetSuiteBroker(&broker); status != 0 || broker == nullptr)
    return int16_t(status != 0 ? status : -1);
  void* calibration = nullptr;
  if (const int32_t status = broker->AcquireSuite(kColorCalibrationSuiteName, 1, &calibration); status != 0)
    return int16_t(status);
  void* imageMode = nullptr;
  if (const int32_t status = broker->AcquireSuite(kImageModeSuiteName, 2, &imageMode); status != 0) {
    broker->ReleaseSuite(kColorCalibrationSuiteName, 1);
    return int16_t(status);
  }
  const int16_t result = body(record);
  broker->ReleaseSuite(kImageModeSuiteName, 2);
  broker->ReleaseSuite(kColorCalibrationSuiteName, 1);
  return result;
}

const uint8_t* ParameterBlock(const intptr_t* data, uint32_t* size) {
  *size = 0;
  if (data == nullptr) return nullptr;
  MemBlock block = reinterpret_cast<MemBlock>(*data);
  if (block == nullptr) return nullptr;
  *size = Host().GetBlockSize(block);
  return static_cast<const uint8_t*>(block);
}

const uint8_t* ParameterBlockOf(const FilterRecord& record, const intptr_t* data, uint32_t size) {
  uint32_t held = 0;
  const uint8_t* block = ParameterBlock(data, &held);
  return block != nullptr && held == size && record.parameters != nullptr ? block : nullptr;
}

}  // namespace lm::pixelfx
