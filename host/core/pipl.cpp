// Reading property lists: the structure first (every length checked against
// what is left), then the properties the host uses.
#include "host/pipl.h"

#include <cstdio>

namespace lm::host {
namespace {

std::string KeyText(uint32_t key) { return "'" + FourCCText(key) + "'"; }

// A length-prefixed text filling no more than its data.
bool ReadText(const PiplProperty& property, std::string& out, std::string* problem) {
  if (property.data.empty() || size_t(property.data[0]) + 1 > property.data.size()) {
    *problem = "property " + KeyText(property.key) + " holds a text longer than its data";
    return false;
  }
  out.assign(reinterpret_cast<const char*>(property.data.data() + 1), property.data[0]);
  return true;
}

bool ReadWord(const PiplProperty& property, uint32_t& out, std::string* problem) {
  if (property.data.size() < 4) {
    *problem = "property " + KeyText(property.key) + " is shorter than a 32-bit value";
    return false;
  }
  out = LoadLE32(property.data.data());
  return true;
}

bool Decode(Pipl& pipl, std::string* problem) {
  for (const PiplProperty& p : pipl.properties) {
    uint32_t word = 0;
    switch (p.key) {
      case kPiplKind:
        if (!ReadWord(p, pipl.kind, problem)) return false;
        break;
      case kPiplName:
        if (!ReadText(p, pipl.name, problem)) return false;
        break;
      case kPiplCategory:
        if (!ReadText(p, pipl.category, problem)) return false;
        break;
      case kPiplHelp:
        if (!ReadText(p, pipl.help, problem)) return false;
        break;
      case kPiplMenuGroup:
        if (!ReadWord(p, word, problem)) return false;
        pipl.menuGroup = int32_t(word);
        break;
      case kPiplVersion:
        if (!ReadWord(p, pipl.version, problem)) return false;
        break;
      case kPiplIcon:
        if (!ReadWord(p, word, problem)) return false;
        pipl.icon = word;
        break;
      case kPiplFilterFlags:
        if (!ReadWord(p, pipl.filterFlags, problem)) return false;
        break;
      case kPiplModes:
        if (p.data.size() < 2) {
          *problem = "property 'mode' is shorter than its two bytes";
          return false;
        }
        pipl.modes = LoadBE16(p.data.data());
        pipl.hasModes = true;
        break;
      case kPiplTerminology:
        if (p.data.size() < 14) {
          *problem = "property 'hstm' is shorter than its terminology";
          return false;
        }
        pipl.termClass = LoadBE32(p.data.data() + 4);
        pipl.event = LoadBE32(p.data.data() + 8);
        pipl.termId = LoadBE16(p.data.data() + 12);
        break;
      default: break;  // kept as stored
    }
  }
  return true;
}

}  // namespace

const PiplProperty* Pipl::Find(uint32_t key) const {
  for (const PiplProperty& property : properties) {
    if (property.key == key) return &property;
  }
  return nullptr;
}

std::optional<Pipl> ReadPipl(std::span<const uint8_t> bytes, uint32_t resourceId, std::string* problem) {
  std::string local;
  if (problem == nullptr) problem = &local;
  Pipl pipl;
  pipl.resourceId = resourceId;
  if (bytes.size() < 10) {
    *problem = "shorter than its header";
    return std::nullopt;
  }
  if (LoadLE16(bytes.data()) != 1 || LoadLE32(bytes.data() + 2) != 0) {
    *problem = "not a property list (header is not 1, 0)";
    return std::nullopt;
  }
  const uint32_t count = LoadLE32(bytes.data() + 6);
  size_t at = 10;
  // The stored count, then the one property more that many lists hold.
  for (uint32_t index = 0; index < count || at < bytes.size(); ++index) {
    if (index > count) {
      *problem = "holds more than one property past its count of " + std::to_string(count);
      return std::nullopt;
    }
    if (bytes.size() - at < 16) {
      *problem = "property " + std::to_string(index + 1) + " of " + std::to_string(count) + " runs past the resource";
      return std::nullopt;
    }
    PiplProperty property;
    property.vendor = LoadLE32(bytes.data() + at);
    property.key = LoadLE32(bytes.data() + at + 4);
    property.id = LoadLE32(bytes.data() + at + 8);
    const uint32_t length = LoadLE32(bytes.data() + at + 12);
    at += 16;
    const size_t padded = (size_t(length) + 3) / 4 * 4;
    if (padded > bytes.size() - at) {
      *problem = "property " + KeyText(property.key) + " (" + std::to_string(length) + " bytes) runs past the resource";
      return std::nullopt;
    }
    property.data.assign(bytes.begin() + long(at), bytes.begin() + long(at + length));
    at += padded;
    pipl.properties.push_back(std::move(property));
    if (index == count) pipl.countOneShort = true;
  }
  if (!Decode(pipl, problem)) return std::nullopt;
  return pipl;
}

}  // namespace lm::host
