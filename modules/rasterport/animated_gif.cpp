#include "animated_gif.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "animated_gif_dialog.h"
#include "auto_crop.h"
#include "coders/colour_reduction.h"
#include "coders/gif_file.h"
#include "coders/lzw.h"
#include "export_driver.h"
#include "export_image.h"
#include "export_progress.h"
#include "image_errors.h"
#include "image_io_suite.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr uint16_t kFrameDelay = 100;  // hundredths of a second
constexpr int32_t kLayoutSlides = 3;
constexpr uint8_t kControlTransparent = 0x01;
constexpr uint8_t kControlRestoreBackground = 0x08;

// One rendered page: interleaved RGB over the whole animation, its coverage,
// and the part of it that the frame stores.
struct RenderedFrame {
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> mask;
  Rect32 box{};
  uint16_t delay = kFrameDelay;
};

// A slide's display time is its frame's delay; pages of other layouts
// show for the same second each.
uint16_t FrameDelay(PageRef page, bool slides) {
  if (!slides) return kFrameDelay;
  const int16_t duration = Services().page->GetFrameDuration(page);
  return duration >= 0 ? uint16_t(duration) : kFrameDelay;
}

// The options a replayed or performed step put into the current export options.
bool ReplayedOptions(GifAnimationOptions* options) {
  const ExportFormatOptions* current = GetCurrentExportOptions();
  if (current == nullptr || current->state() != -1 || current->formatCode() != kCodeGifAnimation ||
      current->block() == nullptr)
    return false;
  *options = *static_cast<const GifAnimationOptions*>(current->block());
  return true;
}

// Renders `page` on white into the animation's size.
int32_t RenderPage(PageRef page, int32_t width, int32_t height, bool antialias, RenderedFrame* frame) {
  const size_t plane = size_t(width) * size_t(height);
  std::vector<uint8_t> planes;
  try {
    planes.assign(plane * 3, 255);
    frame->mask.assign(plane, 0);
    frame->rgb.resize(plane * 3);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  PixelMap image{1, {0, 0, height, width}, kModeRGB, width, 1, int32_t(plane), planes.data(), {}};
  PixelMap mask{1, {0, 0, height, width}, kModeGray, width, 1, int32_t(plane), frame->mask.data(), {}};
  if (int32_t e = ModuleHostProcs->RenderToPixelMap(page, &image, &mask, antialias ? 1 : 0, kFixedOne)) return e;
  for (size_t i = 0; i < plane; ++i) {
    for (size_t p = 0; p < 3; ++p) frame->rgb[i * 3 + p] = planes[p * plane + i];
  }
  frame->box = {0, 0, height, width};
  return 0;
}

// The box's interleaved pixels and coverage.
void CropFrame(const RenderedFrame& frame, int32_t width, std::vector<uint8_t>* rgb, std::vector<uint8_t>* mask) {
  const Rect32& b = frame.box;
  for (int32_t r = b.top; r < b.bottom; ++r) {
    const size_t start = size_t(r) * size_t(width) + size_t(b.left), count = size_t(b.right - b.left);
    rgb->insert(rgb->end(), frame.rgb.begin() + ptrdiff_t(start * 3),
                frame.rgb.begin() + ptrdiff_t((start + count) * 3));
    mask->insert(mask->end(), frame.mask.begin() + ptrdiff_t(start), frame.mask.begin() + ptrdiff_t(start + count));
  }
}

// Pixels reduced to a palette; with `transparent` one more entry after the
// colours stands for the uncovered pixels.
struct FramePixels {
  IndexedImage indexed;
  int32_t transparentIndex = 256;  // none
};

int32_t Reduce(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& mask, bool transparent, FramePixels* out,
               ReductionProgress* progress = nullptr) {
  const uint32_t count = uint32_t(rgb.size() / 3);
  if (int32_t e = ReduceImageColours(rgb.data(), count, 1, rgb.size(), kPaletteExact, transparent ? 255 : 256,
                                     &out->indexed, progress)) {
    return e;
  }
  if (transparent) out->transparentIndex = AddTransparentEntry(mask, &out->indexed);
  return 0;
}

std::vector<uint8_t> PlanarTable(const std::vector<Rgb8>& palette) {
  std::vector<uint8_t> triples;
  for (const Rgb8& c : palette) triples.insert(triples.end(), {c.r, c.g, c.b});
  return GifPlanarTable(triples);
}

// One frame record from its palette indices.
int32_t MakeFrame(const Rect32& box, uint16_t delay, const uint8_t* indices, uint32_t colours,
                  const std::vector<uint8_t>* ownTable, const GifAnimationOptions& options, int32_t transparentIndex,
                  std::unique_ptr<GifFrameRecord>* out) {
  const uint32_t w = uint32_t(box.right - box.left), h = uint32_t(box.bottom - box.top);
  std::vector<uint8_t> rows(indices, indices + size_t(w) * h);
  if (options.flags[kAnimInterlaced] != 0) rows = InterlacedRows(rows, w, h);
  const uint8_t codeSize = GifMinimumCodeSize(colours);
  std::vector<uint8_t> data(LzwGifWorstCaseBytes(uint32_t(rows.size())));
  uint32_t length = 0;
  if (int32_t e = LzwEncodeGif(rows.data(), int32_t(rows.size()), data.data(), uint32_t(data.size()), &length, codeSize,
                               1, kLzwLsbFirst)) {
    return e;
  }
  uint8_t packed = options.flags[kAnimInterlaced] != 0 ? kGifInterlace : 0;
  if (ownTable != nullptr) packed |= uint8_t(kGifTablePresent | GifTableSizeCode(colours));
  auto frame =
      std::make_unique<GifFrameRecord>(uint16_t(box.left), uint16_t(box.top), uint16_t(w), uint16_t(h), packed, length,
                                       codeSize, data.data(), ownTable != nullptr ? ownTable->data() : nullptr);
  uint8_t control = transparentIndex != 256 ? kControlTransparent : 0;
  if (options.flags[kAnimErasePrevious] != 0) control |= kControlRestoreBackground;
  frame->SetControlRecord(
      std::make_unique<GifControlRecord>(delay, control, uint8_t(transparentIndex != 256 ? transparentIndex : 0)));
  *out = std::move(frame);
  return 0;
}

int32_t WriteGif(const GifScreenRecord& screen, FileSpec file) {
  GifMemoryOutput bytes;
  if (int32_t e = screen.Write(&bytes)) return e;
  const HostProcs& host = *ModuleHostProcs;
  OutputPipe* pipe = nullptr;
  if (int32_t e = host.OpenFileOutputPipe(file, &pipe, 0)) return e;
  int32_t error = host.WritePipeBytes(pipe, bytes.bytes.data(), uint32_t(bytes.bytes.size()));
  error = host.FinishOutputPipe(pipe, int16_t(error));
  host.CloseOutputPipe(pipe);
  return error;
}

// The shared palette's stages: its histogram, then the palette.
constexpr ReductionTexts kAnimationPaletteTexts = {9002, 9003, 0, 0, 0, 0};
constexpr int32_t kStrProcessingFrame = 9004;

// Frame `number` of `count` on the progress display; kReductionCancelled
// once the user asked to stop.
int32_t FrameProgress(int32_t number, int32_t count) {
  ExportProgressBegin(1, 0);
  ShowProgressText(kStrProcessingFrame, number);
  Services().status->SetProgress(double(number), double(count));
  ExportProgressBegin(0, 1);
  return ProgressCancelled();
}

// The GIF of frames whose boxes' pixels (interleaved RGB) and coverage are
// given: one palette for all or one per frame, a loop record repeating
// `loop` times (none when negative). With `progress` the stages and frames
// are shown on the running progress display, and a cancel ends the build.
int32_t EncodeFrames(const std::vector<RenderedFrame>& frames, const std::vector<std::vector<uint8_t>>& rgb,
                     const std::vector<std::vector<uint8_t>>& mask, int32_t width, int32_t height,
                     const GifAnimationOptions& options, int32_t loop, bool progress,
                     std::unique_ptr<GifScreenRecord>* out) {
  const bool transparent = options.flags[kAnimTransparent] != 0;
  const bool ownPalettes = options.flags[kAnimOwnPalettes] != 0;
  std::unique_ptr<GifScreenRecord>& screen = *out;
  std::vector<FramePixels> reduced(frames.size());
  std::vector<uint8_t> sharedTable;
  uint32_t sharedColours = 0;
  if (!ownPalettes) {
    // One palette for all frames: every frame's pixels reduced together.
    std::vector<uint8_t> allRgb, allMask;
    for (size_t i = 0; i < frames.size(); ++i) {
      allRgb.insert(allRgb.end(), rgb[i].begin(), rgb[i].end());
      allMask.insert(allMask.end(), mask[i].begin(), mask[i].end());
    }
    FramePixels all;
    ExportReductionProgress steps(kAnimationPaletteTexts);
    if (progress) ExportProgressBegin(1, 1);
    const int32_t status = Reduce(allRgb, allMask, transparent, &all, progress ? &steps : nullptr);
    if (progress) ExportProgressBegin(0, 1);
    if (status != 0) return status;
    sharedColours = uint32_t(all.indexed.palette.size());
    sharedTable = PlanarTable(all.indexed.palette);
    size_t offset = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const size_t count = mask[i].size();
      reduced[i].indexed.indices.assign(all.indexed.indices.begin() + ptrdiff_t(offset),
                                        all.indexed.indices.begin() + ptrdiff_t(offset + count));
      reduced[i].transparentIndex = all.transparentIndex;
      offset += count;
    }
    screen = std::make_unique<GifScreenRecord>(
        uint16_t(width), uint16_t(height), uint8_t(0xF0 | GifTableSizeCode(sharedColours)), 0, 0, sharedTable.data());
  } else {
    screen = std::make_unique<GifScreenRecord>(uint16_t(width), uint16_t(height), 0x70, 0, 0, nullptr);
  }
  if (loop >= 0) screen->SetLoopRecord(std::make_unique<GifLoopRecord>(uint16_t(loop)));
  for (size_t i = 0; i < frames.size(); ++i) {
    if (progress) {
      if (int32_t e = FrameProgress(int32_t(i + 1), int32_t(frames.size()))) return e;
    }
    std::vector<uint8_t> ownTable;
    uint32_t colours = sharedColours;
    if (ownPalettes) {
      if (int32_t e = Reduce(rgb[i], mask[i], transparent, &reduced[i])) return e;
      colours = uint32_t(reduced[i].indexed.palette.size());
      ownTable = PlanarTable(reduced[i].indexed.palette);
    }
    std::unique_ptr<GifFrameRecord> frame;
    if (int32_t e = MakeFrame(frames[i].box, frames[i].delay, reduced[i].indexed.indices.data(), colours,
                              ownPalettes ? &ownTable : nullptr, options, reduced[i].transparentIndex, &frame)) {
      return e;
    }
    screen->AddFrame(std::move(frame), 0);
  }
  return 0;
}

int32_t BuildAndWrite(const GifAnimationOptions& options, FileSpec file) {
  // With Auto Crop the objects stay moved (and those off their pages
  // hidden) until every page is rendered.
  std::optional<AutoCrop> crop;
  Fixed extentWidth = 0, extentHeight = 0;
  if (options.flags[kAnimAutoCrop] != 0) {
    if (int32_t e = crop.emplace().Begin(&extentWidth, &extentHeight)) return e;
  } else {
    FixedRect extent{};
    if (int32_t e = Services().document->GetDocumentExtent(&extent)) return e;
    extentWidth = extent.right - extent.left;
    extentHeight = extent.bottom - extent.top;
  }
  const int32_t width = extentWidth >> 16, height = extentHeight >> 16;
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return -50;
  const bool transparent = options.flags[kAnimTransparent] != 0;
  const bool differential = options.flags[kAnimDifferential] != 0 && options.flags[kAnimErasePrevious] == 0;
  const int32_t pages = Services().page->GetPageCount();
  if (pages <= 0) return -50;

  std::vector<RenderedFrame> frames(static_cast<size_t>(pages));
  std::vector<uint8_t> previous;
  const bool slides = Services().document->GetLayoutType() == kLayoutSlides;
  {
    ExportRenderingScope rendering;
    for (int32_t i = 0; i < pages; ++i) {
      RenderedFrame& frame = frames[size_t(i)];
      const PageRef page = Services().page->GetPageByIndex(i + 1);
      if (int32_t e = RenderPage(page, width, height, options.flags[kAnimAntialias] != 0, &frame)) return e;
      frame.delay = FrameDelay(page, slides);
      if (differential) {
        if (previous.empty()) previous = frame.rgb;
        frame.box = FindChangedRect(frame.rgb.data(), previous.data(), transparent ? frame.mask.data() : nullptr, width,
                                    height);
      }
    }
  }
  crop.reset();

  std::vector<std::vector<uint8_t>> rgb(frames.size()), mask(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) CropFrame(frames[i], width, &rgb[i], &mask[i]);
  // A loop count of n plays n times: the loop record repeats n - 1 times.
  const int32_t loop = options.loopCount == 1 ? -1 : options.loopCount == 0 ? 0 : options.loopCount - 1;
  std::unique_ptr<GifScreenRecord> screen;
  const ProgressRecord record{0, 0, 100.0, 0.0, 1, 0, nullptr, 0};
  Services().status->BeginProgress(&record);
  int32_t error = EncodeFrames(frames, rgb, mask, width, height, options, loop, true, &screen);
  Services().status->EndProgress();
  return error != 0 ? error : WriteGif(*screen, file);
}

// The image's pixels as interleaved RGB and, when its last channel is a
// transparency, the coverage (alpha above 100 covers).
int32_t ImagePixels(const ImageDoc& image, std::vector<uint8_t>* rgb, std::vector<uint8_t>* mask, bool* masked) {
  ChannelService& channels = *Services().channel;
  const int32_t w = image.width, h = image.height;
  const size_t plane = size_t(w) * size_t(h);
  const int16_t colour = image.mode == kModeRGB ? 3 : 1;
  if (image.channelCount < colour || w <= 0 || h <= 0) return -50;
  rgb->assign(plane * 3, 0);
  const Rect32 all{0, 0, h, w};
  if (image.mode == kModeBitmap) {
    const int32_t rowBytes = (w + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * size_t(h));
    if (int32_t e = channels.GetChannelArea(image.channels[0].channel, &all, bits.data(), rowBytes, 0)) return e;
    for (size_t i = 0; i < plane; ++i) {
      const size_t r = i / size_t(w), c = i % size_t(w);
      const uint8_t v = (bits[r * size_t(rowBytes) + c / 8] >> (7 - c % 8)) & 1 ? 0 : 255;
      (*rgb)[i * 3] = (*rgb)[i * 3 + 1] = (*rgb)[i * 3 + 2] = v;
    }
  } else if (image.mode == kModeRGB) {
    for (int16_t p = 0; p < 3; ++p) {
      if (int32_t e = channels.ReadChannelRect(image.channels[p].channel, &all, rgb->data() + p, w * 3, 3)) return e;
    }
  } else if (image.mode == kModeGray || image.mode == kModeIndexed) {
    std::vector<uint8_t> samples(plane);
    if (int32_t e = channels.ReadChannelRect(image.channels[0].channel, &all, samples.data(), w, 1)) return e;
    const uint8_t* table = image.mode == kModeIndexed ? image.colorTable : nullptr;
    for (size_t i = 0; i < plane; ++i) {
      const uint8_t v = samples[i];
      (*rgb)[i * 3] = table ? table[v] : v;
      (*rgb)[i * 3 + 1] = table ? table[256 + v] : v;
      (*rgb)[i * 3 + 2] = table ? table[512 + v] : v;
    }
  } else {
    return kStatusModeNotWritable;
  }
  mask->assign(plane, 255);
  *masked = image.mode != kModeBitmap && image.channelCount > colour;
  if (*masked) {
    if (int32_t e = channels.ReadChannelRect(image.channels[image.channelCount - 1].channel, &all, mask->data(), w, 1))
      return e;
    for (uint8_t& a : *mask) a = a > 100 ? 255 : 0;
  }
  return 0;
}

}  // namespace

int32_t WriteFrameListGif(const std::vector<const ImageDoc*>& images, const std::vector<uint16_t>& delays,
                          const GifFrameListOptions& options, OutputPipe* pipe) {
  // An empty list, or images and delays that do not pair up, touch nothing.
  if (images.empty() || images.size() != delays.size() || pipe == nullptr) return -1;
  int32_t width = 0, height = 0;
  for (const ImageDoc* image : images) {
    if (image == nullptr) return -1;
    width = std::max(width, image->width);
    height = std::max(height, image->height);
  }
  if (width > 0xFFFF || height > 0xFFFF) return -50;
  std::vector<RenderedFrame> frames(images.size());
  std::vector<std::vector<uint8_t>> rgb(images.size()), mask(images.size());
  bool anyMask = false;
  for (size_t i = 0; i < images.size(); ++i) {
    const ImageDoc& image = *images[i];
    bool masked = false;
    if (int32_t e = ImagePixels(image, &rgb[i], &mask[i], &masked)) return e;
    anyMask = anyMask || masked;
    // Each frame keeps its size and, as far as the screen allows, its place.
    const int32_t top = std::clamp(image.bounds.top, 0, height - image.height);
    const int32_t left = std::clamp(image.bounds.left, 0, width - image.width);
    frames[i].box = {top, left, top + image.height, left + image.width};
    frames[i].delay = delays[i];
  }
  GifAnimationOptions flags{};
  flags.flags[kAnimTransparent] = anyMask ? 1 : 0;
  flags.flags[kAnimInterlaced] = options.interlaced != 0 ? 1 : 0;
  flags.flags[kAnimOwnPalettes] = options.ownPalettes != 0 ? 1 : 0;
  flags.flags[kAnimErasePrevious] = 1;
  std::unique_ptr<GifScreenRecord> screen;
  if (int32_t e =
          EncodeFrames(frames, rgb, mask, width, height, flags, int32_t(options.loopCount & 0xFFFF), false, &screen))
    return e;
  GifMemoryOutput bytes;
  if (int32_t e = screen->Write(&bytes)) return e;
  return ModuleHostProcs->WritePipeBytes(pipe, bytes.bytes.data(), uint32_t(bytes.bytes.size()));
}

Rect32 FindChangedRect(const uint8_t* current, uint8_t* previous, const uint8_t* mask, int32_t width, int32_t height) {
  Rect32 box{height, width, 0, 0};
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      const size_t i = size_t(r) * size_t(width) + size_t(c);
      if (std::memcmp(current + i * 3, previous + i * 3, 3) == 0) continue;
      if (mask != nullptr && mask[i] == 0) continue;
      box = {std::min(box.top, r), std::min(box.left, c), std::max(box.bottom, r + 1), std::max(box.right, c + 1)};
    }
  }
  std::memcpy(previous, current, size_t(width) * size_t(height) * 3);
  // Nothing changed: the frame keeps the full bounds.
  if (box.top > box.bottom || box.left > box.right) box = {0, 0, height, width};
  return box;
}

int32_t ExportAnimatedGif(FileSpec file, bool askOptions) {
  GifAnimationOptions options = kDefaultAnimationOptions;
  if (!ReplayedOptions(&options) && askOptions && !AskAnimationOptions(options)) return kStatusCancelled;
  int32_t error = 0;
  try {
    error = BuildAndWrite(options, file);
  } catch (const std::bad_alloc&) {
    error = -108;
  }
  ExportFormatOptions* current = GetCurrentExportOptions();
  if (error == 0 && current != nullptr && Services().action->IsRecording() != 0) {
    current->SetFormat(kCodeGifAnimation);
    if (void* block = current->Options(kCodeGifAnimation)) *static_cast<GifAnimationOptions*>(block) = options;
  }
  return error;
}

}  // namespace lm::rasterport
