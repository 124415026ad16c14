#include "exportkit/helpers.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "exportkit/host_access.h"

namespace lm::exportkit {
namespace {
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz1234567890";
uint32_t gLastNameValue = 0;
int64_t gLastTick = 0;

constexpr int32_t kArrowCursor = 1;
}  // namespace

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

int IsBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

void RemoveBlanks(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (*in != ' ') *out++ = *in;
  *out = '\0';
}

int IsPrintableText(const char* text, const char* allowed) {
  if (text == nullptr) return 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p >= 32 && *p <= 127) continue;
    if (allowed != nullptr && std::strchr(allowed, *p) != nullptr) continue;
    return 0;
  }
  return 1;
}

void SwapBytes16(void* value) { std::reverse(static_cast<uint8_t*>(value), static_cast<uint8_t*>(value) + 2); }
void SwapBytes32(void* value) { std::reverse(static_cast<uint8_t*>(value), static_cast<uint8_t*>(value) + 4); }
void SwapBytes64(void* value) { std::reverse(static_cast<uint8_t*>(value), static_cast<uint8_t*>(value) + 8); }

const uint8_t* FindBytes(const void* data, size_t length, const void* pattern, size_t patternLength, bool fromEnd) {
  if (data == nullptr || pattern == nullptr || patternLength == 0 || patternLength > length) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t last = length - patternLength;
  for (size_t i = 0; i <= last; ++i) {
    const size_t at = fromEnd ? last - i : i;
    if (std::memcmp(bytes + at, pattern, patternLength) == 0) return bytes + at;
  }
  return nullptr;
}

char* MakeUniqueName(char* out) {
  const int64_t c = static_cast<int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC;
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  uint32_t v = 2468957;
  if (now != static_cast<std::time_t>(-1) && gmtime_r(&now, &parts) != nullptr) {
    v = ((((static_cast<uint32_t>(parts.tm_year % 5) * 365 + static_cast<uint32_t>(parts.tm_yday)) * 24 +
           static_cast<uint32_t>(parts.tm_hour)) *
              60 +
          static_cast<uint32_t>(parts.tm_min)) *
             60 +
         static_cast<uint32_t>(parts.tm_sec));
  }
  int64_t t = c > gLastTick ? c - gLastTick : c < 0 ? 0 : c == gLastTick ? gLastTick + 1 : c;
  t %= 1000;
  v = v * 1000u + static_cast<uint32_t>(t);
  if (v <= gLastNameValue) v = gLastNameValue + 1;
  gLastTick = t;
  gLastNameValue = v;
  int digits[8];
  std::fill(std::begin(digits), std::end(digits), 14);
  for (int place = 7; place >= 0 && v != 0; --place) {
    digits[place] = static_cast<int>(v % 36);
    v /= 36;
  }
  for (int i = 0; i < 8; ++i) out[i] = kAlphabet[digits[i]];
  out[8] = '\0';
  return out;
}

int SplitPathChecked(const char* path, char* folder, char* name, char* extension) {
  if (path == nullptr || *path == '\0') return 1;
  const char* lastSep = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || (*p == ':' && p == path + 1)) lastSep = p;
  const char* base = lastSep ? lastSep + 1 : path;
  const char* dot = std::strrchr(base, '.');
  if (dot == nullptr) dot = base + std::strlen(base);
  if (folder != nullptr) {
    const size_t n = std::min<size_t>(static_cast<size_t>(base - path), 258);
    std::memcpy(folder, path, n);
    folder[n] = '\0';
    if (n > 0 && folder[n - 1] != '\\' && folder[n - 1] != '/') {
      folder[n] = '\\';
      folder[n + 1] = '\0';
    }
  }
  if (name != nullptr) {
    std::memcpy(name, base, static_cast<size_t>(dot - base));
    name[dot - base] = '\0';
  }
  if (extension != nullptr) std::strcpy(extension, dot);
  return 1;
}

char* ConvertPathSeparators(char* path, char separator) {
  if (path == nullptr) return nullptr;
  const size_t n = std::strlen(path);
  size_t last = 0;
  bool found = false;
  for (size_t i = n; i-- > 1;) {
    if (path[i] == '\\' || path[i] == '/') {
      last = i;
      found = true;
      break;
    }
  }
  if (!found) return path;
  const char kind = path[last];
  for (size_t i = last + 1; i-- > 0;)
    if (path[i] == kind) path[i] = separator;
  return path;
}

void BusyCursor::SetWait() {
  if (busy_) return;
  token_ = Host().BeginBusyCursor();
  busy_ = true;
}

void BusyCursor::SetArrow() {
  Host().SetStandardCursor(kArrowCursor);
  arrow_ = true;
}

void BusyCursor::Restore() {
  if (busy_) {
    Host().EndBusyCursor(token_);
    busy_ = false;
  }
}

}  // namespace lm::exportkit
