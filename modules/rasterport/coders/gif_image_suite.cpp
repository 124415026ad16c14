#include "coders/gif_image_suite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "coders/gif_file.h"
#include "shell/guard.h"

namespace lm {

struct GifImage {
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t frameDataKind = 0;
  std::vector<GifFrameInfo> frames;
};

namespace rasterport {

namespace {

GifFrameDataReleaser gReleaser = nullptr;
GifFrameDecoder gDecoder = nullptr;

// The file's identity: a file of the same path, size and time is the same.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

bool Identify(GifFileRef file, FileIdentity* out) {
  struct stat info {};
  if (file == nullptr || ::stat(file, &info) != 0) return false;
  *out = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  return true;
}

// Where the frames of the last file read end, so that the frames of a long
// animation are read one by one without walking the file each time.
struct KnownFrames {
  std::string path;
  FileIdentity identity;
  size_t headerEnd = 0;
  std::vector<size_t> ends;  // the position after frame k's data, k from 1
};

KnownFrames& Known() {
  static KnownFrames known;
  return known;
}

// `size` bytes of the file from `from` appended to `bytes` (all of it for
// SIZE_MAX), or an error when they cannot be read.
int32_t LoadBytes(GifFileRef file, size_t from, size_t size, std::vector<uint8_t>* bytes) {
  if (!file) return kGifBadArgument;
  std::FILE* f = std::fopen(file, "rb");
  if (!f) return kGifCannotOpen;
  if (from != 0 && std::fseek(f, long(from), SEEK_SET) != 0) {
    std::fclose(f);
    return kGifEndOfFile;
  }
  const bool whole = size == SIZE_MAX;
  uint8_t buffer[65536];
  size_t n;
  while (size > 0 && (n = std::fread(buffer, 1, std::min(sizeof buffer, size), f)) > 0) {
    bytes->insert(bytes->end(), buffer, buffer + n);
    size -= n;
  }
  const bool failed = std::ferror(f) != 0 || (!whole && size != 0);
  std::fclose(f);
  return failed ? kGifEndOfFile : kGifOk;
}

int32_t LoadFile(GifFileRef file, std::vector<uint8_t>* bytes) { return LoadBytes(file, 0, SIZE_MAX, bytes); }

// Learns where the file's frames end (a walk of its blocks).
void LearnFrames(GifFileRef file, const FileIdentity& identity, const std::vector<uint8_t>& bytes) {
  KnownFrames& known = Known();
  known = KnownFrames{};
  GifInput in(bytes);
  GifReadState state;
  state.countOnly = 1;
  state.frameEnds = &known.ends;
  if (ReadGifSignature(&in) != kGifOk || ReadGifVersion(&in, &state) != kGifOk ||
      ReadGifScreenDescriptor(&in, &state) != kGifOk) {
    known.ends.clear();
    return;
  }
  known.headerEnd = in.position();
  ReadGifBlocks(&in, &state);  // frames up to a damaged block stay known
  known.path = file;
  known.identity = identity;
}

// The bytes that frames first to last need, with the number of frames before
// them: the header and those frames' blocks when the frames are known,
// else the whole file.
int32_t LoadFrames(GifFileRef file, uint32_t first, uint32_t last, std::vector<uint8_t>* bytes, uint32_t* before) {
  *before = 0;
  FileIdentity identity;
  if (!Identify(file, &identity)) return kGifCannotOpen;
  const KnownFrames& known = Known();
  if (first >= 1 && last >= first && known.path == file && known.identity == identity && last <= known.ends.size()) {
    const size_t from = first == 1 ? known.headerEnd : known.ends[first - 2];
    if (int32_t e = LoadBytes(file, 0, known.headerEnd, bytes)) return e;
    if (int32_t e = LoadBytes(file, from, known.ends[last - 1] - from, bytes)) return e;
    bytes->push_back(0x3B);
    *before = first - 1;
    return kGifOk;
  }
  if (int32_t e = LoadFile(file, bytes)) return e;
  LearnFrames(file, identity, *bytes);
  return kGifOk;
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

int32_t GifReadGif(GifFileRef file, uint32_t* count) {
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
  uint32_t before = 0;
  if (int32_t e = LoadFrames(file, options->firstFrame, options->lastFrame, &bytes, &before)) return e;
  GifInput in(bytes);
  GifReadState state;
  state.frameDataKind = options->frameDataKind;
  state.extraOption = options->extra;
  state.firstFrame = options->firstFrame;
  state.lastFrame = options->lastFrame;
  state.imagesSeen = before;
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

int32_t SetGifFrameData(GifImage* image, uint32_t index, void* data) {
  if (!image || index < 1 || index > image->frames.size()) return kGifBadArgument;
  image->frames[index - 1].frameData = data;
  image->frames[index - 1].frameDataKind = image->frameDataKind;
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
  *suite = GifImageSuite{Guarded<&GifIsGifFile>,       Guarded<&GifReadGif>,      Guarded<&GifGetFrameImage>,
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

}  // namespace rasterport
}  // namespace lm
