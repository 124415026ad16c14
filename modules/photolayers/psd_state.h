// Module-wide state: which way the reader or writer was entered, and the
// export settings every export and its recorded step share.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"
#include "sdk/services/status_service.h"

namespace lm::photolayers {

// Status words of the reader besides 0, -1, -108 and -128.
inline constexpr int16_t kPsdNotReadable = -30998;
inline constexpr int16_t kPsdCannotHold = -30000;
inline constexpr int16_t kStatusCancelled = -128;

inline constexpr uint32_t kPsdFileType = 0x38425053;  // '8BPS'
inline constexpr uint32_t kPsdCreator = 0x51535838;   // 'QZX8'

struct ModuleState {
  // While set, the row loops ask the progress display whether to stop; the
  // host's own module calls run without it.
  uint8_t cancelTestEnabled = 1;
  // Set while the host names the target: no dialog, no failure alert, and
  // channel names come from exportImageDoc.
  uint8_t exportToGivenFile = 0;
  ImageDoc* exportImageDoc = nullptr;
  FileSpec exportTargetFile = 0;
  uint32_t exportTargetFlag = 0;
  ObjectRef selectedImageObject = kNoObject;
};
ModuleState& State();

// The settings a rendered export uses; the recorded step carries them.
// The record is the host's rendering settings: it is handed to the
// rendering as it stands.
using ExportSettings = RenderExportSettings;
ExportSettings& Settings();

// The four option words of a recorded export.
struct ExportOptions {
  int32_t resolution;
  int32_t imageMode;
  int32_t option1;
  int32_t option2;
};
static_assert(sizeof(ExportOptions) == 16);

// The host's text `stringId` with its one %s replaced by `name`.
std::string TextWithName(int32_t stringId, const char* name);

// The command's name, the name in the progress texts.
inline constexpr int32_t kStringCommand = 26395;
inline constexpr int32_t kStringReading = 26396;
inline constexpr int32_t kStringImportTitle = 26392;

// Holds a scoped change of a module flag and puts the old value back.
class FlagScope {
 public:
  FlagScope(uint8_t& flag, uint8_t value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  uint8_t& flag_;
  uint8_t saved_;
};

// The progress display of the reader and writer: acquired for one run.
class ProgressScope {
 public:
  explicit ProgressScope(const char* text);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  ProgressSuite* suite() const { return suite_; }
  int16_t status() const { return status_; }

 private:
  ProgressSuite* suite_ = nullptr;
  int16_t status_ = 0;
};

}  // namespace lm::photolayers
