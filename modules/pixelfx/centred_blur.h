// What Radial Blur and Zoom Blur share: the centre they blur about (the
// middle of the image or of the selection, moved by offsets and held inside)
// and the dialog items that choose it.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

struct BlurCentre {
  int16_t row;
  int16_t column;
};

// The middle of the image (rows x columns, the filter's own extents) or of
// the filter rectangle, moved by the offsets in 16-bit arithmetic, then held
// to the image's last row and column or to the rectangle, its far edges
// included.
BlurCentre CentreOfBlur(const FilterRecord& record, int32_t rows, int32_t columns, bool inImage, int32_t offsetH,
                        int32_t offsetV);

// The centring settings of a blur and their dialog items.
struct CentringSettings {
  int32_t* offsetH;
  int32_t* offsetV;
  uint8_t* centerInImage;
};
struct CentringItems {
  int32_t horizontal, vertical;  // number fields, -1000..1000
  int32_t imageRadio, selectionRadio;
  int32_t firstGroup, lastGroup;  // the group boxes
};
void InitCentringItems(DialogWindow* window, const CentringItems& items, const CentringSettings& s);
// True when `item` is one of the centring items, its setting then stored.
bool CentringItemChanged(DialogWindow* window, const CentringItems& items, const CentringSettings& s, int32_t item);

}  // namespace lm::pixelfx
