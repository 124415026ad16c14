// Property lists of filter and paint-tool entries (resource type "PiPL").
// The host reads them; a module only carries them as blobs.
//
// Layout, little-endian: 16-bit 1, 32-bit 0, 32-bit property count, then the
// properties: 32-bit vendor, 32-bit key, 32-bit id (0), 32-bit data length,
// the data padded with zero bytes to a multiple of 4. Vendor and key are
// four-character codes stored as little-endian values (the key 'kind' is the
// bytes "dnik"). Many lists count one property less than they hold (the last
// one, 'fici', goes uncounted); the host reads those too.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/fourcc.h"

namespace lm {

inline constexpr char kPiplResourceType[] = "PiPL";

// Vendors.
inline constexpr uint32_t kPiplVendorStandard = FourCC("8BIM");
inline constexpr uint32_t kPiplVendorHost = FourCC("QZX5");

// Keys: the standard ones, then the host's own ('help', 'mgrp').
inline constexpr uint32_t kPiplKind = FourCC("kind");         // four-character code ('8BFM' filter)
inline constexpr uint32_t kPiplName = FourCC("name");         // length-prefixed: the menu item text
inline constexpr uint32_t kPiplCategory = FourCC("catg");     // length-prefixed: the submenu
inline constexpr uint32_t kPiplVersion = FourCC("vers");      // 32-bit, 0x00040000
inline constexpr uint32_t kPiplIcon = FourCC("icon");         // 32-bit
inline constexpr uint32_t kPiplFilterFlags = FourCC("oflt");  // 32-bit
inline constexpr uint32_t kPiplTerminology = FourCC("hstm");  // 0, class, event, id (BE 16), scope text
inline constexpr uint32_t kPiplModes = FourCC("mode");        // 16-bit big-endian mask: bit 15 - mode
inline constexpr uint32_t kPiplFilterInfo = FourCC("fici");   // 28 bytes
inline constexpr uint32_t kPiplHelp = FourCC("help");         // host vendor; length-prefixed status help
inline constexpr uint32_t kPiplMenuGroup = FourCC("mgrp");    // host vendor; 32-bit host menu group

inline constexpr uint32_t kPiplKindFilter = FourCC("8BFM");
inline constexpr uint32_t kPiplKindPaintTool = FourCC("LMPT");

// The bit of an image mode in the 'mode' mask (0 bitmap .. 9 Lab).
constexpr uint16_t PiplModeBit(int16_t mode) { return mode >= 0 && mode <= 15 ? uint16_t(0x8000u >> mode) : 0; }

// Builds one property list, in the order the properties are added.
class PiplWriter {
 public:
  // `countOneShort` stores a count one less than the properties written.
  explicit PiplWriter(bool countOneShort = false) : countOneShort_(countOneShort) {}

  PiplWriter& Raw(uint32_t vendor, uint32_t key, const void* data, uint32_t size) {
    body_.U32(vendor).U32(key).U32(0).U32(size).Bytes(data, size);
    body_.Zeros((4 - size % 4) % 4);
    ++count_;
    return *this;
  }
  PiplWriter& Word(uint32_t vendor, uint32_t key, uint32_t value) {
    uint8_t bytes[4];
    StoreLE32(bytes, value);
    return Raw(vendor, key, bytes, 4);
  }
  PiplWriter& Text(uint32_t vendor, uint32_t key, std::string_view text) {
    std::vector<uint8_t> bytes(1, uint8_t(text.size() > 255 ? 255 : text.size()));
    bytes.insert(bytes.end(), text.begin(), text.begin() + bytes[0]);
    return Raw(vendor, key, bytes.data(), uint32_t(bytes.size()));
  }
  PiplWriter& Kind(uint32_t kind) { return Word(kPiplVendorStandard, kPiplKind, kind); }
  PiplWriter& Name(std::string_view name) { return Text(kPiplVendorStandard, kPiplName, name); }
  PiplWriter& Category(std::string_view category) { return Text(kPiplVendorStandard, kPiplCategory, category); }
  PiplWriter& MenuGroup(uint32_t group) { return Word(kPiplVendorHost, kPiplMenuGroup, group); }
  PiplWriter& Help(std::string_view help) { return Text(kPiplVendorHost, kPiplHelp, help); }
  PiplWriter& Version(uint32_t version = 0x00040000) { return Word(kPiplVendorStandard, kPiplVersion, version); }
  PiplWriter& Modes(uint16_t mask) {
    uint8_t bytes[2];
    StoreBE16(bytes, mask);
    return Raw(kPiplVendorStandard, kPiplModes, bytes, 2);
  }
  // `termClass` and `event` in reading order ("fdct", " blr").
  PiplWriter& Terminology(uint32_t termClass, uint32_t event, uint16_t id) {
    uint8_t bytes[15] = {};
    StoreBE32(bytes + 4, termClass);
    StoreBE32(bytes + 8, event);
    StoreBE16(bytes + 12, id);
    return Raw(kPiplVendorStandard, kPiplTerminology, bytes, sizeof bytes);
  }

  std::vector<uint8_t> Take() {
    ByteWriter out;
    out.U16(1).U32(0).U32(countOneShort_ && count_ > 0 ? count_ - 1 : count_);
    out.Bytes(body_.bytes().data(), body_.size());
    return out.Take();
  }

 private:
  bool countOneShort_;
  uint32_t count_ = 0;
  ByteWriter body_;
};

}  // namespace lm
