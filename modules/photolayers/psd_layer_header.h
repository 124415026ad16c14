// A layer record as the layer info holds it, read before its channels:
// what placing its layer takes and what it shows that placed objects do
// not compose. Shared by the section reader and the record parser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "psd_artboard.h"
#include "psd_fill.h"
#include "psd_gradient.h"
#include "psd_reader.h"
#include "sdk/services/paint_suites.h"

namespace lm::photolayers {

constexpr uint32_t kBlendSignature = 0x3842494D;  // '8BIM'
constexpr int16_t kTransparencyId = -1, kUserMaskId = -2;

inline uint32_t Key(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
         uint32_t(uint8_t(text[3]));
}

struct ChannelInfo {
  int16_t id = 0;
  uint32_t length = 0;
};

// One layer's record while the section is read.
struct LayerHeader {
  uint8_t unusable = 0;
  // An adjustment layer: it changes the look of the layers below it.
  uint8_t adjustment = 0;
  // Layer effects (shadows, strokes, overlays) that are shown.
  uint8_t effects = 0;
  // A fill or shape layer: a colour, gradient or pattern, or a vector
  // mask, which a writer may leave unrendered (no pixels held).
  uint8_t drawn = 0;
  // The opacity of the layer's own pixels, under its opacity (effects keep
  // the layer's opacity alone).
  uint8_t fillOpacity = 255;
  // What the record is in the layer tree: 0 a layer, 1 or 2 the record of
  // an open or closed group (above its members), 3 the divider below them.
  uint32_t section = 0;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  int16_t channelCount = 0;
  ChannelInfo channels[kMaxPsdChannels];
  int32_t blendMode = kPaintBlendNormal;
  uint8_t unknownBlend = 0;
  // The record's blend key is neither pass-through nor normal: for a group,
  // its members are composed on their own and then blended, which objects
  // placed one by one are not.
  uint8_t isolatingBlend = 0;
  // An artboard group's frame and background.
  PsdArtboard artboard;
  uint8_t isArtboard = 0;
  // The layer dissolves: it shows by chance where it is partly transparent.
  uint8_t dissolve = 0;
  // The layer knocks out the layers below it in its group.
  uint8_t knockout = 0;
  uint8_t opacity = 255, clipping = 0, flags = 0;
  uint8_t hasUserMask = 0;
  int32_t maskSize = 0;
  int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
  uint8_t maskDefaultColor = 0, maskFlags = 0;
  uint8_t userDensity = 255, vectorDensity = 255;
  // A mask's edge is feathered (blurred), which the mask channel does not hold.
  uint8_t feathered = 0;
  uint8_t name[256] = {};
  // A solid colour layer's colour and vector mask.
  PsdFill fill;
  uint8_t solidFill = 0;
  // A gradient fill layer's gradient, when it is one this reader draws.
  PsdGradient gradient;
  uint8_t gradientFill = 0;
  // A fill layer of any kind (colour, gradient, pattern): the pixels it
  // holds are already cut by its vector mask.
  uint8_t fillLayer = 0;
  // The layer holds no pixels of its own but a solid colour or a gradient
  // this reader paints: over its rectangle, or the canvas when it has none,
  // cut by its vector mask.
  uint8_t paintFill = 0;
  // A shape layer's stroke is switched on (painted with the fill when its
  // colour was read).
  uint8_t stroked = 0;
};

// The extra data of one record: mask rectangle, blending ranges, name and the
// additional-information blocks. -1 when a part runs past the data (the
// whole read is then refused).
int16_t ParseExtraData(const std::vector<uint8_t>& extra, LayerHeader& header);

// What the shown layers hold that placed objects do not compose, in words;
// empty when nothing.
std::string WhatIsNotComposed(const std::vector<LayerHeader>& headers);

}  // namespace lm::photolayers
