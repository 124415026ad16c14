#include "image_io_suite.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "animated_gif.h"
#include "coders/colour_reduction.h"
#include "coders/gif_file.h"
#include "coders/gif_image_suite.h"
#include "coders/jpeg_coder.h"
#include "coders/lzw.h"
#include "export_driver.h"
#include "export_image.h"
#include "export_preview_dialog.h"
#include "export_progress.h"
#include "image_errors.h"
#include "preview_item.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/status_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr int32_t kStrUntitledName = 8009;
constexpr int32_t kStrExportImageTitle = 8011;
constexpr int32_t kStrConfirmReplacement = 5005;
constexpr int32_t kNoMemory = -108;

struct ProgressCounters {
  int32_t nesting = 0;
  uint32_t total = 0;
  uint32_t step = 0;
} gProgress;

// The image's colour pixels, interleaved RGB (or one grey byte per pixel).
int32_t ReadPixels(const ImageDoc& image, bool grey, std::vector<uint8_t>* out, const Rect32* part = nullptr) {
  ChannelService& channels = *Services().channel;
  const Rect32 all = part != nullptr ? *part : Rect32{0, 0, image.height, image.width};
  if (all.top < 0 || all.left < 0 || all.bottom > image.height || all.right > image.width || all.bottom < all.top ||
      all.right < all.left)
    return kStatusBadImage;
  const size_t w = size_t(all.right - all.left), h = size_t(all.bottom - all.top);
  const int32_t planes = image.mode == kModeRGB && !grey ? 3 : 1;
  if (image.depth != 8 || image.channelCount < planes) return kStatusModeNotWritable;
  if (image.mode == kModeRGB) {
    out->assign(w * h * size_t(planes), 0);
    for (int32_t p = 0; p < planes; ++p) {
      if (channels.ReadChannelRect(image.channels[p].channel, &all, out->data() + p, int32_t(w) * planes, planes))
        return kStatusBadImage;
    }
    return 0;
  }
  std::vector<uint8_t> values(w * h);
  if (channels.ReadChannelRect(image.channels[0].channel, &all, values.data(), int32_t(w), 1)) return kStatusBadImage;
  if (grey) {
    *out = std::move(values);
    return 0;
  }
  out->assign(w * h * 3, 0);
  const uint8_t* table = image.mode == kModeIndexed ? image.colorTable : nullptr;
  for (size_t i = 0; i < values.size(); ++i) {
    const uint8_t v = values[i];
    uint8_t* rgb = &(*out)[i * 3];
    rgb[0] = table != nullptr ? table[v] : v;
    rgb[1] = table != nullptr ? table[256 + v] : v;
    rgb[2] = table != nullptr ? table[512 + v] : v;
  }
  return 0;
}

class PipeSink final : public jpeg::JpegSink {
 public:
  explicit PipeSink(OutputPipe* pipe) : pipe_(pipe) {}
  int16_t Put(const uint8_t* bytes, size_t count) override {
    return ModuleHostProcs->WritePipeBytes(pipe_, bytes, uint32_t(count));
  }

 private:
  OutputPipe* pipe_;
};

class JpegEncoder final : public WebImageEncoder {
 public:
  explicit JpegEncoder(std::unique_ptr<jpeg::JpegPreviewCoder> coder) : coder_(std::move(coder)) {}
  // The camera block is the image's packed camera record; its tags are not
  // unpacked here, so the file keeps its JFIF header.
  int32_t Write(OutputPipe* pipe, MemBlock) override {
    PipeSink sink(pipe);
    return coder_->Write(sink, nullptr);
  }

 private:
  std::unique_ptr<jpeg::JpegPreviewCoder> coder_;
};

class GifEncoder final : public WebImageEncoder {
 public:
  explicit GifEncoder(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int32_t Write(OutputPipe* pipe, MemBlock) override {
    return ModuleHostProcs->WritePipeBytes(pipe, bytes_.data(), uint32_t(bytes_.size()));
  }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

// An RGB image of the suite's own from planar or interleaved samples.
int32_t ImageFromPlanes(const PlanarImageRecord& planes, ImageDoc** out);
// The same from three planes wherever each lies, `rowStep` apart in each;
// `written` hears of each plane once the image holds it.
int32_t ImageFromThreePlanes(const uint8_t* const planes[3], int32_t width, int32_t height, int32_t columnStep,
                             int32_t rowStep, ImageDoc** out, const std::function<void(int32_t)>& written = {});

int32_t ImageFromSamples(const uint8_t* pixels, int32_t width, int32_t height, int32_t columnStep, int32_t planeStep,
                         ImageDoc** out) {
  PlanarImageRecord planes{};
  planes.width = width;
  planes.height = height;
  planes.channels = 3;
  planes.columnStep = columnStep;
  planes.rowStep = columnStep * width;
  planes.planeStep = planeStep;
  planes.pixels = const_cast<uint8_t*>(pixels);
  return ImageFromPlanes(planes, out);
}

// The decoded preview as an image: three planes one after another (a grey
// preview repeats its one plane).
// Each colour plane of the preview goes once the image holds it.
int32_t ImageFromJpegPreview(jpeg::JpegImage&& preview, ImageDoc** out) {
  const bool grey = preview.channels.size() == 1;
  const uint8_t* planes[3];
  for (size_t p = 0; p < 3; ++p) planes[p] = preview.channels[grey ? 0 : p].data();
  return ImageFromThreePlanes(planes, int32_t(preview.width), int32_t(preview.height), 1, int32_t(preview.width), out,
                              [&](int32_t p) {
                                if (!grey) std::vector<uint8_t>().swap(preview.channels[size_t(p)]);
                              });
}

// An indexed image's colours as the JPEG coder's three planes.
int32_t ReadIndexedJpegPlanes(const ImageDoc& image, jpeg::JpegImage* planes) {
  std::vector<uint8_t> pixels;
  if (int32_t status = ReadPixels(image, false, &pixels)) return status;
  const size_t count = size_t(image.width) * size_t(image.height);
  for (size_t p = 0; p < 3; ++p) {
    for (size_t i = 0; i < count; ++i) planes->channels[p][i] = pixels[i * 3 + p];
  }
  return 0;
}

// The parts of a preview build that the caller asked for (null: not made).
struct PreviewOutputs {
  WebImageEncoder** encoder = nullptr;
  uint32_t* size = nullptr;
  ImageDoc** preview = nullptr;
  ColorList* palette = nullptr;
  OctreeNode* histogram = nullptr;  // the image's colours, when counted already
};

int32_t MakeJpegEncoder(const ImageDoc& image, const JpegSettings& settings, const PreviewOutputs& out) {
  using jpeg::JpegImage;
  using jpeg::JpegImageMode;
  if (image.mode != kModeGray && image.mode != kModeRGB && image.mode != kModeIndexed) return kStatusModeNotWritable;
  const bool grey = image.mode == kModeGray;
  const JpegImageMode mode = grey ? JpegImageMode::kGrey : JpegImageMode::kRgb;
  JpegImage source;
  // The coder reads the channels' rows as it goes, so that the pixels are
  // not held twice; an indexed image's colours are looked up whole first.
  if (image.mode != kModeIndexed) {
    if (image.depth != 8 || image.channelCount < (grey ? 1 : 3)) return kStatusModeNotWritable;
    source.mode = mode;
    source.width = uint32_t(image.width);
    source.height = uint32_t(image.height);
    source.rows = [&image](size_t channel, uint32_t top, uint32_t count, uint8_t* rows) -> int32_t {
      const Rect32 band{int32_t(top), 0, int32_t(top + count), image.width};
      return Services().channel->ReadChannelRect(image.channels[channel].channel, &band, rows, image.width, 1) != 0
                 ? kStatusBadImage
                 : 0;
    };
  } else {
    source = JpegImage::Make(mode, uint32_t(image.width), uint32_t(image.height));
    if (int32_t status = ReadIndexedJpegPlanes(image, &source)) return status;
  }
  source.xResolution = uint32_t(image.horizontalResolution);
  source.yResolution = uint32_t(image.verticalResolution);
  jpeg::JpegSettings coding;
  coding.quality = settings.quality;
  coding.progressive = settings.progressive != 0;
  coding.optimized = settings.optimized != 0;
  coding.downsampling = settings.downsampling != 0;
  coding.smoothing = settings.smoothing;
  coding.includeExif = settings.includeExif != 0;
  std::unique_ptr<jpeg::JpegPreviewCoder> coder;
  std::optional<JpegImage> decoded;
  uint32_t size = 0;
  const int32_t status = jpeg::BuildJpegPreview(std::move(source), out.preview != nullptr ? &decoded : nullptr, coding,
                                                &coder, &size, out.preview != nullptr ? jpeg::kJpegBuildPreview : 0);
  if (status != 0) return status;
  if (coder == nullptr) return kStatusModeNotWritable;
  if (out.preview != nullptr && decoded.has_value()) {
    if (int32_t e = ImageFromJpegPreview(std::move(*decoded), out.preview)) return e;
  }
  if (out.size != nullptr) *out.size = size;
  if (out.encoder == nullptr) return 0;
  *out.encoder = new (std::nothrow) JpegEncoder(std::move(coder));
  return *out.encoder != nullptr ? 0 : kNoMemory;
}

// The first entry of the palette list marked transparent (flag 1), or -1.
int32_t MarkedTransparentColour(const ColorList* palette, const std::vector<Rgb8>& reduced) {
  if (palette == nullptr) return -1;
  for (uint32_t i = 0; i < palette->Count(); ++i) {
    const auto* colour = static_cast<const ColorDataObject*>(palette->At(i));
    if (colour->Flag() != 1) continue;
    for (size_t k = 0; k < reduced.size(); ++k) {
      const Rgb8 c = reduced[k];
      if (c.r == colour->Red() && c.g == colour->Green() && c.b == colour->Blue()) return int32_t(k);
    }
  }
  return -1;
}

// Replaces the list's colours by the palette's, in palette order.
int32_t FillPaletteList(const std::vector<Rgb8>& reduced, ColorList* list) {
  if (list->Count() != 0) list->RemoveRange(0, list->Count() - 1, true, nullptr);
  for (const Rgb8& c : reduced) {
    auto* colour = new (std::nothrow) ColorDataObject();
    if (colour == nullptr) return kNoMemory;
    colour->SetRgb(c.r, c.g, c.b);
    if (list->Append(colour) != 0) {
      delete colour;
      return kNoMemory;
    }
  }
  return 0;
}

// The preview's fourth channel: 255 where the GIF shows a pixel, 0 where
// its transparent entry lets the pane's checkerboard through.
int32_t AddVisibilityMask(const std::vector<uint8_t>& visible, ImageDoc* preview) {
  Channel* channel = nullptr;
  if (int32_t e = Services().imageDoc->AddChannel(preview, &channel)) return e;
  Services().imageDoc->SetChannelName(preview, int16_t(preview->channelCount - 1), kVisibilityMaskName);
  const Rect32 all{0, 0, preview->height, preview->width};
  return Services().channel->WriteChannelRect(channel, &all, visible.data(), preview->width, 1);
}

int32_t MakeGifEncoder(const ImageDoc& image, const GifSettings& settings, const PreviewOutputs& out) {
  if (image.mode != kModeGray && image.mode != kModeRGB && image.mode != kModeIndexed) return kStatusModeNotWritable;
  std::vector<uint8_t> rgb;
  if (int32_t status = ReadPixels(image, false, &rgb)) return status;
  const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
  const uint32_t kind = settings.palette >= 1 && settings.palette <= 4 ? uint32_t(settings.palette) : kPaletteAdaptive;
  IndexedImage reduced;
  const float dither = settings.dither != 0 ? std::clamp(settings.ditherAmount, 0.0f, 1.0f) : 0.0f;
  ExportReductionProgress progress(kGifReductionTexts);
  if (int32_t status = ReduceImageColours(rgb.data(), w, h, size_t(w) * 3, kind, uint32_t(settings.MaxColors()),
                                          &reduced, &progress, dither, out.histogram)) {
    return status;
  }
  if (settings.optimized != 0) reduced.indices = RemoveStrayPixels(reduced.indices, w, h);
  int32_t transparent = MarkedTransparentColour(out.palette, reduced.palette);
  // A channel as the transparency: its clear pixels take one more entry.
  std::vector<uint8_t> visible;
  if (const int8_t channel =
          settings.transparency != 0 ? FindChannelIndex(uint32_t(settings.transparency), &image) : -1;
      channel >= 0) {
    std::vector<uint8_t> coverage(size_t(w) * h);
    const Rect32 all{0, 0, int32_t(h), int32_t(w)};
    if (int32_t e =
            Services().channel->ReadChannelRect(image.channels[channel].channel, &all, coverage.data(), int32_t(w), 1))
      return e;
    // Alpha up to 100 reads as clear, as the preview shows it.
    if (const int32_t entry = AddTransparentEntry(coverage, &reduced, kGifVisibleAlpha); entry >= 0) {
      transparent = entry;
      visible.resize(coverage.size());
      for (size_t i = 0; i < coverage.size(); ++i) visible[i] = reduced.indices[i] == entry ? 0 : 255;
    }
  }
  if (out.palette != nullptr) {
    if (int32_t e = FillPaletteList(reduced.palette, out.palette)) return e;
  }
  if (out.preview != nullptr) {
    for (size_t i = 0; i < reduced.indices.size(); ++i) {
      const Rgb8 c = reduced.palette[reduced.indices[i]];
      rgb[i * 3] = c.r, rgb[i * 3 + 1] = c.g, rgb[i * 3 + 2] = c.b;
    }
    if (int32_t e = ImageFromSamples(rgb.data(), int32_t(w), int32_t(h), 3, 1, out.preview)) return e;
    if (!visible.empty()) {
      if (int32_t e = AddVisibilityMask(visible, *out.preview)) {
        Services().imageDoc->DisposeImageDoc(*out.preview);
        *out.preview = nullptr;
        return e;
      }
    }
  }
  if (out.encoder == nullptr && out.size == nullptr) return 0;
  const bool interlaced = settings.interlaced != 0;
  const std::vector<uint8_t> indices = interlaced ? InterlacedRows(reduced.indices, w, h) : reduced.indices;
  const uint32_t colours = uint32_t(reduced.palette.size());
  const uint8_t codeSize = GifMinimumCodeSize(colours);
  std::vector<uint8_t> data(LzwGifWorstCaseBytes(uint32_t(indices.size())));
  uint32_t length = 0;
  if (int32_t status = LzwEncodeGif(indices.data(), int32_t(indices.size()), data.data(), uint32_t(data.size()),
                                    &length, codeSize, 1, kLzwLsbFirst)) {
    return status;
  }
  std::vector<uint8_t> triples;
  for (const Rgb8& c : reduced.palette) triples.insert(triples.end(), {c.r, c.g, c.b});
  const std::vector<uint8_t> planes = GifPlanarTable(triples);
  GifScreenRecord screen(uint16_t(w), uint16_t(h), uint8_t(kGifTablePresent | GifTableSizeCode(colours)), 0, 0,
                         planes.data());
  auto frame = std::make_unique<GifFrameRecord>(0, 0, uint16_t(w), uint16_t(h), uint8_t(interlaced ? kGifInterlace : 0),
                                                length, codeSize, data.data(), nullptr);
  if (transparent >= 0) frame->SetControlRecord(std::make_unique<GifControlRecord>(0, 1, uint8_t(transparent)));
  screen.AddFrame(std::move(frame), 0);
  GifMemoryOutput written;
  if (int32_t status = screen.Write(&written)) return status;
  if (out.size != nullptr) *out.size = uint32_t(written.bytes.size());
  if (out.encoder == nullptr) return 0;
  *out.encoder = new (std::nothrow) GifEncoder(std::move(written.bytes));
  return *out.encoder != nullptr ? 0 : kNoMemory;
}

const char* WebExtensionOfKind(uint32_t kind) { return kind == kWebImageJpeg ? "jpg" : "gif"; }

// True when the path already ends in an extension of the kind's format
// (".jpe" and ".jpeg" are JPEG files as much as ".jpg"), in any letter case.
bool HasExtensionOfKind(const std::string& path, uint32_t kind) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const char* const jpeg[] = {"jpg", "jpe", "jpeg"};
  const char* const gif[] = {"gif"};
  for (const char* extension : kind == kWebImageJpeg ? std::span<const char* const>(jpeg) : std::span(gif))
    if (strcasecmp(path.c_str() + dot + 1, extension) == 0) return true;
  return false;
}

bool PathExists(FileSpec file) {
  int32_t status = 0;
  return Services().fileSystem->FileExists(file, &status) == 1;
}

// Asks for the file to write; 0 with *chosen, kStatusCancelled, or an error.
int32_t ChooseWebExportFile(const char* defaultName, int32_t titleId, FileSpec* chosen) {
  FileDialogRequest dialog{};
  dialog.defaultName = defaultName;
  dialog.prompt = ToolString().FromResource(titleId).Text();
  const int32_t error = Services().fileSystem->SaveFileDialog(&dialog, chosen);
  if (error == -129 || error == kStatusCancelled) return kStatusCancelled;
  return error;
}

int32_t WriteToFile(WebImageEncoder& encoder, const ImageDoc& image, const WebSettings& settings, FileSpec file,
                    uint32_t outputWord) {
  const HostProcs& host = *ModuleHostProcs;
  const uint32_t kind = settings.Kind();
  Services().fileSystem->SetFileCreatorAndType(file, FourCC("QZX8"),
                                               kind == kWebImageJpeg ? FourCC("JPEG") : FourCC("GIFf"));
  OutputPipe* pipe = nullptr;
  int32_t error = host.OpenFileOutputPipe(file, &pipe, outputWord);
  if (error != 0) return error;
  MemBlock exif = nullptr;
  const uint32_t owner = FourCC("QZX5"), exifKind = FourCC("EXIF");
  if (kind == kWebImageJpeg && static_cast<const JpegSettings&>(settings).includeExif != 0 &&
      image.taggedData != nullptr && host.HasTaggedData(image.taggedData, owner, exifKind, 1) != 0) {
    const uint32_t size = host.GetTaggedDataSize(image.taggedData, owner, exifKind, 1);
    error = host.NewMemBlock(&exif, size);
    if (error == 0) error = host.GetTaggedData(image.taggedData, owner, exifKind, 1, exif);
  }
  if (error == 0) error = encoder.Write(pipe, exif);
  if (exif != nullptr) host.FreeMemBlock(exif);
  error = host.FinishOutputPipe(pipe, int16_t(error));
  host.CloseOutputPipe(pipe);
  return error;
}

int32_t WriteToMemory(WebImageEncoder& encoder, MemBlock* memory, uint32_t* length) {
  const HostProcs& host = *ModuleHostProcs;
  OutputPipe* pipe = nullptr;
  int32_t error = host.OpenMemoryOutputPipe(&pipe, memory);
  if (error != 0) return error;
  error = encoder.Write(pipe, nullptr);
  if (length != nullptr) *length = host.GetOutputPipePosition(pipe);
  error = host.FinishOutputPipe(pipe, int16_t(error));
  host.CloseMemoryOutputPipe(pipe);
  return error;
}

// An RGB image of the suite's own holding the pixels of a planar source.
int32_t ImageFromPlanes(const PlanarImageRecord& planes, ImageDoc** out) {
  *out = nullptr;
  if (planes.pixels == nullptr || planes.channels != 3) return kStatusBadImage;
  const uint8_t* starts[3];
  for (int32_t p = 0; p < 3; ++p) starts[p] = planes.pixels + ptrdiff_t(p) * planes.planeStep;
  return ImageFromThreePlanes(starts, planes.width, planes.height, planes.columnStep, planes.rowStep, out);
}

int32_t ImageFromThreePlanes(const uint8_t* const planes[3], int32_t width, int32_t height, int32_t columnStep,
                             int32_t rowStep, ImageDoc** out, const std::function<void(int32_t)>& written) {
  *out = nullptr;
  if (width <= 0 || height <= 0 || columnStep < 1 || rowStep < int64_t(columnStep) * (width - 1) + 1)
    return kStatusBadImage;
  if (int64_t(width) * height > kMostExportPixels) return kStatusTooLarge;
  ImageDocService& images = *Services().imageDoc;
  ImageDoc* image = nullptr;
  if (int32_t e = images.NewImageDoc(kModeRGB, height, width, &image)) return e;
  images.SetHorizontalResolution(image, IntToFixed(72));
  images.SetVerticalResolution(image, IntToFixed(72));
  const Rect32 all{0, 0, height, width};
  for (int32_t p = 0; p < 3; ++p) {
    if (int32_t e =
            Services().channel->WriteChannelRect(image->channels[p].channel, &all, planes[p], rowStep, columnStep)) {
      images.DisposeImageDoc(image);
      return e;
    }
    if (written) written(p);
  }
  *out = image;
  return 0;
}

int32_t SuiteExportImage(void* source, WebImageOptions* options, FileSpec file, MemBlock* memory, uint32_t flags,
                         int32_t* recognized, uint32_t* length) {
  if (options == nullptr || options->words[kWebWordTag] != kWebImageOptionsTag) return 0;
  if (recognized != nullptr) *recognized = 1;
  const uint32_t kind = options->words[kWebWordKind];
  if (kind != kWebImageJpeg && kind != kWebImageGif) {
    if (recognized != nullptr) *recognized = 0;
    StoreSettingsInOptions(nullptr, kind, options);
    return -1;
  }
  WebSettings* settings = SettingsFromOptions(*options);
  if (settings == nullptr) return kNoMemory;
  int32_t error = 0;
  ImageDoc* image = nullptr;
  ImageDoc* made = nullptr;
  if ((flags & kImageIoSourceIsPixelMap) != 0) {
    if (source != nullptr) error = ImageFromPlanes(*static_cast<const PlanarImageRecord*>(source), &made);
    image = made;
  } else if (source != nullptr) {
    image = *static_cast<ImageDoc**>(source);
  }
  if (error == 0 && image != nullptr) error = ExportWebImage(image, &settings, file, memory, flags, 0, length);
  if (made != nullptr) Services().imageDoc->DisposeImageDoc(made);
  StoreSettingsInOptions(settings, settings != nullptr ? settings->Kind() : kind, options);
  delete settings;
  return error;
}

int32_t SuiteRenderObjects(ImageDoc* image, uint32_t*, void*, uint32_t* sizeEstimate, WebImageSettings* settings,
                           WebImageEncoder** encoder, uint32_t, uint32_t, uint32_t flags) {
  StatusService& status = *Services().status;
  const bool progress = (flags & kImageIoShowProgress) != 0;
  if (progress) {
    const ProgressRecord record{0, 0, 100.0, 0.0, 1, 0, nullptr, 0};
    status.BeginProgress(&record);
    ExportProgressBegin(1, 1);
  }
  const int32_t error = RenderObjectsToWebImage(image, reinterpret_cast<WebSettings*>(settings), encoder, sizeEstimate);
  if (progress) {
    status.EndProgress();
    ExportProgressBegin(0, 1);
  }
  return error;
}

// Image i of the images block with the low 16 bits of value i as its delay.
int32_t SuiteExportObjectList(MemBlock images, MemBlock values, const void* options, OutputPipe* output) {
  const HostProcs& host = *ModuleHostProcs;
  if (images == nullptr || values == nullptr || output == nullptr) return -1;
  const uint32_t count = host.GetBlockSize(images) / sizeof(ImageDoc*);
  if (count == 0 || host.GetBlockSize(values) / 4 != count) return -1;
  std::vector<const ImageDoc*> list(count);
  std::vector<uint16_t> delays(count);
  std::memcpy(list.data(), images, count * sizeof(ImageDoc*));
  for (uint32_t i = 0; i < count; ++i) delays[i] = uint16_t(static_cast<const uint32_t*>(values)[i] & 0xFFFF);
  GifFrameListOptions given{};
  if (options != nullptr) std::memcpy(&given, options, sizeof given);
  try {
    return WriteFrameListGif(list, delays, given, output);
  } catch (const std::bad_alloc&) {
    return -108;
  }
}

}  // namespace

int32_t ReadImageRgb(const ImageDoc& image, std::vector<uint8_t>* rgb, const Rect32* part) {
  return ReadPixels(image, false, rgb, part);
}

std::vector<uint8_t> InterlacedRows(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height) {
  std::vector<uint8_t> out;
  out.reserve(indices.size());
  static constexpr uint32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (uint32_t y = kStart[pass]; y < height; y += kStep[pass]) {
      out.insert(out.end(), indices.begin() + ptrdiff_t(size_t(y) * width),
                 indices.begin() + ptrdiff_t(size_t(y + 1) * width));
    }
  }
  return out;
}

void ExportProgressBegin(int32_t enter, int32_t reset) {
  gProgress.nesting += enter != 0 ? 1 : -1;
  if (reset != 0) gProgress.total = gProgress.step = 0;
}
bool ExportProgressActive() { return gProgress.nesting > 0; }
void SetExportProgressTotal(uint32_t total) { gProgress.total = total; }
uint32_t ExportProgressTotal() { return gProgress.total; }
uint32_t NextExportProgressStep() { return ++gProgress.step; }
uint32_t ExportProgressStep() { return gProgress.step; }

int32_t RenderObjectsToWebImage(ImageDoc* image, WebSettings* settings, WebImageEncoder** encoder,
                                uint32_t* sizeEstimate) {
  if (encoder == nullptr) return -1;
  *encoder = nullptr;
  if (image == nullptr || settings == nullptr) return -1;
  const PreviewOutputs out{encoder, sizeEstimate, nullptr, nullptr};
  if (settings->Kind() == kWebImageJpeg)
    return MakeJpegEncoder(*image, static_cast<const JpegSettings&>(*settings), out);
  if (settings->Kind() == kWebImageGif) return MakeGifEncoder(*image, static_cast<const GifSettings&>(*settings), out);
  return -1;
}

int32_t CountSourceColors(const ImageDoc& image, std::unique_ptr<OctreeNode>* histogram) {
  std::vector<uint8_t> rgb;
  if (image.mode != kModeGray && image.mode != kModeRGB && image.mode != kModeIndexed) return kStatusModeNotWritable;
  if (int32_t status = ReadPixels(image, false, &rgb)) return status;
  auto root = std::make_unique<OctreeNode>(0xFF);
  uint32_t colours = 0;
  if (int32_t e = CountImageColors(root.get(), rgb.data(), uint32_t(image.width), uint32_t(image.height),
                                   size_t(image.width) * 3, &colours))
    return e;
  *histogram = std::move(root);
  return 0;
}

int32_t BuildWebPreview(ImageDoc* source, ImageDoc** preview, ColorList* palette, uint32_t* size,
                        const WebSettings* settings, WebImageEncoder** encoder, uint32_t flags, OctreeNode* histogram) {
  if (preview != nullptr) *preview = nullptr;
  if (encoder != nullptr) *encoder = nullptr;
  if (source == nullptr || settings == nullptr) return -1;
  const uint32_t kind = settings->Kind();
  if (kind != kWebImageJpeg && kind != kWebImageGif) return -1;
  PreviewOutputs out;
  const bool makeEncoder = (flags & kPreviewMakeEncoder) != 0;
  out.encoder = makeEncoder ? encoder : nullptr;
  out.size = makeEncoder ? size : nullptr;
  // A GIF build answers its mapped image also when only the transparency changed.
  const bool image =
      (flags & kPreviewMakeImage) != 0 || (kind == kWebImageGif && (flags & kPreviewTransparencyOnly) != 0);
  out.preview = image ? preview : nullptr;
  StatusService& status = *Services().status;
  const bool progress = (flags & kPreviewShowProgress) != 0;
  if (progress) {
    const ProgressRecord record{0, 0, 100.0, 0.0, 1, 0, nullptr, 0};
    status.BeginProgress(&record);
    ExportProgressBegin(1, 1);
  }
  int32_t error = 0;
  try {
    if (kind == kWebImageJpeg) {
      error = MakeJpegEncoder(*source, static_cast<const JpegSettings&>(*settings), out);
    } else {
      out.palette = palette;
      out.histogram = histogram;
      error = MakeGifEncoder(*source, static_cast<const GifSettings&>(*settings), out);
    }
  } catch (const std::bad_alloc&) {
    error = kNoMemory;
  }
  if (progress) {
    status.EndProgress();
    ExportProgressBegin(0, 1);
  }
  if (error != 0) {
    if (preview != nullptr && *preview != nullptr) Services().imageDoc->DisposeImageDoc(*preview);
    if (preview != nullptr) *preview = nullptr;
    if (encoder != nullptr) {
      delete *encoder;
      *encoder = nullptr;
    }
  }
  return error;
}

std::string ReplaceExtension(const std::string& path, const char* extension) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  const std::string old = path.substr(dot + 1);
  std::string replaced;
  for (size_t i = 0; extension[i] != '\0'; ++i) {
    const bool upper = i < old.size() && std::isupper(static_cast<unsigned char>(old[i]));
    const auto c = static_cast<unsigned char>(extension[i]);
    replaced += char(upper ? std::toupper(c) : std::tolower(c));
  }
  return path.substr(0, dot + 1) + replaced;
}

int32_t ExportWebImage(ImageDoc* image, WebSettings** settingsHolder, FileSpec file, MemBlock* memory, uint32_t flags,
                       uint32_t, uint32_t* length, WebImageEncoder* encoded) {
  WebSettings* settings = settingsHolder != nullptr ? *settingsHolder : nullptr;
  if (settings == nullptr || (settings->Kind() != kWebImageJpeg && settings->Kind() != kWebImageGif)) return -1;
  if (image == nullptr) return 0;
  // An export that asks for the preview lets the user pick the settings (and
  // writes, when it writes, the file the chosen pane shows); Cancel ends it.
  std::unique_ptr<WebImageEncoder> chosen;
  if ((flags & kImageIoPreviewDialog) != 0 && encoded == nullptr) {
    ExportPreviewRequest request;
    request.kind = settings->Kind();
    request.settings = settings;
    request.source = image;
    const bool exported = RunExportPreviewDialog(&request) != 0;
    chosen.reset(request.encoder);
    settings = static_cast<WebSettings*>(request.settings);
    *settingsHolder = settings;
    if (!exported) return kStatusCancelled;
    encoded = chosen.get();
  }
  uint32_t encoderFlags = (flags & kImageIoShowProgress) != 0 ? 40 : 8;
  if ((flags & kImageIoEncoder64) != 0) encoderFlags |= 64;
  WebImageEncoder* encoder = encoded;
  uint32_t word = 0;
  int32_t error = 0;
  if (encoded == nullptr)
    error = SuiteRenderObjects(image, &word, nullptr, length, reinterpret_cast<WebImageSettings*>(settings), &encoder,
                               0, 0, encoderFlags);
  const uint32_t kind = settings->Kind();
  const char* extension = WebExtensionOfKind(kind);
  FileSystemService& files = *Services().fileSystem;
  FileSpec madeHere = 0;
  if (encoder != nullptr && error == 0) {
    if (file != 0 && (flags & kImageIoWriteFile) != 0) {
      char path[256] = {};
      files.GetFileSpecPath(file, path, sizeof path);
      // The file keeps the name the user gave when that names the format.
      const std::string replaced =
          HasExtensionOfKind(path, kind) ? std::string(path) : ReplaceExtension(path, extension);
      if (replaced != path) {
        files.SetFileSpecPath(file, replaced.c_str());
        if (PathExists(file)) {
          char name[256] = {};
          files.SplitPathText(replaced.c_str(), nullptr, 0, name, sizeof name, nullptr, 0);
          char defaultName[300] = {};
          std::snprintf(defaultName, sizeof defaultName, "%s.%s", name, extension);
          error = ChooseWebExportFile(defaultName, kStrConfirmReplacement, &madeHere);
          file = madeHere;
          // A cancelled replacement writes nothing, as asked.
          if (error == kStatusCancelled) error = 0;
        }
      }
    }
    if (file != 0 && (flags & kImageIoWriteFile) != 0 && error == 0) {
      error = WriteToFile(*encoder, *image, *settings, file, 0);
    } else if ((flags & kImageIoWriteMemory) != 0 && (flags & kImageIoWriteFile) == 0 && memory != nullptr) {
      error = WriteToMemory(*encoder, memory, length);
    }
    if (madeHere != 0) files.DisposeFileSpec(madeHere);
  }
  if (encoder != encoded) delete encoder;
  return error;
}

void FillImageInOutSuiteTable(ImageInOutSuite* table) {
  table->ExportImage = Guarded<&SuiteExportImage>;
  table->RenderObjects = Guarded<&SuiteRenderObjects>;
  table->ExportObjectList = Guarded<&SuiteExportObjectList>;
}

int32_t PublishImageInOutSuite() {
  ImageInOutSuite table{};
  FillImageInOutSuiteTable(&table);
  void* reference = nullptr;
  return ModuleHostProcs->PublishSuite(kRasterPortOwner, kImageInOutSuiteName, kImageInOutSuiteVersion, 1, &table,
                                       3 * 4, &reference);
}

}  // namespace lm::rasterport
