// The funnel of every failed file request.
#include "shell/file_request.h"

#include <algorithm>
#include <cstring>

namespace lm {

void FailFileRequest(FileRecord& record, FileStatus status, std::string_view text, int16_t error) {
  // A failure is never read as success, whatever the caller passed.
  record.status = status == kFileDone ? kFileFailed : status;
  record.errorWord = error;
  // Only a failure has a reason; the other answers leave the caller's bytes.
  if (record.status != kFileFailed) return;
  std::memset(record.text, 0, sizeof record.text);
  if (!text.empty()) std::memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text - 1));
}

}  // namespace lm
