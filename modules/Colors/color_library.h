// The colour libraries the module carries: their stored form, the colour
// records made from their entries, and the searches by name and by colour.
//
// A library is a little-endian blob: format 0x100, library id, entry count N,
// columns and rows of its swatch layout (N = columns x rows), N entries of
// its kind (8-byte CMYK or 12-byte PANTONE), N name offsets into the name
// pool, and the pool of length-prefixed names. Entries count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sdk/records.h"

namespace lm::colors {

enum class EntryKind : uint8_t { kCmyk = 8, kPantone = 12 };

inline constexpr uint32_t kLibraryFormat = 0x100;
inline constexpr uint16_t kToyoLibrary = 131;
inline constexpr uint16_t kTrumatchLibrary = 1020;
inline constexpr uint16_t kPantoneCoated = 4096;
inline constexpr uint16_t kPantoneUncoated = 4097;
inline constexpr uint16_t kPantoneProSim = 4098;
inline constexpr uint16_t kPantoneProcess = 4099;
inline constexpr uint16_t kPantoneTextile = 4102;
inline constexpr uint16_t kNoLibrary = 65535;
// The resource type the libraries are stored under.
inline constexpr const char* kLibraryResourceType = "RCDATA";

// The kind of entry a library id holds.
EntryKind EntryKindOf(uint32_t library);

// A checked view of one library's bytes; it never reads past them.
class ColorLibrary {
 public:
  // The library when its header, entries, offsets and names all lie inside
  // the bytes; otherwise nothing, and *problem says what ran past.
  static std::optional<ColorLibrary> Open(std::span<const uint8_t> bytes, EntryKind kind,
                                          std::string* problem = nullptr);

  EntryKind kind() const { return kind_; }
  uint32_t count() const { return count_; }
  uint16_t columns() const { return columns_; }
  int16_t rows() const { return rows_; }
  uint32_t id() const { return id_; }

  // The stored name of entry n (1..count); empty for no such entry.
  std::string_view Name(uint32_t n) const;
  // The name as a list shows it: with the prefix, "PREFIX NAME" for CMYK
  // libraries; for PANTONE ones `prefix` is the "PANTONE %s" pattern.
  std::string DisplayName(uint32_t n, const char* prefix) const;
  // The entry's stored bytes; empty for no such entry.
  std::span<const uint8_t> Entry(uint32_t n) const;

  // Entry n as a colour record. CMYK entries get no model code (the caller
  // sets it); PANTONE ones are 'pton'. False for no such entry.
  bool MakeColor(uint32_t n, ColorRecord& out, bool spot, uint16_t tint) const;
  // The first entry whose name begins with `typed` (case ignored), after a
  // leading `prefix` is taken off: any case for CMYK libraries, exactly for
  // PANTONE ones. 0 when none.
  uint32_t FindByName(std::string_view typed, std::string_view prefix) const;
  // The first entry whose stored colour is the record's; 0 when none.
  uint32_t FindByColor(const ColorRecord& color) const;
  // The first entry of the row that holds entry n.
  uint32_t FirstOfRow(uint32_t n) const;

 private:
  ColorLibrary() = default;
  std::span<const uint8_t> bytes_;
  EntryKind kind_ = EntryKind::kCmyk;
  uint32_t id_ = 0;
  uint32_t count_ = 0;
  uint16_t columns_ = 0;
  int16_t rows_ = 0;
  size_t offsetsAt_ = 0;
  size_t poolAt_ = 0;
};

// The string that begins every PANTONE name from elsewhere.
inline constexpr std::string_view kPantonePrefix = "PANTONE ";

// A PANTONE library entry found by name, as a spot colour of full strength.
bool FindPantoneColor(const ColorLibrary& library, std::string_view key, ColorRecord& out);

// The search key of a PANTONE name stored without its "PANTONE " prefix:
// older suffixes (CHC, CHU, CHP, S...CHs) become the libraries' own. Empty
// when no rule applies.
std::string NormalizePantoneName(std::string_view name);

// The PANTONE library of a 'pton' record; kNoLibrary for any other model.
uint16_t GetColorLibraryId(const ColorRecord& color);

}  // namespace lm::colors
