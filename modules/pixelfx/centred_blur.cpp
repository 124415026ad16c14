#include "centred_blur.h"

#include <algorithm>
#include <cmath>

#include "filter_dialog.h"
#include "sdk/image_records.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

BlurCentre CentreOfBlur(const FilterRecord& record, int32_t rows, int32_t columns, bool inImage, int32_t offsetH,
                        int32_t offsetV) {
  const Rect16& area = record.filterRect;
  auto h = int16_t(inImage ? columns >> 1 : (area.left + area.right) >> 1);
  auto v = int16_t(inImage ? rows >> 1 : (area.top + area.bottom) >> 1);
  h = int16_t(h + offsetH);
  v = int16_t(v + offsetV);
  if (inImage) {
    h = int16_t(std::clamp<int32_t>(h, 0, std::max(columns - 1, 0)));
    v = int16_t(std::clamp<int32_t>(v, 0, std::max(rows - 1, 0)));
  } else {
    h = int16_t(std::clamp<int32_t>(h, area.left, std::max(area.left, area.right)));
    v = int16_t(std::clamp<int32_t>(v, area.top, std::max(area.top, area.bottom)));
  }
  return {v, h};
}

namespace {

void ShowCentring(DialogWindow* window, const CentringItems& items, uint8_t inImage) {
  Host().SetDialogItemValue(window, items.imageRadio, inImage ? 1.0 : 0.0);
  Host().SetDialogItemValue(window, items.selectionRadio, inImage ? 0.0 : 1.0);
}

}  // namespace

void InitCentringItems(DialogWindow* window, const CentringItems& items, const CentringSettings& s) {
  InitNumberField(window, items.horizontal, -1000, 1000, 1);
  InitNumberField(window, items.vertical, -1000, 1000, 1);
  Host().InitRadioButtonItem(window, items.imageRadio);
  Host().InitRadioButtonItem(window, items.selectionRadio);
  for (int32_t group = items.firstGroup; group <= items.lastGroup; ++group) Host().InitGroupBoxItem(window, group);
  // While an image is edited with the paint tools, centring on the
  // selection is offered only when it has one.
  if (ImageDoc* edited = Host().IsPaintEditMode(); edited != nullptr) {
    const ImageRecord* image = Host().GetImageRecord(edited);
    if (image != nullptr && image->selectionMask == nullptr) {
      Host().DisableDialogItem(window, items.selectionRadio);
      *s.centerInImage = 1;
    }
  }
  Host().SetDialogItemValue(window, items.horizontal, *s.offsetH);
  Host().SetDialogItemValue(window, items.vertical, *s.offsetV);
  ShowCentring(window, items, *s.centerInImage);
}

bool CentringItemChanged(DialogWindow* window, const CentringItems& items, const CentringSettings& s, int32_t item) {
  if (item == items.horizontal || item == items.vertical) {
    const double value = std::clamp(std::trunc(Host().GetDialogItemValue(window, item)), -1000.0, 1000.0);
    *(item == items.horizontal ? s.offsetH : s.offsetV) = int32_t(value);
    return true;
  }
  if (item == items.imageRadio || item == items.selectionRadio) {
    *s.centerInImage = item == items.imageRadio ? 1 : 0;
    ShowCentring(window, items, *s.centerInImage);
    return true;
  }
  return false;
}

}  // namespace lm::pixelfx
