// An image met while the host draws a page: it describes the host's pixels
// where they lie and, on request, converts them into 24-bit RGB pixels of
// its own (rows of 3 x width bytes, one after the other). It is not the
// export kit's LmImage, which caches and encodes images for writers that
// write image files; this one only hands the shape writer RGB rows.
#pragma once

#include <cstdint>

#include "exportkit/errors.h"
#include "sdk/draw_port.h"
#include "sdk/image_records.h"

namespace lm::exporter {

inline constexpr int32_t kModeGrayScale = 1;
inline constexpr int32_t kModeIndexed = 2;
inline constexpr int32_t kModeRGB = 3;
inline constexpr int32_t kModeCMYK = 4;
inline constexpr int32_t kModeDuotone = 8;
inline constexpr int32_t kModeLab = 9;
inline constexpr int16_t kModeNormal = 1;

class DrawnImage {
 public:
  DrawnImage() = default;
  virtual ~DrawnImage();
  DrawnImage(const DrawnImage&) = delete;
  DrawnImage& operator=(const DrawnImage&) = delete;

  virtual const uint8_t* LockPixels();
  virtual void UnlockPixels();
  virtual void FreePixels();
  virtual const uint8_t* PixelPointer() const;

  // Describes the host's pixel map placed at (x, y) of the view. 1.
  int32_t InitFromPixelMap(const PixelMapRecord* map, int32_t x, int32_t y, uint16_t mode, const uint8_t* colorTable,
                           const PixelMapRecord* mask);
  // 1 when the pixels are RGB (converted into the image's own block, or RGB
  // already); 0 when the target is not RGB or the conversion failed, and the
  // image then still describes the host's pixels.
  int32_t ConvertMode(int32_t target);

  PixelMap m_zImageInfo{};
  PixelMap m_zMaskInfo{};
  const uint8_t* m_pColorData = nullptr;  // three planes of 256 bytes: red, green, blue
  int32_t m_xPosition = 0;
  int32_t m_yPosition = 0;
  uint16_t mode = kModeNormal;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  uint32_t m_dwSize = 0;
  exportkit::MemBlock m_oImageData;

 private:
  // Each sizes the own block to 3 x width x height bytes and fills it.
  int32_t ConvertThroughHost();
  int32_t ExpandGray();
  int32_t ExpandIndexed();
  int32_t ConvertLab();
  uint8_t* BeginConversion();
  void EndConversion();
};

// Channels of an image mode (1 for an unknown mode, which is reported).
int32_t ModeChannels(int32_t mode);

}  // namespace lm::exporter
