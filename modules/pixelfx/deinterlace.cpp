// De-Interlace: one field of an interlaced frame removed: every other row
// replaced by a copy of its neighbour or by the mean of the rows above and
// below. The rows are counted from the image's top row, so the result does
// not depend on where the host's work rectangles and bands begin.
#include <algorithm>

#include "filter_base.h"
#include "filter_dialog.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kDeInterlacePiplId = 16600;
constexpr int16_t kDeInterlaceDialog = 5261;
constexpr int32_t kDeInterlaceTitle = 18046;

struct DeInterlaceSettings {
  uint8_t eliminateOdd;  // 1: the rows 1, 3, 5 ... counted from 1 are replaced; 0: the even ones
  uint8_t interpolate;   // 1: by the mean of their neighbours; 0: by a copy of one
  uint8_t showDialog;
  uint8_t unused;
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(DeInterlaceSettings) == 16);

constexpr DescriptorKey kDeInterlaceKeys[] = {{35345, FourCC("oddf"), DescriptorType::kBoolean},
                                              {35346, FourCC("intp"), DescriptorType::kBoolean}};

DeInterlaceSettings& DeInterlaceOf(FilterRecord& record) {
  return *static_cast<DeInterlaceSettings*>(record.parameters);
}

bool DeInterlaceValuesValid(int64_t eliminateOdd, int64_t interpolate) {
  return (eliminateOdd == 0 || eliminateOdd == 1) && (interpolate == 0 || interpolate == 1);
}

// Whether image row `row` of an image of `rows` rows is replaced. The
// image's first and last rows keep their values: they lack a neighbour.
bool RowReplaced(int32_t row, int32_t rows, bool eliminateOdd) {
  if (row >= rows - 1) return false;
  return eliminateOdd ? row > 0 && row % 2 == 0 : row % 2 == 1;
}

void DeInterlaceBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const DeInterlaceSettings& s = DeInterlaceOf(*record);
  const int32_t columns = band->right - band->left;
  if (columns <= 0 || band->bottom <= band->top) return;
  const bool eliminateOdd = s.eliminateOdd != 0;
  // Indexed pixels have no mean.
  const bool interpolate = s.interpolate != 0 && record->imageMode != kModeIndexed;
  auto input = [&](int32_t row) {
    return static_cast<const uint8_t*>(record->inData) + int64_t(row - record->inRect.top) * record->inRowBytes +
           (band->left - record->inRect.left);
  };
  for (int32_t row = band->top; row < band->bottom; ++row) {
    uint8_t* out = BandOutput(*record, {int16_t(row), band->left, int16_t(row + 1), band->right});
    if (!RowReplaced(row, record->imageSize.v, eliminateOdd)) {
      pixelkit::CopyPixelRows(1, columns, input(row), record->inRowBytes, 1, out, record->outRowBytes, 1);
      continue;
    }
    const uint8_t* above = input(row - 1);
    const uint8_t* below = input(row + 1);
    if (interpolate) {
      for (int32_t c = 0; c < columns; ++c) out[c] = uint8_t((above[c] + below[c]) >> 1);
    } else {
      pixelkit::CopyPixelRows(1, columns, eliminateOdd ? below : above, record->inRowBytes, 1, out, record->outRowBytes,
                              1);
    }
  }
}

int16_t DeInterlacePassContinue(FilterRecord& record) {
  FilterHostExtension& host = *record.hostProc;
  DeInterlaceSettings& s = DeInterlaceOf(record);
  record.outRect = host.renderRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  // A replaced row at the rectangle's edge has its neighbours.
  const Rect16 out = record.outRect;
  record.inRect = {int16_t(std::max(0, out.top - 1)), out.left,
                   int16_t(std::min<int32_t>(record.imageSize.v, out.bottom + 1)), out.right};
  if (IsEmpty(out)) record.inRect = {};
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (DeliveredPixels(record)) {
    Rect16 bands[kFilterMaxBands];
    const int32_t count =
        SplitRectIntoBands(1, std::clamp<int32_t>(host.bandCount, 1, kFilterMaxBands), &record.outRect, bands);
    host.RunBands(int16_t(count), bands, &DeInterlaceBand, nullptr);
  }
  return EndPlane(record, PlaneRule::kAllPlanes, false, s.progress);
}

int16_t RunDeInterlaceDialog(FilterRecord& record);

struct DeInterlace {
  static constexpr int32_t kPiplId = kDeInterlacePiplId;
  static constexpr int32_t kAboutString = 18045;
  using Settings = DeInterlaceSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.eliminateOdd = 1;
    s.interpolate = 1;
    s.previewOn = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) { return DeInterlaceValuesValid(s.eliminateOdd, s.interpolate) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return DeInterlacePassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = DeInterlaceOf(record);
    return WriteDescriptorFields(record, kDeInterlaceKeys, s.eliminateOdd, s.interpolate);
  }
  // Eliminate odd and interpolate; a block with another value is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 2);
    if (block == nullptr || !DeInterlaceValuesValid(block[0], block[1])) return 0;
    Settings& s = DeInterlaceOf(record);
    s.eliminateOdd = block[0];
    s.interpolate = block[1];
    return WriteDescriptor(record);
  }
};
const bool kDeInterlaceListed = ListFilter<DeInterlace>();

int16_t DeInterlace::Start(FilterRecord& record) {
  Settings& s = DeInterlaceOf(record);
  Settings read = s;
  if (const int16_t status = ReadDescriptorFields(record, kDeInterlaceKeys, read.eliminateOdd, read.interpolate);
      status != 0)
    return status;
  if (!DeInterlaceValuesValid(read.eliminateOdd, read.interpolate)) return kFilterDescriptorFailed;
  s = read;
  if (const int16_t status = StartWithPreviewDialog<DeInterlace>(record, &RunDeInterlaceDialog); status != 0)
    return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr int32_t kOddRadio = 101, kEvenRadio = 102, kDuplicationRadio = 103, kInterpolationRadio = 104;

void ShowDeInterlace(DialogWindow* window, const FilterRecord& record, const DeInterlaceSettings& s) {
  Host().SetDialogItemValue(window, kOddRadio, s.eliminateOdd);
  Host().SetDialogItemValue(window, kEvenRadio, s.eliminateOdd != 0 ? 0 : 1);
  const bool interpolate = s.interpolate != 0 && record.imageMode != kModeIndexed;
  Host().SetDialogItemValue(window, kInterpolationRadio, interpolate ? 1 : 0);
  Host().SetDialogItemValue(window, kDuplicationRadio, interpolate ? 0 : 1);
}

void InitDeInterlaceDialog(FilterRecord& record, DialogWindow* window) {
  DeInterlaceSettings& s = DeInterlaceOf(record);
  for (const int32_t radio : {kOddRadio, kEvenRadio, kDuplicationRadio, kInterpolationRadio})
    Host().InitRadioButtonItem(window, radio);
  Host().InitCheckBoxItem(window, kPreviewItem);
  for (const int32_t group : {105, 106}) Host().InitGroupBoxItem(window, group);
  if (record.imageMode == kModeIndexed) Host().DisableDialogItem(window, kInterpolationRadio);
  ShowDeInterlace(window, record, s);
  Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
  if (s.previewOn != 0) record.hostProc->SetPreviewShown(1);
}

bool DeInterlaceItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  DeInterlaceSettings& s = DeInterlaceOf(record);
  if (item < kOddRadio || item > kInterpolationRadio) return false;
  record.hostProc->StopPreview();
  if (item == kOddRadio || item == kEvenRadio) {
    s.eliminateOdd = item == kOddRadio ? 1 : 0;
  } else {
    s.interpolate = item == kInterpolationRadio ? 1 : 0;
  }
  ShowDeInterlace(window, record, s);
  if (const int16_t status = RerunFilter<DeInterlace>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kDeInterlaceEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &DeInterlaceOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitDeInterlaceDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(&DeInterlaceItemHit);

int32_t DeInterlaceDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kDeInterlaceEvents.Dispatch(window, item, code, extra);
}

int16_t RunDeInterlaceDialog(FilterRecord& record) {
  return RunFilterDialog(kDeInterlaceDialog, kDeInterlaceTitle, &DeInterlaceDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
