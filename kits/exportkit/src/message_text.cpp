#include "exportkit/message_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "platform/recorded.h"

namespace lm::exportkit {
namespace {

constexpr MessageRecord kFrameworkMessages[] = {
    {0, "No error"},
    {1, "Feature not supported"},
    {2, "Unexpected program state"},
    {3, "Canceled by the user"},
    {4, "Unknown internal message"},
    {5, "System (API) error"},
    {6, "The export has no option named %s"},
    {7, "The option %s"},
    {0xFFFF, "Unknown error"},
    {0x100, "General file error"},
    {0x101, "File has not been opened yet"},
    {0x102, "The file cannot be opened"},
    {0x103, "Cannot read from the file"},
    {0x104, "Invalid file position"},
    {0x105, "EOF has been reached"},
    {0x106, "Cannot write to the file"},
    {0x107, "File already exists"},
    {0x200, "Insufficient memory"},
    {0x300, "The Suite cannot be acquired"},
    {0x1001, "File %s already exists! Should it be replaced?"},
    {0x1002, "Cannot draw/export a Page"},
    {0x1011, "Page %d is being converted..."},
    {0x1012, "Page %d is being saved..."},
    {0x6001, "OK"},
    {0x6002, "Cancel"},
    {0x6003, "&Yes"},
    {0x6004, "&No"},
    // The picture pop-ups of the dialogs (ex_dialog.h).
    {0x6104, "Best"},
    {0x6105, "Fine"},
    {0x6106, "Good"},
    {0x6107, "Draft"},
    {0x6109, "Finest"},
    {0x610A, "Fine"},
    {0x610B, "Medium"},
    {0x610C, "Coarse"},
    {0x610D, "None"},
    {0x610F, "Automatic"},
    {0x6110, "JPEG"},
    {0x6111, "GIF"},
};

constexpr size_t kSharedSize = 256;
char gShared[kSharedSize];
bool gSharedTaken = false;

const MessageRecord* gModuleRecords = nullptr;
size_t gModuleCount = 0;
std::vector<MessageRecord> gSorted;
bool gIsSorted = false;

void SortTable() {
  gSorted.clear();
  // Module texts first so that a stable sort keeps them ahead of the framework's.
  gSorted.insert(gSorted.end(), gModuleRecords, gModuleRecords + gModuleCount);
  gSorted.insert(gSorted.end(), std::begin(kFrameworkMessages), std::end(kFrameworkMessages));
  std::stable_sort(gSorted.begin(), gSorted.end(),
                   [](const MessageRecord& a, const MessageRecord& b) { return a.id < b.id; });
  gIsSorted = true;
}

}  // namespace

void SetModuleMessages(const MessageRecord* records, size_t count) {
  gModuleRecords = records;
  gModuleCount = count;
  gIsSorted = false;
}

const char* LookUpMessage(uint32_t id) {
  if (!gIsSorted) SortTable();
  auto it = std::lower_bound(gSorted.begin(), gSorted.end(), id,
                             [](const MessageRecord& r, uint32_t key) { return r.id < key; });
  return it != gSorted.end() && it->id == id ? it->text : nullptr;
}

void FreeMessageTable() {
  gSorted.clear();
  gSorted.shrink_to_fit();
  gIsSorted = false;
}

MessageText::~MessageText() {
  FreeBuffer();
  text_ = format_ = nullptr;
}

const char* MessageText::Load(uint32_t id, const char* defaultText) {
  const char* text = LookUpMessage(id);
  return SetFormat(text ? text : defaultText ? defaultText : kMissingText);
}

const char* MessageText::SetFormat(const char* format) {
  if (ownsShared_) {
    ownsShared_ = false;
    gSharedTaken = false;
  }
  format_ = format ? format : kMissingText;
  text_ = format_;
  length_ = -1;
  return text_;
}

size_t MessageText::Length() {
  if (text_ == nullptr) return 0;
  if (length_ < 0) length_ = static_cast<ptrdiff_t>(std::strlen(text_) + 1);
  return static_cast<size_t>(length_);
}

size_t MessageText::CopyTo(char* buffer, size_t size) {
  const size_t length = Length();
  if (buffer == nullptr || size == 0) return 0;
  if (length == 0) {
    buffer[0] = '\0';
    return 0;
  }
  if (length <= size) {
    std::memcpy(buffer, text_, length);
    return length;
  }
  std::memcpy(buffer, text_, size - 1);
  buffer[size - 1] = '\0';
  return size;
}

const char* MessageText::Format(int count, ...) {
  va_list args;
  va_start(args, count);
  FormatV(count, args);
  va_end(args);
  return text_;
}

const char* MessageText::FormatText(const char* format, int count, ...) {
  SetFormat(format);
  va_list args;
  va_start(args, count);
  FormatV(count, args);
  va_end(args);
  return text_;
}

const char* MessageText::FormatId(uint32_t id, int count, ...) {
  Load(id);
  va_list args;
  va_start(args, count);
  FormatV(count, args);
  va_end(args);
  return text_;
}

const char* MessageText::FormatV(int count, va_list args) {
  if (ownsShared_) {
    ownsShared_ = false;
    gSharedTaken = false;
    text_ = format_;
  }
  length_ = -1;
  if (format_ == nullptr || std::strcmp(format_, kMissingText) == 0) {
    text_ = kMissingText;
    return text_;
  }
  text_ = format_;
  if (count == 0) return text_;
  va_list measure;
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format_, measure);
  va_end(measure);
  if (needed < 0 || !EnsureBuffer(static_cast<size_t>(needed) + 1)) return text_;
  char* buffer = ownsShared_ ? gShared : own_;
  std::vsnprintf(buffer, static_cast<size_t>(needed) + 1, format_, args);
  text_ = buffer;
  return text_;
}

bool MessageText::EnsureBuffer(size_t size) {
  text_ = format_;
  if (!gSharedTaken && size < kSharedSize) {
    if (own_ != nullptr && capacity_ >= size) return true;
    std::free(own_);
    own_ = nullptr;
    capacity_ = 0;
    gSharedTaken = ownsShared_ = true;
    gShared[0] = '\0';
    return true;
  }
  if (own_ == nullptr || capacity_ < size) {
    char* grown = static_cast<char*>(std::realloc(own_, size));
    if (grown == nullptr) {
      std::free(own_);
      own_ = nullptr;
      capacity_ = 0;
      return false;
    }
    own_ = grown;
    capacity_ = size;
  }
  own_[0] = '\0';
  return true;
}

void MessageText::FreeBuffer() {
  if (ownsShared_) {
    ownsShared_ = false;
    gSharedTaken = false;
    text_ = format_;
  }
  if (own_ != nullptr) {
    if (text_ == own_) text_ = format_;
    std::free(own_);
    own_ = nullptr;
    capacity_ = 0;
  }
}

int32_t MessageText::ShowBox(uint32_t style) {
  return ShowMessageBox(text_ ? text_ : kMissingText, kProductTitle, style | kBoxOnTop);
}

int32_t MessageText::ShowIdBox(uint32_t style, uint32_t id, int count, ...) {
  va_list args;
  va_start(args, count);
  Load(id);
  FormatV(count, args);
  va_end(args);
  return ShowBox(style);
}

int32_t MessageText::ShowFormatted(uint32_t style, const char* format, int count, ...) {
  va_list args;
  va_start(args, count);
  SetFormat(format);
  FormatV(count, args);
  va_end(args);
  return ShowBox(style);
}

int32_t MessageText::AskYesNo() { return ShowBox(kBoxYesNo | kBoxQuestion) == kButtonYes ? 1 : 0; }

int32_t MessageText::AskYesNoId(uint32_t id, int count, ...) {
  va_list args;
  va_start(args, count);
  Load(id);
  FormatV(count, args);
  va_end(args);
  return AskYesNo();
}

int32_t MessageText::AskYesNoText(const char* format, int count, ...) {
  va_list args;
  va_start(args, count);
  SetFormat(format);
  FormatV(count, args);
  va_end(args);
  return AskYesNo();
}

int32_t MessageText::AskOkCancel() { return ShowBox(kBoxOkCancel | kBoxExclamation) != kButtonCancel ? 1 : 0; }

int32_t MessageText::AskOkCancelId(uint32_t id, int count, ...) {
  va_list args;
  va_start(args, count);
  Load(id);
  FormatV(count, args);
  va_end(args);
  return AskOkCancel();
}

int32_t MessageText::AskOkCancelText(const char* format, int count, ...) {
  va_list args;
  va_start(args, count);
  SetFormat(format);
  FormatV(count, args);
  va_end(args);
  return AskOkCancel();
}

int32_t MessageText::Report(uint32_t style) {
  MessageText box;
  box.SetFormat(text_ ? text_ : kMissingText);
  return box.ShowBox(style);
}

int32_t ShowMessageBox(const char* text, const char* caption, uint32_t style) {
  BusyCursor cursor;
  cursor.SetArrow();
  return platform::MessageBoxA(nullptr, text, caption, style);
}

uint32_t ShowChoiceAlert(TitledMessageText& text, uint32_t firstId, uint32_t secondId, int32_t withCancel,
                         uint32_t messageId, int count, ...) {
  if (firstId == 0 && secondId == 0 && withCancel == 0) return 0;
  text.Load(messageId);
  va_list args;
  va_start(args, count);
  text.FormatV(count, args);
  va_end(args);
  auto label = [](uint32_t id) {
    const char* found = id != 0 ? LookUpMessage(id) : nullptr;
    return found != nullptr ? found : id != 0 ? kMissingText : "";
  };
  const char* third = withCancel != 0 ? label(kMsgCancel) : "";
  BusyCursor cursor;
  cursor.SetArrow();
  const int32_t saved = Host().SaveDrawingState();
  int16_t checked = 0;
  const int16_t pressed = text.flag == 1
                              ? Host().ShowButtonAlert(text.Text(), label(firstId), label(secondId), third, 0, &checked)
                              : Host().ShowAlert(text.Text(), label(firstId), label(secondId), third);
  if (saved == 0) Host().RestoreDrawingState(0);
  const uint32_t answer = pressed == 3 ? 0 : pressed == 2 ? secondId : firstId;
  if (text.flag != 0 && answer != 0) text.flag = checked == 1 ? 1 : 0;
  return answer;
}

}  // namespace lm::exportkit
