// The image processing library the Gaussian Blur filter calls: image
// headers over the caller's pixels, border modes, convolution kernels and
// the separable 2-D convolution. Only what that filter asks for is served:
// one-channel unsigned 8-bit "GRAY" images in pixel order, top-left origin,
// replicated borders on all sides, and integer kernels of one row or one
// column; any other request answers no header or no kernel (null).
//
// iplConvolveSep2D(src, dst, xKernel, yKernel) writes the destination's
// whole image (or its region of interest): each output sample is, along the
// row first, (sum of taps x samples) >> shift saturated to 0..255, then the
// same down the column over those row results; both centred on the source
// pixel under the destination pixel (the source's region of interest gives
// the offset), reading replicated edge samples beyond the source image.
#pragma once

#include <cstdint>

namespace lm::ipl {

inline constexpr int32_t IPL_DEPTH_8U = 8;
inline constexpr int32_t IPL_DATA_ORDER_PIXEL = 0;
inline constexpr int32_t IPL_ORIGIN_TL = 0;
inline constexpr int32_t IPL_BORDER_REPLICATE = 1;
inline constexpr int32_t IPL_SIDE_ALL = 15;
inline constexpr int32_t IPL_IMAGE_HEADER = 1;

struct IplROI {
  int32_t coi;  // channel of interest, 0
  int32_t xOffset;
  int32_t yOffset;
  int32_t width;
  int32_t height;
};

struct IplImage {
  int32_t nChannels;
  int32_t alphaChannel;
  int32_t depth;
  char colorModel[4];
  char channelSeq[4];
  int32_t dataOrder;
  int32_t origin;
  int32_t align;
  int32_t width;
  int32_t height;
  IplROI* roi;  // the header's own copy, or null
  int32_t borderMode;
  int32_t borderSides;
  int32_t imageSize;
  uint8_t* imageData;
  uint8_t* imageDataOrigin;
  int32_t widthStep;
};

struct IplConvKernel {
  int32_t nCols;
  int32_t nRows;
  int32_t anchorX;
  int32_t anchorY;
  int32_t* values;  // the kernel's own copy
  int32_t nShiftR;
};

extern "C" {
IplImage* iplCreateImageHeader(int32_t nChannels, int32_t alphaChannel, int32_t depth, const char* colorModel,
                               const char* channelSeq, int32_t dataOrder, int32_t origin, int32_t align, int32_t width,
                               int32_t height, const IplROI* roi, IplImage* maskROI, void* imageId, void* tileInfo);
void iplSetBorderMode(IplImage* image, int32_t mode, int32_t border, int32_t constVal);
IplConvKernel* iplCreateConvKernel(int32_t nCols, int32_t nRows, int32_t anchorX, int32_t anchorY,
                                   const int32_t* values, int32_t nShiftR);
void iplConvolveSep2D(const IplImage* src, IplImage* dst, const IplConvKernel* xKernel, const IplConvKernel* yKernel);
void iplDeleteConvKernel(IplConvKernel* kernel);
void iplDeallocate(IplImage* image, int32_t flag);
}

}  // namespace lm::ipl
