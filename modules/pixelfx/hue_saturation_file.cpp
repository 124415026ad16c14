// The ".AHU" Hue/Saturation settings file, 52 bytes big-endian: version 1,
// the Colorize byte and a pad byte, then the colorize hue, saturation and
// lightness and the hues, saturations and lightnesses of the seven bands,
// each a 16-bit value of -100..100 that maps linearly onto its setting's
// range.
#include <algorithm>
#include <cmath>

#include "hue_saturation.h"
#include "settings_file.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kHueFileVersion = 1;
constexpr int16_t kAhuByteOrder = 2;

// A setting's range as the file scales it: file -100 is `-half`, file 100
// is `span - half`; `rounded` adds the half step when reading.
struct FileScale {
  double span;
  double half;
  bool rounded;
};
int16_t FromFile(int16_t f, FileScale k) {
  return int16_t(std::trunc((f + 100) / 200.0 * k.span - k.half + (k.rounded ? 0.5 : 0)));
}
int16_t ToFile(int16_t v, FileScale k) { return int16_t(std::trunc((v + k.half) / k.span * 200 - 100 + 0.5)); }

constexpr FileScale kMasterHue{360, 180, true};
// The colorize saturation's 512 (not 510) both ways turns 255 into 254.
constexpr FileScale kColorizeSaturation{512, 255, true};
constexpr FileScale kShift{510, 255, true};
FileScale BandHueScale(int16_t imageMode) {
  return imageMode == kModeLab ? FileScale{180, 90, false} : FileScale{120, 60, false};
}
FileScale HueScale(int32_t band, int16_t imageMode) { return band == 0 ? kMasterHue : BandHueScale(imageMode); }

}  // namespace

int16_t ReadHueSaturationFile(FileSpec file, HueSaturationSettings& s, int16_t imageMode) {
  InputPipe* pipe = nullptr;
  if (const int16_t status = Host().OpenFileInputPipe(file, &pipe); status != 0) return status;
  int16_t status = Host().SetInputPipeByteOrder(pipe, kAhuByteOrder);
  int16_t version = 0;
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &version, kHueFileVersion, kHueFileVersion);
  uint8_t flags[2] = {};
  if (status == 0) status = Host().ReadPipeBytes(pipe, flags, 2);
  int16_t values[24] = {};
  for (int16_t& v : values)
    if (status == 0) status = Host().ReadPipeShortInRange(pipe, &v, -100, 100);
  Host().CloseInputPipe(pipe);
  if (status != 0) return status;
  HueSaturationSettings read = s;
  read.colorize = flags[0] != 0 ? 1 : 0;
  read.showDialog = 0;
  read.band = 0;
  read.colorizeHue = FromFile(values[0], kMasterHue);
  // File -100 reads as -254, which no colorize saturation can be.
  read.colorizeSaturation = std::max<int16_t>(0, FromFile(values[1], kColorizeSaturation));
  read.colorizeLightness = FromFile(values[2], kShift);
  for (int32_t b = 0; b < kHueBands; ++b) {
    read.bands[b] = {FromFile(values[3 + b], HueScale(b, imageMode)), FromFile(values[10 + b], kShift),
                     FromFile(values[17 + b], kShift)};
  }
  std::copy_n(reinterpret_cast<const uint8_t*>(&read), kHueSaturationHead, reinterpret_cast<uint8_t*>(&s));
  return 0;
}

int16_t WriteHueSaturationFile(FileSpec file, const HueSaturationSettings& s, int16_t imageMode) {
  SettingsFileWriter out(file);
  out.Word(kHueFileVersion);
  const uint8_t flags[2] = {uint8_t(s.colorize != 0 ? 1 : 0), 0};
  out.Bytes(flags, 2);
  out.Word(ToFile(s.colorizeHue, kMasterHue));
  out.Word(ToFile(s.colorizeSaturation, kColorizeSaturation));
  out.Word(ToFile(s.colorizeLightness, kShift));
  for (int32_t b = 0; b < kHueBands; ++b) out.Word(ToFile(s.bands[b].hue, HueScale(b, imageMode)));
  for (int32_t b = 0; b < kHueBands; ++b) out.Word(ToFile(s.bands[b].saturation, kShift));
  for (int32_t b = 0; b < kHueBands; ++b) out.Word(ToFile(s.bands[b].lightness, kShift));
  return out.Finish();
}

}  // namespace lm::pixelfx
