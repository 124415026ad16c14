// The histograms the adjustment dialogs and the Histogram view show: the
// filter area walked in tiles whose edges fall on multiples of 128, one
// histogram per plane and, for RGB and CMYK images whose planes hold the
// colour channels, the gray composite; and the names of the channels.
#pragma once

#include <cstdint>

#include "pixelkit/histogram.h"
#include "sdk/filter_records.h"

namespace lm::pixelfx {

using pixelkit::HistogramRecord;

// The gray buffer of one tile: 128 rows of 128 bytes.
inline constexpr int32_t kTileSide = 128;
inline constexpr uint32_t kTileBufferBytes = kTileSide * kTileSide;

// The image mode the host tells the filter ('8BIM' 'mode'), 0 when it does not.
int16_t FilterImageMode(FilterRecord& record);
// Nonzero when the first `planes` planes carry the channels 0..count-1.
bool PlanesHoldColours(const FilterRecord& record, int32_t count);

// The histograms of the planes: histogram p of plane p; for an RGB or CMYK
// image whose planes hold its colour channels, histogram p + 1 of plane p
// and histogram 0 of the gray composite. HSL, HSB and other modes count
// nothing. All `count` histograms are reset, those counted finished. The
// host's error ends the count and is answered.
int16_t GatherPlaneHistograms(FilterRecord& record, HistogramRecord* histograms, int32_t count, uint8_t* tileBuffer);
// One histogram of the gray levels (Threshold's): RGB and CMYK through the
// gray conversion when the planes hold the colours, Lab its L plane, gray,
// multichannel and duotone every plane; other modes count nothing.
int16_t GatherGrayHistogram(FilterRecord& record, HistogramRecord* histogram, uint8_t* tileBuffer);

// The first level t with the smallest difference between the pixels under
// it and those at or above it (0 for an empty histogram): where Auto splits
// the pixels into two halves.
int32_t BalanceLevel(const HistogramRecord& h);

// A channel's name ('8BIM' 'nmch'), or "#N" with the channel's number + 1.
void GetChannelName(FilterRecord& record, int32_t channel, char* name, int32_t size);

}  // namespace lm::pixelfx
