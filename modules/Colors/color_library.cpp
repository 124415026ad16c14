// The colour libraries: checked opening, entries as colour records, and the
// searches by name and by colour.
#include "color_library.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/fourcc.h"

namespace lm::colors {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr uint32_t kSpotFlag = 0x1000;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
         });
}

std::nullopt_t Fail(std::string* problem, std::string text) {
  if (problem != nullptr) *problem = std::move(text);
  return std::nullopt;
}

}  // namespace

EntryKind EntryKindOf(uint32_t library) {
  return library == kToyoLibrary || library == kTrumatchLibrary ? EntryKind::kCmyk : EntryKind::kPantone;
}

std::optional<ColorLibrary> ColorLibrary::Open(std::span<const uint8_t> bytes, EntryKind kind, std::string* problem) {
  if (bytes.size() < kHeaderSize) return Fail(problem, "its header is cut short");
  ColorLibrary library;
  library.bytes_ = bytes;
  library.kind_ = kind;
  const uint8_t* p = bytes.data();
  if (LoadLE32(p) != kLibraryFormat) return Fail(problem, "its format is not 256");
  library.id_ = LoadLE32(p + 4);
  library.count_ = LoadLE32(p + 8);
  library.columns_ = LoadLE16(p + 12);
  library.rows_ = int16_t(LoadLE16(p + 14));
  if (library.rows_ < 0 || uint64_t(library.columns_) * uint64_t(library.rows_) != library.count_) {
    return Fail(problem, "its rows and columns do not hold its entry count");
  }
  const uint64_t entriesEnd = kHeaderSize + uint64_t(library.count_) * uint8_t(kind);
  const uint64_t offsetsEnd = entriesEnd + uint64_t(library.count_) * 4;
  if (offsetsEnd > bytes.size()) return Fail(problem, "its entries run past its size");
  library.offsetsAt_ = size_t(entriesEnd);
  library.poolAt_ = size_t(offsetsEnd);
  const size_t poolSize = bytes.size() - library.poolAt_;
  for (uint32_t i = 0; i < library.count_; ++i) {
    const uint32_t offset = LoadLE32(p + library.offsetsAt_ + 4 * size_t(i));
    if (offset >= poolSize || size_t(offset) + 1 + p[library.poolAt_ + offset] > poolSize) {
      return Fail(problem, "the name of entry " + std::to_string(i + 1) + " runs past its size");
    }
  }
  return library;
}

std::string_view ColorLibrary::Name(uint32_t n) const {
  if (n < 1 || n > count_) return {};
  const uint32_t offset = LoadLE32(bytes_.data() + offsetsAt_ + 4 * size_t(n - 1));
  const uint8_t* name = bytes_.data() + poolAt_ + offset;
  return {reinterpret_cast<const char*>(name + 1), name[0]};
}

std::string ColorLibrary::DisplayName(uint32_t n, const char* prefix) const {
  const std::string name(Name(n));
  if (prefix == nullptr) return name;
  char text[600];
  if (kind_ == EntryKind::kCmyk) {
    std::snprintf(text, sizeof text, "%s %s", prefix, name.c_str());
  } else {
    // The pattern comes from the module's own strings and holds one %s.
    const std::string_view pattern(prefix);
    const size_t at = pattern.find("%s");
    if (at == std::string_view::npos) return std::string(pattern);
    return std::string(pattern.substr(0, at)) + name + std::string(pattern.substr(at + 2));
  }
  return text;
}

std::span<const uint8_t> ColorLibrary::Entry(uint32_t n) const {
  if (n < 1 || n > count_) return {};
  return bytes_.subspan(kHeaderSize + size_t(n - 1) * uint8_t(kind_), uint8_t(kind_));
}

bool ColorLibrary::MakeColor(uint32_t n, ColorRecord& out, bool spot, uint16_t tint) const {
  const std::span<const uint8_t> entry = Entry(n);
  if (entry.empty()) return false;
  uint8_t record[sizeof(ColorRecord)] = {};
  ColorRecord made{};
  if (kind_ == EntryKind::kCmyk) {
    record[4] = uint8_t(id_);
    std::memcpy(&made, record, sizeof made);
    // The components are stored little-endian.
    for (int i = 0; i < 4; ++i) made.components[i] = LoadLE16(entry.data() + 2 * i);
  } else {
    std::memcpy(record + 4, entry.data(), 4);
    std::memcpy(&made, record, sizeof made);
    for (int i = 0; i < 4; ++i) made.components[i] = LoadLE16(entry.data() + 4 + 2 * i);
    made.model = FourCC("pton");
  }
  // Without the spot flag the tint is kept too: a tint of 0 would paint white.
  made.tint = tint;
  if (spot) made.flags |= kSpotFlag;
  out = made;
  return true;
}

uint32_t ColorLibrary::FindByName(std::string_view typed, std::string_view prefix) const {
  if (kind_ == EntryKind::kCmyk) {
    if (!prefix.empty() && typed.size() >= prefix.size() && SameIgnoringCase(typed.substr(0, prefix.size()), prefix))
      typed.remove_prefix(prefix.size());
  } else if (typed.size() > 7 && typed.substr(0, kPantonePrefix.size()) == kPantonePrefix) {
    typed.remove_prefix(kPantonePrefix.size());
  }
  for (uint32_t n = 1; n <= count_; ++n) {
    const std::string_view name = Name(n);
    if (name.size() >= typed.size() && SameIgnoringCase(name.substr(0, typed.size()), typed)) return n;
  }
  return 0;
}

uint32_t ColorLibrary::FindByColor(const ColorRecord& color) const {
  uint8_t record[sizeof(ColorRecord)];
  std::memcpy(record, &color, sizeof record);
  // Record components are native; entries are little-endian.
  uint8_t components[8];
  for (int i = 0; i < 4; ++i) StoreLE16(components + 2 * i, color.components[i]);
  for (uint32_t n = 1; n <= count_; ++n) {
    const std::span<const uint8_t> entry = Entry(n);
    if (kind_ == EntryKind::kCmyk) {
      if (std::memcmp(entry.data(), components, 8) == 0) return n;
    } else if (std::memcmp(entry.data(), record + 4, 4) == 0 && std::memcmp(entry.data() + 4, components, 8) == 0) {
      return n;
    }
  }
  return 0;
}

uint32_t ColorLibrary::FirstOfRow(uint32_t n) const {
  const uint32_t c = columns_;
  if (c == 0 || n <= c) return 1;
  return (n - 1) / c * c + 1;
}

bool FindPantoneColor(const ColorLibrary& library, std::string_view key, ColorRecord& out) {
  if (key.empty()) return false;
  const uint32_t n = library.FindByName(key, kPantonePrefix);
  return n != 0 && library.MakeColor(n, out, true, 65535);
}

std::string NormalizePantoneName(std::string_view p) {
  const size_t length = p.size();
  if (length == 0) return {};
  const char last = p[length - 1];
  const char beforeLast = length >= 2 ? p[length - 2] : '\0';
  const bool printSuffix = last == 'C' || last == 'U' || last == 'P';
  if (last == 'H' || beforeLast == 'H') {
    if (p[0] == 'S') {
      const std::string_view rest = p.substr(1);
      return std::string(rest.substr(0, rest.find(' '))) + " CVS";
    }
    if (printSuffix) {
      std::string key(p);
      key[length - 2] = 'V';
      return key;
    }
    return {};
  }
  if (printSuffix) return std::string(p);
  if (last == 's') {
    const size_t at = p.find('P');
    if (at == std::string_view::npos) return {};
    return std::string(p.substr(0, at)) + "CVS";
  }
  return {};
}

uint16_t GetColorLibraryId(const ColorRecord& color) {
  return color.model == FourCC("pton") ? color.components[3] : kNoLibrary;
}

}  // namespace lm::colors
