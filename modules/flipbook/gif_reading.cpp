#include "gif_reading.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "flipbook_ids.h"
#include "gif_memory.h"
#include "sdk/animated_gif_data.h"

namespace lm::flipbook {
namespace {

constexpr uint64_t kLargestGif = 256u << 20;

// The decoder's flags of a frame: bit 0 keep, bit 1 restore to background,
// bit 2 restore to previous, bit 4 a transparent colour.
uint32_t FrameFlags(const GraphicsControlBlock& control) {
  uint32_t flags = 0;
  switch (control.DisposalMode) {
    case DISPOSE_DO_NOT: flags |= kAnimatedGifKeep; break;
    case DISPOSE_BACKGROUND: flags |= kAnimatedGifRestoreBackground; break;
    case DISPOSE_PREVIOUS: flags |= kAnimatedGifRestorePrevious; break;
    default: break;
  }
  if (control.TransparentColor != NO_TRANSPARENT_COLOR) flags |= kAnimatedGifTransparent;
  return flags;
}

// Reads the frame descriptions; false when the file is damaged before a
// frame's end (the frames before it are kept).
bool ReadFrames(GifMemorySession& session, std::vector<AnimatedGifFrame>* frames) {
  GifFileType* gif = session.gif();
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == TERMINATE_RECORD_TYPE) return true;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
        DGifExtensionToGCB(block[0], block + 1, &control);
      while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) return false;
    int codeSize = 0;
    GifByteType* code = nullptr;
    if (DGifGetCode(gif, &codeSize, &code) == GIF_ERROR) return false;
    while (code != nullptr)
      if (DGifGetCodeNext(gif, &code) == GIF_ERROR) return false;
    const GifImageDesc& desc = gif->Image;
    AnimatedGifFrame frame;
    frame.left = int16_t(desc.Left), frame.top = int16_t(desc.Top);
    frame.width = int16_t(desc.Width), frame.height = int16_t(desc.Height);
    frame.delay = uint32_t(std::max(control.DelayTime, 0));
    frame.flags = FrameFlags(control);
    if (control.TransparentColor != NO_TRANSPARENT_COLOR) {
      const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
      const int index = control.TransparentColor;
      uint32_t colour = uint32_t(index & 0xFF);
      if (map != nullptr && index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        colour |= uint32_t(c.Red) << 24 | uint32_t(c.Green) << 16 | uint32_t(c.Blue) << 8;
      }
      frame.colour = colour;
    }
    frames->push_back(frame);
    session.ForgetReadImages();
    control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
}

}  // namespace

int32_t BuildObjectData(std::span<const uint8_t> gif, std::vector<uint8_t>* block) {
  if (gif.size() < 6 || (std::memcmp(gif.data(), "GIF87a", 6) != 0 && std::memcmp(gif.data(), "GIF89a", 6) != 0))
    return kNotAGif;
  if (gif.size() > UINT32_MAX - kAnimatedGifHeaderSize) return kDamagedGif;
  GifMemorySession session(gif);
  if (session.gif() == nullptr) return kDamagedGif;
  std::vector<AnimatedGifFrame> frames;
  ReadFrames(session, &frames);
  const uint32_t width = uint32_t(session.gif()->SWidth), height = uint32_t(session.gif()->SHeight);
  if (frames.empty() || width == 0 || height == 0) return kDamagedGif;
  const uint64_t size = uint64_t(kAnimatedGifHeaderSize) + gif.size() + uint64_t(kAnimatedGifEntrySize) * frames.size();
  if (size > UINT32_MAX) return kDamagedGif;
  block->assign(size_t(size), 0);
  std::memcpy(block->data() + kAnimatedGifHeaderSize, gif.data(), gif.size());
  AnimatedGifData data(*block);
  data.SetWord(kAnimatedGifSizeWord, uint32_t(gif.size()));
  data.SetWord(kAnimatedGifWidthWord, width);
  data.SetWord(kAnimatedGifHeightWord, height);
  data.SetWord(kAnimatedGifFrameWord, 1);
  data.SetWord(kAnimatedGifCountWord, uint32_t(frames.size()));
  uint8_t* entry = block->data() + kAnimatedGifHeaderSize + gif.size();
  for (const AnimatedGifFrame& f : frames) {
    AnimatedGifData::StoreFrame(entry, f);
    entry += kAnimatedGifEntrySize;
  }
  return 0;
}

int32_t ReadGifFile(const char* path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return -43;
  const std::streamoff size = in.tellg();
  if (size < 0) return -39;
  if (uint64_t(size) > kLargestGif) return -108;
  bytes->resize(size_t(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) return -39;
  return 0;
}

}  // namespace lm::flipbook
