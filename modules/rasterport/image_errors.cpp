#include "image_errors.h"

#include <cerrno>
#include <cstring>

#include "imaging/errors.h"
#include "platform/staged_file.h"
#include "platform/status_words.h"
#include "sdk/procs/files_types.h"
#include "sdk/tool_string.h"

namespace lm::rasterport {
namespace {

std::string& Detail() {
  static std::string detail;
  return detail;
}

int32_t ReasonStringId(int16_t code) {
  if (code >= -8018 && code <= -8013) return 213 + (-8013 - code);
  if (code >= -8011 && code <= -8002) return 202 + (-8002 - code);
  switch (code) {
    case -45: return 225;
    case kFileDiskFull: return 209;
    case -108:
    case -8001: return 201;
    case -8012: return 212;
    case -8021: return 221;
    case -8022: return 222;
    case -8023: return 224;
    case -8024: return 229;
    case kStatusFormatNotSupported: return 226;
    case kStatusTooLarge: return 227;
    case -12004: return 15004;
    default: return 0;
  }
}

}  // namespace

constexpr intptr_t kTiffOldJpeg = 6;

int32_t LibraryErrorToStatus(int32_t errorCount) {
  if (errorCount == 0) return 0;
  int32_t code = 0;
  intptr_t width = 0, height = 0;
  imaging::ErrorGet(0, nullptr, 0, nullptr, &code, &width, &height);
  switch (code) {
    case -2393: return -20;
    case -4032:
    case -4043:
    case imaging::kErrCancelled: return kStatusCancelled;
    case kStatusBadImage: return kStatusBadImage;
    case -3400: return -8023;
    case kStatusFormatMismatch: return 1;
    case imaging::kErrNoMemory: return kStatusNoMemory;
    // The library's own reasons keep their meaning for the user.
    case imaging::kErrCorrupt: return kStatusCorrupt;
    case imaging::kErrTruncated: return kStatusTruncated;
    case imaging::kErrImageNotFound: return kStatusPageNotFound;
    case imaging::kErrDepthNotSupported:
      // A page whose samples' depth no reader here takes names it (the
      // library gives the bits); a picture the writer cannot take is another matter.
      if (width > 0) {
        SetErrorDetail(std::to_string(width) + "-bit integer samples");
        return kStatusFormatNotSupported;
      }
      return kStatusDepthNotSupported;
    case imaging::kErrCompressionNotSupported:
      // A TIFF page names its scheme (the library gives its number).
      if (width == kTiffOldJpeg) SetErrorDetail("old-style JPEG (TIFF compression 6)");
      if (width > 0 && width != kTiffOldJpeg) SetErrorDetail("TIFF compression " + std::to_string(width));
      return kStatusCompressionNotSupported;
    case imaging::kErrFormatNotSupported: return kStatusFormatNotSupported;
    case imaging::kErrFileWrite: return FileWriteStatus(int(width));
    case imaging::kErrTooLarge:
      if (width > 0 && height > 0) {
        SetErrorDetail(std::to_string(width) + " x " + std::to_string(height) + " pixels");
      }
      return kStatusTooLarge;
    default:
      // A code that a module callback recorded is the module's own.
      if (code <= -8001 && code >= -8026) return code;
      return kStatusLibraryFailure;
  }
}

int32_t FileWriteStatus(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return kStatusDiskFull;
  if (error != 0) SetErrorDetail(platform::FileErrorText(error));
  return kStatusCannotCreate;
}

void RecordLibraryError(int32_t line, int32_t code) { imaging::ErrorRecord("rasterport/import", line, code, 0, 0); }

void ImageErrorText(int16_t code, char* out) {
  out[0] = '\0';
  const int32_t id = ReasonStringId(code);
  if (id == 0) return;
  const char* text = ToolString().FromResource(id).Text();
  std::strncpy(out, text, 511);
  out[511] = '\0';
}

void SetErrorDetail(std::string detail) { Detail() = std::move(detail); }
void AddErrorDetail(std::string detail) {
  if (!Detail().empty()) detail += "; " + Detail();
  Detail() = std::move(detail);
}
void ClearErrorDetail() { Detail().clear(); }

std::string FailureSentence(const std::string& start, int16_t code) {
  char reason[512];
  ImageErrorText(code, reason);
  std::string sentence = start;
  if (reason[0] == ' ') {
    sentence += reason;
  } else if (reason[0] != '\0') {
    sentence = reason;  // a reason of its own sentence stands alone
  } else {
    // No reason of its own: the host's words for the code follow "because",
    // or, without any, the sentence ends after "Could not ...".
    const size_t because = sentence.rfind(" because");
    const char* words = platform::StatusWords(code);
    if (words != nullptr && because != std::string::npos) {
      sentence.erase(because + 8);
      sentence += std::string(" ") + words;
    } else if (because != std::string::npos) {
      sentence.erase(because);
    }
    sentence += " (error " + std::to_string(code) + ")";
  }
  std::string detail;
  detail.swap(Detail());
  if (!detail.empty()) {
    const bool stop = sentence.back() == '.' || sentence.back() == '!';
    const char end = stop ? sentence.back() : '.';
    if (stop) sentence.pop_back();
    sentence += " (" + detail + ")";
    sentence += end;
  } else if (sentence.back() != '.' && sentence.back() != '!') {
    sentence += '.';
  }
  return sentence;
}

}  // namespace lm::rasterport
