// The error list: one per thread, as each thread runs its own library calls.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "error_list_internal.h"
#include "imaging/errors.h"

namespace imaging {
namespace {

struct Entry {
  std::string source;
  int32_t line;
  int32_t code;
  intptr_t value1;
  intptr_t value2;
};

std::vector<Entry>& List() {
  thread_local std::vector<Entry> list;
  return list;
}

}  // namespace

int32_t ErrorRecord(const char* source, int32_t line, int32_t code, intptr_t value1, intptr_t value2) {
  List().push_back(Entry{source != nullptr ? source : "", line, code, value1, value2});
  return 0;
}

int32_t ErrorGet(int32_t index, char* source, int32_t sourceSize, int32_t* line, int32_t* code, intptr_t* value1,
                 intptr_t* value2) {
  const std::vector<Entry>& list = List();
  const Entry* e = index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
  if (source != nullptr && sourceSize > 0) {
    const std::string text = e != nullptr ? e->source : std::string();
    const size_t n = std::min(text.size(), size_t(sourceSize) - 1);
    std::memcpy(source, text.data(), n);
    source[n] = 0;
  }
  if (line != nullptr) *line = e != nullptr ? e->line : 0;
  if (code != nullptr) *code = e != nullptr ? e->code : 0;
  if (value1 != nullptr) *value1 = e != nullptr ? e->value1 : 0;
  if (value2 != nullptr) *value2 = e != nullptr ? e->value2 : 0;
  return e != nullptr ? 0 : 1;
}

int32_t ErrorCount() { return int32_t(List().size()); }

void ErrorClear() { List().clear(); }

namespace detail {

int32_t Fail(int32_t code, const char* source, int line) {
  // A failed write keeps the system's reason (a full disk, a removed
  // device), so that the caller can say it in words.
  const intptr_t reason = code == kErrFileWrite ? errno : 0;
  ErrorRecord(source, line, code, reason, 0);
  return code;
}

int32_t CallbackFailed(int32_t code, int32_t countBefore) {
  if (ErrorCount() == countBefore) ErrorRecord("imaging callback", 0, code, 0, 0);
  return code;
}

}  // namespace detail
}  // namespace imaging
