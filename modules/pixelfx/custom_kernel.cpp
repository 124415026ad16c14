// Custom: every plane convolved with the user's 5 x 5 kernel in 32-bit
// integers, the sum divided toward zero by the scale and raised by the
// offset; the host pads the input by two replicated pixels.
#include <algorithm>
#include <array>

#include "custom_kernel.h"
#include "filter_base.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {

uint8_t ConvolveCustomPixel(const CustomSettings& s, const uint8_t* centre, int32_t rowBytes) {
  if (s.scale == 0) return *centre;
  int32_t sum = 0;
  const int16_t* weight = s.kernel;
  for (int32_t dr = -2; dr <= 2; ++dr) {
    const uint8_t* row = centre + dr * rowBytes;
    for (int32_t dc = -2; dc <= 2; ++dc) sum += row[dc] * *weight++;
  }
  return uint8_t(std::clamp(s.offset + sum / s.scale, 0, 255));
}

namespace {

constexpr uint32_t kCustomScaleKey = 0x89DD, kCustomOffsetKey = 0x89DE, kCustomFirstWeightKey = 0x89DF,
                   kCustomFirstCellKey = 0x89F8;

void CustomBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  const CustomSettings& s = CustomOf(*record);
  const uint8_t* in = BandInput(*record, *band);
  uint8_t* out = BandOutput(*record, *band);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* source = in + r * record->inRowBytes;
    uint8_t* destination = out + r * record->outRowBytes;
    for (int32_t c = 0; c < columns; ++c) destination[c] = ConvolveCustomPixel(s, source + c, record->inRowBytes);
  }
}

// The descriptor's items by position: the scale and the offset under their
// keys, then 25 integers into the weights and 25 booleans into the cells,
// whatever their keys; an item of another type leaves its cell alone. The
// weights and cells take each value as it is read; the scale and offset
// only when both were read and nothing failed.
int16_t ReadCustomDescriptor(FilterRecord& record) {
  FilterDescriptorParameters* d = record.descriptorParameters;
  if (d == nullptr || d->descriptor == nullptr) return 0;
  FilterDescriptorToken* token = d->readProcs->Open(d->descriptor, nullptr);
  if (token == nullptr) return 0;
  CustomSettings& s = CustomOf(record);
  int32_t scale = 0, offset = 0;
  bool haveScale = false, haveOffset = false;
  int16_t status = 0;
  uint32_t key = 0, type = 0;
  int32_t flags = 0;
  for (int32_t item = 0; status == 0 && item < 2 + 2 * kCustomCells && d->readProcs->GetKey(token, &key, &type, &flags);
       ++item) {
    if (item == 0 && (key == kCustomScaleKey || key == FourCC("scal")) && type == kTypeInteger) {
      status = d->readProcs->GetInteger(token, &scale);
      haveScale = status == 0;
    } else if (item == 1 && (key == kCustomOffsetKey || key == FourCC("coff")) && type == kTypeInteger) {
      status = d->readProcs->GetInteger(token, &offset);
      haveOffset = status == 0;
    } else if (item >= 2 && item < 2 + kCustomCells && type == kTypeInteger) {
      int32_t weight = 0;
      status = d->readProcs->GetInteger(token, &weight);
      if (status == 0) s.kernel[item - 2] = int16_t(weight);
    } else if (item >= 2 + kCustomCells && type == kTypeBoolean) {
      uint8_t used = 0;
      status = d->readProcs->GetBoolean(token, &used);
      if (status == 0) s.cellUsed[item - 2 - kCustomCells] = used != 0 ? 1 : 0;
    }
  }
  const int16_t closed = d->readProcs->Close(token);
  if (status == 0 && closed == 0 && haveScale && haveOffset) {
    s.scale = int16_t(scale);
    s.offset = int16_t(offset);
  }
  return status != 0 ? status : closed;
}

constexpr std::array<DescriptorKey, 2 + 2 * kCustomCells> kCustomWrittenKeys = [] {
  std::array<DescriptorKey, 2 + 2 * kCustomCells> keys{};
  keys[0] = {kCustomScaleKey, FourCC("scal")};
  keys[1] = {kCustomOffsetKey, FourCC("coff")};
  for (int32_t i = 0; i < kCustomCells; ++i) {
    keys[size_t(2 + i)] = {kCustomFirstWeightKey + uint32_t(i), 0};
    keys[size_t(2 + kCustomCells + i)] = {kCustomFirstCellKey + uint32_t(i), 0, DescriptorType::kBoolean};
  }
  return keys;
}();

int16_t WriteCustomDescriptor(FilterRecord& record) {
  const CustomSettings& s = CustomOf(record);
  double values[2 + 2 * kCustomCells] = {double(s.scale), double(s.offset)};
  for (int32_t i = 0; i < kCustomCells; ++i) {
    values[2 + i] = s.kernel[i];
    values[2 + kCustomCells + i] = s.cellUsed[i];
  }
  return WriteDescriptorValues(record, kCustomWrittenKeys, values);
}

bool CustomValuesValid(const CustomSettings& s) {
  const auto within = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
  if (!within(s.scale, 0, kCustomScaleLimit) || !within(s.offset, -kCustomOffsetLimit, kCustomOffsetLimit))
    return false;
  for (int32_t i = 0; i < kCustomCells; ++i)
    if (!within(s.kernel[i], -kCustomWeightLimit, kCustomWeightLimit) || s.cellUsed[i] > 1) return false;
  return s.previewOn <= 1;
}

struct Custom {
  static constexpr int32_t kPiplId = kCustomPiplId;
  static constexpr int32_t kAboutString = 18042;
  using Settings = CustomSettings;
  static constexpr int32_t kVersion = 0x100;
  // The centre 1 and its four edge neighbours -5: a flat area v becomes 128 - 19 v.
  static void Defaults(Settings& s) {
    s = {};
    s.scale = 1;
    s.offset = 128;
    for (const int32_t cell : {7, 11, 13, 17}) s.kernel[cell] = -5;
    s.kernel[12] = 1;
    for (const int32_t cell : {7, 11, 12, 13, 17}) s.cellUsed[cell] = 1;
    s.previewOn = 1;
  }
  static bool Stored(Settings& s) { return CustomValuesValid(s); }
  static constexpr PassShape kPass{2, PlaneRule::kAllPlanes, &CustomBand, nullptr, false};
  static int16_t Start(FilterRecord& record) {
    if (const int16_t status = ReadCustomDescriptor(record); status != 0) return status;
    if (const int16_t status = StartWithPreviewDialog<Custom>(record, &RunCustomDialog); status != 0) return status;
    return WriteCustomDescriptor(record);
  }
};
const bool kCustomListed = ListFilter<Custom>();

}  // namespace

int16_t RerunCustom(FilterRecord& record) { return RerunFilter<Custom>(record); }

}  // namespace lm::pixelfx
