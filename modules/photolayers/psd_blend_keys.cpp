// The four-character keys of layer records: blend modes and the keys of
// adjustment layers.
#include <algorithm>
#include <iterator>

#include "psd_layers.h"
#include "sdk/byte_order.h"

namespace lm::photolayers {

int32_t BlendCodeOfKey(uint32_t key) {
  struct Entry {
    const char* key;
    int32_t code;
  };
  // Dissolve, which scatters the layer's pixels by chance, is none of the
  // host's modes: like any key not here it is drawn Normal, and said so.
  static constexpr Entry kTable[] = {
      {"norm", kPaintBlendNormal},      {"mul ", kPaintBlendMultiply},    {"scrn", kPaintBlendScreen},
      {"over", kPaintBlendOverlay},     {"sLit", kPaintBlendSoftLight},   {"hLit", kPaintBlendHardLight},
      {"dark", kPaintBlendDarken},      {"lite", kPaintBlendLighten},     {"diff", kPaintBlendDifference},
      {"div ", kPaintBlendColorDodge},  {"idiv", kPaintBlendColorBurn},   {"smud", kPaintBlendExclusion},
      {"hue ", kPaintBlendHue},         {"sat ", kPaintBlendSaturation},  {"colr", kPaintBlendColor},
      {"lum ", kPaintBlendLuminosity},  {"lbrn", kPaintBlendLinearBurn},  {"lddg", kPaintBlendLinearDodge},
      {"vLit", kPaintBlendVividLight},  {"lLit", kPaintBlendLinearLight}, {"pLit", kPaintBlendPinLight},
      {"hMix", kPaintBlendHardMix},     {"fsub", kPaintBlendSubtract},    {"fdiv", kPaintBlendDivide},
      {"dkCl", kPaintBlendDarkerColor}, {"lgCl", kPaintBlendLighterColor}};
  for (const Entry& e : kTable) {
    if (LoadBE32(reinterpret_cast<const uint8_t*>(e.key)) == key) return e.code;
  }
  return 0;
}

bool IsAdjustmentKey(uint32_t key) {
  static constexpr const char* kKeys[] = {"levl", "curv", "brit", "blnc", "hue ", "selc", "thrs", "nvrt", "post",
                                          "hue2", "CgEd", "expA", "vibA", "mixr", "clrL", "blwh", "phfl", "grdm"};
  return std::any_of(std::begin(kKeys), std::end(kKeys),
                     [key](const char* k) { return LoadBE32(reinterpret_cast<const uint8_t*>(k)) == key; });
}

}  // namespace lm::photolayers
