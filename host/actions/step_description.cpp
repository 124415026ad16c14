// What the host shows of a step's parameters: the description of a step (a
// copy of its items at their positions), which keys it shows, and the
// display lines of each item type.
//
// A line is "KEY: VALUE"; a compound item has its own line and then one line
// per part:
//   'frct'  "KEY: rectangle", then "top: T", "left: L", "bottom: B", "right: R"
//   'layr'  "KEY: layer NAME", then the layer's text
//   'arry'  "KEY: N elements", then "I: VALUE" per element (the last line
//           "... M more" when there are more than fit)
//   'fpth'  "KEY: path of N points", then "V, H" per point: the words after
//           the block's first two are the points' 16.16 coordinates in pairs
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "descriptor_format.h"
#include "host/actions.h"
#include "host/host.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"

namespace lm {

struct ActionRowList {
  std::vector<std::string> lines;
};

}  // namespace lm

namespace lm::host {
namespace {

// Every recordable step's first item stamps the layout of the rest; it is
// not a parameter the user set.
constexpr uint32_t kLayoutMarkerKey = 25116;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string FixedText(Fixed value) { return Number(std::round(FixedToDouble(value) * 10000.0) / 10000.0); }

// A code of four printable characters in quotes, any other as its number.
std::string EnumeratedText(uint32_t value) {
  const std::string code = FourCCText(value);
  const bool printable =
      std::all_of(code.begin(), code.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '\''; });
  return printable ? "'" + code + "'" : std::to_string(value);
}

int32_t PutLine(uint32_t key, const std::string& value, int32_t maxLength, char* text) {
  if (text == nullptr || maxLength <= 0) return kDescriptorError;
  const std::string line = std::to_string(key) + ": " + value;
  const size_t n = std::min(line.size(), size_t(maxLength - 1));
  std::memcpy(text, line.data(), n);
  text[n] = '\0';
  return 0;
}

int32_t PutRows(std::vector<std::string> lines, ActionRowList** rows) {
  if (rows == nullptr) return kDescriptorError;
  *rows = new (std::nothrow) ActionRowList{std::move(lines)};
  return *rows != nullptr ? 0 : kDescriptorNoMemory;
}

ActionDescriptor* OpenStepDescription(uint32_t, uint32_t, ActionDescriptor* source) {
  if (source == nullptr) return nullptr;
  return new (std::nothrow) ActionDescriptor(*source);
}

int32_t CloseStepDescription(int32_t status, ActionDescriptor* description) {
  delete description;
  return status;
}

int32_t IsDisplayedKey(uint32_t key) { return key != kLayoutMarkerKey ? 1 : 0; }

int32_t CountDisplayedKeys(ActionDescriptor* descriptor) {
  if (descriptor == nullptr) return 0;
  return int32_t(std::count_if(descriptor->items.begin(), descriptor->items.end(),
                               [](const DescriptorItem& item) { return IsDisplayedKey(item.key) != 0; }));
}

int32_t GetTypeRowCount(uint32_t type) {
  if (type == kTypeRect) return 4;
  if (type == kTypeLayer) return 1;
  return 0;
}

int32_t DescribeInteger(uint32_t key, int32_t value, int32_t max, char* text) {
  return PutLine(key, std::to_string(value), max, text);
}
int32_t DescribeShort(uint32_t key, int16_t value, int32_t max, char* text) {
  return PutLine(key, std::to_string(value), max, text);
}
int32_t DescribeByte(uint32_t key, uint8_t value, int32_t max, char* text) {
  return PutLine(key, std::to_string(value), max, text);
}
int32_t DescribeBoolean(uint32_t key, uint8_t value, int32_t max, char* text) {
  return PutLine(key, value != 0 ? "on" : "off", max, text);
}
int32_t DescribeDouble(uint32_t key, double value, int32_t max, char* text) {
  return PutLine(key, Number(value), max, text);
}
int32_t DescribeEnumerated(uint32_t key, uint32_t value, int32_t max, char* text) {
  return PutLine(key, EnumeratedText(value), max, text);
}
int32_t DescribeFixed(uint32_t key, Fixed value, int32_t max, char* text) {
  return PutLine(key, FixedText(value), max, text);
}
int32_t DescribeFixedPoint(uint32_t key, const FixedPoint* point, int32_t max, char* text) {
  if (point == nullptr) return kDescriptorError;
  return PutLine(key, FixedText(point->v) + ", " + FixedText(point->h), max, text);
}
int32_t DescribeText(uint32_t key, const char* value, int32_t max, char* text) {
  return PutLine(key, value != nullptr ? value : "", max, text);
}
int32_t DescribeDataBlock(uint32_t key, int32_t max, char* text) { return PutLine(key, "data", max, text); }
int32_t DescribePage(uint32_t key, const char* name, int32_t max, char* text) {
  return PutLine(key, std::string("page ") + (name != nullptr ? name : ""), max, text);
}
int32_t DescribeLayout(uint32_t key, const char* value, int32_t max, char* text) {
  return PutLine(key, value != nullptr ? value : "", max, text);
}

int32_t DescribeRect(uint32_t key, const FixedRect* rect, ActionRowList** rows) {
  if (rect == nullptr) return kDescriptorError;
  return PutRows({std::to_string(key) + ": rectangle", "top: " + FixedText(rect->top), "left: " + FixedText(rect->left),
                  "bottom: " + FixedText(rect->bottom), "right: " + FixedText(rect->right)},
                 rows);
}

// The lines of `count` parts, at most kMaxPartRows of them: when there are
// more, the last line says how many were left out.
std::vector<std::string> PartLines(std::string head, uint32_t count, const auto& partLine) {
  std::vector<std::string> lines{std::move(head)};
  const uint32_t shown = count > kMaxPartRows ? kMaxPartRows - 1 : count;
  for (uint32_t i = 0; i < shown; ++i) lines.push_back(partLine(i));
  if (shown < count) lines.push_back("... " + std::to_string(count - shown) + " more");
  return lines;
}

int32_t DescribePath(uint32_t key, MemBlock path, ActionRowList** rows) {
  if (path == nullptr) return kDescriptorError;
  const uint32_t words = CurrentHost().procs().GetBlockSize(path) / 4;
  if (words < 2) return kDescriptorError;
  const auto* word = static_cast<const uint8_t*>(path);
  const auto at = [&](uint32_t i) { return i < words ? LoadNative<int32_t>(word + 4 * i) : 0; };
  const uint32_t count = uint32_t(at(1));
  return PutRows(PartLines(std::to_string(key) + ": path of " + std::to_string(count) + " points", count,
                           [&](uint32_t i) { return FixedText(at(2 + 2 * i)) + ", " + FixedText(at(3 + 2 * i)); }),
                 rows);
}

// One element of an array block in the machine's order.
std::string ElementText(uint32_t type, const uint8_t* p) {
  switch (type) {
    case kTypeByte: return std::to_string(*p);
    case kTypeBoolean: return *p != 0 ? "on" : "off";
    case kTypeShort: return std::to_string(LoadNative<int16_t>(p));
    case kTypeInteger: return std::to_string(LoadNative<int32_t>(p));
    case kTypeEnumerated: return EnumeratedText(LoadNative<uint32_t>(p));
    case kTypeFixed: return FixedText(LoadNative<int32_t>(p));
    case kTypeDouble: return Number(LoadNative<double>(p));
    case kTypeStructure: return FixedText(LoadNative<int32_t>(p)) + ", " + FixedText(LoadNative<int32_t>(p + 4));
    case kTypeRect: {
      std::string text;
      for (int i = 0; i < 4; ++i) text += (i ? ", " : "") + FixedText(LoadNative<int32_t>(p + 4 * i));
      return text;
    }
    default: return "";
  }
}

int32_t DescribeArray(uint32_t key, uint32_t elementType, uint32_t, uint32_t count, MemBlock elements,
                      ActionRowList** rows) {
  const uint32_t size = ArrayElementSize(elementType);
  if (size == 0 || (count != 0 && elements == nullptr)) return kDescriptorError;
  if (count != 0 && uint64_t(count) * size > CurrentHost().procs().GetBlockSize(elements)) return kDescriptorError;
  const auto* bytes = static_cast<const uint8_t*>(elements);
  return PutRows(PartLines(std::to_string(key) + ": " + std::to_string(count) + " elements", count,
                           [&](uint32_t i) {
                             return std::to_string(i + 1) + ": " + ElementText(elementType, bytes + size_t(i) * size);
                           }),
                 rows);
}

int32_t DescribeLayer(uint32_t key, const char* name, const char* value, ActionRowList** rows) {
  return PutRows({std::to_string(key) + ": layer " + (name != nullptr ? name : ""), value != nullptr ? value : ""},
                 rows);
}

int32_t CountRows(ActionRowList* rows) { return rows != nullptr ? int32_t(rows->lines.size()) : 0; }

int32_t GetRowText(ActionRowList* rows, int32_t index, int32_t maxLength, char* text) {
  if (rows == nullptr || text == nullptr || maxLength <= 0 || index < 1 || size_t(index) > rows->lines.size())
    return kDescriptorError;
  const std::string& line = rows->lines[size_t(index - 1)];
  const size_t n = std::min(line.size(), size_t(maxLength - 1));
  std::memcpy(text, line.data(), n);
  text[n] = '\0';
  return 0;
}

void DisposeRowList(ActionRowList* rows) { delete rows; }

void RequestPlaybackEnd() { CurrentHost().actions().RequestEndOfPlayback(); }

}  // namespace

void FillStepDescription(ActionService& s) {
  s.OpenStepDescription = &OpenStepDescription;
  s.CloseStepDescription = &CloseStepDescription;
  s.IsDisplayedKey = &IsDisplayedKey;
  s.CountDisplayedKeys = &CountDisplayedKeys;
  s.GetTypeRowCount = &GetTypeRowCount;
  s.DescribeInteger = &DescribeInteger;
  s.DescribeShort = &DescribeShort;
  s.DescribeByte = &DescribeByte;
  s.DescribeBoolean = &DescribeBoolean;
  s.DescribeDouble = &DescribeDouble;
  s.DescribeEnumerated = &DescribeEnumerated;
  s.DescribeFixed = &DescribeFixed;
  s.DescribeFixedPoint = &DescribeFixedPoint;
  s.DescribeText = &DescribeText;
  s.DescribeDataBlock = &DescribeDataBlock;
  s.DescribePage = &DescribePage;
  s.DescribeLayout = &DescribeLayout;
  s.DescribeRect = &DescribeRect;
  s.DescribePath = &DescribePath;
  s.DescribeArray = &DescribeArray;
  s.DescribeLayer = &DescribeLayer;
  s.CountRows = &CountRows;
  s.GetRowText = &GetRowText;
  s.DisposeRowList = &DisposeRowList;
  s.RequestPlaybackEnd = &RequestPlaybackEnd;
}

}  // namespace lm::host
