#include <algorithm>
#include <cstring>
#include <string>

#include "psd_layer_header.h"
#include "sdk/byte_order.h"

namespace lm::photolayers {
namespace {

int32_t Be32(const uint8_t* p) { return int32_t(LoadBE32(p)); }

bool IsVectorKey(uint32_t key) {
  return key == Key("SoCo") || key == Key("GdFl") || key == Key("PtFl") || key == Key("vmsk") || key == Key("vsms");
}

// Where the boolean item `key` of an effects descriptor stands: its key as
// the descriptor writes it (a length word, 0 for a four-character key),
// then 'bool' and the value byte. Every such item at or after `from`.
bool FindBoolItem(const uint8_t* data, uint64_t size, const std::string& key, uint64_t& from, bool& value) {
  std::string pattern(4, '\0');
  if (key.size() != 4) StoreBE32(reinterpret_cast<uint8_t*>(pattern.data()), uint32_t(key.size()));
  pattern += key + "bool";
  const auto* end = data + size;
  const auto* found = std::search(data + from, end, pattern.begin(), pattern.end());
  if (found == end || found + pattern.size() >= end) return false;
  value = found[pattern.size()] != 0;
  from = uint64_t(found - data) + pattern.size() + 1;
  return true;
}

// True when an effects block shows something: its master switch on and at
// least one of its effects enabled.
bool EffectsShown(const uint8_t* data, uint64_t size) {
  uint64_t at = 0;
  bool master = false;
  if (!FindBoolItem(data, size, "masterFXSwitch", at, master) || !master) return false;
  at = 0;
  for (bool enabled = false; FindBoolItem(data, size, "enab", at, enabled);)
    if (enabled) return true;
  return false;
}

}  // namespace

int16_t ParseExtraData(const std::vector<uint8_t>& extra, LayerHeader& header) {
  const uint64_t size = extra.size();
  uint64_t used = 0;
  const uint8_t* data = extra.data();
  // Layer mask data: only its 20-byte form is decoded; any other size is
  // passed over whole, so the parts after it are read where they stand.
  if (used == size) return 0;
  if (used + 4 > size) return -1;
  header.maskSize = Be32(data + used);
  used += 4;
  if (header.maskSize < 0 || used + uint64_t(header.maskSize) > size) return -1;
  if (header.maskSize >= 20) {
    const uint8_t* m = data + used;
    header.maskTop = Be32(m);
    header.maskLeft = Be32(m + 4);
    header.maskBottom = Be32(m + 8);
    header.maskRight = Be32(m + 12);
    header.maskDefaultColor = m[16];
    header.maskFlags = m[17];
    // After the flags: the user's own mask when the data holds it, then
    // (flags bit 4) the densities and feathers that are set. A density
    // lightens the whole mask toward white.
    uint64_t at = 18;
    // The user's own mask's flags, colour and rectangle (channel -3).
    if (header.maskSize >= 36) at = 36;
    if ((header.maskFlags & 0x10) != 0 && at < uint64_t(header.maskSize)) {
      const uint8_t which = m[at++];
      const auto byte = [&](uint8_t& out) {
        if (at < uint64_t(header.maskSize)) out = m[at];
        at += 1;
      };
      // A feather (a double of pixels) blurs its mask's edge.
      const auto feather = [&] {
        if (at + 8 <= uint64_t(header.maskSize) && (LoadBE32(m + at) & 0x7FFFFFFF) != 0) header.feathered = 1;
        at += 8;
      };
      if ((which & 1) != 0) byte(header.userDensity);
      if ((which & 2) != 0) feather();
      if ((which & 4) != 0) byte(header.vectorDensity);
      if ((which & 8) != 0) feather();
    }
  }
  used += uint64_t(header.maskSize);
  // Blending ranges: kept by no placement, passed over by their length.
  if (used == size) return 0;
  if (used + 4 > size) return -1;
  const int32_t ranges = Be32(data + used);
  used += 4;
  if (ranges < 0 || used + uint64_t(ranges) > size) return -1;
  used += uint64_t(ranges);
  // The name, its length byte and the name padded to a multiple of four.
  if (used < size) {
    const uint32_t k = data[used];
    const uint64_t taken = (k / 4) * 4 + 4;
    if (used + taken > size) return -1;
    header.name[0] = uint8_t(k);
    std::memcpy(header.name + 1, data + used + 1, k);
    used += taken;
  }
  // The additional-information blocks: an adjustment block marks a layer
  // that holds no pixels of its own. Writers pad the blocks to even or to
  // four bytes; a walk that meets no signature ends there.
  const auto atBlock = [&](uint64_t at) {
    const uint32_t signature = LoadBE32(data + at);
    return signature == kBlendSignature || signature == Key("8B64");
  };
  bool firstBlock = true;
  while (used + 12 <= size) {
    uint64_t at = used;
    while (!firstBlock && at < used + 3 && at + 12 <= size && !atBlock(at)) ++at;
    if (!atBlock(at)) break;
    const uint32_t key = LoadBE32(data + at + 4);
    const uint64_t length = LoadBE32(data + at + 8);
    if (at + 12 + length > size) {
      if (firstBlock) return -1;
      break;
    }
    if (IsAdjustmentKey(key)) header.unusable = header.adjustment = 1;
    if (key == Key("vstk")) header.stroked = ReadShapeStroke(data + at + 12, length, header.fill) ? 1 : 0;
    if (key == Key("lfx2") || key == Key("lmfx")) header.effects = EffectsShown(data + at + 12, length) ? 1 : 0;
    if (key == Key("iOpa") && length >= 1) header.fillOpacity = data[at + 12];
    if (key == Key("knko") && length >= 1) header.knockout = data[at + 12] != 0 ? 1 : 0;
    if (IsVectorKey(key)) header.drawn = 1;
    if (key == Key("SoCo") || key == Key("GdFl") || key == Key("PtFl") || key == Key("vscg")) header.fillLayer = 1;
    if (key == Key("SoCo")) header.solidFill = ReadSolidFillColour(data + at + 12, length, header.fill.colour) ? 1 : 0;
    if (key == Key("artb") || key == Key("artd") || key == Key("abdd"))
      header.isArtboard = ReadArtboard(data + at + 12, length, header.artboard) ? 1 : 0;
    if (key == Key("GdFl")) header.gradientFill = ReadGradientFill(data + at + 12, length, header.gradient) ? 1 : 0;
    if (key == Key("vmsk") || key == Key("vsms"))
      header.fill.vectorMask.assign(data + at + 12, data + at + 12 + length);
    if ((key == Key("lsct") || key == Key("lsdk")) && length >= 4) header.section = LoadBE32(data + at + 12);
    used = at + 12 + length;
    firstBlock = false;
  }
  return 0;
}

// A shown adjustment layer changes what the layers below it look like,
// and layer effects, gradient and pattern fills and shape strokes the
// writer left without pixels draw what no channel holds, none of which
// placed objects can. What the file shows of them, in words; empty when
// nothing.
std::string WhatIsNotComposed(const std::vector<LayerHeader>& headers) {
  bool adjustment = false, effects = false, unrendered = false, strokes = false, groupBlends = false, knockout = false,
       feathers = false, densities = false, dissolves = false;
  for (const LayerHeader& h : headers) {
    if ((h.flags & 2) != 0) continue;
    const bool group = h.section == 1 || h.section == 2;
    groupBlends = groupBlends || (group && h.isolatingBlend != 0);
    knockout = knockout || h.knockout != 0;
    // Dissolve scatters the pixels of a layer shown at part opacity by a
    // pattern of the writer's own; at full opacity it differs from Normal
    // only along soft edges.
    dissolves = dissolves || (h.dissolve != 0 && (h.opacity < 255 || h.fillOpacity < 255));
    feathers = feathers || h.feathered != 0;
    // A vector mask of its own density over a layer mask of another: the
    // mask channel holds them together at neither.
    densities = densities ||
                (h.hasUserMask != 0 && !h.fill.vectorMask.empty() && h.vectorDensity < 255 && h.userDensity != 255);
    adjustment = adjustment || h.adjustment != 0;
    effects = effects || h.effects != 0;
    // A fill or shape layer without pixels: an empty rectangle, or channels
    // that hold only their compression word.
    const bool noPixels =
        std::all_of(h.channels, h.channels + h.channelCount, [](const ChannelInfo& c) { return c.length <= 2; });
    unrendered =
        unrendered || (h.drawn != 0 && h.paintFill == 0 && (h.bottom <= h.top || h.right <= h.left || noPixels));
    strokes = strokes || (h.paintFill != 0 && h.stroked != 0 && h.fill.stroke == 0);
  }
  std::string why;
  const auto add = [&why](bool present, const char* what) {
    if (present) why += (why.empty() ? "" : ", ") + std::string(what);
  };
  add(adjustment, "adjustment layers");
  add(effects, "layer effects");
  add(unrendered, "gradient, pattern or other fills the file holds no pixels of");
  add(strokes, "strokes of shape layers the file holds no pixels of");
  add(groupBlends, "blend modes of groups");
  add(knockout, "knockouts");
  add(dissolves, "layers that dissolve");
  add(feathers, "mask feathers");
  add(densities, "densities of vector masks over layer masks");
  return why;
}

}  // namespace lm::photolayers
