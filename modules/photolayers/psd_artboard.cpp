#include "psd_artboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "psd_descriptor.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::photolayers {

bool ReadArtboard(const uint8_t* data, uint64_t size, PsdArtboard& artboard) {
  if (size < 4) return false;
  PsdItem root;
  if (!ReadPsdDescriptor(data + 4, size - 4, root)) return false;
  const PsdItem* rect = root.Find("artboardRect");
  if (rect == nullptr) return false;
  const auto side = [&](const char* key) {
    const double v = rect->Number(key, 0);
    return int32_t(std::clamp(std::isfinite(v) ? std::round(v) : 0.0, -1e9, 1e9));
  };
  artboard = PsdArtboard{};
  artboard.rect = {side("Top "), side("Left"), side("Btom"), side("Rght")};
  // Files from before artboards had background colours are white.
  artboard.background = int32_t(root.Number("artboardBackgroundType", 1));
  const PsdItem* colour = root.Find("Clr ");
  if (artboard.background == 4 &&
      (colour == nullptr || !ReadSolidFillColour(colour->begin, colour->size, artboard.colour)))
    artboard.background = 0;
  return true;
}

bool ArtboardChannelValues(const PsdArtboard& artboard, int16_t mode, uint8_t out[4]) {
  const bool lab = mode == kModeLab;
  switch (artboard.background) {
    case 1:
    case 2: {
      const uint8_t level = artboard.background == 1 ? 255 : 0;
      std::fill(out, out + 4, lab ? uint8_t(128) : level);
      out[0] = level;
      // CMYK bytes hold 255 - ink: black is the black ink alone.
      if (mode == kModeCMYK && artboard.background == 2) out[0] = out[1] = out[2] = 255, out[3] = 0;
      return mode == kModeRGB || mode == kModeGray || mode == kModeCMYK || lab;
    }
    case 4: return ColourChannelValues(artboard.colour, mode, out);
    default: return false;
  }
}

int16_t PaintArtboardBackground(const PsdArtboard& artboard, int16_t mode, const PsdLayerRecord& group,
                                PsdLayerRecord& divider, int32_t canvasRows, int32_t canvasCols) {
  uint8_t values[4] = {};
  if (!ArtboardChannelValues(artboard, mode, values)) return 0;
  const Rect32 area{std::max(artboard.rect.top, 0), std::max(artboard.rect.left, 0),
                    std::min(artboard.rect.bottom, canvasRows), std::min(artboard.rect.right, canvasCols)};
  if (area.bottom <= area.top || area.right <= area.left) return 0;
  ImageDocService& images = *Services().imageDoc;
  ImageDoc* image = nullptr;
  if (int32_t e = images.NewImageDoc(mode, area.bottom - area.top, area.right - area.left, &image)) return int16_t(e);
  const int16_t colours = Host().GetModeChannelCount(mode);
  for (int16_t c = 0; c < colours && c < image->channelCount; ++c) {
    if (int32_t e = Services().channel->FillChannel(image->channels[c].channel, values[c])) {
      images.DisposeImageDoc(image);
      return int16_t(e);
    }
  }
  images.SetHorizontalResolution(image, group.hRes);
  images.SetVerticalResolution(image, group.vRes);
  images.SetThirdResolution(image, group.hRes);
  if (divider.image != nullptr) images.DisposeImageDoc(divider.image);
  divider.image = image;
  divider.top = area.top, divider.left = area.left, divider.bottom = area.bottom, divider.right = area.right;
  divider.hRes = group.hRes, divider.vRes = group.vRes;
  divider.opacity = group.opacity;
  divider.visible = group.visible;
  divider.blendMode = kPaintBlendNormal;
  divider.skip = 0;
  // On a layer of its own it is named after its artboard.
  std::memcpy(divider.name, group.name, sizeof divider.name);
  return 0;
}

}  // namespace lm::photolayers
