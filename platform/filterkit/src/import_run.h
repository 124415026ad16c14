// One ImportFile call: the calls a filter makes into the caller's callback
// record, with the rules that end the run, and the report of what it did.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "filterkit/import_records.h"
#include "filterkit/kit.h"

namespace filterkit::detail {

// nullopt: go on; a value: the run ends with that result.
using Outcome = std::optional<int32_t>;

class KitRun {
 public:
  // `request` and its callback record have been checked.
  KitRun(int filter, ImportRequest& request, FileAccessProc access, ImportRunReport& report);

  // Stream messages. Record copies the record into a buffer of its own size
  // (the caller may change it in place); an answer of -1 ends the run.
  int32_t Query();
  int32_t Begin();
  int32_t End();
  int32_t Message(int16_t message);
  Outcome Record(std::span<const uint8_t> record);

  // Status reports, with the rules of import_records.h.
  Outcome Status(int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning);
  Outcome Progress(int32_t percent) { return Status(kStatusPosition, kSubPosition, percent, 0, 0); }
  // A failure report with its one-line text: the run's result.
  int32_t Fail(const std::string& text);

  // A file access call; skipped (and answered 0) without a procedure.
  int32_t Access(int32_t operation, int32_t countOrOrigin, int32_t offset);

  void Log(std::string line) { report_.log.push_back(std::move(line)); }

 private:
  int32_t Send(int16_t message, void* data);
  int32_t CallStatus(int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning, const char* text);
  static void Count(int32_t* word) {
    if (word != nullptr) ++*word;
  }

  ImportRequest& request_;
  CallbackRecord& callbacks_;
  FileAccessProc access_;
  ImportRunReport& report_;
  std::vector<int32_t> options_;
  StreamOptions streamOptions_{};
};

// The filter's work on an input it has read: a stream script (script.cpp) or,
// for the TIFF filter, a TIFF file (tiff_filter.cpp).
bool IsScript(std::span<const uint8_t> bytes);
int32_t ReplayScript(KitRun& run, int filter, std::span<const uint8_t> bytes);
bool IsTiff(std::span<const uint8_t> bytes);
int32_t ReadTiff(KitRun& run, std::span<const uint8_t> bytes);
// The raster filters that the imaging layer decodes for (raster_filter.cpp).
bool IsRasterFilter(int filter);
int32_t ReadRaster(KitRun& run, int filter, std::span<const uint8_t> bytes);
// A file that is not a script, read by the filter's real reader when it has
// one for the file (real_filters.cpp); nullopt when none takes it.
std::optional<int32_t> ReadReal(KitRun& run, int filter, std::span<const uint8_t> bytes);
// The answer for such a file: another filter's (kResultInvalidFormat), or the
// failure report "format not supported" with the filter's format name.
int32_t NotSupported(KitRun& run, int filter, std::span<const uint8_t> bytes);
// What GetFileInfo tells of them; false when the file is broken.
bool ScriptInfo(std::span<const uint8_t> bytes, FileInfo& info);
bool TiffInfo(std::span<const uint8_t> bytes, FileInfo& info);

}  // namespace filterkit::detail
