#include "pipl_table.h"

#include <algorithm>
#include <array>

#include "sdk/pipl.h"

namespace lm::pixelfx {
namespace {

using O = PiplOrder;
constexpr int32_t kSelection = 1232;

// id, name, category, menu group, event, icon, oflt, modes, registered, companion, help, order
constexpr FilterPipl kPipls[] = {
    {16000, "Blur", "Blur", 0, " blr", 17030, 0, 0x5FC0, true, 0, "Blur the image", O::kUsual},
    {16005, "Blur Edges", "Blur", 0, "blre", kNoIcon, 0, 0x5FC0, false, 0, "Blur only high-contrast areas in the image",
     O::kUsual},
    {16010, "Blur More", "Blur", 0, "blrm", 17041, 0, 0x5FC0, true, 0,
     "Blur the image 4 times more than the Blur filter", O::kUsual},
    {16020, "Gaussian Blur...", "Blur", 0, "gblr", 17042, 0, 0x5FC0, true, 0,
     "Apply a weighted average to pixels in the image with a user defined radius", O::kUsual},
    {16030, "Average...", "Blur", 0, " avg", 17039, 0, 0x5FC0, true, 0,
     "Average each pixel in the image with a user defined radius", O::kUsual},
    {16040, "Fill...", "Other", 0, " fll", 17068, 0, 0xFFC0, true, 0,
     "Fill all pixels in the image by a user defined amount", O::kUsual},
    {16100, "Add Noise...", "Noise", 0, "nois", 17046, 16, 0x5FC0, true, 0, "Add noise to the image", O::kAddNoise},
    {16110, "Median...", "Noise", 0, "medn", 17049, 0, 0x5FC0, true, 0,
     "Remove noise by median filtering with a user defined radius", O::kUsual},
    {16120, "Dust & Scratches...", "Noise", 0, "dtsc", 17048, 0, 0x5FC0, true, 0,
     "Remove noise by median filtering with a user defined radius and threshold", O::kUsual},
    {16130, "Despeckle...", "Noise", 0, "dpkl", 17047, 0, 0x5FC0, true, 0, "Remove speckles from the image", O::kUsual},
    {16200, "Clouds", "Render", 0, "clds", 17051, 17, 0x5FC0, true, 0, "Render clouds in the image", O::kUsual},
    {16210, "Wheel", "Render", 0, "whel", 17052, 17, 0x1800, true, 0, "Create a color wheel in the image", O::kUsual},
    {16300, "Sharpen", "Sharpen", 0, "shrp", 17033, 0, 0x5FC0, true, 0, "Sharpen pixels in the image", O::kUsual},
    {16310, "Sharpen More", "Sharpen", 0, "shrm", 17056, 0, 0x5FC0, true, 0,
     "Sharpen the image 4 times more than the Sharpen filter", O::kUsual},
    {16320, "Sharpen Edges", "Sharpen", 0, "shre", 17055, 0, 0x5FC0, true, 0,
     "Sharpen only high-contrast areas in the image", O::kUsual},
    {16330, "Unsharp Mask...", "Sharpen", 0, "ushp", 17057, 0, 0x5FC0, true, 0,
     "Sharpen pixels in the image with a user defined radius and amount", O::kUsual},
    {16400, "Solarize", "Stylize", 0, "solr", 17060, 0, 0x5FC0, true, 0,
     "Mimic the effect of briefly exposing film to light during development", O::kUsual},
    {16410, "Trace Contour...", "Stylize", 0, "tcnt", 17061, 0, 0x5FC0, true, 0,
     "Trace the contour of pixels in the image based on threshold", O::kUsual},
    {16420, "Emboss...", "Stylize", 0, "embs", 17059, 0, 0x5FC0, true, 0, "Make image appear raised or recessed",
     O::kUsual},
    {16430, "Spherize...", "Other", 0, "sphr", 17109, 0, 0x7FC0, true, 0,
     "Apply spherical and other quadric surface projections to images", O::kUsual},
    {16440, "Bevel...", "Stylize", 0, "bevl", 0, 0, 0x5800, true, 16012, "Create a button from a planar shape",
     O::kNewer},
    {16500, "Custom...", "Other", 0, "cstm", 17067, 0, 0x5FC0, true, 0, "Apply a user defined convolution to the image",
     O::kUsual},
    {16510, "Maximum...", "Other", 0, "maxm", 17070, 0, 0x5FC0, true, 0,
     "Set each pixel in the image to the highest value within a user defined radius", O::kUsual},
    {16520, "Minimum...", "Other", 0, "minm", 17071, 0, 0x5FC0, true, 0,
     "Set each pixel in the image to the lowest value within a user defined radius", O::kUsual},
    {16530, "High Pass...", "Other", 0, "hpas", 17069, 0, 0x5FC0, true, 0, "Isolate high-contrast edges in the image",
     O::kUsual},
    {16540, "Offset...", "Other", 0, "ofst", 17072, 0, 0xFFC0, true, 0,
     "Offset all pixels in the image by a user defined amount", O::kUsual},
    {16550, "Color Equalization...", nullptr, 1243, "cleq", 17083, 0, 0x1840, true, 0,
     "Adjust saturation of colors in the image", O::kUsual},
    {16600, "De-Interlace...", "Video", 0, "dint", 17063, 1, 0x7FC0, true, 0, "Alter every other row in the image",
     O::kUsual},
    {16700, "Color Range...", nullptr, kSelection, "clrg", 17017, 1, 0x7EC0, false, 0,
     "Select a range of colors in the image", O::kUsual},
    {16710, "Feather...", nullptr, kSelection, "fthr", 17018, 0, 0x5FC0, false, 0,
     "Feather the mask of selected pixels", O::kUsual},
    {16800, "Histogram...", "View", 0, "hist", 17065, 1, 0x5FC0, true, 0, "Display a histogram of the image",
     O::kUsual},
    {16900, "Invert", "Adjust", 1242, "invt", 17076, 0, 0xDFC0, true, 0,
     "Reverse the colors in an image as in a photographic negative", O::kUsual},
    {16910, "Threshold...", nullptr, 1242, "thrs", 17077, 0, 0x5FC0, true, 0,
     "Set pixels in the image to full or no brightness based on a threshold", O::kUsual},
    {16920, "Posterize...", nullptr, 1242, "post", 17078, 0, 0x5FC0, true, 0,
     "Change the image to have a user defined number of brightness steps", O::kUsual},
    {17000, "Levels...", nullptr, 1243, "lvls", 17079, 1, 0x5FC0, true, 0, "Remap values in each channel of the image",
     O::kUsual},
    {17010, "Curves...", nullptr, 1243, "clrg", 17080, 0, 0x5FC0, true, 0,
     "Use a line graph to map brightness values of an image", O::kUsual},
    {17020, "Brightness/Contrast...", nullptr, 1243, "brct", 17081, 0, 0x5FC0, true, 0,
     "Adjust the brightness and contrast of the image", O::kUsual},
    {17030, "Color Balance...", nullptr, 1243, "clbl", 17082, 0, 0x1E00, true, 0,
     "Adjust color balance in shadows, midtones, and highlights", O::kUsual},
    {17100, "Hue/Saturation...", nullptr, 1244, "hsat", 17084, 0, 0x1E40, true, 0,
     "Adjust the hue, saturation, and lightness of the image", O::kUsual},
    {17200, "Desaturate", nullptr, 1245, "dsat", 17085, 0, 0x1E40, true, 0,
     "Convert the image to shades of gray without changing color mode", O::kUsual},
    {17247, "Twirl...", "Other", 0, "twrl", 17074, 0, 0x7FC0, true, 0, "Apply twirl effect to the image", O::kUsual},
    {18000, "Analyzer...", "View", 0, "anlz", kNoIcon, 0, 0x4080, false, 0, "Graphs rows and columns of pixels",
     O::kUsual},
    {18010, "Sample...", "View", 0, "samp", kNoIcon, 0, 0x4080, false, 0, "Scale pixels interactively", O::kUsual},
    {18247, "Ripple...", "Other", 0, "ripl", 17073, 0, 0x7FC0, true, 0, "Apply the ripple effect to the image",
     O::kUsual},
    {18248, "Motion Blur...", "Blur", 0, "mblr", 17044, 0, 0x5F40, true, 0,
     "Blurs the image linearly as in photography with slow shutter speeds", O::kUsual},
    {18249, "Radial Blur...", "Blur", 0, "rblr", 17107, 0, 0x5F40, true, 0, "Blurs image points over a circular path",
     O::kUsual},
    {18250, "Zoom Blur...", "Blur", 0, "zblr", 17108, 0, 0x5F40, true, 0,
     "Blurs image points along the radii of a circle whose center is at the center of the image", O::kUsual},
    {18252, "Oil Painting...", "Artistic", 0, "oilp", 0, 0, 0x5840, true, 16014,
     "Make the image look like it's painted with oil", O::kNewer},
    {18253, "Crystallize...", "Artistic", 0, "crys", 0, 0, 0x5840, true, 16011,
     "Make the image look like it's made of crystals", O::kNewer},
    {18254, "Mosaic...", "Artistic", 0, "mosa", 0, 0, 0x7840, false, 0, "Make the image look like it's a mosaic",
     O::kNewer},
    {18255, "Stained Glass...", "Artistic", 0, "stgl", 0, 0, 0x5840, true, 16010,
     "Make the image look like it's made of pieces of stained glass", O::kNewer},
    {18256, "Lens Flare...", "Artistic", 0, "lefl", 0, 0, 0x1000, true, 16013,
     "Add a light source to the image and create an effect of a lens flare", O::kNewer},
};
static_assert(std::size(kPipls) == 52);

// Seven groups of four bytes; Feather's differ.
std::array<uint8_t, 28> FilterInfo(int32_t id) {
  constexpr uint8_t kOn[4] = {1, 1, 1, 0}, kOff[4] = {0, 0, 1, 0};
  constexpr bool kFeatherOn[7] = {false, true, true, false, true, false, true};
  std::array<uint8_t, 28> bytes{};
  for (size_t group = 0; group < 7; ++group) {
    const uint8_t* four = id != 16710 || kFeatherOn[group] ? kOn : kOff;
    std::copy(four, four + 4, bytes.begin() + 4 * group);
  }
  return bytes;
}

}  // namespace

std::span<const FilterPipl> FilterPipls() { return kPipls; }

const FilterPipl* FindFilterPipl(int32_t id) {
  for (const FilterPipl& pipl : kPipls) {
    if (pipl.id == id) return &pipl;
  }
  return nullptr;
}

std::vector<uint8_t> BuildPipl(const FilterPipl& p) {
  PiplWriter out(p.order != PiplOrder::kNewer);
  auto icon = [&] {
    if (p.icon != kNoIcon) out.Word(kPiplVendorStandard, kPiplIcon, uint32_t(p.icon));
  };
  auto flags = [&] {
    out.Word(kPiplVendorStandard, kPiplFilterFlags, p.oflt);
    out.Terminology(FourCC("fdct"), FourCC(p.event), uint16_t(p.id));
  };
  auto menu = [&] {
    if (p.category != nullptr) out.Category(p.category);
    if (p.menuGroup != 0) out.MenuGroup(uint32_t(p.menuGroup));
  };
  auto versionAndHelp = [&] { out.Version().Help(p.help); };
  out.Kind(kPiplKindFilter).Name(p.name);
  switch (p.order) {
    case PiplOrder::kUsual:
      icon();
      flags();
      menu();
      versionAndHelp();
      break;
    case PiplOrder::kAddNoise:
      icon();
      menu();
      versionAndHelp();
      flags();
      break;
    case PiplOrder::kNewer:
      menu();
      versionAndHelp();
      icon();
      flags();
      break;
  }
  const std::array<uint8_t, 28> info = FilterInfo(p.id);
  out.Modes(p.modes).Raw(kPiplVendorStandard, kPiplFilterInfo, info.data(), uint32_t(info.size()));
  return out.Take();
}

}  // namespace lm::pixelfx
