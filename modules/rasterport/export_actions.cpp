#include "export_actions.h"

#include <cstring>

#include "export_commands.h"
#include "export_driver.h"
#include "format_tables.h"
#include "imaging/formats.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kGifRow = 3;  // the GIF/JPEG web row records both GIF and JPEG steps
constexpr uint32_t kTiffRow = 9;
constexpr uint32_t kGifAnimationRow = 12;

// Puts one item after another while every earlier one answered 0.
class Puts {
 public:
  Puts(ActionService& actions, ActionWriter* writer) : a_(actions), w_(writer) {}
  Puts& Short(uint32_t key, int16_t value) { return Do(a_.PutShort(w_, key, value)); }
  Puts& Enum(uint32_t key, uint32_t value) { return Do(a_.PutEnumerated(w_, key, value)); }
  Puts& Bool(uint32_t key, uint8_t value) { return Do(a_.PutBoolean(w_, key, value != 0 ? 1 : 0)); }
  Puts& Double(uint32_t key, double value) { return Do(a_.PutDouble(w_, key, value)); }
  int32_t status() const { return status_; }

 private:
  // Callers check status() before each Put: a failing one stops the rest.
  Puts& Do(int32_t status) {
    if (status_ == 0) status_ = status;
    return *this;
  }
  ActionService& a_;
  ActionWriter* w_;
  int32_t status_ = 0;
};

// Reads of one item into a field.
int32_t ReadShortInto(ActionService& a, ActionReader* r, int16_t* field) { return a.ReadShort(r, field); }
int32_t ReadBoolInto(ActionService& a, ActionReader* r, uint8_t* field) { return a.ReadBoolean(r, field); }
template <typename Convert, typename Field>
int32_t ReadEnumInto(ActionService& a, ActionReader* r, Field* field, Convert convert) {
  uint32_t code = 0;
  const int32_t status = a.ReadEnumerated(r, &code);
  if (status == 0) *field = Field(convert(code));
  return status;
}

}  // namespace

// --- Enumerations ---------------------------------------------------------

uint32_t EnumerateImageMode(int32_t mode) {
  static constexpr uint32_t kCodes[] = {36522, 36521, 36520, 36518, 36519};
  return mode >= 0 && mode <= 4 ? kCodes[mode] : 36517;
}
int32_t ImageModeOfCode(uint32_t code) {
  for (int32_t mode = 0; mode <= 4; ++mode)
    if (EnumerateImageMode(mode) == code) return mode;
  return 5;
}
uint32_t EnumerateOptionA(int32_t value) { return value >= 1 && value <= 4 ? uint32_t(36528 - value) : 36523; }
int32_t OptionAOfCode(uint32_t code) { return code >= 36524 && code <= 36527 ? int32_t(36528 - code) : 0; }
uint32_t EnumerateOptionB(int32_t value) { return value == 1 || value == 2 ? uint32_t(36528 + value) : 36528; }
int32_t OptionBOfCode(uint32_t code) { return code == 36529 || code == 36530 ? int32_t(code - 36528) : 0; }
uint32_t EnumerateTiffCompression(int32_t value) {
  if (value >= 1 && value <= 6) return uint32_t(36536 + value);
  if (value >= 7 && value <= 10) return uint32_t(36625 + value);
  return 36636;
}
int32_t TiffCompressionOfCode(uint32_t code) {
  if (code >= 36537 && code <= 36542) return int32_t(code - 36536);
  if (code >= 36632 && code <= 36635) return int32_t(code - 36625);
  return 0;
}
uint32_t EnumerateStripLayout(int32_t value) { return value >= 1 && value <= 3 ? uint32_t(36686 + value) : 36686; }
int32_t StripLayoutOfCode(uint32_t code) { return code >= 36687 && code <= 36689 ? int32_t(code - 36686) : 0; }
uint32_t EnumerateGifPalette(int32_t value) { return value >= 2 && value <= 4 ? uint32_t(36636 + value) : 36641; }
int32_t GifPaletteOfCode(uint32_t code) { return code >= 36638 && code <= 36640 ? int32_t(code - 36636) : 1; }

// --- Lookups --------------------------------------------------------------

int32_t ExportActionFormatCode(uint32_t actionId) {
  static constexpr int32_t kGenericCodes[] = {18, 2, 4, 8, 31, 33, 17, 39};
  if (actionId >= kFirstGenericExport && actionId <= kLastGenericExport)
    return kGenericCodes[actionId - kFirstGenericExport];
  switch (actionId) {
    case kTiffExportStep: return kCodeTiff;
    case kGifExportStep: return kCodeGif;
    case kJpegExportStep: return kCodeJpeg;
    case kGifAnimationStep: return kCodeGifAnimation;
    default: return 0;
  }
}

int32_t ExportActionFormat(uint32_t actionId, int32_t* code) {
  const int32_t format = ExportActionFormatCode(actionId);
  if (code != nullptr) *code = format;
  const int32_t row = format != 0 ? FindExportRowByFormat(uint32_t(format)) : -1;
  return row < 0 ? 0 : row;
}

uint32_t ExportActionIdForRow(int32_t row) {
  if (row < 0 || row >= kExportRowCount) return 0;
  switch (ExportFormatTable[row].formatCode) {
    case 2: return 26910;
    case 4: return 26911;
    case 8: return 26912;
    case 14: return kGifExportStep;
    case 17: return 26915;
    case 18: return 26909;
    case 21: return kJpegExportStep;
    case 31: return 26913;
    case 33: return 26914;
    case 39: return 26916;
    case 40: return kTiffExportStep;
    default: return 0;
  }
}

// --- The common part ------------------------------------------------------

int32_t ExportActionBase::RunExport() { return HandleFileExport(record_, nullptr, 1); }

// --- The generic export ---------------------------------------------------

ExportAction::ExportAction() { ResetParameters(); }

ExportAction::ExportAction(const FileRecord& record, const ExportOptions& given, uint32_t actionId) {
  ResetParameters();
  options = given;
  exportActionId = actionId;
  if (IsBmpStep()) bmpCompression = ChosenBmpCompression();
  RememberExportSettings(options);
  SetFileRecord(record);
}

bool ExportAction::IsBmpStep() const { return ExportActionFormatCode(exportActionId) == imaging::kFormatBmp; }

int32_t ExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  Puts puts(actions, writer);
  puts.Short(kKeyResolution, options.resolution);
  if (puts.status() == 0) puts.Enum(kKeyImageMode, EnumerateImageMode(options.imageMode));
  const uint32_t codeA = EnumerateOptionA(options.optionA);
  if (puts.status() == 0) puts.Enum(codeA == 36523 ? kKeyOptionANone : kKeyOptionA, codeA);
  const uint32_t codeB = EnumerateOptionB(options.optionB);
  if (puts.status() == 0) puts.Enum(codeB == 36528 ? kKeyOptionBNone : kKeyOptionB, codeB);
  if (puts.status() == 0 && IsBmpStep() && bmpCompression != 0)
    puts.Enum(kKeyCompression, EnumerateTiffCompression(int32_t(bmpCompression)));
  return puts.status();
}

int32_t ExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  switch (key) {
    case kKeyResolution: return ReadShortInto(a, r, &options.resolution);
    case kKeyImageMode: return ReadEnumInto(a, r, &options.imageMode, ImageModeOfCode);
    case kKeyOptionA:
    case kKeyOptionANone: return ReadEnumInto(a, r, &options.optionA, OptionAOfCode);
    case kKeyOptionB:
    case kKeyOptionBNone: return ReadEnumInto(a, r, &options.optionB, OptionBOfCode);
    case kKeyCompression: {
      // Only the one compression BMP files are written with is kept.
      const int32_t status = ReadEnumInto(a, r, &bmpCompression, TiffCompressionOfCode);
      if (bmpCompression != kBmpCompressed) bmpCompression = 0;
      return status;
    }
    default: return -1;
  }
}

const uint32_t* ExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {kKeyHead, kKeyActionId, kKeyFile, kKeyResolution, kKeyImageMode, 0};
  return kKeys;
}

void ExportAction::SetRow(int32_t status) {
  if (status == 0) record_.formatRow = uint32_t(ExportActionFormat(exportActionId));
}

void ExportAction::ResetOptions() {
  options = kDefaultExportOptions;
  bmpCompression = 0;
}

// The export's own answer, so that a replay that wrote nothing fails.
int32_t ExportAction::OnRun() {
  RememberExportSettings(options);
  GetExportSettings()->recording = 0;
  SetReplayedBmpCompression(int32_t(bmpCompression));
  const int32_t status = RunExport();
  SetReplayedBmpCompression(-1);
  return status;
}

// --- TIFF -----------------------------------------------------------------

TiffExportAction::TiffExportAction() { ResetParameters(); }

TiffExportAction::TiffExportAction(const FileRecord& record, const TiffExportOptions& given) {
  ResetParameters();
  options = given;
  SetFileRecord(record);
}

int32_t TiffExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  Puts puts(actions, writer);
  puts.Short(kKeyResolution, options.resolution);
  if (puts.status() == 0) puts.Enum(kKeyImageMode, EnumerateImageMode(options.imageMode));
  if (puts.status() == 0) puts.Enum(kKeyOptionA, EnumerateOptionA(options.optionA));
  if (puts.status() == 0) puts.Enum(kKeyCompression, EnumerateTiffCompression(options.compression));
  if (puts.status() == 0) puts.Enum(kKeyStripLayout, EnumerateStripLayout(options.stripLayout));
  return puts.status();
}

int32_t TiffExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  switch (key) {
    case kKeyResolution: return ReadShortInto(a, r, &options.resolution);
    case kKeyImageMode: return ReadEnumInto(a, r, &options.imageMode, ImageModeOfCode);
    case kKeyOptionA: return ReadEnumInto(a, r, &options.optionA, OptionAOfCode);
    case kKeyCompression: return ReadEnumInto(a, r, &options.compression, TiffCompressionOfCode);
    case kKeyStripLayout: return ReadEnumInto(a, r, &options.stripLayout, StripLayoutOfCode);
    default: return -1;
  }
}

const uint32_t* TiffExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {kKeyHead,      kKeyActionId,    kKeyFile,        kKeyResolution,
                                       kKeyImageMode, kKeyCompression, kKeyStripLayout, 0};
  return kKeys;
}

void TiffExportAction::SetRow(int32_t) { record_.formatRow = kTiffRow; }
void TiffExportAction::ResetOptions() { options = kDefaultTiffOptions; }

namespace {

// The run of the steps with their own option blocks: the options become the
// current export options' block, marked as coming from an action.
int32_t RunWithOptions(int32_t code, const void* block, int32_t (*run)(FileRecord&), FileRecord& record) {
  ExportFormatOptions* current = GetCurrentExportOptions();
  if (current == nullptr) return -1;
  current->SetFormat(code);
  current->SetOptions(block, true);
  return run(record);
}

int32_t RunFromAction(FileRecord& record) { return HandleFileExport(record, nullptr, 1); }

}  // namespace

int32_t TiffExportAction::OnRun() {
  RememberExportSettings({options.resolution, 0, options.imageMode, options.optionA, 0});
  GetExportSettings()->recording = 0;
  return RunWithOptions(kCodeTiff, &options, &RunFromAction, record_);
}

// --- GIF ------------------------------------------------------------------

GifExportAction::GifExportAction() { ResetParameters(); }

GifExportAction::GifExportAction(const FileRecord& record, const GifExportOptions& given) {
  ResetParameters();
  options = given;
  SetFileRecord(record);
}

int32_t GifExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  Puts puts(actions, writer);
  puts.Short(kKeyResolution, options.resolution);
  if (puts.status() == 0) puts.Enum(kKeyOptionA, EnumerateOptionA(options.optionA));
  if (puts.status() == 0) puts.Short(kKeyMaxColors, options.maxColors);
  if (puts.status() == 0) puts.Enum(kKeyPalette, EnumerateGifPalette(options.palette));
  if (puts.status() == 0) puts.Double(kKeyDitherAmount, options.ditherAmount);
  if (puts.status() == 0) puts.Bool(kKeyOptimized, options.optimized);
  if (puts.status() == 0) puts.Bool(kKeyDither, options.dither);
  if (puts.status() == 0) puts.Bool(kKeyInterlaced, options.interlaced);
  return puts.status();
}

int32_t GifExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  switch (key) {
    case kKeyResolution: return ReadShortInto(a, r, &options.resolution);
    case kKeyOptionA: return ReadEnumInto(a, r, &options.optionA, OptionAOfCode);
    case kKeyMaxColors: return ReadShortInto(a, r, &options.maxColors);
    case kKeyPalette: return ReadEnumInto(a, r, &options.palette, GifPaletteOfCode);
    case kKeyDitherAmount: return a.ReadDouble(r, &options.ditherAmount);
    case kKeyOptimized: return ReadBoolInto(a, r, &options.optimized);
    case kKeyDither: return ReadBoolInto(a, r, &options.dither);
    case kKeyInterlaced: return ReadBoolInto(a, r, &options.interlaced);
    default: return -1;
  }
}

const uint32_t* GifExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {kKeyHead,      kKeyActionId,  kKeyFile,       kKeyResolution,
                                       kKeyOptionA,   kKeyMaxColors, kKeyPalette,    kKeyDitherAmount,
                                       kKeyOptimized, kKeyDither,    kKeyInterlaced, 0};
  return kKeys;
}

void GifExportAction::SetRow(int32_t) { record_.formatRow = kGifRow; }

void GifExportAction::ResetOptions() {
  options.resolution = 72;
  options.optionA = 0;
}

int32_t GifExportAction::OnRun() {
  // A GIF holds palette images only.
  RememberExportSettings({options.resolution, 0, kModeIndexed, options.optionA, 0});
  GetExportSettings()->recording = 0;
  return RunWithOptions(kCodeGif, &options, &RunFromAction, record_);
}

// --- JPEG -----------------------------------------------------------------

JpegExportAction::JpegExportAction() { ResetParameters(); }

JpegExportAction::JpegExportAction(const FileRecord& record, const JpegExportOptions& given) {
  ResetParameters();
  options = given;
  SetFileRecord(record);
}

int32_t JpegExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  Puts puts(actions, writer);
  puts.Short(kKeyResolution, options.resolution);
  if (puts.status() == 0) puts.Enum(kKeyImageMode, EnumerateImageMode(options.imageMode));
  if (puts.status() == 0) puts.Enum(kKeyOptionA, EnumerateOptionA(options.optionA));
  if (puts.status() == 0) puts.Short(kKeyQuality, options.quality);
  if (puts.status() == 0) puts.Short(kKeySmoothing, options.smoothing);
  if (puts.status() == 0) puts.Bool(kKeyProgressive, options.progressive);
  if (puts.status() == 0) puts.Bool(kKeyDownsampling, options.downsampling);
  if (puts.status() == 0) puts.Bool(kKeyOptimized, options.optimized);
  return puts.status();
}

int32_t JpegExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  switch (key) {
    case kKeyResolution: return ReadShortInto(a, r, &options.resolution);
    case kKeyImageMode: return ReadEnumInto(a, r, &options.imageMode, ImageModeOfCode);
    case kKeyOptionA: return ReadEnumInto(a, r, &options.optionA, OptionAOfCode);
    case kKeyQuality: return ReadShortInto(a, r, &options.quality);
    case kKeySmoothing: return ReadShortInto(a, r, &options.smoothing);
    case kKeyProgressive: return ReadBoolInto(a, r, &options.progressive);
    case kKeyDownsampling: return ReadBoolInto(a, r, &options.downsampling);
    case kKeyOptimized: return ReadBoolInto(a, r, &options.optimized);
    default: return -1;
  }
}

const uint32_t* JpegExportAction::RequiredKeys() const {
  static constexpr uint32_t kKeys[] = {kKeyHead,        kKeyActionId,     kKeyFile,      kKeyResolution,
                                       kKeyImageMode,   kKeyOptionA,      kKeyQuality,   kKeySmoothing,
                                       kKeyProgressive, kKeyDownsampling, kKeyOptimized, 0};
  return kKeys;
}

void JpegExportAction::SetRow(int32_t) { record_.formatRow = kGifRow; }

void JpegExportAction::ResetOptions() {
  options.resolution = 72;
  options.optionA = 0;
  options.imageMode = 3;
}

int32_t JpegExportAction::OnRun() {
  RememberExportSettings({options.resolution, 0, options.imageMode, options.optionA, 0});
  GetExportSettings()->recording = 0;
  return RunWithOptions(kCodeJpeg, &options, &RunFromAction, record_);
}

// --- Animated GIF ---------------------------------------------------------

GifAnimationExportAction::GifAnimationExportAction() { ResetParameters(); }

GifAnimationExportAction::GifAnimationExportAction(const FileRecord& record, const GifAnimationOptions& given) {
  ResetParameters();
  options = given;
  SetFileRecord(record);
}

int32_t GifAnimationExportAction::WriteItems(ActionService& actions, ActionWriter* writer) {
  Puts puts(actions, writer);
  for (uint32_t i = 0; i < 8 && puts.status() == 0; ++i) puts.Bool(kKeyAnimationFirstFlag + i, options.flags[i]);
  if (puts.status() == 0) {
    if (options.loopCount == 0) {
      puts.Bool(kKeyInfiniteLoop, 1);
    } else {
      puts.Short(kKeyLoopCount, options.loopCount);
    }
  }
  return puts.status();
}

int32_t GifAnimationExportAction::ReadItem(ActionService& a, ActionReader* r, uint32_t key) {
  if (key >= kKeyAnimationFirstFlag && key < kKeyAnimationFirstFlag + 8)
    return ReadBoolInto(a, r, &options.flags[key - kKeyAnimationFirstFlag]);
  if (key == kKeyInfiniteLoop) {
    uint8_t infinite = 0;
    const int32_t status = a.ReadBoolean(r, &infinite);
    if (status == 0 && infinite != 0) options.loopCount = 0;
    return status;
  }
  if (key == kKeyLoopCount) return ReadShortInto(a, r, &options.loopCount);
  return -1;
}

void GifAnimationExportAction::SetRow(int32_t) { record_.formatRow = kGifAnimationRow; }

int32_t GifAnimationExportAction::OnRun() {
  return RunWithOptions(kCodeGifAnimation, &options, &RunFromAction, record_);
}

}  // namespace lm::rasterport
