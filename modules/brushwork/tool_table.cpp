#include "tool_table.h"

#include <algorithm>

#include "sdk/fourcc.h"

namespace lm::brushwork {
namespace {

constexpr uint16_t kAllModes = 0xFFC0;
constexpr uint16_t kNoBitmapNoIndexed = 0x5FC0;
constexpr uint16_t kNoBitmap = 0x7FC0;
constexpr auto P = ToolFamily::kPainting;
constexpr auto S = ToolFamily::kSelection;

// id, name, code, instance, menu, dialog, modes menu, key, undo text, modes,
// entry, flag 2, settings version, settings bytes, family, keys first
constexpr ToolSpec kTools[] = {
    {16000, "Airbrush tool[A]", FourCC("pair"), 92, 5200, 5200, true, 'a', 17501, kAllModes, true, 1, 0x101, 40, P,
     false},
    {16010, "Blend tool[G]", FourCC("blen"), 68, 5210, 5210, true, 'g', 17503, kNoBitmapNoIndexed, true, 1, 0x101, 14,
     P, false},
    {16020, "Blur tool[F]", FourCC("blur"), 84, 5220, 5220, true, 'f', 17505, kNoBitmapNoIndexed, true, 1, 0x101, 32, P,
     false},
    {16030, "Bucket tool[K]", FourCC("buck"), 64, 5230, 5230, true, 'k', 17507, kNoBitmap, false, 1, 0x101, 12, P,
     false},
    {16040, "Burn tool[N]", FourCC("burn"), 84, 5240, 5240, true, 'n', 17509, kNoBitmapNoIndexed, true, 1, 0x101, 32, P,
     false},
    {16050, "Dodge tool[O]", FourCC("dodj"), 84, 5250, 5250, true, 'o', 17511, kNoBitmapNoIndexed, true, 1, 0x101, 32,
     P, false},
    {16060, "Eraser tool[E]", FourCC("eras"), 80, 5260, 5260, false, 'e', 17513, kAllModes, true, 1, 0x1110001, 32, P,
     false},
    {16070, "Lasso tool[L]", FourCC("laso"), 56, 5270, 5270, false, 'l', 17515, kAllModes, false, 1, 0x102, 4, S,
     false},
    {16080, "Marker tool[H]", FourCC("pmrk"), 92, 5280, 5280, true, 'h', 17517, kAllModes, true, 1, 0x101, 40, P,
     false},
    {16090, "Marquee tool[M]", FourCC("marq"), 76, 16190, 5290, false, 'm', 17519, kAllModes, false, 1, 0x100, 24, S,
     false},
    {16100, "Remote Mover tool[V]", FourCC("movr"), 52, 5300, 5300, false, 'v', 17521, kAllModes, false, 0, 0, 0, S,
     false},
    {16110, "Neon tool[T]", FourCC("neon"), 64, 5310, 5310, false, 't', 17523, kNoBitmapNoIndexed, true, 1, 0x1100101,
     16, P, false},
    {16120, "Pencil tool[P]", FourCC("penc"), 52, 5320, 5320, false, 'p', 17525, kAllModes, true, 0, 0, 0, P, true},
    {16130, "Paintbrush tool[B]", FourCC("pbrs"), 92, 5340, 5340, true, 'b', 17527, kAllModes, true, 1, 0x101, 40, P,
     false},
    {16140, "Sharpen tool[R]", FourCC("shrp"), 84, 5350, 5350, true, 'r', 17529, kNoBitmapNoIndexed, true, 1, 0x101, 32,
     P, false},
    {16150, "Smudge tool[U]", FourCC("smuj"), 88, 5360, 5360, true, 'u', 17531, kNoBitmapNoIndexed, true, 1, 0x101, 36,
     P, false},
    {16160, "Sponge tool[D]", FourCC("spng"), 84, 5370, 5370, true, 'd', 17533, kNoBitmapNoIndexed, true, 1, 0x101, 32,
     P, false},
    {16170, "Rubber Stamp tool[S]", FourCC("stam"), 108, 5380, 5380, true, 's', 17535, kAllModes, true, 1, 0x101, 36, P,
     false},
    {16180, "Wand tool[W]", FourCC("wand"), 56, 5390, 5390, false, 'w', 17537, kAllModes, false, 1, 0x100, 6, S, true},
};

// Wand, Marquee, Lasso, Remote Mover, Pencil, Eraser, Marker, Paintbrush,
// Airbrush, Neon, Bucket, Blend, Blur, Sharpen, Rubber Stamp, Smudge,
// Dodge, Burn, Sponge.
constexpr int32_t kOrder[] = {16180, 16090, 16070, 16100, 16120, 16060, 16080, 16130, 16000, 16110,
                              16030, 16010, 16020, 16140, 16170, 16150, 16050, 16040, 16160};

}  // namespace

std::span<const ToolSpec> ToolSpecs() { return kTools; }

const ToolSpec* FindToolSpec(int32_t piplId) {
  const auto* found =
      std::find_if(std::begin(kTools), std::end(kTools), [&](const ToolSpec& t) { return t.piplId == piplId; });
  return found == std::end(kTools) ? nullptr : found;
}

std::span<const int32_t> RegistrationOrder() { return kOrder; }

}  // namespace lm::brushwork
