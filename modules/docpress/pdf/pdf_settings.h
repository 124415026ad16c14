// The settings of a PDF export: the 27-byte record kept for the next export
// and handed with an export, its checks, and what the writer reads of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lm::docpress {

inline constexpr size_t kPdfSettingsSize = 27;

struct PdfDialogSettings {
  bool compress = true;      // byte 8
  bool ascii = false;        // byte 9
  bool embedSubsets = true;  // byte 10
  uint16_t resolution = 70;  // bytes 11-12
  uint8_t colorTarget = 1;   // byte 13: 1 RGB, 2 CMYK
  uint8_t imageCompression = 1;
  uint8_t jpegQuality = 2;
  bool halftone = false;       // byte 16
  uint8_t shape = 1;           // byte 17
  uint16_t lpi = 85;           // bytes 18-19
  int16_t angle = 45;          // bytes 20-21
  uint8_t renderMode = 1;      // byte 22
  uint8_t colorMode = 1;       // byte 23
  bool convertColors = false;  // byte 24
  bool optimizeText = false;   // byte 25
  uint8_t checksum = 0xAA;     // byte 26
};

// The record in this machine's byte order (signature "YAKO").
std::array<uint8_t, kPdfSettingsSize> PdfStoreSettings(const PdfDialogSettings& settings);
// The checksum over bytes 5 to 25: a nonzero byte shifts the sum left first.
uint8_t PdfSettingsChecksum(const uint8_t* record);
// Reads and checks `size` bytes; false for a record that is refused. Values
// out of range are clamped (`screenResolution` replaces a bad resolution).
bool PdfLoadSettings(const uint8_t* record, size_t size, int32_t screenResolution, PdfDialogSettings* out);

// What the writer reads of the settings.
struct PdfOutputSettings {
  int32_t resolution = 96;
  bool embedSubsets = false;
  int32_t colorModel = 3;  // of the export view: 3 RGB, 4 CMYK
  int32_t renderMode = 0;
  bool compress = true;
  bool ascii = false;
  bool halftone = false;
  double frequency = 0, angle = 0;
  const char* spotFunction = nullptr;
  int32_t conversionTarget = 0;  // 0 none, 1 RGB, 2 CMYK
  int32_t jpegQuality = 0;       // images: 0 lossless, else JPEG at this percent
};

// Percent of a "JPEG quality:" choice: 1 Best 100, 2 Fine 90, 3 Good 75,
// 4 Draft 50, any other 90.
int32_t PdfJpegQuality(uint8_t choice);

const char* PdfSpotFunction(uint8_t shape);
PdfOutputSettings PdfDeriveOutput(const PdfDialogSettings& settings);

// The resolution of a by-path export: 300 when the option text holds
// "OutputRez," and after it "Printer", else 72.
uint16_t PdfPathResolution(const char* optionText);

}  // namespace lm::docpress
