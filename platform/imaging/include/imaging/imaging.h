// The imaging library through which the raster module reads, writes and draws
// raster files. Operations answer the number of errors they recorded on the
// error list (imaging/errors.h); 0 means success.
//
// Files are read through native file handles (the descriptors the host's file
// system service answers) from a byte offset, so that an image inside a larger
// file can be read; the handle's position is not moved by reading.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/errors.h"
#include "imaging/formats.h"
#include "platform/gdi.h"

namespace imaging {

using platform::BITMAPINFOHEADER;
using platform::RGBQUAD;
using FileHandle = intptr_t;
using ImageHandle = uint32_t;  // 0 = none

// What inspection tells of one image of a file.
struct FileInfo {
  int32_t bitsPerPixel;  // as the image is delivered: 1, 2, 4, 8, 24 or 32 (CMYK)
  int32_t width;
  int32_t height;
  int32_t compression;  // the file's own compression value (format-specific), 0 when none
};
static_assert(sizeof(FileInfo) == 16);

// File inspection: the format code of the file at `fileOffset` (kFormatUnknown
// and kErrFormatNotSupported when nothing here knows it), the compression of
// image `imageNumber` (from 1) and its size. Formats that are recognised but
// cannot be decoded answer their code with kErrFormatNotSupported.
int32_t InspectFile(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, int32_t* format, int32_t* compression,
                    FileInfo* info);
// Whether files of `format` (a code of imaging/formats.h) are decoded or
// encoded here; a format only recognised is neither.
bool ReadsFormat(int32_t format);
bool WritesFormat(int32_t format);
// Images in the file (frames of a GIF, pages of a TIFF or DCX, entries of an icon).
// A file that ends before its last image answers the images found before the
// end with kErrTruncated recorded (its first value is that count).
int32_t CountImages(FileHandle file, uint32_t fileOffset, uint32_t* count);
// Tiles across and down of a tiled image; both 0 for an image in strips or rows.
int32_t CountTiles(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, uint32_t* across, uint32_t* down);

// The callbacks of a load and a save. A nonzero answer stops the operation;
// the code is recorded on the error list unless the callback recorded one.
//
// Load: `begin` gets the image's header (biWidth, biHeight > 0, biBitCount 1,
// 2, 4, 8, 24 (blue, green, red) or 32 (C, M, Y, K, 255 = full ink),
// biXPelsPerMeter/biYPelsPerMeter (0 when the file has none), biClrUsed) and,
// below 24 bits, a palette of 2^biBitCount entries; both stay valid until the
// load returns. `row` then gets every row, top row first, as a DIB row
// (pixels packed most significant bits first), with its number from the top.
//
// Save: `begin` fills the header (biWidth, biHeight, biBitCount 1, 8 or 24,
// resolution, biClrUsed) and the palette (room for 256 entries); `row` fills
// the row buffer (DibStride bytes) of each row number from the top; with
// kOptionTransparencyRows, once more with `reserved` 1 for the row's
// transparency (width bytes).
using BeginCallback = int32_t (*)(void* context, BITMAPINFOHEADER* header, RGBQUAD* palette);
using RowCallback = int32_t (*)(void* context, uint8_t* row, int32_t rowNumber, int32_t reserved);

// Decodes image `imageNumber` (from 1) of the file at `fileOffset`, or tile
// `tileNumber` of it (from 1, in row order; 0 = the whole image). A tile is
// delivered at the file's full tile size.
int32_t LoadWithCallbacks(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, uint32_t tileNumber,
                          RowCallback row, BeginCallback begin, void* context);
// The transparency image `imageNumber` stores (an alpha channel, a tRNS
// chunk, a bit-field alpha, a TGA's attribute bits), one byte a pixel (0
// clear), top row first; left empty when it stores none.
int32_t LoadTransparency(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, std::vector<uint8_t>* alpha);
// Encodes one image in the format of `formatWord` (FormatWord) and writes it
// from the file's start (`fromStart` 1: the file is cut to what is written) or
// at its current position (0: offsets inside a TIFF count from there). The
// handle is left after the written bytes. Rows are asked for in the file's
// order, which for a BMP is bottom row first; a BMP takes each row as it
// writes it, so a row callback that fails there leaves the file part-written.
int32_t SaveWithCallbacks(FileHandle file, int32_t fromStart, int32_t reserved, uint32_t formatWord, RowCallback row,
                          BeginCallback begin, void* context);
// A save option for the following saves (formats.h); unknown ids are kept too.
int32_t SetSaveOption(int32_t id, int32_t value);
int32_t SaveOption(int32_t id);  // the value set, 0 when none
// One export setting of the host: ResetSaveSetting (0, 0, 0) forgets the held
// value, PutSaveSetting hands over the next. The value is kept for the caller
// (SaveSetting); no format reads it.
int32_t ResetSaveSetting(int32_t a, int32_t b, int32_t c);
int32_t PutSaveSetting(int32_t value);
int32_t SaveSetting();

// Images in memory: a packed DIB (header, palette, bottom-up rows) each.
int32_t LoadFile(const char* path, ImageHandle* image);  // image 1 of the file
// Loads image `imageNumber` (0 or 1 = the first) of the file held in
// `size` bytes at `data`; `reserved` must be 0.
int32_t LoadFromMemory(const void* data, uint32_t size, uint32_t imageNumber, uint32_t reserved, ImageHandle* image);
int32_t DeleteImage(ImageHandle image);
// The image's packed DIB, valid until the image is changed or deleted. An
// image acquired from a source that packs its data answers a header with
// biCompression kPackedDib until ConvertToPlainDib ran.
inline constexpr uint32_t kPackedDib = 500;
int32_t GetImageDib(ImageHandle image, const BITMAPINFOHEADER** dib);
// The bytes the packed DIB holds (header, palette and rows), which a caller
// checks the header's sizes against before reading rows.
int32_t GetImageDibSize(ImageHandle image, uint32_t* size);
int32_t ConvertToPlainDib(ImageHandle image);

// Drawing. A white 24-bit device bitmap of a size (`reserved` 0); the image's
// rectangle (0, 0, width, height); the rectangle the next DrawImage fills
// (the image's rectangle until set); DrawImage stretches the image into it.
int32_t CreateDeviceBitmap(ImageHandle image, int32_t width, int32_t height, platform::HBITMAP* bitmap,
                           int32_t reserved);
int32_t GetImageRect(ImageHandle image, platform::RECT* rect);
int32_t SetDrawRect(ImageHandle image, const platform::RECT* rect);
int32_t DrawImage(ImageHandle image, platform::HDC dc);

}  // namespace imaging
