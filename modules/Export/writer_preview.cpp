// The TIFF preview of an Illustrator export: appended to the kit's output,
// with the DOS EPS header that tells a reader where the preview lies.
#include <cstring>

#include "insofilt.h"
#include "kit_interface.h"
#include "sdk/byte_order.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/view_draw_service.h"
#include "shell/module_globals.h"

namespace lm::exporter {

int32_t WriteEpsPreviewHeader(FileRef file, int32_t tiffStart) {
  FileSystemService& files = *Services().fileSystem;
  int32_t end = 0;
  if (files.GetFilePosition(file, &end) != 0) return -1;
  uint8_t header[kEpsHeaderSize] = {};
  StoreLE32(header, kDosEpsMagic);
  StoreLE32(header + 4, kEpsHeaderSize);
  StoreLE32(header + 8, uint32_t(tiffStart - int32_t(kEpsHeaderSize)));
  StoreLE32(header + 20, uint32_t(tiffStart));
  StoreLE32(header + 24, uint32_t(end - tiffStart));
  StoreLE16(header + 28, 0xFFFF);
  if (files.SetFilePosition(file, 1, 0, nullptr) != 0) return -1;
  int32_t count = kEpsHeaderSize;
  return files.WriteFile(file, &count, header);
}

void CExInsoFilt::WriteTiffPreview(const char* path, bool tiff) {
  FileSystemService& files = *Services().fileSystem;
  FixedRect extent{};
  Services().document->GetDocumentExtent(&extent);
  const Rect16 area{0, 0, RoundCoordinate(extent.bottom - extent.top), RoundCoordinate(extent.right - extent.left)};
  FileSpec spec = 0;
  if (files.NewFileSpec(&spec) != 0) return;
  files.SetFileSpecPath(spec, path);
  Host().SaveDrawingState();
  FileRef file = 0;
  if (tiff && files.OpenFile(spec, kOpenWrite, &file) == 0) {
    int32_t start = 0;
    files.GetFileLength(file, &start);
    DocumentPreviewRecord record{};
    record.form = 2;
    record.word256 = 1;
    if (Host().WriteDocumentPreview(0, 0, &area, 3, file, spec, &record, 1) == 0) {
      int32_t end = 0;
      files.GetFileLength(file, &end);
      files.SetFilePosition(file, 1, end, nullptr);
      WriteEpsPreviewHeader(file, start);
    }
    files.CloseFile(file);
    if (record.view != nullptr) Services().viewDraw->DisposeView(record.view);
  }
  Host().RestoreDrawingState(0);
  files.DisposeFileSpec(spec);
}

}  // namespace lm::exporter
