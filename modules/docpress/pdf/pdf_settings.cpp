#include "pdf/pdf_settings.h"

#include <cstring>

namespace lm::docpress {
namespace {

uint16_t Load16(const uint8_t* p, bool swapped) {
  return swapped ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

// "YAKO" is the word 'OKAY' stored low byte first: such a record holds its
// 16-bit values low byte first too; "OKAY" marks the other order.
void Store16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::array<uint8_t, kPdfSettingsSize> PdfStoreSettings(const PdfDialogSettings& s) {
  std::array<uint8_t, kPdfSettingsSize> r{};
  r[0] = 0;
  r[1] = kPdfSettingsSize;
  r[2] = 1;
  r[3] = 1;
  std::memcpy(&r[4], "YAKO", 4);
  r[8] = s.compress;
  r[9] = s.ascii;
  r[10] = s.embedSubsets;
  Store16(&r[11], s.resolution);
  r[13] = s.colorTarget;
  r[14] = s.imageCompression;
  r[15] = s.jpegQuality;
  r[16] = s.halftone;
  r[17] = s.shape;
  Store16(&r[18], s.lpi);
  Store16(&r[20], static_cast<uint16_t>(s.angle));
  r[22] = s.renderMode;
  r[23] = s.colorMode;
  r[24] = s.convertColors;
  r[25] = s.optimizeText;
  r[26] = s.checksum;
  return r;
}

uint8_t PdfSettingsChecksum(const uint8_t* record) {
  uint8_t c = 0;
  for (int i = 5; i <= 25; ++i) {
    if (record[i] != 0) c = static_cast<uint8_t>(c << 1);
    c ^= record[i];
  }
  return c;
}

bool PdfLoadSettings(const uint8_t* record, size_t size, int32_t screenResolution, PdfDialogSettings* out) {
  if (record == nullptr || size < kPdfSettingsSize) return false;
  if (record[2] != 1 || record[0] != 0 || record[1] != kPdfSettingsSize) return false;
  bool swapped = false;
  if (std::memcmp(record + 4, "OKAY", 4) == 0)
    swapped = true;
  else if (std::memcmp(record + 4, "YAKO", 4) != 0 && std::memcmp(record + 4, "\0\0\0\0", 4) != 0)
    return false;
  if (record[26] != 0xAA && PdfSettingsChecksum(record) != record[26]) return false;
  const bool readBig = swapped;
  PdfDialogSettings s;
  s.compress = record[8] != 0;
  s.ascii = record[9] != 0;
  s.embedSubsets = record[10] != 0;
  s.resolution = Load16(record + 11, readBig);
  s.colorTarget = record[13];
  s.imageCompression = record[14];
  s.jpegQuality = record[15];
  s.halftone = record[16] != 0;
  s.shape = record[17];
  s.lpi = Load16(record + 18, readBig);
  int32_t angle = static_cast<int16_t>(Load16(record + 20, readBig));
  s.renderMode = record[22];
  s.colorMode = record[23];
  s.convertColors = record[24] != 0;
  s.optimizeText = record[25] != 0;
  s.checksum = record[26];
  if (s.resolution < 72 || s.resolution > 1200) s.resolution = static_cast<uint16_t>(screenResolution);
  if (s.lpi == 0 || s.lpi > 1200) s.lpi = 85;
  while (angle < 0) angle += 360;
  while (angle > 360) angle -= 360;
  s.angle = static_cast<int16_t>(angle);
  *out = s;
  return true;
}

const char* PdfSpotFunction(uint8_t shape) {
  static constexpr const char* kNames[] = {"SimpleDot", "CosineDot", "EllipseA", "EllipseC", "Square",
                                           "Cross",     "Line",      "LineX",    "LineY"};
  return shape >= 1 && shape <= 9 ? kNames[shape - 1] : kNames[0];
}

int32_t PdfJpegQuality(uint8_t choice) {
  static constexpr int32_t kQualities[] = {100, 90, 75, 50};
  return choice >= 1 && choice <= 4 ? kQualities[choice - 1] : 90;
}

PdfOutputSettings PdfDeriveOutput(const PdfDialogSettings& s) {
  PdfOutputSettings o;
  o.resolution = s.resolution;
  o.embedSubsets = s.embedSubsets;
  const uint8_t choice = s.convertColors ? s.colorTarget : s.colorMode;
  o.colorModel = choice == 2 ? 4 : 3;
  o.renderMode = s.renderMode >= 1 && s.renderMode <= 3 ? s.renderMode : 0;
  o.compress = s.compress;
  o.ascii = s.ascii;
  o.conversionTarget = s.convertColors ? (s.colorTarget == 2 ? 2 : 1) : 0;
  o.jpegQuality = s.imageCompression == 2 ? PdfJpegQuality(s.jpegQuality) : 0;
  if (s.halftone) {
    o.halftone = true;
    o.angle = s.angle;
    o.frequency = s.lpi;
    o.spotFunction = PdfSpotFunction(s.shape);
  }
  return o;
}

uint16_t PdfPathResolution(const char* optionText) {
  if (optionText == nullptr) return 72;
  const char* rez = std::strstr(optionText, "OutputRez,");
  return rez != nullptr && std::strstr(rez, "Printer") != nullptr ? 300 : 72;
}

}  // namespace lm::docpress
