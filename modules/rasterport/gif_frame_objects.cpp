#include "gif_frame_objects.h"

#include "coders/gif_image_suite.h"
#include "format_tables.h"
#include "import_commands.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kGifFormatCode = 14;
// Frames of more pixels than this in all are not made into objects.
constexpr uint64_t kMostFramePixels = uint64_t(32) << 20;

void ReleaseFrameObject(uint32_t kind, void* data) {
  if (kind == kGifFrameDrawingObject) ModuleHostProcs->DisposeObject(ObjectRef(reinterpret_cast<intptr_t>(data)));
}

}  // namespace

int32_t DecodeGifFrameObjects(GifFileRef file, const GifFrameOptions* options, GifImage* image) {
  if (options->frameDataKind == kGifFrameNoData) return kGifOk;
  if (options->frameDataKind != kGifFrameDrawingObject) return kGifBadArgument;
  const uint32_t count = GifCountFrames(image);
  uint64_t pixels = 0;
  for (uint32_t i = 1; i <= count; ++i) {
    GifFrameInfo frame{};
    GifGetFrameInfo(image, i, &frame);
    pixels += uint64_t(frame.width) * frame.height;
  }
  // Until a frame has its object, the image must not dispose of one for it.
  for (uint32_t i = 1; i <= count; ++i) GifDetachFrameData(image, i);
  if (pixels > kMostFramePixels) return kGifNoMemory;
  const int32_t row = FindAcquireRowByFormat(kGifFormatCode);
  FileSystemService& files = *Services().fileSystem;
  FileSpec spec = 0;
  if (row < 0 || files.NewFileSpecFromPath(file, &spec) != 0) return kGifCannotOpen;
  const uint32_t first = options->firstFrame == 0 ? 1 : options->firstFrame;
  int32_t status = kGifOk;
  for (uint32_t i = 1; i <= count && status == kGifOk; ++i) {
    ObjectRef object = kNoObject;
    status = ReadImageObject(spec, row, first + i - 1, &object);
    if (status == kGifOk) SetGifFrameData(image, i, reinterpret_cast<void*>(intptr_t(object)));
  }
  files.DisposeFileSpec(spec);
  // On failure the suite disposes of the image and the objects made so far.
  return status == kGifOk || status < 0 ? status : kGifBadStructure;
}

void InstallGifFrameObjects() {
  SetGifFrameDecoder(&DecodeGifFrameObjects);
  SetGifFrameDataReleaser(&ReleaseFrameObject);
}

}  // namespace lm::rasterport
