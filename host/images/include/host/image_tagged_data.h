// Tagged data of images: byte blocks under (owner code, kind code, index).
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/image_records.h"

namespace lm {

struct TaggedDataList {
  struct Entry {
    uint32_t owner;
    uint32_t kind;
    int32_t index;
    std::vector<uint8_t> data;
  };
  // In the order the keys were first stored.
  std::vector<Entry> entries;
  uint32_t creator = 0;  // the tool that made the list

  const Entry* Find(uint32_t owner, uint32_t kind, int32_t index) const {
    for (const Entry& e : entries)
      if (e.owner == owner && e.kind == kind && e.index == index) return &e;
    return nullptr;
  }
};

}  // namespace lm
