// Format codes (the numbering of the raster module's format tables) and the
// compression values that ride in the high 16 bits of a save's format word.
#pragma once

#include <cstdint>

namespace imaging {

inline constexpr int32_t kFormatUnknown = 0;
inline constexpr int32_t kFormatBmp = 2;
inline constexpr int32_t kFormatBrooktrout = 3;
inline constexpr int32_t kFormatCals = 4;
inline constexpr int32_t kFormatCut = 7;
inline constexpr int32_t kFormatDcx = 8;
inline constexpr int32_t kFormatGem = 13;
inline constexpr int32_t kFormatGif = 14;
inline constexpr int32_t kFormatIoca = 16;
inline constexpr int32_t kFormatIcon = 17;
inline constexpr int32_t kFormatIff = 18;
inline constexpr int32_t kFormatJpeg = 21;
inline constexpr int32_t kFormatMacPaint = 24;
inline constexpr int32_t kFormatMsp = 25;
inline constexpr int32_t kFormatPcx = 31;
inline constexpr int32_t kFormatPng = 33;
inline constexpr int32_t kFormatTga = 39;
inline constexpr int32_t kFormatTiff = 40;

// Format word of SaveWithCallbacks: format code | compression << 16.
inline constexpr uint32_t FormatWord(int32_t format, uint32_t compression) {
  return (uint32_t(format) & 0xFFFF) | (compression << 16);
}

// TIFF compressions.
inline constexpr uint32_t kTiffNone = 0;
inline constexpr uint32_t kTiffPackBits = 1;  // "RLE"
inline constexpr uint32_t kTiffCcittRle = 2;  // 1-bit images only
inline constexpr uint32_t kTiffGroup3 = 3;    // 1-bit images only
inline constexpr uint32_t kTiffGroup4 = 4;    // 1-bit images only
inline constexpr uint32_t kTiffLzw = 8;
// BMP: run-length coding of 8-bit images.
inline constexpr uint32_t kBmpRle = 7;
// TGA: any nonzero value writes run-length packets.
inline constexpr uint32_t kTgaRle = 1;
// JPEG: the compression is the quality 1 to 100; 0 takes this one.
inline constexpr uint32_t kJpegDefaultQuality = 75;

// Save options (SetSaveOption): how a TIFF is cut into strips.
inline constexpr int32_t kOptionSingleStrip = 1320;   // nonzero: one strip
inline constexpr int32_t kOptionStripsBySize = 2088;  // nonzero: strips of about kOptionStripBytes
inline constexpr int32_t kOptionStripBytes = 1576;
inline constexpr int32_t kOptionRowsPerStrip = 3880;
// Nonzero: a 24-bit save asks `row` for each row's transparency too (its
// last argument 1, one byte a pixel, 0 clear), and formats that store one
// (PNG) keep it.
inline constexpr int32_t kOptionTransparencyRows = 4100;

}  // namespace imaging
