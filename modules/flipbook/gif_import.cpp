#include "gif_import.h"

#include <string>
#include <vector>

#include "flipbook_ids.h"
#include "frame_composer.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "shell/file_request.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// An image of the picture's colours (`channel` 0..2) or its alpha (3).
int32_t NewImage(const FramePicture& picture, bool alpha, ImageDoc** out) {
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  const int16_t mode = alpha ? kModeGray : kModeRGB;
  if (int32_t e = images.NewImageDoc(mode, int32_t(picture.height), int32_t(picture.width), out)) return e;
  const Rect32 all{0, 0, int32_t(picture.height), int32_t(picture.width)};
  for (int16_t c = 0; c < (alpha ? 1 : 3); ++c) {
    Channel* channel = nullptr;
    int32_t e = images.GetImageChannel(*out, c, &channel);
    if (e == 0)
      e = channels.WriteChannelRect(channel, &all, picture.rgba.data() + (alpha ? 3 : c), int32_t(picture.width) * 4,
                                    4);
    if (e != 0) {
      images.DisposeImageDoc(*out);
      *out = nullptr;
      return e;
    }
  }
  return 0;
}

bool HasTransparency(const FramePicture& picture) {
  for (size_t i = 3; i < picture.rgba.size(); i += 4)
    if (picture.rgba[i] != 255) return true;
  return false;
}

// Frame `picture` as a paint object on the current layer at (top, left), in
// points at `dpi`.
int32_t PlaceFrame(const FramePicture& picture, int32_t left, int32_t top, int32_t dpi) {
  if (picture.width == 0 || picture.height == 0) return 0;
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  HeldSuite<ObjectTransparencySuite> transparency(kObjectTransparencySuiteName, 1);
  if (!paint) return kResultRefused;
  ImageDoc* image = nullptr;
  if (int32_t e = NewImage(picture, false, &image)) return e;
  const auto points = [dpi](int64_t pixels) { return Fixed(pixels * 72 * 65536 / dpi); };
  const FixedRect bounds{points(top), points(left), points(top + int64_t(picture.height)),
                         points(left + int64_t(picture.width))};
  ObjectRef object = kNoObject;
  if (int32_t e = paint->NewPaintObjectFromImage(&object, &bounds, image)) {
    Services().imageDoc->DisposeImageDoc(image);
    return e;
  }
  if (HasTransparency(picture) && transparency) {
    ImageDoc* mask = nullptr;
    if (int32_t e = NewImage(picture, true, &mask)) return e;
    if (int32_t e = transparency->SetTransparencyMask(object, mask, 0)) {
      Services().imageDoc->DisposeImageDoc(mask);
      return e;
    }
  }
  return 0;
}

}  // namespace

int32_t ImportGif(FileRecord& record) {
  FileSystemService* files = Services().fileSystem;
  PageService* pages = Services().page;
  char path[4096] = {};
  if (files == nullptr || pages == nullptr ||
      files->GetFileSpecName(record.fileSpec, path, int32_t(sizeof path)) != 0) {
    FailFileRequest(record, kFileFailed, "the file cannot be named");
    return 1;
  }
  std::vector<uint8_t> gif, block;
  int32_t status = ReadGifFile(path, &gif);
  if (status == 0) status = BuildObjectData(gif, &block);
  if (status == kNotAGif) {
    FailFileRequest(record, kFileFailed, "not a GIF file", 1);
    return 1;
  }
  if (status != 0) {
    FailFileRequest(record, kFileFailed, "the GIF cannot be read", int16_t(status));
    return 1;
  }
  const AnimatedGifData data(block);
  const int32_t dpi = Host().GetScreenResolution() > 0 ? Host().GetScreenResolution() : 72;
  const FixedRect extent{0, 0, Fixed(int64_t(data.Height()) * 72 * 65536 / dpi),
                         Fixed(int64_t(data.Width()) * 72 * 65536 / dpi)};
  // The pages are the extent's size too, so that each shows its frame whole.
  Services().document->SetDocumentExtent(&extent);
  Services().document->SetPageSize(extent.right, extent.bottom);
  // The frames' pages go before the document's own, which goes after.
  const int32_t before = pages->GetPageCount();
  const int32_t count = int32_t(data.FrameCount());
  status = pages->InsertPages(1, 0, count, 1, nullptr);
  FrameComposer frames(data);
  for (int32_t i = 1; status == 0 && i <= count; ++i) {
    FramePicture picture;
    int32_t left = 0, top = 0;
    pages->SetCurrentPage(pages->GetPageByIndex(i));
    if (!frames.NextOwnFrame(&picture, &left, &top)) break;
    status = PlaceFrame(picture, left, top, dpi);
  }
  pages->SetCurrentPage(pages->GetPageByIndex(1));
  if (status == 0 && before > 0 && pages->GetPageCount() == count + before) pages->DeletePages(count + 1, before);
  if (status != 0) {
    FailFileRequest(record, kFileFailed, "the frames cannot be placed", int16_t(status));
    return 1;
  }
  record.status = kFileDone;
  return 1;
}

}  // namespace lm::flipbook
