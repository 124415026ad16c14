#include "coders/gif_image_suite.h"

#include <cstdio>
#include <new>
#include <vector>

#include "coders/gif_file.h"
#include "shell/guard.h"

namespace lm::rasterport {

struct GifImage {
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t frameDataKind = 0;
  std::vector<GifFrameInfo> frames;
};

namespace {

GifFrameDataReleaser gReleaser = nullptr;
GifFrameDecoder gDecoder = nullptr;

// The whole file, or an error when it cannot be read.
int32_t LoadFile(GifFileRef file, std::vector<uint8_t>* bytes) {
  if (!file) return kGifBadArgument;
  std::FILE* f = std::fopen(file, "rb");
  if (!f) return kGifCannotOpen;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? kGifEndOfFile : kGifOk;
}

int32_t ReadHeaderAndBlocks(GifInput* in, GifReadState* state) {
  if (int32_t e = ReadGifSignature(in)) return e;
  if (int32_t e = ReadGifVersion(in, state)) return e;
  if (int32_t e = ReadGifScreenDescriptor(in, state)) return e;
  return ReadGifBlocks(in, state);
}

}  // namespace

void SetGifFrameDataReleaser(GifFrameDataReleaser releaser) { gReleaser = releaser; }
void SetGifFrameDecoder(GifFrameDecoder decoder) { gDecoder = decoder; }

int32_t GifIsGifFile(GifFileRef file) {
  std::FILE* f = file ? std::fopen(file, "rb") : nullptr;
  if (!f) return 0;
  uint8_t sig[3];
  const size_t n = std::fread(sig, 1, 3, f);
  std::fclose(f);
  GifInput in(std::span<const uint8_t>(sig, n));
  return ReadGifSignature(&in) == kGifOk ? 1 : 0;
}

int32_t GifCountImages(GifFileRef file, uint32_t* count) {
  if (!count) return kGifBadArgument;
  std::vector<uint8_t> bytes;
  if (int32_t e = LoadFile(file, &bytes)) return e;
  GifInput in(bytes);
  GifReadState state;
  state.countOnly = 1;
  if (int32_t e = ReadHeaderAndBlocks(&in, &state)) return e;
  *count = state.imagesSeen;
  return kGifOk;
}

int32_t GifGetFrameImage(GifFileRef file, const GifFrameOptions* options, GifImage** out) {
  if (!out) return kGifBadArgument;
  *out = nullptr;
  if (!options) return kGifBadArgument;
  std::vector<uint8_t> bytes;
  if (int32_t e = LoadFile(file, &bytes)) return e;
  GifInput in(bytes);
  GifReadState state;
  state.frameDataKind = options->frameDataKind;
  state.extraOption = options->extra;
  state.firstFrame = options->firstFrame;
  state.lastFrame = options->lastFrame;
  // The screen size is known only after the descriptor.
  int32_t e = ReadGifSignature(&in);
  if (!e) e = ReadGifVersion(&in, &state);
  if (!e) e = ReadGifScreenDescriptor(&in, &state);
  if (!e) e = GifNewGifImage(&state.image, state.screenWidth, state.screenHeight, options->frameDataKind);
  if (!e) e = ReadGifBlocks(&in, &state);
  if (!e) {
    if (gDecoder) {
      e = gDecoder(file, options, state.image);
    } else if (options->frameDataKind != kGifFrameNoData) {
      e = kGifBadArgument;  // no frame decoding installed for that kind
    }
  }
  if (e) {
    GifDisposeGifImage(state.image, 1);
    return e;
  }
  *out = state.image;
  return kGifOk;
}

int32_t GifNotImplemented() { return kGifBadArgument; }

int32_t GifNewGifImage(GifImage** out, uint16_t width, uint16_t height, uint32_t frameDataKind) {
  if (!out) return kGifBadArgument;
  *out = nullptr;
  auto* image = new (std::nothrow) GifImage;
  if (!image) return kGifNoMemory;
  image->width = width;
  image->height = height;
  image->frameDataKind = frameDataKind;
  *out = image;
  return kGifOk;
}

int32_t GifInsertFrame(GifImage* image, uint32_t index, const GifFrameInfo* frame) {
  if (!image || !frame || frame->frameDataKind != image->frameDataKind) return kGifBadArgument;
  const uint32_t count = uint32_t(image->frames.size());
  if (index == 0 || index > count + 1) index = count + 1;
  try {
    image->frames.insert(image->frames.begin() + (index - 1), *frame);
  } catch (const std::bad_alloc&) {
    return kGifNoMemory;
  }
  return kGifOk;
}

uint32_t GifCountFrames(GifImage* image) { return image ? uint32_t(image->frames.size()) : 0; }

int32_t GifGetFrameInfo(GifImage* image, uint32_t index, GifFrameInfo* out) {
  if (!image || !out || index < 1 || index > image->frames.size()) return kGifBadArgument;
  *out = image->frames[index - 1];
  return kGifOk;
}

void GifDetachFrameData(GifImage* image, uint32_t index) {
  if (!image || image->frameDataKind == kGifFrameNoData || index < 1 || index > image->frames.size()) return;
  image->frames[index - 1].frameDataKind = kGifFrameNoData;
}

int32_t GifDisposeGifImage(GifImage* image, uint32_t disposeObjects) {
  if (!image) return kGifOk;
  for (const GifFrameInfo& f : image->frames) {
    const bool release = f.frameDataKind == kGifFrameImageDoc || f.frameDataKind == kGifFrameCapturedDrawing ||
                         (f.frameDataKind == kGifFrameDrawingObject && disposeObjects);
    if (release && gReleaser) gReleaser(f.frameDataKind, f.frameData);
  }
  delete image;
  return kGifOk;
}

uint16_t GifGetWidth(GifImage* image) { return image ? image->width : 0; }
uint16_t GifGetHeight(GifImage* image) { return image ? image->height : 0; }
uint32_t GifGetFrameDataKind(GifImage* image) { return image ? image->frameDataKind : 0; }

void FillGifImageSuite(GifImageSuite* suite) {
  *suite = GifImageSuite{Guarded<&GifIsGifFile>,       Guarded<&GifCountImages>,  Guarded<&GifGetFrameImage>,
                         Guarded<&GifNotImplemented>,  Guarded<&GifNewGifImage>,  Guarded<&GifInsertFrame>,
                         Guarded<&GifCountFrames>,     Guarded<&GifGetFrameInfo>, Guarded<&GifDetachFrameData>,
                         Guarded<&GifDisposeGifImage>, Guarded<&GifGetWidth>,     Guarded<&GifGetHeight>,
                         Guarded<&GifGetFrameDataKind>};
}

namespace {
GifImageSuite gSuite;
}

int32_t PublishGifImageSuite(const HostProcs& procs) {
  FillGifImageSuite(&gSuite);
  return procs.PublishSuite(kRasterPortOwner, kGifImageSuiteName, kGifImageSuiteVersion, 1, &gSuite,
                            kGifImageSuiteSlots * 4, nullptr);
}

int32_t RestoreGifImageSuite(const HostProcs& procs) {
  FillGifImageSuite(&gSuite);
  return procs.ReplaceSuiteFunctions(kRasterPortOwner, kGifImageSuiteName, kGifImageSuiteVersion, 1, &gSuite,
                                     kGifImageSuiteSlots * 4);
}

}  // namespace lm::rasterport
