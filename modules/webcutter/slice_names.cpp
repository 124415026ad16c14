#include "slice_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slicer_ids.h"
#include "slicer_messages.h"
#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

constexpr int32_t kRunWidthMax = 4;
constexpr size_t kLettersMax = 15;
constexpr size_t kPathTextSize = 4096;

// Characters that name files badly or break markup and scripts.
bool Unsafe(char c) {
  return std::strchr(":*!?@#$%^&+-=< >(){}[]|/\\~`\"',;", c) != nullptr || c == '\t' || c == '\n' || c == '\r' ||
         c == '\b';
}

// A placeholder's value, with '#' and '&' made harmless; false when it has
// none.
bool PlaceholderValue(int which, std::string& value) {
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  if (which == 0) {
    // The document's name: its file's name without the folder and the
    // extension; a document without a file keeps the placeholder.
    char path[kPathTextSize] = {};
    if (Services().document->GetDocumentPathText(path, sizeof path) != 0) return false;
    char name[kPathTextSize] = {};
    const bool split = Services().fileSystem->SplitPathText(path, nullptr, 0, name, sizeof name, nullptr, 0) == 0;
    value = split ? name : path;
  } else if (page <= 0) {
    return false;
  } else if (which == 1) {
    char name[256] = {};
    if (pages.GetPageName(page, name, sizeof name) != 0 || name[0] == '\0') return false;
    value = name;
  } else {
    int32_t index = 0;
    if (pages.GetItemIndex(kItemListMasterFirst, page, &index) == 0) return false;
    value = std::to_string(index);
  }
  for (char& c : value) {
    if (c == '#' || c == '&') c = '_';
  }
  return true;
}

}  // namespace

void SanitizeSliceName(char* text) {
  for (char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (Unsafe(*c) || byte < 0x20 || byte == 0x7F) *c = '_';
  }
  // A name that starts with ".." would climb out of the export folder.
  if (text[0] == '.' && text[1] == '.') text[0] = text[1] = '_';
}

void NumberInLetters(uint32_t number, int32_t width, char* out, size_t size) {
  char digits[kLettersMax + 1] = {};
  size_t count = 0;
  number = number > 0 ? number - 1 : 0;  // 1 is 'a'
  do {
    digits[count++] = char('a' + number % 26);
    number /= 26;
  } while (number > 0 && count < kLettersMax);
  while (count < size_t(width) && count < kLettersMax) digits[count++] = 'a';
  size_t n = 0;
  for (; n < count && n + 1 < size; ++n) out[n] = digits[count - 1 - n];
  out[n] = '\0';
}

void ExpandNameTemplate(char* text, size_t capacity, bool sanitize) {
  if (text == nullptr || capacity == 0 || text[0] == '\0') return;
  const size_t length = std::strlen(text);
  if (length >= capacity) return;
  size_t room = capacity - length;
  const std::string placeholders[3] = {
      SlicerText(kMsgDocumentPlaceholder)[0] ? SlicerText(kMsgDocumentPlaceholder) : "[document]",
      SlicerText(kMsgPagePlaceholder)[0] ? SlicerText(kMsgPagePlaceholder) : "[page]", "[pagex]"};
  std::string work = text;
  for (int which = 0; which < 3; ++which) {
    const std::string& placeholder = placeholders[which];
    std::string value;
    if (placeholder.empty() || work.find(placeholder) == std::string::npos || !PlaceholderValue(which, value)) continue;
    // Inserted text is never searched again: search on from after it.
    for (size_t at = work.find(placeholder); at != std::string::npos; at = work.find(placeholder, at)) {
      if (value.size() > placeholder.size()) {
        const size_t growth = value.size() - placeholder.size();
        if (growth >= room) {
          at += placeholder.size();
          continue;
        }
        room -= growth;
      }
      work.replace(at, placeholder.size(), value);
      at += value.size();
    }
  }
  CopyFixedText(text, capacity, work.c_str());
  if (sanitize) SanitizeSliceName(text);
}

char* SliceName(const SliceRecord& record, int32_t suffix, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return buffer;
  char text[kNameWorkSize] = {};
  char own[kSliceNameSize + 1] = {};
  std::memcpy(own, record.sliceName(), kSliceNameSize);
  if (own[0] != '\0') {
    CopyFixedText(text, sizeof text, own);
  } else {
    GetNameTemplate(text, sizeof text);
    if (std::strpbrk(text, "#&") == nullptr) std::strncat(text, "_#", sizeof text - std::strlen(text) - 1);
  }
  ExpandNameTemplate(text, sizeof text, false);
  std::string name = text;
  size_t run = name.find('#');
  if (run == std::string::npos) run = name.find('&');
  if (run != std::string::npos) {
    const char mark = name[run];
    size_t end = run;
    while (end < name.size() && name[end] == mark) ++end;
    const int32_t width = int32_t(std::min<size_t>(end - run, kRunWidthMax));
    char number[32] = {};
    if (mark == '#') {
      std::snprintf(number, sizeof number, "%0*u", width, record.sliceNumber());
    } else {
      NumberInLetters(record.sliceNumber(), width, number, sizeof number);
    }
    name = name.substr(0, run) + number + name.substr(end);
  }
  if (suffix != 0) name += "_" + std::to_string(suffix);
  CopyFixedText(buffer, size, name.c_str());
  SanitizeSliceName(buffer);
  return buffer;
}

char* SliceNameForObject(ObjectRef object, int32_t suffix, char* buffer, size_t size) {
  if (const SliceRecord* record = GetSliceRecord(object, true)) return SliceName(*record, suffix, buffer, size);
  CopyFixedText(buffer, size, "NONAME");
  return buffer;
}

}  // namespace lm::webcutter
