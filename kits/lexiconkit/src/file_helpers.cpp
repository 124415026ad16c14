#include "lexiconkit/file_helpers.h"

#include "platform/files.h"
#include "sdk/procs/files_types.h"

namespace lm::lexiconkit {

int16_t FileGetLength(platform::HFILE file, int32_t* length) {
  const platform::LONG here = platform::_llseek(file, 0, int(platform::FILE_CURRENT));
  if (here == platform::HFILE_ERROR) return 1;
  const platform::LONG end = platform::_llseek(file, 0, int(platform::FILE_END));
  if (end == platform::HFILE_ERROR) return 1;
  if (platform::_llseek(file, here, int(platform::FILE_BEGIN)) == platform::HFILE_ERROR) return 1;
  if (length != nullptr) *length = end;
  return 0;
}

int16_t FileRead(platform::HFILE file, int32_t* count, void* buffer) {
  if (count == nullptr) return int16_t(kFileIoError);
  const int32_t wanted = *count;
  if (wanted < 0 || (wanted > 0 && buffer == nullptr)) {
    *count = 0;
    return int16_t(kFileIoError);
  }
  const platform::UINT read = platform::_lread(file, buffer, platform::UINT(wanted));
  if (read == platform::UINT(platform::HFILE_ERROR)) {
    *count = 0;
    return int16_t(kFileIoError);
  }
  *count = int32_t(read);
  return int32_t(read) < wanted ? int16_t(kFileEndOfFile) : 0;
}

void FileClose(platform::HFILE file) { platform::_lclose(file); }

void LowerCaseAscii(char* text, int16_t length) {
  if (text == nullptr) return;
  for (int16_t i = 0; i < length; ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = char(text[i] - 'A' + 'a');
  }
}

}  // namespace lm::lexiconkit
