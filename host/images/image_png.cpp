// PNG files into and out of image documents, row by row through libpng.
#include "host/image_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/pixel_ops.h"
#include "platform/staged_file.h"

namespace lm::host {
namespace {

struct File {
  FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

void Fail(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}
void Warn(png_structp, png_const_charp) {}

// What libpng decoded: 8-bit samples, `channels` a pixel. Filled through a
// pointer so that nothing libpng's error jump skips lives in registers.
struct Decoded {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;
  bool colour = false;
  bool alpha = false;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
};

bool Decode(FILE* file, Decoded* out, std::string* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, Fail, Warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  if (out->width > 65535 || out->height > 65535) png_error(png, "too large for an image document");
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_tRNS_to_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out->channels = png_get_channels(png, info);
  out->colour = (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) != 0;
  out->alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0;
  out->pixels.resize(size_t(out->width) * out->height * size_t(out->channels));
  out->rows.resize(out->height);
  for (uint32_t y = 0; y < out->height; ++y)
    out->rows[y] = out->pixels.data() + size_t(y) * out->width * size_t(out->channels);
  png_read_image(png, out->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Writes the interleaved rows; nothing here changes after the error jump is set.
bool Encode(FILE* file, const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int colours,
            bool transparent, std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, Fail, Warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  const int type = colours == 3 ? (transparent ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB)
                                : (transparent ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY);
  const size_t rowBytes = size_t(width) * size_t(colours + (transparent ? 1 : 0));
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) png_write_row(png, pixels.data() + size_t(y) * rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

ImageDoc* LoadImageDocPng(const std::filesystem::path& path, std::string* problem) {
  std::string local;
  if (problem == nullptr) problem = &local;
  File file{std::fopen(path.c_str(), "rb")};
  if (file.f == nullptr) {
    *problem = path.string() + ": cannot open";
    return nullptr;
  }
  uint8_t signature[8] = {};
  if (std::fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    *problem = path.string() + ": not a PNG file";
    return nullptr;
  }
  Decoded decoded;
  std::string error;
  if (!Decode(file.f, &decoded, &error)) {
    *problem = path.string() + ": " + error;
    return nullptr;
  }
  Host& host = CurrentHost();
  const int colours = decoded.colour ? 3 : 1;
  const int32_t width = int32_t(decoded.width), height = int32_t(decoded.height);
  ImageDoc* image = nullptr;
  if (host.services().imageDoc->NewImageDocEx(decoded.colour ? kModeRGB : kModeGray, height, width,
                                              decoded.alpha ? 1 : 0, &image) != 0) {
    *problem = "out of memory";
    return nullptr;
  }
  const size_t columns = size_t(width);
  std::vector<uint8_t> plane(columns), alpha(columns);
  const size_t step = size_t(decoded.channels);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = decoded.rows[size_t(y)];
    if (decoded.alpha) {
      for (int32_t x = 0; x < width; ++x) alpha[size_t(x)] = in[size_t(x) * step + size_t(colours)];
    }
    for (int p = 0; p < decoded.channels; ++p) {
      for (int32_t x = 0; x < width; ++x) plane[size_t(x)] = in[size_t(x) * step + size_t(p)];
      if (decoded.alpha && p < colours) {
        host.services().pixelOps->MattePlane(1, width, plane.data(), 0, alpha.data(), 0, plane.data(), 0);
      }
      image->channels[p].channel->WriteSegment(y, 0, width, plane.data(), 1);
    }
  }
  return image;
}

bool SaveImageDocPng(const ImageDoc& image, const std::filesystem::path& path, std::string* problem) {
  std::string local;
  if (problem == nullptr) problem = &local;
  const bool transparent = (image.imageFlags & kImageHasTransparency) != 0;
  const int colours = image.mode == kModeRGB ? 3 : image.mode == kModeGray ? 1 : 0;
  if (colours == 0 || image.depth != 8 || image.channelCount < colours + (transparent ? 1 : 0)) {
    *problem = path.string() + ": only grayscale and RGB images are written as PNG";
    return false;
  }
  const int channels = colours + (transparent ? 1 : 0);
  const int32_t width = image.width, height = image.height;
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(channels));
  const size_t columns = size_t(width);
  std::vector<uint8_t> plane(columns), alpha(columns);
  const PixelOpsService& ops = *CurrentHost().services().pixelOps;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = pixels.data() + size_t(y) * size_t(width) * size_t(channels);
    if (transparent) image.channels[colours].channel->ReadSegment(y, 0, width, alpha.data(), 1);
    for (int p = 0; p < channels; ++p) {
      image.channels[p].channel->ReadSegment(y, 0, width, plane.data(), 1);
      if (transparent && p < colours) ops.UnmattePlane(1, width, plane.data(), 0, alpha.data(), 0, plane.data(), 0);
      for (int32_t x = 0; x < width; ++x) out[size_t(x) * size_t(channels) + size_t(p)] = plane[size_t(x)];
    }
  }

  platform::StagedFile file;
  std::FILE* stream = file.Create(path.string()) ? file.Stream() : nullptr;
  if (stream == nullptr) {
    *problem = path.string() + ": " + platform::FileErrorText(file.error());
    return false;
  }
  std::string error;
  if (!Encode(stream, pixels, width, height, colours, transparent, &error)) {
    *problem = path.string() + ": " + error;
    return false;
  }
  if (!file.Commit()) {
    *problem = path.string() + ": " + platform::FileErrorText(file.error());
    return false;
  }
  return true;
}

}  // namespace lm::host
