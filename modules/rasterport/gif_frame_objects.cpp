#include "gif_frame_objects.h"

#include "coders/gif_image_suite.h"
#include "format_tables.h"
#include "import_commands.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kGifFormatCode = 14;
// Frames of more pixels than this in all are not decoded.
constexpr uint64_t kMostFramePixels = uint64_t(32) << 20;

// A capture is handed back to the host, which drops the picture it holds.
void ReleaseCapture(DrawingCapture capture) {
  if (MemBlock picture = ModuleHostProcs->GetCapturedDrawing(capture); picture != nullptr)
    ModuleHostProcs->FreeMemBlock(picture);
}

void ReleaseFrameData(uint32_t kind, void* data) {
  if (kind == kGifFrameDrawingObject) ModuleHostProcs->DisposeObject(ObjectRef(reinterpret_cast<intptr_t>(data)));
  // The frame's data is the image document or the capture it holds.
  if (kind == kGifFrameImageDoc && data != nullptr) Services().imageDoc->DisposeImageDoc(static_cast<ImageDoc*>(data));
  if (kind == kGifFrameCapturedDrawing && data != nullptr) ReleaseCapture(static_cast<DrawingCapture>(data));
}

// The image drawn into a new capture over its own size in points: the
// capture is the frame's picture (GetCapturedDrawing hands it over).
int32_t ImageDocToPicture(const ImageDoc& image, DrawingCapture* picture) {
  *picture = nullptr;
  HostProcs& host = *ModuleHostProcs;
  const DrawingCapture capture = host.NewDrawingCapture(0, 3);
  if (capture == nullptr) return kGifBadArgument;
  if (host.BeginDrawingCapture(capture, 0) != 0) {
    ReleaseCapture(capture);
    return kGifBadArgument;
  }
  const FixedRect rect{0, 0, IntToFixed(image.height), IntToFixed(image.width)};
  const int32_t drawn = host.DrawPictureInRect(&image, &rect);
  host.EndDrawingCapture(1);
  if (drawn != 0) {
    ReleaseCapture(capture);
    return kGifBadArgument;
  }
  *picture = capture;
  return kGifOk;
}

// The frame's transparent colour as the options ask: white in the palette,
// and (with the mask asked for) the mask the reading made as the last
// channel of the image. The mask is used up.
int32_t ApplyGifFrameTransparency(uint32_t flags, const GifFrameInfo& frame, ImageDoc& image, Channel*& mask) {
  if (flags == kGifTransparencyUntouched || !(frame.controlFlags & kGifControlTransparent)) return 0;
  if ((flags & kGifTransparentWhite) && image.colorTable != nullptr) {
    for (int plane = 0; plane < 3; ++plane) image.colorTable[plane * 256 + frame.transparentIndex] = 255;
  }
  if (!(flags & kGifTransparencyMask)) return 0;
  if (image.mode == kModeBitmap) {
    image.imageFlags |= kImageHasTransparency;
    return 0;
  }
  if (mask == nullptr || image.channelCount >= kMaxImageChannels) return 0;
  ChannelEntry& entry = image.channels[image.channelCount];
  entry.channel = mask;
  entry.channelNumber = image.nextChannelNumber++;
  image.channelCount = int16_t(image.channelCount + 1);
  image.lastIsTransparency = -1;
  image.imageFlags |= kImageHasTransparency;
  mask = nullptr;
  return 0;
}

}  // namespace

int32_t DecodeGifFrames(GifFileRef file, const GifFrameOptions* options, GifImage* image) {
  const uint32_t kind = options->frameDataKind;
  if (kind == kGifFrameNoData) return kGifOk;
  if (kind != kGifFrameDrawingObject && kind != kGifFrameImageDoc && kind != kGifFrameCapturedDrawing)
    return kGifBadArgument;
  const uint32_t count = GifCountFrames(image);
  uint64_t pixels = 0;
  for (uint32_t i = 1; i <= count; ++i) {
    GifFrameInfo frame{};
    GifGetFrameInfo(image, i, &frame);
    pixels += uint64_t(frame.width) * frame.height;
  }
  // Until a frame has its data, the image must not dispose of any for it.
  for (uint32_t i = 1; i <= count; ++i) GifDetachFrameData(image, i);
  if (pixels > kMostFramePixels) return kGifNoMemory;
  const int32_t row = FindAcquireRowByFormat(kGifFormatCode);
  FileSystemService& files = *Services().fileSystem;
  FileSpec spec = 0;
  if (row < 0 || files.NewFileSpecFromPath(file, &spec) != 0) return kGifCannotOpen;
  const uint32_t first = options->firstFrame == 0 ? 1 : options->firstFrame;
  // A range past the file's frames fails at the first frame it lacks.
  const uint32_t wanted =
      options->firstFrame == 0 || options->lastFrame < first ? count : options->lastFrame - first + 1;
  int32_t status = kGifOk;
  for (uint32_t i = 1; i <= wanted && status == kGifOk; ++i) {
    if (kind == kGifFrameDrawingObject) {
      ObjectRef object = kNoObject;
      status = ReadImageObject(spec, row, first + i - 1, &object);
      if (status == kGifOk) status = SetGifFrameData(image, i, reinterpret_cast<void*>(intptr_t(object)));
      if (status != kGifOk && object != kNoObject) ModuleHostProcs->DisposeObject(object);
      continue;
    }
    ImageDoc* document = nullptr;
    Channel* mask = nullptr;
    status = ReadImageDocument(spec, row, first + i - 1, &document, &mask);
    GifFrameInfo frame{};
    if (status == kGifOk) status = i <= count ? GifGetFrameInfo(image, i, &frame) : kGifBadStructure;
    if (status == kGifOk) status = ApplyGifFrameTransparency(options->extra, frame, *document, mask);
    if (kind == kGifFrameCapturedDrawing) {
      // The picture keeps what it needs of the document.
      DrawingCapture picture = nullptr;
      if (status == kGifOk) status = ImageDocToPicture(*document, &picture);
      if (status == kGifOk) status = SetGifFrameData(image, i, picture);
      if (status != kGifOk && picture != nullptr) ReleaseCapture(picture);
      if (document != nullptr) Services().imageDoc->DisposeImageDoc(document);
      document = nullptr;
    }
    if (status == kGifOk && document != nullptr) status = SetGifFrameData(image, i, document);
    if (status != kGifOk && document != nullptr) Services().imageDoc->DisposeImageDoc(document);
    if (mask != nullptr) Services().channel->DisposeChannel(mask);
  }
  files.DisposeFileSpec(spec);
  // On failure the suite disposes of the image and the frames made so far.
  return status == kGifOk || status < 0 ? status : kGifBadStructure;
}

void InstallGifFrameObjects() {
  SetGifFrameDecoder(&DecodeGifFrames);
  SetGifFrameDataReleaser(&ReleaseFrameData);
}

}  // namespace lm::rasterport
