#include "psd_import.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "psd_reader.h"
#include "psd_state.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

Fixed PixelsToPoints(int32_t pixels, Fixed resolution) {
  return Fixed(double(pixels) / (double(resolution) / 65536.0) * 72.0 * 65536.0);
}

// The first extra channel is the transparency. The merged image's colours
// are already composed over white in the file, as paint objects keep them,
// so they are taken as they are.
void MarkTransparency(ImageDoc& image) {
  const int16_t colours = Host().GetModeChannelCount(image.mode);
  if (image.mode == kModeBitmap || image.channelCount <= colours) return;
  image.imageFlags |= kImageHasTransparency;
  image.lastIsTransparency = -1;
}

const char* Reason(int16_t status, const char* refusal) {
  if (refusal != nullptr && (status == kPsdNotReadable || status == kPsdCannotHold || status == -1)) return refusal;
  switch (status) {
    case kPsdNotReadable: return "not a readable Photoshop document";
    case kPsdCannotHold: return "an image kind the host cannot hold (a sample depth, size or resolution out of range)";
    case -1: return "a header or resolution field is out of range";
    case -39: return "the file ends early";
    case -108: return "out of memory";
    default: return "the file could not be read";
  }
}

}  // namespace

void ImportPhotoshopFile(FileRecord& record) {
  ModuleState& state = State();
  PsdReadState read;
  InitPsdReadState(read);
  int16_t status = 0;
  {
    ProgressScope progress(TextWithName(14386, "Photoshop...").c_str());
    status = progress.status();
    if (status == 0)
      status = PsdOpenAndRead(read, state.cancelTestEnabled != 0 ? progress.suite() : nullptr, record.fileSpec);
  }
  ImageDoc* image = read.image;
  ImageDocService& images = *Services().imageDoc;
  if (status == 0 && read.mode == kModeIndexed) status = int16_t(images.SetColorTable(image, read.palette));
  if (status == 0) {
    images.SetHorizontalResolution(image, read.hRes);
    images.SetVerticalResolution(image, read.vRes);
    images.SetThirdResolution(image, read.hRes);
    if (read.mergedHasTransparency != 0) MarkTransparency(*image);
  }
  PaintObjectSuite* paint = nullptr;
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  void* table = nullptr;
  if (status == 0 && broker != nullptr && broker->AcquireSuite(kPaintObjectSuiteName, 1, &table) == 0)
    paint = static_cast<PaintObjectSuite*>(table);
  if (status == 0 && paint == nullptr) status = -1;
  if (status == 0) {
    const FixedRect bounds{0, 0, PixelsToPoints(image->height, read.vRes), PixelsToPoints(image->width, read.hRes)};
    ObjectRef object = kNoObject;
    status = int16_t(paint->NewPaintObjectFromImage(&object, &bounds, image));
    if (status == 0) image = nullptr;  // the object owns it
  }
  if (paint != nullptr) broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  if (image != nullptr) images.DisposeImageDoc(image);
  if (status == 0) {
    record.status = kFileDone;
    return;
  }
  char reason[256];
  std::snprintf(reason, sizeof reason, "%s (error %d)", Reason(status, read.refusal), status);
  FailFileRequest(record, status == kStatusCancelled ? kFileCancelled : kFileFailed, reason, status);
}

}  // namespace lm::photolayers
