// Fill-owner messages of gradient inks. Data the host hands over is read
// only as far as its size holds; anything else is refused with -1.
#include "fill_messages.h"

#include <cstring>

#include "gradient_steps.h"
#include "ink_data.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {

int32_t AnswerFillOpacity(const void* data, size_t size) {
  const auto ink = ReadGradientInk(data, size);
  if (!ink) return kResultRefused;
  return HasTransparentStops(*ink) ? 0 : 100;
}

int32_t CollectSpotColors(FillSpotColorsRecord& record) {
  record.stops = record.spotColors = 0;
  if (record.colors != nullptr) Host().FreeMemBlock(record.colors);
  record.colors = nullptr;
  const void* data = Host().LockInk(record.ink);
  int32_t error = 0;
  if (const auto ink = ReadGradientInk(data, Host().GetInkDataSize(record.ink))) {
    for (const GradientStop& stop : ink->stops) {
      ++record.stops;
      if (!(stop.color.flags & kStopSpotColor)) continue;
      const uint32_t size = uint32_t(record.spotColors + 1) * sizeof(ColorRecord);
      error = record.colors == nullptr ? Host().NewMemBlock(&record.colors, size)
                                       : Host().ResizeMemBlock(&record.colors, size);
      if (error != 0) break;
      ByteWriter out;
      WriteColorRecord(out, stop.color);
      std::memcpy(static_cast<uint8_t*>(record.colors) + record.spotColors * sizeof(ColorRecord), out.bytes().data(),
                  sizeof(ColorRecord));
      ++record.spotColors;
    }
  }
  Host().UnlockInk(record.ink);
  record.flag = 0;
  return error;
}

int32_t EnumerateFillColors(const EnumFillColorsRecord& record) {
  const auto ink = ReadGradientInk(record.data, record.dataSize);
  if (!ink || record.callbacks == nullptr || record.callbacks->EachColor == nullptr) return kResultRefused;
  const bool transparent = HasTransparentStops(*ink);
  for (const GradientStop& stop : ink->stops) {
    ColorRecord color = stop.color;
    if (transparent) color.flags &= ~kStopSpotColor;
    char name[sizeof stop.name + 1]{};
    std::memcpy(name, stop.name, sizeof stop.name);
    record.callbacks->EachColor(record.context, &color, name);
  }
  return 1;
}

int32_t QueryFillTransparency(FillTransparencyQuery& query) {
  const auto ink = ReadGradientInk(query.data, query.dataSize);
  if (!ink) return kResultRefused;
  query.transparent = HasTransparentStops(*ink) ? 1 : 0;
  return 1;
}

int32_t ConvertFillData(FillDataConversionRecord& record) {
  record.converted = nullptr;
  if (record.request != 1) return 0;
  std::optional<GradientInk> ink;
  if (GradientDataFirstWord(record.source, record.sourceSize) == kGradientInkVersion) {
    ink = ReadGradientInk(record.source, record.sourceSize);
  } else {
    ink = OldToCurrentInk(record.source, record.sourceSize);
  }
  if (!ink) return kResultRefused;
  StoreGradientColorTable(*ink);
  return NewBlockWith(WriteGradientInk(*ink), &record.converted);
}

int32_t ExportOldFillData(FillDataConversionRecord& record) {
  record.converted = nullptr;
  if (record.request != 1 || record.format != kOldDocumentFormat) return 0;
  const auto ink = ReadGradientInk(record.source, record.sourceSize);
  if (!ink) return 0;
  const auto old = CurrentToOldInk(*ink);
  if (!old) return 0;
  return NewBlockWith(*old, &record.converted);
}

}  // namespace lm::gradient
