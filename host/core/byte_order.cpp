// Byte swapping of single values and of whole records by template. A template
// is a list of {type, count, extra} entries ended by type 126 or 127; the
// conversion never reads or writes past the record's size, so a truncated
// record or a template longer than its record cannot overrun the block.
#include <bit>
#include <cstdint>
#include <cstring>

#include "host/maths.h"

namespace lm::host {
namespace {

// Nested host templates never go deeper than this; a template that refers to
// itself is refused rather than followed forever.
constexpr int kMaxNesting = 8;
// A template with no end mark is refused after this many entries.
constexpr int kMaxEntries = 65536;

constexpr SwapTemplateEntry kPathEntryTemplate[] = {{kSwapLong, 2, 0}, {kSwapEndAlt, 0, 0}};
constexpr SwapTemplateEntry kColorTemplate[] = {{kSwapLong, 1, 0},  {kSwapBytes, 6, 0}, {kSwapShort, 1, 0},
                                                {kSwapShort, 4, 0}, {kSwapLong, 1, 0},  {kSwapEndAlt, 0, 0}};

const SwapTemplateEntry* HostGetHostSwapTemplate(int32_t id) {
  switch (id) {
    case kHostTemplatePathEntry: return kPathEntryTemplate;
    case kHostTemplateColor: return kColorTemplate;
    default: return nullptr;
  }
}

void HostSwapLong(uint32_t* value) {
  if (value != nullptr) *value = __builtin_bswap32(*value);
}

void HostSwapShort(uint16_t* value) {
  if (value != nullptr) *value = __builtin_bswap16(*value);
}

uint8_t HostGetNativeByteOrder() {
  return std::endian::native == std::endian::little ? kByteOrderLittle : kByteOrderBig;
}

// The width in bytes of one field of `type`; 0 for types that are not fields.
size_t FieldWidth(int16_t type) {
  switch (type) {
    case kSwapByte:
    case kSwapByteAlt:
    case kSwapBytes: return 1;
    case kSwapShort: return 2;
    case kSwapLong:
    case kSwapFixed:
    case kSwapEnumerated: return 4;
    case kSwapDouble: return 8;
    default: return 0;
  }
}

bool IsEnd(int16_t type) { return type == kSwapEnd || type == kSwapEndAlt; }

struct Conversion {
  const uint8_t* source;
  uint8_t* destination;
  size_t size;
  size_t offset = 0;
};

// Converts one field at the current offset; each field is read whole before
// it is written, so source and destination may be the same record.
bool ConvertField(Conversion& c, size_t width, bool reverse) {
  if (width > c.size - c.offset) return false;
  uint8_t field[8];
  std::memcpy(field, c.source + c.offset, width);
  for (size_t i = 0; i < width; ++i) c.destination[c.offset + i] = reverse ? field[width - 1 - i] : field[i];
  c.offset += width;
  return true;
}

int32_t ConvertByTemplate(Conversion& c, const SwapTemplateEntry* entries, int depth) {
  if (entries == nullptr || depth > kMaxNesting) return kSwapBadTemplate;
  for (int n = 0; n < kMaxEntries; ++n) {
    const SwapTemplateEntry& e = entries[n];
    if (IsEnd(e.type)) return kSwapOk;
    if (e.count < 0) return kSwapBadTemplate;
    if (e.type == kSwapNested) {
      const SwapTemplateEntry* nested = HostGetHostSwapTemplate(e.extra);
      if (nested == nullptr) return kSwapBadTemplate;
      for (int i = 0; i < e.count; ++i) {
        if (const int32_t status = ConvertByTemplate(c, nested, depth + 1); status != kSwapOk) return status;
      }
      continue;
    }
    const size_t width = FieldWidth(e.type);
    if (width == 0) return kSwapBadTemplate;
    for (int i = 0; i < e.count; ++i) {
      if (!ConvertField(c, width, width > 1)) return kSwapRecordTooShort;
    }
  }
  return kSwapBadTemplate;
}

// Bytes the template does not reach are left as they are in the destination.
int32_t HostSwapRecordByTemplate(const void* source, void* destination, const SwapTemplateEntry* entries,
                                 uint32_t size) {
  if (source == nullptr || destination == nullptr) return size == 0 ? kSwapOk : kSwapRecordTooShort;
  Conversion c{static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), size};
  return ConvertByTemplate(c, entries, 0);
}

}  // namespace

void InstallByteOrderProcs(HostProcs& procs) {
  procs.SwapLong = HostSwapLong;
  procs.SwapShort = HostSwapShort;
  procs.GetNativeByteOrder = HostGetNativeByteOrder;
  procs.SwapRecordByTemplate = HostSwapRecordByTemplate;
  procs.GetHostSwapTemplate = HostGetHostSwapTemplate;
}

}  // namespace lm::host
