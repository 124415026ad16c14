// The module's PiPL resources: one row per filter or command, and the bytes
// the host reads, built from the row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lm::pixelfx {

// Where the properties stand in a resource.
enum class PiplOrder : uint8_t {
  kUsual,     // kind name icon oflt hstm catg/mgrp vers help mode fici; counted one short
  kAddNoise,  // kind name icon catg vers help oflt hstm mode fici; counted one short
  kNewer,     // kind name catg vers help icon oflt hstm mode fici; counted in full
};

inline constexpr int32_t kNoIcon = -1;

struct FilterPipl {
  int32_t id;
  const char* name;
  const char* category;   // null: none
  int32_t menuGroup = 0;  // 0: none
  char event[5];          // four characters in reading order
  int32_t icon;           // kNoIcon: no icon property
  uint32_t oflt = 0;
  uint16_t modes = 0x5FC0;  // the two mode bytes in stored order, first byte high
  bool registered = true;
  int16_t companion = 0;
  const char* help;
  PiplOrder order = PiplOrder::kUsual;
};

// The 52 resources, in the order of the module's table.
std::span<const FilterPipl> FilterPipls();
const FilterPipl* FindFilterPipl(int32_t id);
// The resource's bytes.
std::vector<uint8_t> BuildPipl(const FilterPipl& pipl);

}  // namespace lm::pixelfx
