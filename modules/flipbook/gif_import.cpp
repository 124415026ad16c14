#include "gif_import.h"

#include <string>
#include <vector>

#include "flipbook_ids.h"
#include "frame_objects.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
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
  // Each frame's object goes from the layer it was made on to its page.
  if (status == 0)
    status = TakeFrameObjects(path, uint32_t(count), [pages](uint32_t i, const GifFrameInfo&, ObjectRef object) {
      ObjectPosition position{};
      if (pages->GetObjectPosition(object, &position) != 0 || pages->RemoveObjectAt(&position) != 0) return -1;
      pages->SetCurrentPage(pages->GetPageByIndex(int32_t(i)));
      return pages->PlaceObjectAt(nullptr, object);
    });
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
