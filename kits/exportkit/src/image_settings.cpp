#include "exportkit/image_settings.h"

namespace lm::exportkit {

ImageSettings::ImageSettings() {
  jpeg[0] = 1;
  jpeg[1] = 0x10262000;
  jpeg[kJpegQuality] = 90;
  jpeg[4] = 1;
  gif[0] = 2;
  gif[1] = 0x03091999;
  gif[kGifColours] = 256;
  gif[kGifPalette] = 4;
  gif[7] = 1;
}

void ImageSettings::Apply(uint8_t qualityChoice, uint8_t formatChoice) {
  int32_t quality = 90;
  switch (qualityChoice) {
    case 1: quality = 100; break;
    case 3: quality = 75; break;
    case 4: quality = 50; break;
    default: break;
  }
  jpeg[kJpegQuality] = quality;
  jpeg[kJpegHighQuality] = quality >= 90 ? 1 : 0;
  gif[kGifColours] = 256;
  gif[kGifPalette] = formatChoice == 3 ? 1 : 4;
}

}  // namespace lm::exportkit
