// The writer: the filter object that writes the current drawing into the
// formats of the graphics filter kit's export filters.
#pragma once

#include <cstdint>

#include "filter.h"
#include "format_table.h"
#include "options.h"
#include "platform/library.h"

namespace lm::exporter {

class CExInsoFilt : public ExFilter {
 public:
  CExInsoFilt() = default;
  ~CExInsoFilt() override = default;

  // Registers the five formats and the module's preference block; 0.
  int32_t OnInit() override;
  InsoExportOptions* GetExportOptions() override { return &options; }
  // Runs the options dialog: nonzero when it was confirmed.
  virtual int32_t PromptForOptions();

  FileRecord* fileRecord = nullptr;
  platform::HMODULE driverModule = nullptr;
  platform::HMODULE filterModule = nullptr;
  uintptr_t setupHandle = 0;
  void* colorTableH = nullptr;
  int32_t layerCounter = 0;
  int32_t pageCount = 0;
  int32_t pageNumber = 0;
  int16_t objectTotal = 0;
  int16_t objectsDone = 0;
  int16_t textSize = 0;
  int32_t textHeight = 0;
  char openLayerName[256] = {};
  char filterPath[512] = {};
  int32_t imageFlag = 0;  // 1: the format holds no bitmaps; 2: an image was left out
  InsoExportOptions options;
};

// Makes the writer of a message and makes it the current filter; null when
// memory runs out.
CExInsoFilt* NewExInsoFilt();

// Registers one format row with the host through the filter.
void RegisterFormat(LmFilter& filter, int32_t row, FileDialogRecord* record);
// Sets the tool data block and the preference block 'exrk'.
void InitPreferences();

inline constexpr uint32_t kPrefOwner = 0x6578726B;  // 'exrk'
inline constexpr uint32_t kPrefVersion = 0x700;
inline constexpr uint32_t kToolDataSize = 284;

}  // namespace lm::exporter
