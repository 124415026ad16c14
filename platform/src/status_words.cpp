#include "platform/status_words.h"

#include "platform/staged_file.h"
#include "sdk/filter_records.h"
#include "sdk/procs/files_types.h"

namespace platform {
namespace {

// Codes that are no file system failure: the host's, the filter protocol's
// and the image readers' that reach a user.
struct Worded {
  int32_t status;
  const char* words;
};
constexpr Worded kWords[] = {
    {lm::kFileParamError, "a value it was given is not valid"},
    {lm::kFileBadRef, "the file is not open"},
    {lm::kFileBusy, "the file is in use"},
    {-108, "there is not enough memory"},
    {-2010, "the file's contents are not of the format it was read as"},
    {lm::kFilterBadParameters, "the image cannot give the filter what it asks for"},
    {lm::kFilterBadMode, "the filter does not work on images of this mode"},
    {lm::kFilterNotAvailable, "the filter is not available"},
};

}  // namespace

const char* StatusWords(int32_t status, bool writing) {
  // After "because", as a sentence's part.
  if (status == lm::kFilePermission)
    return writing ? "permission to write there is denied" : "permission to read the file is denied";
  if (const char* words = FileStatusText(status, writing)) return words;
  for (const Worded& one : kWords)
    if (one.status == status) return one.words;
  return nullptr;
}

std::string StatusPhrase(int32_t status, bool writing) {
  const std::string code = "error " + std::to_string(status);
  const char* words = StatusWords(status, writing);
  return words != nullptr ? std::string(words) + " (" + code + ")" : code;
}

}  // namespace platform
