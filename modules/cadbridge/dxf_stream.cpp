#include "dxf_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dxf_state.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr uint8_t kCR = 0x0D, kLF = 0x0A;
constexpr size_t kLineLimit = 255;

FileSystemService& StreamFiles() { return *Services().fileSystem; }
uint8_t* Bytes() { return static_cast<uint8_t*>(Stream().buffer); }

int16_t NextChar(bool* wrapped) {
  DxfStream& s = Stream();
  *wrapped = false;
  if (++s.bufferPos < s.bufferCount) return kStatusOk;
  const int16_t status = DxfFillBuffer();
  if (status == kStatusOk) *wrapped = true;
  return status;
}

// One line: at most `keep` characters stored; with `cut` the line ends after
// 255 characters and the next character counts as its break. The characters
// are taken a buffer's run at a time, not one call each.
int16_t ReadLineInto(std::string& out, size_t keep, bool cut) {
  DxfStream& s = Stream();
  out.clear();
  if (s.bufferPos >= s.bufferCount)
    if (const int16_t status = DxfFillBuffer(); status != kStatusOk) return status;
  size_t chars = 0;
  for (;;) {
    const uint8_t* bytes = Bytes();
    const size_t from = size_t(s.bufferPos), count = size_t(s.bufferCount);
    const size_t limit = cut ? std::min(count, from + (kLineLimit - chars)) : count;
    size_t end = from;
    while (end < limit && bytes[end] != kCR && bytes[end] != kLF) ++end;
    if (out.size() < keep)
      out.append(reinterpret_cast<const char*>(bytes + from), std::min(end - from, keep - out.size()));
    chars += end - from;
    s.bufferPos = int32_t(end);
    if (end < count) break;  // at the break, or at the character past the limit
    if (const int16_t status = DxfFillBuffer(); status != kStatusOk) {
      s.bytesRead += int32_t(chars);
      return status;
    }
  }
  bool wrapped = false;
  const uint8_t first = Bytes()[s.bufferPos];
  int16_t status = NextChar(&wrapped);
  if (status == kStatusOk && (first == kCR || first == kLF)) {
    const uint8_t second = Bytes()[s.bufferPos];
    if ((first == kCR && second == kLF) || (first == kLF && second == kCR)) status = NextChar(&wrapped);
  }
  s.bytesRead += int32_t(chars);
  return status;
}

std::string_view TrimmedLeft(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole numbers as the host converts them: a sign, then digits.
bool ToWholeNumber(std::string_view text, int32_t* value) {
  if (text.empty() || text.size() > 255) return false;
  size_t digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i]))
      ++digits;
    else if (i != 0 || (text[i] != '-' && text[i] != '+'))
      return false;
  }
  if (digits == 0) return false;
  uint8_t counted[256];
  counted[0] = uint8_t(text.size());
  std::memcpy(counted + 1, text.data(), text.size());
  *value = Host().PascalStringToNum(counted);
  return true;
}

}  // namespace

int16_t DxfAllocBuffer(uint32_t size) {
  DxfStream& s = Stream();
  s.buffer = Host().AllocMemBlock(size, 2);
  if (s.buffer == nullptr || Host().GetMemError() != 0) {
    if (s.buffer != nullptr) Host().FreeMemBlock(s.buffer);
    s.buffer = nullptr;
    s.lastError = kStatusOutOfMemory;
    return kStatusOutOfMemory;
  }
  s.bufferCount = int32_t(size);
  s.bufferPos = 0;
  return kStatusOk;
}

void DxfFreeBuffer() {
  DxfStream& s = Stream();
  if (s.buffer != nullptr) Host().FreeMemBlock(s.buffer);
  s.buffer = nullptr;
  s.bufferCount = s.bufferPos = 0;
}

int16_t DxfFillBuffer(bool* lastChunk) {
  DxfStream& s = Stream();
  if (lastChunk != nullptr) *lastChunk = false;
  // Every fill asks for the whole buffer; the host answers with what it read.
  int32_t count = s.buffer != nullptr ? int32_t(Host().GetBlockSize(s.buffer)) : 0;
  const int32_t status = StreamFiles().ReadFile(s.file, &count, s.buffer);
  s.bufferCount = count;
  s.bufferPos = 0;
  if (status == kStatusEndOfFile && count > 0) {
    if (lastChunk != nullptr) *lastChunk = true;
    return kStatusOk;
  }
  if (status == 0 && count == 0) return kStatusEndOfFile;
  return int16_t(status);
}

int16_t DxfFlush() {
  DxfStream& s = Stream();
  int32_t count = s.bufferPos;
  const int32_t status = StreamFiles().WriteFile(s.file, &count, s.buffer);
  s.lastError = int16_t(status);
  if (status == 0) s.bufferPos = 0;
  return int16_t(status);
}

int16_t DxfFlushPending() {
  const DxfStream& s = Stream();
  return s.buffer != nullptr && s.bufferPos > 0 ? DxfFlush() : kStatusOk;
}

int16_t DxfReadLine(std::string& out) { return ReadLineInto(out, kLineLimit, true); }

int16_t DxfReadString(std::string& out, int16_t max) { return ReadLineInto(out, size_t(max < 0 ? 0 : max), false); }

int16_t DxfReadGroupCode(int16_t* code) {
  std::string line;
  if (const int16_t status = DxfReadLine(line); status != kStatusOk) return status;
  std::string_view text = TrimmedLeft(line);
  text = text.substr(0, text.find(' '));
  int32_t value = 0;
  if (line.empty() || !ToWholeNumber(text, &value)) {
    Stream().lastError = kStatusBadData;
    return kStatusBadData;
  }
  *code = int16_t(uint16_t(uint32_t(value) & 0xFFFF));
  return kStatusOk;
}

int16_t DxfReadStructureCode(int16_t* code) {
  constexpr int16_t kComment = 999;
  std::string comment;
  int16_t status = kStatusOk;
  while ((status = DxfReadGroupCode(code)) == kStatusOk && *code == kComment)
    if ((status = DxfReadString(comment, kDxfValueLimit)) != kStatusOk) return status;
  return status;
}

int16_t DxfReadInteger(int32_t* value) {
  std::string line;
  const int16_t status = DxfReadLine(line);
  std::string_view text = TrimmedLeft(line);
  text = text.substr(0, text.find(' '));
  int32_t number = 0;
  *value = ToWholeNumber(text, &number) ? number : 0;
  return status;
}

int16_t DxfReadReal(double* value) {
  std::string line;
  const int16_t status = DxfReadLine(line);
  ParseDxfReal(TrimmedLeft(line), value);
  return status;
}

int32_t ParseDxfReal(std::string_view text, double* value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] != '.' && text[i] != '-' && !IsDigit(text[i])) ++i;
  double sign = 1.0;
  if (i < n && text[i] == '-') {
    sign = -1.0;
    ++i;
  }
  double number = 0.0;
  while (i < n && IsDigit(text[i])) number = number * 10.0 + (text[i++] - '0');
  if (i < n && text[i] == '.') {
    ++i;
    double scale = 1.0;
    double fraction = 0.0;
    while (i < n && IsDigit(text[i])) {
      fraction = fraction * 10.0 + (text[i++] - '0');
      scale *= 10.0;
    }
    number += fraction / scale;
  }
  number *= sign;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    int exponentSign = 1;
    if (i < n && (text[i] == '-' || text[i] == '+')) exponentSign = text[i++] == '-' ? -1 : 1;
    int exponent = 0;
    while (i < n && IsDigit(text[i])) {
      if (exponent < 10000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    number *= std::pow(10.0, exponentSign * exponent);
  }
  while (i < n && text[i] == ' ') ++i;
  *value = number;
  return int32_t(i);
}

bool SameText(std::string_view a, std::string_view b) { return a == b; }

int16_t DxfWriteLine(std::string_view text) {
  DxfStream& s = Stream();
  const int16_t ending = s.lineEnding == 0 || s.lineEnding == 1 ? 1 : s.lineEnding == 2 ? 2 : 0;
  const int64_t length = int64_t(text.size());
  if (s.buffer == nullptr || length + ending >= s.bufferCount) {
    s.lastError = kStatusOutOfMemory;
    return kStatusOutOfMemory;
  }
  if (s.bufferPos + length + ending >= s.bufferCount)
    if (const int16_t status = DxfFlush(); status != kStatusOk) return status;
  Host().MoveBytes(text.data(), Bytes() + s.bufferPos, uint32_t(length));
  s.bufferPos += int32_t(length);
  if (s.lineEnding == 0 || s.lineEnding == 2) Bytes()[s.bufferPos++] = kCR;
  if (s.lineEnding == 1 || s.lineEnding == 2) Bytes()[s.bufferPos++] = kLF;
  return kStatusOk;
}

int16_t DxfWriteCString(const char* text) { return DxfWriteLine(text != nullptr ? text : ""); }

int16_t DxfWriteText(const uint8_t* text) {
  return DxfWriteLine(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

std::string PadLeft(std::string text, char fill, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), fill);
  return text;
}

namespace {
std::string NumberText(int32_t value) {
  uint8_t counted[256] = {};
  Host().NumToPascalString(value, counted);
  return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
}
}  // namespace

int16_t DxfWriteGroupCode(int16_t code) { return DxfWriteLine(PadLeft(NumberText(code), ' ', 3)); }
int16_t DxfWriteShort(int16_t value) { return DxfWriteLine(PadLeft(NumberText(value), ' ', 6)); }
int16_t DxfWriteLong(int32_t value) { return DxfWriteLine(PadLeft(NumberText(value), ' ', 6)); }

std::string FixedToDecimalText(Fixed value, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = value < 0;
  const int64_t magnitude = negative ? -int64_t(value) : int64_t(value);
  int64_t whole = magnitude >> 16;
  int64_t fraction = ((magnitude & 0xFFFF) * scale + 0x8000) >> 16;
  if (fraction >= scale) {
    ++whole;
    fraction -= scale;
  }
  if (whole == 0 && fraction == 0) return "0";
  std::string text = negative ? "-" : "";
  text += std::to_string(whole);
  if (fraction == 0) return text;
  std::string digits = std::to_string(fraction + scale).substr(1);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

// Five decimals: every 16.16 value reads back as itself.
int16_t DxfWriteFixed(Fixed value) { return DxfWriteLine(FixedToDecimalText(value, 5)); }

int16_t DxfWritePoint(const FixedPoint& p, int16_t base) {
  int16_t status = DxfWriteGroupCode(int16_t(base + 10));
  if (status == kStatusOk) status = DxfWriteFixed(p.h);
  if (status == kStatusOk) status = DxfWriteGroupCode(int16_t(base + 20));
  if (status == kStatusOk) status = DxfWriteFixed(p.v);
  return status;
}

int16_t DxfWritePoint3(const FixedPoint& p, int16_t base) {
  int16_t status = DxfWritePoint(p, base);
  if (status == kStatusOk) status = DxfWriteGroupCode(int16_t(base + 30));
  if (status == kStatusOk) status = DxfWriteFixed(0);
  return status;
}

}  // namespace lm::cadbridge
