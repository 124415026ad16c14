// Color Equalization's table and pixels, and its settings file.
#include <algorithm>

#include "curve_math.h"
#include "equalization.h"
#include "pixelkit/colour_conversions.h"
#include "sdk/services/file_system_service.h"
#include "settings_file.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void ResetEqualizerPoints(EqualizationSettings& s) {
  for (int32_t i = 0; i < kEqualizerPoints; ++i) s.points[i] = {0, int16_t(30 * i)};
}

bool EqualizerPointsValid(const EqualizerPoint* points) {
  for (int32_t i = 0; i < kEqualizerPoints; ++i) {
    if (points[i].hue < 0 || points[i].hue > 360 || points[i].value < -100 || points[i].value > 100) return false;
  }
  return true;
}

void BuildEqualizerTable(EqualizationSettings& s) {
  constexpr int32_t n = 361;
  double w[n + 1] = {}, y[n + 1] = {}, z[n + 1] = {};
  for (int32_t k = 0; k <= n; ++k) y[k] = k;
  for (const EqualizerPoint& point : s.points) {
    const int32_t at = std::clamp<int32_t>(point.hue, 0, 360) + 1;
    w[at] = 1.0;
    y[at] = point.value;
  }
  WhittakerSmooth(w, y, z, 0.00001, n);
  // Truncated toward zero, but the solve's last-digit noise (99.9999999 for
  // 100) does not take a whole unit off.
  for (int32_t h = 0; h <= 360; ++h) {
    const double v = z[h + 1] + (z[h + 1] >= 0 ? 1e-6 : -1e-6);
    s.hueTable[h] = int16_t(std::clamp(v, -100.0, 100.0));
  }
}

void EqualizeSaturationHsl(uint8_t* p, int32_t columns, const int16_t* hueTable) {
  for (int32_t c = 0; c < columns; ++c, p += 3) {
    const int32_t r = p[0], g = p[1], b = p[2];
    const int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
    const int32_t d = max - min, l = (max + min) >> 1;
    if (d == 0) continue;
    const int32_t s = l < 128 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
    int32_t h = r == max ? (g - b) * 60 / d : g == max ? (b - r) * 60 / d + 120 : (r - g) * 60 / d + 240;
    if (h < 0) h += 360;
    const int32_t s2 = std::clamp(s + hueTable[h] * 255 / 100, 0, 255);
    // The round trip through HSL is not exact: an unchanged saturation keeps the pixel.
    if (s2 == s) continue;
    if (s2 == 0) {
      p[0] = p[1] = p[2] = uint8_t(l);
      continue;
    }
    const int32_t m2 = l < 128 ? (s2 + 255) * l / 255 : l + s2 - l * s2 / 255;
    const auto m1 = int16_t(2 * l - m2);
    p[0] = uint8_t(pixelkit::HueToComponent(m1, int16_t(m2), int16_t(h + 120)));
    p[1] = uint8_t(pixelkit::HueToComponent(m1, int16_t(m2), int16_t(h)));
    p[2] = uint8_t(pixelkit::HueToComponent(m1, int16_t(m2), int16_t(h - 120)));
  }
}

void EqualizeChromaLab(uint8_t* p, int32_t columns, const int16_t* hueTable) {
  for (int32_t c = 0; c < columns; ++c, p += 3) {
    if (p[0] == 0 || p[0] == 255) continue;
    uint16_t hue = 0, chroma = 0, lightness = 0;
    pixelkit::LabToLch(p[0], p[1], p[2], &hue, &chroma, &lightness);
    const auto changed =
        int16_t(std::clamp(int32_t(chroma) + hueTable[std::min<int32_t>(hue, 360)] * 255 / 100, 0, 255));
    if (changed == int16_t(chroma)) continue;
    uint16_t l = 0, a = 0, b = 0;
    pixelkit::LchToLab(int16_t(hue), changed, int16_t(lightness), &l, &a, &b);
    p[0] = uint8_t(l);
    p[1] = uint8_t(a);
    p[2] = uint8_t(b);
  }
}

int16_t ReadEqualizationFile(FileSpec file, EqualizationSettings& s) {
  // Larger than the layout: refused before reading.
  if (Services().fileSystem->GetFileSpecSize(file) > kEqualizationFileBytes) return -1;
  InputPipe* pipe = nullptr;
  if (const int16_t status = Host().OpenFileInputPipe(file, &pipe); status != 0) return status;
  int16_t status = Host().SetInputPipeByteOrder(pipe, kPipeBigEndian);
  int16_t version = 0;
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &version, 1, 1);
  EqualizerPoint read[kEqualizerPoints] = {};
  for (EqualizerPoint& point : read) {
    if (status == 0) status = Host().ReadPipeShortInRange(pipe, &point.hue, 0, 360);
    if (status == 0) status = Host().ReadPipeShortInRange(pipe, &point.value, -100, 100);
  }
  Host().CloseInputPipe(pipe);
  if (status != 0) return status;
  std::copy(read, read + kEqualizerPoints, s.points);
  return 0;
}

int16_t WriteEqualizationFile(FileSpec file, const EqualizationSettings& s) {
  SettingsFileWriter out(file);
  out.Word(1);
  for (const EqualizerPoint& point : s.points) {
    out.Word(point.hue);
    out.Word(point.value);
  }
  return out.Finish();
}

}  // namespace lm::pixelfx
