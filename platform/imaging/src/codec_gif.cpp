// GIF through giflib. Each frame is delivered at its own size with its own
// (or the global) colour table; frames are counted without decoding them.
#include <gif_lib.h>

#include <cstring>

#include "error_list_internal.h"
#include "raster.h"

namespace imaging::detail {
namespace {

struct Reader {
  ByteView data;
  size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(size_t(count), r->data.size - r->at);
  std::memcpy(out, r->data.data + r->at, n);
  r->at += n;
  return int(n);
}

struct Session {
  GifFileType* gif = nullptr;
  ~Session() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
};

int32_t ReadError(int code) {
  return IMAGING_FAIL(code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON ? kErrTruncated
                      : code == D_GIF_ERR_NOT_ENOUGH_MEM                              ? kErrNoMemory
                                                                                      : kErrCorrupt);
}

// Walks the file's frames. For frame `wanted` (from 1) it decodes into `out`
// (or describes into `description`); with `wanted` 0 it only counts.
int32_t Walk(ByteView d, uint32_t wanted, Raster* out, Description* description, uint32_t* count) {
  Reader reader{d, 0};
  Session s;
  int error = 0;
  s.gif = DGifOpen(&reader, ReadBytes, &error);
  if (s.gif == nullptr) return ReadError(error);
  uint32_t frames = 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(s.gif, &type) == GIF_ERROR) {
      // Frames after a damaged one are not counted; a damaged wanted frame fails.
      if (wanted == 0 && frames > 0) break;
      return ReadError(s.gif->Error);
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(s.gif, &code, &block) == GIF_ERROR) return ReadError(s.gif->Error);
      while (block != nullptr)
        if (DGifGetExtensionNext(s.gif, &block) == GIF_ERROR) return ReadError(s.gif->Error);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(s.gif) == GIF_ERROR) return ReadError(s.gif->Error);
    ++frames;
    const GifImageDesc& desc = s.gif->Image;
    if (frames != wanted) {
      int size = 0;
      GifByteType* block = nullptr;
      if (DGifGetCode(s.gif, &size, &block) == GIF_ERROR) {
        if (wanted == 0) break;
        return ReadError(s.gif->Error);
      }
      while (block != nullptr)
        if (DGifGetCodeNext(s.gif, &block) == GIF_ERROR) return ReadError(s.gif->Error);
      continue;
    }
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : s.gif->SColorMap;
    const int bits = 8;
    if (description != nullptr) {
      *description = Description{desc.Width, desc.Height, bits, 0};
      return CheckSize(desc.Width, desc.Height, bits);
    }
    if (const int32_t e = Allocate(out, desc.Width, desc.Height, bits)) return e;
    out->palette.assign(256, RGBQUAD{0, 0, 0, 0});
    for (int i = 0; map != nullptr && i < map->ColorCount && i < 256; ++i) {
      const GifColorType& c = map->Colors[i];
      out->palette[size_t(i)] = RGBQUAD{c.Blue, c.Green, c.Red, 0};
    }
    // Interlaced frames store rows in four passes.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int p = 0; p < passes; ++p) {
      for (int y = desc.Interlace ? kStart[p] : 0; y < desc.Height; y += desc.Interlace ? kStep[p] : 1)
        if (DGifGetLine(s.gif, out->Row(y), desc.Width) == GIF_ERROR) return ReadError(s.gif->Error);
    }
    return 0;
  }
  if (count != nullptr) *count = frames;
  if (wanted != 0) return IMAGING_FAIL(kErrImageNotFound);
  return 0;
}

int WriteBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

}  // namespace

int32_t DescribeGif(ByteView d, uint32_t image, Description* out) {
  uint32_t count = 0;
  if (const int32_t e = Walk(d, 0, nullptr, nullptr, &count)) return e;
  if (count == 0) return IMAGING_FAIL(kErrCorrupt);
  if (image > count) return IMAGING_FAIL(kErrImageNotFound);
  if (const int32_t e = Walk(d, image, nullptr, out, nullptr)) return e;
  out->imageCount = count;
  return 0;
}

int32_t DecodeGif(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  if (tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  return Walk(d, image, out, nullptr, nullptr);
}

int32_t EncodeGif(const Raster& r, uint32_t, std::vector<uint8_t>* out) {
  if (r.bitCount > 8) return IMAGING_FAIL(kErrDepthNotSupported);
  int error = 0;
  GifFileType* gif = EGifOpen(out, WriteBytes, &error);
  if (gif == nullptr) return IMAGING_FAIL(kErrNoMemory);
  const int bits = r.bitCount;
  std::vector<GifColorType> colours;
  for (const RGBQUAD& q : r.palette) colours.push_back(GifColorType{q.rgbRed, q.rgbGreen, q.rgbBlue});
  ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
  std::vector<GifPixelType> line(size_t(r.width));
  bool ok = map != nullptr && EGifPutScreenDesc(gif, r.width, r.height, bits, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, r.width, r.height, false, nullptr) != GIF_ERROR;
  for (int32_t y = 0; ok && y < r.height; ++y) {
    for (int32_t x = 0; x < r.width; ++x) line[size_t(x)] = GifPixelType(GetIndex(r.Row(y), x, r.bitCount));
    ok = EGifPutLine(gif, line.data(), r.width) != GIF_ERROR;
  }
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
  return ok ? 0 : IMAGING_FAIL(kErrNoMemory);
}

}  // namespace imaging::detail
