#include "stored_gif_frames.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gif_memory.h"

namespace lm::flipbook {
namespace {

// Reads the next image of the session: its colour indices and table turned
// into pixels, the frame's transparent index clear.
bool DecodeNext(GifMemorySession& session, const AnimatedGifFrame& entry, uint32_t canvasHeight, FramePixels* out) {
  GifFileType* gif = session.gif();
  if (gif == nullptr) return false;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    while (block != nullptr)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
  const GifImageDesc& desc = gif->Image;
  if (desc.Width <= 0 || desc.Height <= 0) return false;
  uint8_t table[256][4] = {};
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  for (int i = 0; map != nullptr && i < map->ColorCount && i < 256; ++i)
    table[i][0] = map->Colors[i].Red, table[i][1] = map->Colors[i].Green, table[i][2] = map->Colors[i].Blue;
  for (auto& colour : table) colour[3] = 255;
  if ((entry.flags & kAnimatedGifTransparent) != 0) table[entry.colour & 0xFF][3] = 0;
  const int32_t kept = std::clamp<int32_t>(int32_t(canvasHeight) - desc.Top, 0, desc.Height);
  out->width = desc.Width, out->height = kept;
  out->rgba.assign(size_t(desc.Width) * size_t(kept) * 4, 0);
  std::vector<uint8_t> line(size_t(desc.Width));
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  for (int p = 0; p < passes; ++p) {
    for (int y = desc.Interlace ? kStart[p] : 0; y < desc.Height; y += desc.Interlace ? kStep[p] : 1) {
      if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return false;
      if (y >= kept) continue;
      uint8_t* row = out->rgba.data() + size_t(y) * desc.Width * 4;
      for (int x = 0; x < desc.Width; ++x) std::memcpy(row + size_t(x) * 4, table[line[x]], 4);
    }
  }
  session.ForgetReadImages();
  return true;
}

}  // namespace

FrameSource StoredGifFrames(const AnimatedGifData& data) {
  auto session = std::make_shared<std::unique_ptr<GifMemorySession>>();
  return [&data, session](uint32_t frame, FramePixels* out) {
    if (frame == 1) *session = std::make_unique<GifMemorySession>(data.Gif());
    return *session != nullptr && DecodeNext(**session, data.Frame(frame), data.Height(), out);
  };
}

}  // namespace lm::flipbook
