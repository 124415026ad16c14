#include "coders/jpeg_image.h"

namespace lm::rasterport::jpeg {

size_t JpegImage::ChannelCount(JpegImageMode mode) {
  switch (mode) {
    case JpegImageMode::kGrey: return 1;
    case JpegImageMode::kIndexed: return 1;
    case JpegImageMode::kRgb: return 3;
    case JpegImageMode::kFourChannel: return 4;
    default: return 0;
  }
}

JpegImage JpegImage::Make(JpegImageMode mode, uint32_t width, uint32_t height) {
  JpegImage image;
  image.mode = mode;
  image.width = width;
  image.height = height;
  // Each channel made in place: a prototype to copy from would be one more.
  image.channels.resize(ChannelCount(mode));
  for (std::vector<uint8_t>& channel : image.channels) channel.assign(size_t(width) * height, 0);
  return image;
}

JpegChannel JpegImage::Channel(size_t index) const {
  return JpegChannel{channels[index].data(), nullptr, width, height, width};
}

JpegChannel JpegImage::WritableChannel(size_t index) {
  return JpegChannel{channels[index].data(), channels[index].data(), width, height, width};
}

}  // namespace lm::rasterport::jpeg
