// The host's reading of property lists (PiPL resources): the loader reads
// every list a module carries; a list whose counts, lengths or padding run
// past the resource is refused, and with it every entry of that module.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sdk/pipl.h"

namespace lm::host {

struct PiplProperty {
  uint32_t vendor = 0;
  uint32_t key = 0;
  uint32_t id = 0;
  std::vector<uint8_t> data;
};

// One list, with what the host reads of it decoded beside the raw properties.
struct Pipl {
  uint32_t resourceId = 0;
  std::vector<PiplProperty> properties;
  bool countOneShort = false;  // the stored count left out the last property

  uint32_t kind = 0;
  std::string name;
  std::string category;   // empty when none
  int32_t menuGroup = 0;  // 0 when none
  std::string help;
  uint32_t version = 0;
  std::optional<uint32_t> icon;
  uint32_t filterFlags = 0;
  uint16_t modes = 0;  // 0 when the list says nothing: every mode
  bool hasModes = false;
  uint32_t termClass = 0;  // terminology; 0 when none
  uint32_t event = 0;
  uint16_t termId = 0;

  const PiplProperty* Find(uint32_t key) const;
  // True when the list lets the filter run on images of `mode`.
  bool TakesMode(int16_t mode) const { return !hasModes || (modes & PiplModeBit(mode)) != 0; }
};

// The list, or nothing and *problem saying why (one line).
std::optional<Pipl> ReadPipl(std::span<const uint8_t> bytes, uint32_t resourceId, std::string* problem);

}  // namespace lm::host
