#include "mattekit/matte.h"

#include "sdk/services/accelerator_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::mattekit {
namespace {

bool AcceleratorOn() { return ModuleHostGlobals->useHostAccelerator != 0; }

// The channel's values over `rect`, locked for reading for the duration of `work`.
template <typename Work>
int32_t WithChannelValues(Channel* channel, const Rect16& rect, Work&& work) {
  ChannelService& channels = *Services().channel;
  const Rect32 area{rect.top, rect.left, rect.bottom, rect.right};
  const int32_t tile = channels.FindTile(channel, &area);
  Rect32 tileRect{};
  channels.GetTileRect(channel, tile, &tileRect);
  TileData data{};
  if (const int32_t status = channels.LockTile(channel, tile, kTileRead, &data); status != 0) return status;
  const uint8_t* alpha = data.data + (area.top - tileRect.top) * data.rowBytes + (area.left - tileRect.left);
  work(rect.bottom - rect.top, rect.right - rect.left, alpha, data.rowBytes);
  channels.UnlockTile(channel, tile);
  return 0;
}

}  // namespace

void UnmatteInterleaved(int32_t rows, int32_t columns, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                        const uint8_t* alpha, int32_t alphaRowBytes, uint8_t* destination,
                        int32_t destinationRowBytes) {
  if (n < 1 || n > 4) return;
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + row * sourceRowBytes;
    const uint8_t* a = alpha + row * alphaRowBytes;
    uint8_t* out = destination + row * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t t = a[column];
      for (int32_t i = 0; i < n; ++i) {
        const int32_t v = in[column * n + i];
        out[column * n + i] = t == 0 ? 0 : uint8_t((v + t - 255) * 255 / t);
      }
    }
  }
}

void MatteInterleaved(int32_t rows, int32_t columns, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                      const uint8_t* alpha, int32_t alphaRowBytes, uint8_t* destination, int32_t destinationRowBytes) {
  if (AcceleratorOn() && Services().accelerator->MattePixels(rows, columns, n, source, sourceRowBytes, alpha,
                                                             alphaRowBytes, destination, destinationRowBytes) != 0) {
    return;
  }
  if (n < 1 || n > 4) return;
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + row * sourceRowBytes;
    const uint8_t* a = alpha + row * alphaRowBytes;
    uint8_t* out = destination + row * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) {
      const uint32_t t = a[column];
      for (int32_t i = 0; i < n; ++i) {
        out[column * n + i] = uint8_t(255 - t + t * in[column * n + i] / 255);
      }
    }
  }
}

void MergeTransparencyPlane(int32_t rows, int32_t columns, const uint8_t* pixels, int32_t pixelStep,
                            int32_t pixelRowBytes, const uint8_t* alpha, int32_t alphaRowBytes, const uint8_t* mask,
                            int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes,
                            int32_t destinationStep, uint8_t opacity) {
  if (AcceleratorOn() && Services().accelerator->MergeTransparencyPixels(
                             rows, columns, pixels, pixelStep, pixelRowBytes, alpha, alphaRowBytes, mask, maskRowBytes,
                             destination, destinationRowBytes, destinationStep, opacity) != 0) {
    return;
  }
  const int32_t o = opacity;
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* p = pixels + row * pixelRowBytes;
    const uint8_t* t = alpha + row * alphaRowBytes;
    const uint8_t* m = mask + row * maskRowBytes;
    uint8_t* out = destination + row * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t k = 255 + m[column] * (o - 255) / 255;
      const int32_t tv = t[column];
      const int32_t v = k + p[column * pixelStep] + tv - 255 - tv * k / 255;
      out[column * destinationStep] = uint8_t(v >= 0 ? v : 0);
    }
  }
}

int32_t UnmatteFromWhite(Channel* channel, const Rect16& rect, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                         uint8_t* destination, int32_t destinationRowBytes) {
  return WithChannelValues(channel, rect,
                           [&](int32_t rows, int32_t columns, const uint8_t* alpha, int32_t alphaRowBytes) {
                             if (n == 1) {
                               Services().pixelOps->UnmattePlane(rows, columns, source, sourceRowBytes, alpha,
                                                                 alphaRowBytes, destination, destinationRowBytes);
                             } else {
                               UnmatteInterleaved(rows, columns, n, source, sourceRowBytes, alpha, alphaRowBytes,
                                                  destination, destinationRowBytes);
                             }
                           });
}

int32_t MatteOverWhite(Channel* channel, const Rect16& rect, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                       uint8_t* destination, int32_t destinationRowBytes) {
  return WithChannelValues(channel, rect,
                           [&](int32_t rows, int32_t columns, const uint8_t* alpha, int32_t alphaRowBytes) {
                             if (n == 1) {
                               Services().pixelOps->MattePlane(rows, columns, source, sourceRowBytes, alpha,
                                                               alphaRowBytes, destination, destinationRowBytes);
                             } else {
                               MatteInterleaved(rows, columns, n, source, sourceRowBytes, alpha, alphaRowBytes,
                                                destination, destinationRowBytes);
                             }
                           });
}

int32_t MergeTransparency(Channel* channel, const Rect16& rect, int32_t planes, const uint8_t* pixels,
                          int32_t pixelRowBytes, const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination,
                          int32_t destinationRowBytes, const uint8_t* opacity) {
  return WithChannelValues(
      channel, rect, [&](int32_t rows, int32_t columns, const uint8_t* alpha, int32_t alphaRowBytes) {
        for (int32_t i = 0; i < planes; ++i) {
          MergeTransparencyPlane(rows, columns, pixels + i, planes, pixelRowBytes, alpha, alphaRowBytes, mask,
                                 maskRowBytes, destination + i, destinationRowBytes, planes, opacity[i]);
        }
      });
}

}  // namespace lm::mattekit
