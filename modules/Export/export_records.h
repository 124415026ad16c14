// The page and layer descriptions the gate hands the writer.
#pragma once

#include <cstdint>

#include "sdk/records.h"

namespace lm::exporter {

// One page of the export (zeroed, then filled from the page's properties).
struct PageRecord {
  char name[256];
  int32_t width;  // 16.16 points
  int32_t height;
  int32_t value;
  int32_t flag;
  int32_t sideClass;  // 3 a page with a side, 2 the other side of a spread, else 1
};
static_assert(sizeof(PageRecord) == 276);

// One layer as the host describes it.
struct LayerInfo {
  char name[256];
  char password[256];
  int32_t grayed;
  int32_t visible;
  int32_t editable;
  int32_t printable;
  int32_t shared;
  int32_t restricted;
  int32_t special;
  int32_t colorOverride;
  ColorRecord color;
};
static_assert(sizeof(LayerInfo) == 568);

}  // namespace lm::exporter
