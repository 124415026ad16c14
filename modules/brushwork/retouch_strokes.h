// The paint entries of the retouching tools. The Blur and the Sharpen run a
// 3 x 3 kernel over the planes under each dab and blend it back through the
// brush at once; the Burn, the Dodge and the Sponge raise a stroke coverage
// with each dab and move the pixels under that coverage through a tonal
// table (or the Sponge's saturation push) in batches.
#pragma once

#include <cstdint>

#include "stroke_dabs.h"

namespace lm::brushwork {

// The stroke record of the retouching tools: the brush strokes' record and
// what the kernel tools and the tonal tools add to it.
struct RetouchStroke : BrushStroke {
  // Blur, Sharpen: the blend mode (1 Normal, 9 Darken, 10 Lighten, 12..15
  // computed and dropped). Burn, Dodge: the range, 1 Shadows, 2 Midtones,
  // 3 Highlights. Sponge: 1 Saturate, 2 Desaturate.
  int16_t mode = 1;
  uint8_t* workBuffer = nullptr;  // brush width x height: one plane of one dab's kernel result
  int32_t workRowBytes = 0;
  // (brush width + 2) x (brush height + 2), in the same block: one plane of
  // the dab with its border, gathered from the tiles it crosses.
  uint8_t* sourceBuffer = nullptr;
  int32_t sourceRowBytes = 0;
};

// `data` points to a word holding the stroke's address.
void BlurEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void SharpenEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void BurnEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void DodgeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void SpongeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// The pending area at which the Blur and the Sharpen tell the host: for
// small brushes a curve that falls as the brush grows; from 989 brush pixels
// on, where that curve leaves 32 bits, 2.26 x area + 4093.
int32_t KernelFlushThreshold(const PaintParams& params);

// Tells the host about the pending area, whatever it holds, and empties it;
// the time of it in whole seconds.
int16_t TellPendingArea(FilterRecord& record, BrushStroke& stroke);

// Reports a tile as changed, as the framework's compositing does.
int16_t ReportTile(FilterRecord& record, const Rect16& tile);

// The seconds of the Blur's last pointer movement or resting dab.
double BlurRepeatTime();

}  // namespace lm::brushwork
