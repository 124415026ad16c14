#include "exportkit/option_text.h"

#include <cctype>
#include <cstdio>
#include <set>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"

namespace lm::exportkit {
namespace {

std::set<std::string> gAsked;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

const char* FindOptionValue(const char* key, const char* text) {
  if (key != nullptr) gAsked.insert(Lower(key));
  return Host().FindOptionValue(key, text);
}

void ForgetAskedOptionKeys() { gAsked.clear(); }

std::string BatchOptionText(const char* extension) {
  HostProcs& host = Host();
  if (extension == nullptr || host.GetOptionTextState() != kFileOperationBatch) return {};
  FileTypeKey key{};
  key.kind = kFileTypeKeyByExtension;
  std::snprintf(key.extension, sizeof key.extension, "%s", extension);
  const uint32_t id = host.LookUpFileType(kFileTypeExport, &key);
  const FileTypeOptions* options = id != 0 ? host.GetFileTypeOptions(kFileTypeExport, id) : nullptr;
  return options != nullptr && options->textFlag == 0 ? std::string(options->optionText) : std::string();
}

int32_t CheckOptionKeys(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t equals = text.find('=', i);
    if (equals == std::string::npos) break;
    size_t start = equals;
    while (start > i && !IsSeparator(text[start - 1])) --start;
    const std::string key = text.substr(start, equals - start);
    if (!key.empty() && gAsked.count(Lower(key)) == 0) {
      PushError(kErrorUnknownOption, key.c_str());
      return 0;
    }
    // The value runs to the next separator.
    i = equals + 1;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
  }
  return 1;
}

}  // namespace lm::exportkit
