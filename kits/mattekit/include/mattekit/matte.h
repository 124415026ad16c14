// The matte and transparency library. The colours of an image with a
// transparency channel are kept composed over white: a pixel of
// transparency a (0 clear, 255 opaque) holds 255 - a + a x c / 255 for its
// colour c. Pixel work that needs the true colours unmattes a rectangle
// first and mattes the result again; the coverage merge lays a mask,
// scaled by an opacity per plane, onto pixels against the same channel.
//
// Every operation reads the channel's values from the one tile that holds
// the rectangle (callers work tile by tile, so a rectangle never spans two)
// and answers the tile lock's status, 0 when done. Source and destination
// hold the rectangle's pixels from their first byte; they may be the same.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::mattekit {

// n samples a pixel, 1 to 4; any other n leaves the destination alone.
int32_t UnmatteFromWhite(Channel* channel, const Rect16& rect, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                         uint8_t* destination, int32_t destinationRowBytes);
int32_t MatteOverWhite(Channel* channel, const Rect16& rect, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                       uint8_t* destination, int32_t destinationRowBytes);
// `planes` interleaved planes; `opacity` holds one byte a plane.
int32_t MergeTransparency(Channel* channel, const Rect16& rect, int32_t planes, const uint8_t* pixels,
                          int32_t pixelRowBytes, const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination,
                          int32_t destinationRowBytes, const uint8_t* opacity);

// The per-pixel loops, over a rectangle whose channel values `alpha` are at hand.
// A result is 0 where a is 0, else (v + a - 255) x 255 / a truncated toward
// zero, its low byte kept.
void UnmatteInterleaved(int32_t rows, int32_t columns, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                        const uint8_t* alpha, int32_t alphaRowBytes, uint8_t* destination, int32_t destinationRowBytes);
// 255 - a + a x c / 255, truncated; the host's accelerator is offered the work first.
void MatteInterleaved(int32_t rows, int32_t columns, int32_t n, const uint8_t* source, int32_t sourceRowBytes,
                      const uint8_t* alpha, int32_t alphaRowBytes, uint8_t* destination, int32_t destinationRowBytes);
// With k = 255 + m x (o - 255) / 255: k + p + t - 255 - t x k / 255, stored
// when it is 0 or more, else 0 (signed division truncating toward zero).
void MergeTransparencyPlane(int32_t rows, int32_t columns, const uint8_t* pixels, int32_t pixelStep,
                            int32_t pixelRowBytes, const uint8_t* alpha, int32_t alphaRowBytes, const uint8_t* mask,
                            int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes,
                            int32_t destinationStep, uint8_t opacity);

}  // namespace lm::mattekit
