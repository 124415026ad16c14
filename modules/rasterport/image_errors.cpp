#include "image_errors.h"

#include <cstring>

#include "imaging/errors.h"
#include "sdk/tool_string.h"

namespace lm::rasterport {

int32_t LibraryErrorToStatus(int32_t errorCount) {
  if (errorCount == 0) return 0;
  int32_t code = 0;
  imaging::ErrorGet(0, nullptr, 0, nullptr, &code, nullptr, nullptr);
  switch (code) {
    case -2393: return -20;
    case -4032:
    case -4043:
    case imaging::kErrCancelled: return kStatusCancelled;
    case kStatusBadImage: return kStatusBadImage;
    case -3400: return -8023;
    case kStatusFormatMismatch: return 1;
    case imaging::kErrNoMemory: return kStatusNoMemory;
    default: return kStatusLibraryFailure;
  }
}

void RecordLibraryError(int32_t line, int32_t code) { imaging::ErrorRecord("rasterport/import", line, code, 0, 0); }

namespace {
int32_t ReasonStringId(int16_t code) {
  if (code >= -8018 && code <= -8013) return 213 + (-8013 - code);
  if (code >= -8011 && code <= -8002) return 202 + (-8002 - code);
  switch (code) {
    case -45: return 225;
    case -108:
    case -8001: return 201;
    case -8012: return 212;
    case -8021: return 221;
    case -8022: return 222;
    case -8023: return 224;
    case -8024: return 229;
    case -12004: return 15004;
    default: return 0;
  }
}
}  // namespace

void ImageErrorText(int16_t code, char* out) {
  out[0] = '\0';
  const int32_t id = ReasonStringId(code);
  if (id == 0) return;
  const char* text = ToolString().FromResource(id).Text();
  std::strncpy(out, text, 511);
  out[511] = '\0';
}

}  // namespace lm::rasterport
