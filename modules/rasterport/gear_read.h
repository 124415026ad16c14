// The imaging library's load callbacks: its header, palette and decoded rows
// become the import record's fields and rows, which the request's row sink
// stores into the host image document.
#pragma once

#include <cstdint>

#include "import_records.h"
#include "platform/gdi.h"

namespace lm::rasterport {

struct GearReadContext {
  int16_t rowsDelivered = 0;
  ImportImageRecord* record = nullptr;
  ImportRequest* request = nullptr;
  platform::BITMAPINFOHEADER header{};
  uint8_t expandBits = 0;
  uint8_t invertBits = 0;
  uint8_t* rowBuffer = nullptr;  // a host block of the row's width; the reader frees it
};

// Set when the user cancelled "Choose Resolution" during the last load.
extern uint8_t ResolutionDialogCancelled;

int32_t BeginImportImage(void* context, platform::BITMAPINFOHEADER* header, platform::RGBQUAD* palette);
int32_t ImportImageRow(void* context, uint8_t* row, int32_t rowNumber, int32_t reserved);

// Row routines.
void UnpackBitsToBytes(int32_t rows, int32_t width, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                       int32_t destinationRowBytes, int32_t startBit);
void InvertBytes(int32_t rows, int32_t count, uint8_t* data, int32_t rowBytes);

}  // namespace lm::rasterport
