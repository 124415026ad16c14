// Add Noise: Gaussian or uniform noise of a set strength on every colour
// plane (or the same noise on all of them), drawn from a seed the run
// records, so that a played-back run adds the very same noise.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "noise_generators.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kAddNoisePiplId = 16100;
constexpr int16_t kAddNoiseDialog = 5245;
constexpr int32_t kAddNoiseTitle = 18074;
constexpr uint32_t kMaxAmount = 999;

struct AddNoiseSettings {
  uint32_t amount;  // 1..999; a stored 0 serves as 1
  uint32_t gaussian;
  uint32_t monochromatic;
  int32_t seed;
  uint8_t showDialog;
  uint8_t unused[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(AddNoiseSettings) == 32);
static_assert(offsetof(AddNoiseSettings, progress) == 20);

constexpr DescriptorKey kAddNoiseKeys[] = {
    {0x8983, FourCC("amnt")}, {0x8984, FourCC("gaus")}, {0x8985, FourCC("mono")}, {0x8986, FourCC("strt")}};

AddNoiseSettings& AddNoiseOf(FilterRecord& record) { return *static_cast<AddNoiseSettings*>(record.parameters); }

bool AddNoiseValuesValid(int64_t amount, int64_t gaussian, int64_t monochromatic) {
  return amount >= 1 && amount <= kMaxAmount && (gaussian == 0 || gaussian == 1) &&
         (monochromatic == 0 || monochromatic == 1);
}

// The seed of a band: its place, the run's seed and (unless the planes share
// their noise) the plane, in wrapping 32-bit arithmetic, never positive.
int32_t BandSeed(const Rect16& band, const FilterRecord& record, const AddNoiseSettings& s) {
  uint32_t seed = uint32_t(band.top) * uint32_t(band.right - band.left) + uint32_t(band.left) + uint32_t(s.seed);
  if (!s.monochromatic) seed += uint32_t(record.outLoPlane);
  const auto value = int32_t(seed);
  return value > 0 ? -value : value;
}

void AddNoiseBand(const Rect16* band, FilterRecord* record, void*, void*) {
  AddNoiseSettings& s = AddNoiseOf(*record);
  if (s.amount == 0) s.amount = 1;
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  const uint8_t* in = BandInput(*record, *band);
  uint8_t* out = BandOutput(*record, *band);
  const int32_t seed = BandSeed(*band, *record, s);
  if (s.gaussian) {
    GaussianNoise noise(seed, double(s.amount));
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns; ++c)
        out[r * record->outRowBytes + c] = noise.Add(in[r * record->inRowBytes + c]);
    return;
  }
  UniformNoise noise(seed, s.amount);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) out[r * record->outRowBytes + c] = noise.Add(in[r * record->inRowBytes + c]);
}

int32_t NoiseSeedFromClock() { return int32_t(uint32_t(Host().GetTickCount()) * 123456u); }

int16_t RunAddNoiseDialog(FilterRecord& record);

struct AddNoise {
  static constexpr int32_t kPiplId = kAddNoisePiplId;
  static constexpr int32_t kAboutString = 18075;
  using Settings = AddNoiseSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) { s = {128, 0, 0, 0, 0, {}, {}, 1}; }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    return AddNoiseValuesValid(std::max<uint32_t>(s.amount, 1), s.gaussian, s.monochromatic) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  // With monochromatic noise a Lab image's lightness alone takes it.
  static int16_t PassContinue(FilterRecord& record) {
    Settings& s = AddNoiseOf(record);
    const PassShape shape{0, PlaneRule::kColourOnly, &AddNoiseBand, nullptr, s.monochromatic != 0};
    return pixelfx::PassContinue(record, shape, s.progress);
  }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = AddNoiseOf(record);
    return WriteDescriptorFields(record, kAddNoiseKeys, s.amount, s.gaussian, s.monochromatic, s.seed);
  }
  // Values out of range are refused, and nothing is stored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 12);
    if (block == nullptr) return 0;
    uint32_t words[3];
    std::memcpy(words, block, sizeof words);
    if (!AddNoiseValuesValid(words[0], words[1], words[2])) return kFilterBadParameters;
    Settings& s = AddNoiseOf(record);
    s.amount = words[0];
    s.gaussian = words[1];
    s.monochromatic = words[2];
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request);
};
const bool kAddNoiseListed = ListFilter<AddNoise>();

int16_t RestartAddNoise(FilterRecord& record) {
  AddNoiseOf(record).seed = NoiseSeedFromClock();
  return RerunFilter<AddNoise>(record);
}

int16_t AddNoise::Start(FilterRecord& record) {
  Settings& s = AddNoiseOf(record);
  s.seed = NoiseSeedFromClock();
  // A played-back descriptor replaces the seed just drawn; values out of
  // range leave the settings as they were.
  uint32_t amount = s.amount, gaussian = s.gaussian, mono = s.monochromatic;
  int32_t seed = s.seed;
  if (const int16_t status = ReadDescriptorFields(record, kAddNoiseKeys, amount, gaussian, mono, seed); status != 0)
    return status;
  const bool played = amount != s.amount || gaussian != s.gaussian || mono != s.monochromatic || seed != s.seed;
  if (played && !AddNoiseValuesValid(amount, gaussian, mono)) return kFilterDescriptorFailed;
  s.amount = amount;
  s.gaussian = gaussian;
  s.monochromatic = mono;
  s.seed = seed;
  if (const int16_t status = StartWithPreviewDialog<AddNoise>(record, &RunAddNoiseDialog); status != 0) return status;
  return WriteDescriptor(record);
}

// Selector 29: the distribution becomes an enumerated item and Monochromatic
// a boolean; the seed is not carried over.
int32_t TranslateAddNoiseItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                              uint32_t type) {
  if (key != 0x8983 && key != 0x8984 && key != 0x8985) return 0;
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  if (key == 0x8983) return actions.PutInteger(writer, key, value);
  if (key == 0x8984) return actions.PutEnumerated(writer, 0x8AF5, value == 1 ? 0x8984 : 0x8AF6);
  return actions.PutBoolean(writer, key, value == 1);
}

int16_t AddNoise::BuildActionDescriptor(const FilterConvertRequest& request) {
  return TranslateDescriptor(request, &TranslateAddNoiseItem);
}

// The dialog.

enum AddNoiseItem : int32_t {
  kAmountSlider = 100,
  kAmountField = 101,
  kGaussianRadio = 102,
  kUniformRadio = 103,
  kMonochromaticBox = 104
};

double AmountSliderPosition(uint32_t a) {
  if (a < 80) return a / 100.0;
  if (a < 200) return (a - 80) / 1700.0 + 0.8;
  return (a - 199) / 8000.0 + 0.9;
}

uint32_t AmountOfSliderPosition(double p) {
  double a = 0;
  if (p <= 0.8) {
    a = p * 100;
  } else if (p <= 0.9) {
    a = (p - 0.8) * 1000 + 80;
  } else {
    a = (p - 0.9) * 8000 + 199.5;
  }
  return std::clamp<uint32_t>(uint32_t(std::max(0.0, std::trunc(a))), 1, kMaxAmount);
}

void ShowDistribution(DialogWindow* window, uint32_t gaussian) {
  Host().SetDialogItemValue(window, kGaussianRadio, gaussian ? 1.0 : 0.0);
  Host().SetDialogItemValue(window, kUniformRadio, gaussian ? 0.0 : 1.0);
}

void InitAddNoiseDialog(FilterRecord& record, DialogWindow* window) {
  const AddNoiseSettings& s = AddNoiseOf(record);
  InitUnitSlider(window, kAmountSlider, 2, 5);
  InitNumberField(window, kAmountField, 1, kMaxAmount, 1);
  Host().InitRadioButtonItem(window, kGaussianRadio);
  Host().InitRadioButtonItem(window, kUniformRadio);
  Host().InitCheckBoxItem(window, kMonochromaticBox);
  Host().SetDialogItemValue(window, kAmountSlider, AmountSliderPosition(s.amount));
  Host().SetDialogItemValue(window, kAmountField, s.amount);
  ShowDistribution(window, s.gaussian);
  Host().SetDialogItemValue(window, kMonochromaticBox, s.monochromatic);
  InitPreviewBox(window, record, s.previewOn);
}

bool AddNoiseAmountChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kAmountSlider && item != kAmountField) return false;
  AddNoiseSettings& s = AddNoiseOf(record);
  record.hostProc->RestartPreview();
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kAmountSlider) {
    s.amount = AmountOfSliderPosition(value);
    Host().SetDialogItemValue(window, kAmountField, s.amount);
    Host().UpdateDialogItem(window, kAmountField);
  } else {
    s.amount = std::clamp<uint32_t>(uint32_t(std::max(0.0, std::trunc(value))), 1, kMaxAmount);
    Host().SetDialogItemValue(window, kAmountSlider, AmountSliderPosition(s.amount));
    Host().UpdateDialogItem(window, kAmountSlider);
  }
  return true;
}

// Every hit draws a new seed and starts the run, and its preview, again.
bool AddNoiseItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  AddNoiseSettings& s = AddNoiseOf(record);
  if (item == kGaussianRadio || item == kUniformRadio) {
    record.hostProc->RestartPreview();
    s.gaussian = item == kGaussianRadio ? 1 : 0;
    ShowDistribution(window, s.gaussian);
  } else if (item == kMonochromaticBox) {
    record.hostProc->RestartPreview();
    s.monochromatic = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
  } else if (item != kAmountSlider && item != kAmountField) {
    return false;
  }
  if (const int16_t status = RestartAddNoise(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kAddNoiseEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &AddNoiseOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitAddNoiseDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&AddNoiseAmountChanged)
        .On<TM_DIALOG_ITEM_HIT>(&AddNoiseItemHit);

int32_t AddNoiseDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kAddNoiseEvents.Dispatch(window, item, code, extra);
}

int16_t RunAddNoiseDialog(FilterRecord& record) {
  return RunFilterDialog(kAddNoiseDialog, kAddNoiseTitle, &AddNoiseDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
