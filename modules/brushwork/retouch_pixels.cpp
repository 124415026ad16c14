#include "retouch_pixels.h"

#include <algorithm>
#include <array>

namespace lm::brushwork {
namespace {

constexpr uint8_t kBurnMidtones[256] = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   1,   1,   1,   1,   1,   1,   2,   2,
    2,   2,   2,   2,   3,   3,   3,   3,   4,   4,   4,   4,   5,   5,   5,   5,   6,   6,   6,   7,   7,   7,
    8,   8,   8,   9,   9,   9,   10,  10,  11,  11,  11,  12,  12,  13,  13,  14,  14,  15,  15,  16,  16,  17,
    17,  18,  18,  19,  19,  20,  20,  21,  21,  22,  23,  23,  24,  24,  25,  26,  26,  27,  28,  28,  29,  30,
    30,  31,  32,  33,  33,  34,  35,  35,  36,  37,  38,  38,  39,  40,  41,  42,  42,  43,  44,  45,  46,  47,
    47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,
    68,  69,  71,  71,  72,  74,  75,  76,  77,  78,  79,  80,  81,  82,  84,  85,  86,  87,  88,  89,  91,  92,
    93,  94,  95,  97,  98,  99,  101, 102, 103, 104, 106, 107, 108, 109, 111, 112, 113, 115, 116, 117, 119, 120,
    121, 123, 124, 125, 127, 129, 130, 131, 133, 134, 136, 137, 139, 140, 142, 143, 144, 146, 148, 149, 151, 152,
    154, 155, 157, 158, 160, 161, 163, 165, 166, 168, 169, 171, 173, 175, 176, 178, 179, 181, 183, 185, 186, 188,
    190, 191, 193, 195, 197, 199, 200, 202, 204, 206, 208, 209, 211, 213, 214, 217, 219, 220, 222, 224, 226, 228,
    229, 231, 233, 235, 237, 239, 241, 243, 245, 247, 249, 251, 253, 255,
};
constexpr uint8_t kDodgeMidtones[256] = {
    0,   4,   8,   12,  15,  19,  23,  26,  30,  33,  37,  40,  43,  46,  49,  52,  55,  58,  61,  63,  66,  69,
    71,  73,  76,  78,  80,  82,  84,  85,  87,  89,  90,  91,  93,  94,  95,  97,  98,  99,  101, 102, 103, 104,
    106, 107, 108, 109, 110, 111, 112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 142, 143, 144, 145, 146, 147, 148, 149,
    149, 150, 151, 152, 153, 154, 154, 155, 156, 157, 158, 159, 159, 160, 161, 162, 162, 163, 164, 165, 166, 166,
    167, 168, 169, 169, 170, 171, 172, 172, 173, 174, 175, 175, 176, 177, 177, 178, 179, 180, 180, 181, 182, 183,
    183, 184, 185, 185, 186, 187, 187, 188, 189, 189, 190, 191, 191, 192, 193, 193, 194, 195, 195, 196, 197, 197,
    198, 199, 199, 200, 200, 201, 202, 202, 203, 204, 204, 205, 206, 206, 207, 207, 208, 209, 209, 210, 210, 211,
    212, 212, 213, 213, 214, 215, 215, 216, 216, 217, 218, 218, 219, 219, 220, 220, 221, 222, 222, 223, 224, 224,
    225, 225, 226, 226, 227, 227, 228, 229, 229, 230, 230, 231, 231, 232, 233, 233, 234, 234, 234, 235, 236, 236,
    237, 237, 238, 238, 239, 240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247, 247, 248,
    248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 254, 254, 255,
};
constexpr uint8_t kSpongeSaturate[256] = {
    0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   1,   1,   1,   1,   2,   2,   2,   2,   3,   3,   3,   3,
    4,   4,   5,   5,   5,   6,   6,   7,   7,   8,   8,   9,   9,   10,  10,  11,  11,  12,  13,  13,  14,  15,
    15,  16,  17,  17,  18,  19,  20,  20,  21,  22,  23,  24,  25,  25,  26,  27,  28,  29,  30,  31,  32,  33,
    34,  35,  36,  37,  38,  40,  41,  42,  43,  44,  45,  47,  48,  49,  50,  51,  53,  54,  55,  57,  58,  59,
    61,  62,  64,  65,  66,  68,  69,  71,  72,  74,  75,  77,  78,  80,  82,  83,  85,  86,  88,  90,  91,  93,
    95,  97,  98,  100, 102, 104, 106, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 127, 128, 130, 132, 134,
    136, 138, 140, 142, 143, 145, 147, 149, 151, 153, 154, 156, 158, 160, 161, 163, 165, 166, 168, 170, 171, 173,
    175, 176, 178, 179, 181, 182, 184, 185, 187, 188, 190, 191, 193, 194, 195, 197, 198, 199, 201, 202, 203, 204,
    206, 207, 208, 209, 211, 212, 213, 214, 215, 216, 217, 218, 220, 221, 222, 223, 224, 225, 226, 227, 227, 228,
    229, 230, 231, 232, 233, 234, 234, 235, 236, 237, 237, 238, 239, 240, 240, 241, 242, 242, 243, 244, 244, 245,
    245, 246, 246, 247, 247, 248, 248, 249, 249, 250, 250, 250, 251, 251, 251, 252, 252, 252, 253, 253, 253, 253,
    254, 254, 254, 254, 254, 254, 255, 255, 255, 255, 255, 255, 255, 255,
};

using Table = std::array<uint8_t, 256>;

template <typename Rule>
constexpr Table MakeTable(Rule rule) {
  Table t{};
  for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t(std::clamp(rule(v), 0, 255));
  return t;
}

constexpr Table kBurnShadows = MakeTable([](int v) { return 2 * v - 254; });
constexpr Table kBurnHighlights = MakeTable([](int v) { return v >> 1; });
constexpr Table kDodgeShadows = MakeTable([](int v) { return 128 + (v >> 1); });
constexpr Table kDodgeHighlights = MakeTable([](int v) { return 2 * v - 1; });
// Half the distance from 128, the half step going away from it.
constexpr Table kSpongeDesaturate = MakeTable([](int v) { return v < 128 ? 64 + (v >> 1) : 64 + ((v + 1) >> 1); });

// v moved toward k by the strength; a fall moves by the rise's amount or one less.
inline uint8_t TowardKernel(int32_t v, int32_t k, int32_t strength) {
  return uint8_t(v + (strength * (k - v) + 128) / 255);
}

template <typename Kernel>
void KernelPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                  int32_t destinationRowBytes, uint8_t strength, Kernel kernel) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* above = source + intptr_t(r - 1) * sourceRowBytes;
    const uint8_t* row = above + sourceRowBytes;
    const uint8_t* below = row + sourceRowBytes;
    uint8_t* out = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t corners = above[c - 1] + above[c + 1] + below[c - 1] + below[c + 1];
      const int32_t edges = above[c] + row[c - 1] + row[c + 1] + below[c];
      out[c] = TowardKernel(row[c], kernel(row[c], edges, corners), strength);
    }
  }
}

inline uint8_t MaskedStep(int32_t source, int32_t target, int32_t mask) {
  return uint8_t(source + (target - source) * mask / 255);
}

}  // namespace

void BlurPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                int32_t destinationRowBytes, uint8_t strength) {
  KernelPixels(rows, columns, source, sourceRowBytes, destination, destinationRowBytes, strength,
               [](int32_t v, int32_t edges, int32_t corners) { return (corners + 2 * edges + 4 * v + 8) >> 4; });
}

void SharpenPixels(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                   int32_t destinationRowBytes, uint8_t strength) {
  KernelPixels(rows, columns, source, sourceRowBytes, destination, destinationRowBytes, strength,
               [](int32_t v, int32_t edges, int32_t corners) {
                 // An arithmetic shift: the eighth rounds toward minus infinity.
                 return std::clamp((16 * v - edges - corners + 4) >> 3, 0, 255);
               });
}

void BlendImageMasked(MaskedBlend blend, int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                      const uint8_t* mask, int32_t maskRowBytes, const uint8_t* value, int32_t valueRowBytes,
                      uint8_t* destination, int32_t destinationRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    const uint8_t* v = value + intptr_t(r) * valueRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      int32_t target = v[c];
      if (blend == MaskedBlend::kDarken) target = std::min<int32_t>(s[c], target);
      if (blend == MaskedBlend::kLighten) target = std::max<int32_t>(s[c], target);
      d[c] = MaskedStep(s[c], target, m[c]);
    }
  }
}

void BlendImageOpacity(int32_t rows, int32_t columns, const uint8_t* base, int32_t baseRowBytes, const uint8_t* layer,
                       int32_t layerRowBytes, uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* b = base + intptr_t(r) * baseRowBytes;
    const uint8_t* l = layer + intptr_t(r) * layerRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = MaskedStep(b[c], l[c], opacity);
  }
}

void SmudgeBlendPlane(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                      const uint8_t* carried, int32_t carriedRowBytes, const uint8_t* mask, int32_t maskRowBytes,
                      uint8_t* destination, int32_t destinationRowBytes, uint8_t strength) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* f = carried + intptr_t(r) * carriedRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = uint8_t(s[c] + int32_t(strength) * m[c] * (f[c] - s[c]) / 65025);
  }
}

void TableMasked(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* mask,
                 int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes, const uint8_t table[256]) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = MaskedStep(s[c], table[s[c]], m[c]);
  }
}

namespace {

// sign +1 pulls toward the mid-grey, -1 pushes away from it.
void PushRgbMasked(int32_t sign, uint32_t rows, uint32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                   const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  for (uint32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (uint32_t c = 0; c < columns; ++c, s += 3, d += 3) {
      const int32_t red = s[0], green = s[1], blue = s[2];
      const int32_t mid = (std::max({red, green, blue}) + std::min({red, green, blue})) >> 1;
      for (int k = 0; k < 3; ++k) {
        const int32_t channel = s[k];
        d[k] = uint8_t(std::clamp(channel + sign * ((mid - channel) * m[c] / 255), 0, 255));
      }
    }
  }
}

}  // namespace

void DesaturateRgbMasked(uint32_t rows, uint32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                         const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  PushRgbMasked(1, rows, columns, source, sourceRowBytes, mask, maskRowBytes, destination, destinationRowBytes);
}

void SaturateRgbMasked(uint32_t rows, uint32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                       const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  PushRgbMasked(-1, rows, columns, source, sourceRowBytes, mask, maskRowBytes, destination, destinationRowBytes);
}

const uint8_t* BurnTable(int16_t range) {
  if (range == 2) return kBurnMidtones;
  return range == 3 ? kBurnHighlights.data() : kBurnShadows.data();
}

const uint8_t* DodgeTable(int16_t range) {
  if (range == 2) return kDodgeMidtones;
  return range == 3 ? kDodgeHighlights.data() : kDodgeShadows.data();
}

const uint8_t* SpongeSaturateTable() { return kSpongeSaturate; }
const uint8_t* SpongeDesaturateTable() { return kSpongeDesaturate.data(); }

}  // namespace lm::brushwork
