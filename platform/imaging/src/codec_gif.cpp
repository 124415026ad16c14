// GIF through giflib. Each frame is delivered at its own size with its own
// (or the global) colour table. The frames are found by walking the blocks
// (GifFrameIndex), and giflib decodes a file of the header and the one frame
// wanted, so that a frame costs the same whether it is the first or the last.
#include <gif_lib.h>

#include <cstring>

#include "error_list_internal.h"
#include "raster.h"

namespace imaging::detail {
namespace {

struct GifReader {
  ByteView data;
  size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* r = static_cast<GifReader*>(gif->UserData);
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

// Decodes the first frame of `d` into `out`, or describes it.
int32_t FirstFrame(ByteView d, Raster* out, Description* description) {
  GifReader reader{d, 0};
  Session s;
  int error = 0;
  s.gif = DGifOpen(&reader, ReadBytes, &error);
  if (s.gif == nullptr) return ReadError(error);
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(s.gif, &type) == GIF_ERROR) return ReadError(s.gif->Error);
    if (type == TERMINATE_RECORD_TYPE) return IMAGING_FAIL(kErrImageNotFound);
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(s.gif, &code, &block) == GIF_ERROR) return ReadError(s.gif->Error);
      while (block != nullptr)
        if (DGifGetExtensionNext(s.gif, &block) == GIF_ERROR) return ReadError(s.gif->Error);
      continue;
    }
    if (type == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(s.gif) == GIF_ERROR) return ReadError(s.gif->Error);
  const GifImageDesc& desc = s.gif->Image;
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

// Frame `image` (from 1) of the file as a GIF of its own: the header, the
// frame's blocks and the trailer.
int32_t OneFrame(ByteView d, uint32_t image, std::vector<uint8_t>* bytes, uint32_t* count, bool* endsEarly) {
  GifFrameIndex index;
  if (!IndexGifFrames(d, &index)) return IMAGING_FAIL(kErrCorrupt);
  if (count != nullptr) *count = uint32_t(index.begin.size());
  if (endsEarly != nullptr) *endsEarly = !index.complete;
  if (index.begin.empty()) return IMAGING_FAIL(index.complete ? kErrCorrupt : kErrTruncated);
  if (image == 0 || image > index.begin.size()) return IMAGING_FAIL(kErrImageNotFound);
  *bytes = GifOfOneFrame(d, index.headerEnd, index.begin[image - 1], index.end[image - 1]);
  return 0;
}

int WriteBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

}  // namespace

bool IndexGifFrames(ByteView d, GifFrameIndex* out) {
  *out = GifFrameIndex{};
  if (d.size < 13 || (std::memcmp(d.data, "GIF87a", 6) != 0 && std::memcmp(d.data, "GIF89a", 6) != 0)) return false;
  const auto table = [](uint8_t flags) { return (flags & 0x80) != 0 ? size_t(3) << ((flags & 7) + 1) : size_t(0); };
  size_t at = 13 + table(d.data[10]);
  if (at > d.size) return false;
  out->headerEnd = at;
  // Past the sub-blocks that start at `at`; false when the file ends first.
  const auto skipBlocks = [&]() {
    for (;;) {
      if (at >= d.size) return false;
      const size_t n = d.data[at++];
      if (n == 0) return true;
      if (d.size - at < n) return false;
      at += n;
    }
  };
  size_t begin = at;
  for (;;) {
    // A file that stops between blocks lacks only its trailer; zeros there
    // are padding after the last block.
    if (at >= d.size) return true;
    const uint8_t kind = d.data[at];
    if (kind == 0x3B || kind == 0) return true;
    if (kind == 0x21) {
      at += 2;
      if (at > d.size || !skipBlocks()) break;
    } else if (kind == 0x2C) {
      if (d.size - at < 11) break;
      at += 10 + table(d.data[at + 9]);
      if (at >= d.size) break;
      ++at;  // the LZW code size
      if (!skipBlocks()) break;
      out->begin.push_back(begin);
      out->end.push_back(at);
      begin = at;
    } else {
      break;
    }
  }
  out->complete = false;
  return true;
}

std::vector<uint8_t> GifOfOneFrame(ByteView d, size_t headerEnd, size_t begin, size_t end) {
  std::vector<uint8_t> bytes;
  bytes.reserve(headerEnd + (end - begin) + 1);
  bytes.insert(bytes.end(), d.data, d.data + headerEnd);
  bytes.insert(bytes.end(), d.data + begin, d.data + end);
  bytes.push_back(0x3B);
  return bytes;
}

int32_t DescribeGif(ByteView d, uint32_t image, Description* out) {
  std::vector<uint8_t> frame;
  uint32_t count = 0;
  bool endsEarly = false;
  if (const int32_t e = OneFrame(d, image, &frame, &count, &endsEarly)) return e;
  if (const int32_t e = FirstFrame(ByteView{frame.data(), frame.size()}, nullptr, out)) return e;
  out->imageCount = count;
  out->endsEarly = endsEarly;
  return 0;
}

int32_t DecodeGif(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  if (tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  std::vector<uint8_t> frame;
  if (const int32_t e = OneFrame(d, image, &frame, nullptr, nullptr)) return e;
  return FirstFrame(ByteView{frame.data(), frame.size()}, out, nullptr);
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
