#include "psd_descriptor.h"

#include <cstring>

#include "sdk/byte_order.h"

namespace lm::photolayers {
namespace {

// Deeper than any writer nests its settings.
constexpr int kDeepest = 32;

class DescriptorReader {
 public:
  DescriptorReader(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

  bool Descriptor(PsdItem& out, int depth) {
    if (depth > kDeepest) return false;
    out.begin = data_ + at_;
    std::string ignored;
    uint32_t count = 0;
    if (!Unicode(ignored) || !Id(ignored) || !U32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      PsdItem item;
      if (!Id(item.key) || !Value(item, depth)) return false;
      out.items.push_back(std::move(item));
    }
    out.size = uint64_t(data_ + at_ - out.begin);
    return true;
  }

 private:
  bool Need(uint64_t count) const { return count <= size_ - at_; }
  bool U32(uint32_t& out) {
    if (!Need(4)) return false;
    out = LoadBE32(data_ + at_);
    at_ += 4;
    return true;
  }
  bool Skip(uint64_t count) {
    if (!Need(count)) return false;
    at_ += count;
    return true;
  }
  bool Double(double& out) {
    if (!Need(8)) return false;
    const uint64_t bits = uint64_t(LoadBE32(data_ + at_)) << 32 | LoadBE32(data_ + at_ + 4);
    std::memcpy(&out, &bits, sizeof out);
    at_ += 8;
    return true;
  }
  // A key or class id: a length, or 0 and four characters.
  bool Id(std::string& out) {
    uint32_t length = 0;
    if (!U32(length)) return false;
    const uint64_t count = length == 0 ? 4 : length;
    if (!Need(count)) return false;
    out.assign(reinterpret_cast<const char*>(data_ + at_), size_t(count));
    at_ += count;
    return true;
  }
  // A count of UTF-16 units, then the units; kept as the characters below 256.
  bool Unicode(std::string& out) {
    uint32_t count = 0;
    if (!U32(count) || !Need(uint64_t(count) * 2)) return false;
    out.clear();
    for (uint32_t i = 0; i < count; ++i) {
      const uint16_t unit = LoadBE16(data_ + at_ + 2 * uint64_t(i));
      if (unit != 0 && unit < 256) out += char(unit);
    }
    at_ += uint64_t(count) * 2;
    return true;
  }
  bool Type(std::string& out) {
    if (!Need(4)) return false;
    out.assign(reinterpret_cast<const char*>(data_ + at_), 4);
    at_ += 4;
    return true;
  }

  bool Value(PsdItem& item, int depth) {
    if (!Type(item.type)) return false;
    const std::string& t = item.type;
    std::string ignored;
    if (t == "Objc" || t == "GlbO") return Descriptor(item, depth + 1);
    if (t == "VlLs") {
      uint32_t count = 0;
      if (!U32(count)) return false;
      for (uint32_t i = 0; i < count; ++i) {
        PsdItem member;
        if (!Value(member, depth + 1)) return false;
        item.items.push_back(std::move(member));
      }
      return true;
    }
    if (t == "doub") return Double(item.number);
    if (t == "UntF") return Type(item.text) && Double(item.number);
    if (t == "UnFl") {
      uint32_t count = 0;
      return Type(item.text) && U32(count) && Skip(uint64_t(count) * 8);
    }
    if (t == "long") {
      uint32_t v = 0;
      if (!U32(v)) return false;
      item.number = int32_t(v);
      return true;
    }
    if (t == "comp") {
      uint32_t high = 0, low = 0;
      if (!U32(high) || !U32(low)) return false;
      item.number = double(int64_t(uint64_t(high) << 32 | low));
      return true;
    }
    if (t == "bool") {
      if (!Need(1)) return false;
      item.number = data_[at_++] != 0 ? 1 : 0;
      return true;
    }
    if (t == "enum") return Id(ignored) && Id(item.text);
    if (t == "TEXT") return Unicode(item.text);
    if (t == "type" || t == "GlbC") return Unicode(ignored) && Id(item.text);
    if (t == "alis" || t == "tdta" || t == "Pth ") {
      uint32_t length = 0;
      return U32(length) && Skip(length);
    }
    if (t == "obj ") return Reference();
    return false;
  }

  // A reference: its parts, each a form and what the form names.
  bool Reference() {
    uint32_t count = 0;
    if (!U32(count)) return false;
    std::string form, ignored;
    for (uint32_t i = 0; i < count; ++i) {
      if (!Type(form)) return false;
      bool ok = false;
      if (form == "prop") ok = Unicode(ignored) && Id(ignored) && Id(ignored);
      if (form == "Clss") ok = Unicode(ignored) && Id(ignored);
      if (form == "Enmr") ok = Unicode(ignored) && Id(ignored) && Id(ignored) && Id(ignored);
      if (form == "rele") ok = Unicode(ignored) && Id(ignored) && Skip(4);
      if (form == "Idnt" || form == "indx") ok = Skip(4);
      if (form == "name") ok = Unicode(ignored) && Id(ignored) && Unicode(ignored);
      if (!ok) return false;
    }
    return true;
  }

  const uint8_t* data_;
  uint64_t size_;
  uint64_t at_ = 0;
};

}  // namespace

const PsdItem* PsdItem::Find(const std::string& name) const {
  for (const PsdItem& item : items)
    if (item.key == name) return &item;
  return nullptr;
}

double PsdItem::Number(const std::string& name, double fallback) const {
  const PsdItem* item = Find(name);
  return item != nullptr ? item->number : fallback;
}

bool ReadPsdDescriptor(const uint8_t* data, uint64_t size, PsdItem& out) {
  out = PsdItem{};
  out.type = "Objc";
  return DescriptorReader(data, size).Descriptor(out, 0);
}

}  // namespace lm::photolayers
