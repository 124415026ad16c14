#include "import_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "camera_data.h"
#include "format_registration.h"
#include "format_tables.h"
#include "image_errors.h"
#include "imaging/imaging.h"
#include "import_driver.h"
#include "import_placement.h"
#include "import_step.h"
#include "rasterport_ids.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "tiff_channels.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kTiffFormat = 40;
constexpr int32_t kOpenToCount = 5;

struct ImageRangeRecord {
  uint32_t mode;
  char path[260];
  uint32_t count;
  uint32_t first;
  uint32_t last;
};

int32_t ImageRangeDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  const HostProcs& host = Host();
  auto* range = static_cast<ImageRangeRecord*>(host.GetDialogUserData(window));
  if (code == TM_DIALOG_INIT) {
    for (int16_t field : {kRangeFromItem, kRangeToItem}) {
      EditItemSetup setup{};
      setup.itemId = field;
      setup.kind = 2;
      setup.minimum = 0;
      setup.maximum = IntToFixed(100);
      setup.step = kFixedOne;
      host.InitEditItem(window, &setup);
      host.SetDialogItemRange(window, field, 1.0, double(range->count));
    }
    host.SetDialogItemValue(window, kRangeFromItem, range->first);
    host.SetDialogItemValue(window, kRangeToItem, range->last);
    const int32_t textId = range->mode == kImportAcquire ? kStrRangeAcquire
                           : range->mode == kImportPlace ? kStrRangePlace
                           : range->mode == kImportOpen  ? kStrRangeOpen
                                                         : 0;
    if (textId != 0) {
      const char* name = std::strrchr(range->path, '/');
      name = name ? name + 1 : range->path;
      char text[512];
      std::snprintf(text, sizeof text, ToolString().FromResource(textId).Text(), name, int(range->count));
      host.SetDialogItemText(window, kRangeMessageItem, text);
    }
    return 1;
  }
  // A number field reports a new value as a hit or as a change.
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_CHANGED) return 0;
  if (item == kRangeFromItem) {
    range->first = uint32_t(host.GetDialogItemValue(window, kRangeFromItem));
    if (range->first > range->last) {
      host.MessageBeep(0);
      host.SetDialogItemValue(window, kRangeFromItem, range->last);
      range->first = range->last;
    }
    return 1;
  }
  if (item == kRangeToItem) {
    range->last = uint32_t(host.GetDialogItemValue(window, kRangeToItem));
    if (range->last < range->first) {
      host.MessageBeep(0);
      host.SetDialogItemValue(window, kRangeToItem, range->first);
      range->last = range->first;
    }
    return 1;
  }
  return 0;
}

// Which images of a multi-image file were read before a failure, as the
// failure's detail (with the reading's own detail after it).
void NoteImagesRead(uint32_t first, uint32_t last) {
  std::string read = first == last
                         ? "only image " + std::to_string(first) + " could be read"
                         : "only images " + std::to_string(first) + " to " + std::to_string(last) + " could be read";
  AddErrorDetail(std::move(read));
}

// One image of the request read and made into a paint object.
int32_t ReadAndPlace(ImportRequest& request, ImagePlacement& placement, ObjectRef* object) {
  int32_t format = 0;
  if (int32_t e = ReadRequestedImage(request, &format)) return e;
  // A TIFF page's extra samples become the image's alpha channels.
  if (uint32_t(format & 0xFF) == kTiffFormat) {
    if (int32_t e = ReadTiffExtraChannels(request.file, request.fileOffset, request.currentImage, request.document)) {
      request.imageDocService->DisposeImageDoc(request.document);
      request.document = nullptr;
      if (request.transparencyChannel != nullptr) {
        request.channelService->DisposeChannel(request.transparencyChannel);
        request.transparencyChannel = nullptr;
      }
      return e;
    }
  }
  placement.request = &request;
  placement.document = request.document;
  request.document = nullptr;
  const int32_t status = MakeImageObject(placement, object);
  if (status == 0 && placement.document != nullptr) KeepCameraData(*object, *placement.document);
  if (request.transparencyChannel != nullptr) {
    request.channelService->DisposeChannel(request.transparencyChannel);
    request.transparencyChannel = nullptr;
  }
  return status;
}

// A new page after the document's last (in *made), made current for what
// comes next.
int32_t OpenPageAfterLast(PageRef* made) {
  PageService& pages = *Services().page;
  if (int32_t e = pages.InsertPages(pages.GetPageCount(), 1, 1, 1, made)) return e;
  return *made == kNoRef ? kStatusNoMemory : pages.SetCurrentPage(*made);
}

// A picture opened as a document gives its page the picture's own size, so
// that nothing of it is cut: the first sizes the document, a later one only
// its own page (a file's images may differ in size), the extent growing to
// hold the largest.
void SizePageToImage(ObjectRef object, bool first) {
  FixedRect frame{};
  if (Services().object->GetObjectFrameRect(object, &frame) != 0) return;
  const Fixed width = frame.right - frame.left, height = frame.bottom - frame.top;
  if (width <= 0 || height <= 0) return;
  DocumentService& documents = *Services().document;
  const FixedRect page{0, 0, height, width};
  if (first) {
    documents.SetDocumentExtent(&page);
    documents.SetPageSize(width, height);
    return;
  }
  FixedRect extent{};
  documents.GetDocumentExtent(&extent);
  extent.bottom = std::max(extent.bottom, height);
  extent.right = std::max(extent.right, width);
  documents.SetDocumentExtent(&extent);
  PageService& pages = *Services().page;
  pages.SetPageRect(pages.GetCurrentPage(), &page);
}

// A request for image `index` of the file alone.
ImportRequest OneImageRequest(uint32_t mode, FileSpec file, int32_t row, uint32_t index) {
  ImportRequest request;
  request.mode = mode;
  request.formatIndex = uint32_t(row);
  request.file = file;
  request.imageCount = request.firstImage = request.lastImage = request.currentImage = index;
  return request;
}

// A temporary file that is deleted with its file spec on every path.
class TemporaryFile {
 public:
  TemporaryFile() {
    if (Services().fileSystem->MakeTempFileSpec(0, &spec_) != 0) spec_ = 0;
  }
  ~TemporaryFile() {
    if (spec_ == 0) return;
    if (created_) Services().fileSystem->DeleteFile(spec_);
    Services().fileSystem->DisposeFileSpec(spec_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // A new file, never one that was there before.
  int32_t Create() {
    if (spec_ == 0) return -1;
    const int32_t status = Services().fileSystem->CreateFile(spec_, kCreateFileKeepExisting);
    created_ = status == 0;
    return status;
  }
  FileSpec spec() const { return spec_; }

 private:
  FileSpec spec_ = 0;
  bool created_ = false;
};

}  // namespace

int32_t AskImageRange(FileSpec file, int32_t row, uint32_t mode, uint32_t* count, uint32_t* first, uint32_t* last,
                      bool* endsEarly) {
  *count = *first = *last = 1;
  if (endsEarly != nullptr) *endsEarly = false;
  if (!(AcquireFormatTable[row].flags & kRowMultiImage) || mode == kImportForTool) return 0;
  FileSystemService& files = *Services().fileSystem;
  FileRef ref = 0;
  if (files.OpenFile(file, kOpenToCount, &ref) == 0) {
    uint32_t images = 0;
    const int32_t errors = imaging::CountImages(files.GetNativeFileHandle(ref), 0, &images);
    int32_t code = 0;
    imaging::ErrorGet(0, nullptr, 0, nullptr, &code, nullptr, nullptr);
    // Any other failure to count is the reading's to report: one image is read.
    if ((errors == 0 || code == imaging::kErrTruncated) && images > 0) *count = images;
    if (errors != 0 && code == imaging::kErrTruncated && images > 0 && endsEarly != nullptr) *endsEarly = true;
    files.CloseFile(ref);
  }
  if (*count <= 1) return 0;
  ImageRangeRecord range{mode, {}, *count, 1, *count};
  files.GetFileSpecPath(file, range.path, sizeof range.path);
  if (Host().SkipImportDialogs() != 0) {
    *first = 1;
    *last = *count;
    return 0;
  }
  DocumentService& documents = *Services().document;
  DocumentRef current = kNoRef;
  documents.GetCurrentDocument(&current);
  const int32_t title = mode == kImportOpen    ? kStrOpenImages
                        : mode == kImportPlace ? kStrPlaceImages
                                               : kStrAcquireImages;
  DialogRecord record = ModuleDialogRecord(kRangeDialogId, Guarded<&ImageRangeDialogProc>, &range,
                                           ToolString().FromResource(title).Text());
  record.flags[0] = 1;
  const int8_t answer = Host().RunModalDialog(&record);
  if (current != kNoRef) documents.SetCurrentDocument(current);
  if (answer == 0) return kStatusCancelled;
  *first = std::max<uint32_t>(1, std::min(range.first, *count));
  *last = std::max(*first, std::min(range.last, *count));
  return 0;
}

int32_t HandleFileImport(FileRecord& record) {
  record.status = -1;
  const int32_t row = int32_t(record.formatRow);
  if (row < 0 || row >= kAcquireRowCount) return kStatusNoRow;
  ImportRequest request;
  request.mode = (record.kind >> 16) == kFileImportAddToDocument ? kImportPlace : kImportOpen;
  request.formatIndex = uint32_t(row);
  request.file = record.fileSpec;
  bool endsEarly = false;
  int32_t error = AskImageRange(request.file, row, request.mode, &request.imageCount, &request.firstImage,
                                &request.lastImage, &endsEarly);
  // A file opened as a document gives each of its images a page: stacked on
  // one page, the last would hide the others and an export of the page
  // would write them all as one picture.
  PageService& pages = *Services().page;
  const PageRef firstPage = pages.GetCurrentPage();
  const bool pagePerImage = request.mode == kImportOpen && firstPage != kNoRef;
  uint32_t n = request.firstImage;
  for (; error == 0 && n <= request.lastImage; ++n) {
    request.currentImage = n;
    PageRef made = kNoRef;
    if (pagePerImage && n > request.firstImage) error = OpenPageAfterLast(&made);
    ImagePlacement placement;
    placement.keepOnLayer = 1;
    ObjectRef object = kNoObject;
    if (error == 0) error = ReadAndPlace(request, placement, &object);
    if (error == 0 && pagePerImage) SizePageToImage(object, n == request.firstImage);
    // An image that could not be read leaves no empty page behind.
    if (error != 0 && made != kNoRef) pages.DeletePages(pages.GetPageCount(), 1);
  }
  if (pagePerImage) pages.SetCurrentPage(firstPage);
  if (error == 0 && endsEarly) {
    error = kStatusTruncated;
    NoteImagesRead(request.firstImage, request.lastImage);
  } else if (error != 0 && error != kStatusCancelled && n - 1 > request.firstImage) {
    NoteImagesRead(request.firstImage, n - 2);
  }
  return error;
}

int32_t AcquireImagesCommand(int32_t row, ImportStepParams* step) {
  FileSystemService& files = *Services().fileSystem;
  SelectionService& selection = *Services().selection;
  UndoService& undo = *Services().undo;
  ActionService& actions = *Services().action;
  const bool interactive = step == nullptr || step->files == nullptr || step->mode == kImportModeAsk;
  if (int32_t e = undo.BeginUndoGroup()) return e;
  uint32_t proxyWord = interactive ? 64 : step->proxyWord;
  const uint8_t asProxy = interactive ? 0 : step->proxyFlag;
  // The files the user chose are this call's; a step's list stays its owner's.
  FileList* chosen = nullptr;
  FileList* list = nullptr;
  int32_t error = 0;
  if (interactive) {
    error = ChooseAcquireFiles(&chosen, row, 0);
    list = chosen;
    if (error == 0 && step != nullptr && actions.IsCollectingParameters() != 0) {
      if (step->target != nullptr && *step->target != nullptr) {
        actions.DisposeDescriptor(*step->target);
        *step->target = nullptr;
      }
      step->collecting = 1;
    }
  } else {
    list = step->files;
  }
  if (error == 0) {
    ObjectList* placed = selection.NewObjectList();
    const int32_t fileCount = files.GetFileListCount(list);
    for (int32_t i = 1; i <= fileCount && error == 0; ++i) {
      ImportRequest request;
      request.mode = kImportAcquire;
      request.formatIndex = uint32_t(row);
      request.file = files.GetFileListItem(list, i);
      bool endsEarly = false;
      error = AskImageRange(request.file, row, kImportAcquire, &request.imageCount, &request.firstImage,
                            &request.lastImage, &endsEarly);
      for (uint32_t n = request.firstImage; error == 0 && n <= request.lastImage; ++n) {
        request.currentImage = n;
        ImagePlacement placement;
        placement.file = request.file;
        placement.fileIndex = interactive ? uint32_t(i) : 0;
        placement.fileCount = uint32_t(fileCount);
        placement.proxyWord = proxyWord;
        placement.fileType = AcquireFormatTable[row].fileType;
        placement.asProxy = asProxy;
        placement.fromImage = 1;
        ObjectRef object = kNoObject;
        error = ReadAndPlace(request, placement, &object);
        proxyWord = placement.proxyWord;
        if (error == 0 && selection.AddToSelectionList(placed, object) != 0) {
          ObjectPosition position{};
          if (Services().page->GetObjectPosition(object, &position) != 0) Services().object->DeleteObject(object);
        }
      }
      // The images before the end stay placed; the file's end is reported.
      if (error == 0 && endsEarly) {
        error = kStatusTruncated;
        NoteImagesRead(request.firstImage, request.lastImage);
      }
    }
    if (error == kStatusCancelled) error = 0;
    ArrangePlacedObjects(placed);
    selection.DisposeObjectList(placed);
    if (error == 0) {
      // The row's own command: a step recorded from a menu command replays
      // through the same row.
      ImportStepParams recorded;
      recorded.files = list;
      recorded.commandId = AcquireFormatTable[row].commandId;
      recorded.proxyFlag = asProxy;
      recorded.proxyWord = proxyWord;
      recorded.mode = kImportModeSilent;
      recorded.collecting = step != nullptr ? step->collecting : 0;
      recorded.target = recorded.collecting != 0 ? step->target : nullptr;
      RecordImportStep(recorded);
    }
  } else if (error == kStatusCancelled) {
    error = 0;
  }
  if (chosen != nullptr) {
    while (files.GetFileListCount(chosen) != 0) files.RemoveFromFileList(chosen, 1);
    files.DisposeFileList(chosen);
  }
  return undo.EndUndoGroup(error);
}

int32_t TwainCommand(int32_t row) {
  if (row < 0 || row >= kAcquireRowCount) return kStatusNoRow;
  ImportRequest request;
  request.mode = kImportAcquire;
  request.formatIndex = uint32_t(row);
  if (AcquireFormatTable[row].commandId == kTwainSelectCommand) return ReadImageThroughHandler(request);
  UndoService& undo = *Services().undo;
  SelectionService& selection = *Services().selection;
  if (int32_t e = undo.BeginUndoGroup()) return e;
  request.imageCount = request.firstImage = request.lastImage = request.currentImage = 1;
  int32_t error = ReadImageThroughHandler(request);
  ObjectList* placed = selection.NewObjectList();
  if (error == 0) {
    ImagePlacement placement;
    placement.request = &request;
    placement.document = request.document;
    request.document = nullptr;
    placement.fromImage = 1;
    ObjectRef object = kNoObject;
    error = MakeImageObject(placement, &object);
    if (error == 0 && selection.AddToSelectionList(placed, object) != 0) {
      ObjectPosition position{};
      if (Services().page->GetObjectPosition(object, &position) != 0) Services().object->DeleteObject(object);
    }
  }
  if (error == kStatusCancelled) error = 0;
  ArrangePlacedObjects(placed);
  selection.DisposeObjectList(placed);
  return undo.EndUndoGroup(error);
}

int32_t ReadFirstImage(ImageDoc** out, FileSpec file, int32_t row) {
  *out = nullptr;
  if (row < 0 || row >= kAcquireRowCount) return kStatusNoRow;
  ImportRequest request = OneImageRequest(kImportForTool, file, row, 1);
  int32_t format = 0;
  const int32_t status = ReadRequestedImage(request, &format);
  if (request.transparencyChannel != nullptr) request.channelService->DisposeChannel(request.transparencyChannel);
  *out = request.document;
  return status;
}

int32_t ReadImageDocument(FileSpec file, int32_t row, uint32_t index, ImageDoc** out, Channel** transparency) {
  *out = nullptr;
  *transparency = nullptr;
  if (row < 0 || row >= kAcquireRowCount || index == 0) return kStatusNoRow;
  ImportRequest request = OneImageRequest(kImportPlace, file, row, index);
  request.frameAlone = 1;
  int32_t format = 0;
  const int32_t status = ReadRequestedImage(request, &format);
  *out = request.document;
  *transparency = request.transparencyChannel;
  return status;
}

int32_t ReadImageObject(FileSpec file, int32_t row, uint32_t index, ObjectRef* out) {
  *out = kNoObject;
  if (row < 0 || row >= kAcquireRowCount || index == 0) return kStatusNoRow;
  ImportRequest request = OneImageRequest(kImportForTool, file, row, index);
  request.frameAlone = 1;
  ImagePlacement placement;
  placement.file = file;
  placement.fromImage = 1;
  return ReadAndPlace(request, placement, out);
}

int32_t AcquireRowOfFile(FileSpec file, int32_t fallback) {
  FileSystemService& files = *Services().fileSystem;
  FileRef ref = 0;
  if (files.OpenFile(file, kOpenToCount, &ref) != 0) return fallback;
  int32_t format = 0;
  const bool described = InspectRasterFile(files.GetNativeFileHandle(ref), &format, nullptr, nullptr) == 0;
  files.CloseFile(ref);
  const int32_t row = described && (format & 0xFF) != 0 ? FindAcquireRowByFormat(uint32_t(format & 0xFF)) : -1;
  return row >= 0 ? row : fallback;
}

uint8_t ReadRasterFileSize(FileSpec file, int32_t row, int16_t size[2]) {
  size[0] = size[1] = 0;
  if (row < 0 || row >= kAcquireRowCount || AcquireFormatTable[row].formatCode == 0) return 0;
  FileSystemService& files = *Services().fileSystem;
  FileRef ref = 0;
  if (files.OpenFile(file, kOpenToCount, &ref) != 0) return 0;
  int32_t format = 0, width = 0, height = 0;
  uint8_t described = 0;
  if (InspectRasterFile(files.GetNativeFileHandle(ref), &format, &width, &height) == 0) {
    size[0] = int16_t(std::min(height, 32767));
    size[1] = int16_t(std::min(width, 32767));
    described = 1;
  }
  files.CloseFile(ref);
  return described;
}

int32_t AcquireTiffProxy(FileRef source, int32_t offset, int32_t length, ImageDoc** out) {
  *out = nullptr;
  const int32_t row = FindAcquireRowByFormat(kTiffFormat);
  if (row <= 0 || length <= 0 || offset < 0) return -1;
  FileSystemService& files = *Services().fileSystem;
  TemporaryFile temporary;
  if (int32_t e = temporary.Create()) return e;
  FileRef copy = 0;
  if (int32_t e = files.OpenFile(temporary.spec(), kOpenReadWrite, &copy)) return e;
  int32_t status = files.SetFilePosition(source, kFileFromStart, offset, nullptr);
  constexpr int32_t kChunk = 65536;
  auto buffer = std::make_unique<uint8_t[]>(kChunk);
  for (int32_t left = length; status == 0 && left > 0;) {
    int32_t count = std::min(left, kChunk);
    status = files.ReadFile(source, &count, buffer.get());
    if (status == 0) status = files.WriteFile(copy, &count, buffer.get());
    left -= count;
  }
  files.CloseFile(copy);
  if (status != 0) return status;
  ImportRequest request;
  request.mode = kImportAcquire;
  request.formatIndex = uint32_t(row);
  request.file = temporary.spec();
  status =
      AskImageRange(request.file, row, kImportAcquire, &request.imageCount, &request.firstImage, &request.lastImage);
  if (status != 0) return status;
  request.currentImage = request.firstImage;
  int32_t format = 0;
  status = ReadRequestedImage(request, &format);
  if (request.transparencyChannel != nullptr) request.channelService->DisposeChannel(request.transparencyChannel);
  *out = request.document;
  return status;
}

int32_t ReadTiffFile(FileSpec file, uint8_t asProxy, uint32_t* proxyWord, uint32_t fileIndex, uint32_t fileCount,
                     uint32_t fileType) {
  const int32_t row = FindAcquireRowByFormat(kTiffFormat);
  if (row <= 0) return -1;
  ImportRequest range;
  int32_t status = AskImageRange(file, row, kImportAcquire, &range.imageCount, &range.firstImage, &range.lastImage);
  uint32_t word = proxyWord != nullptr ? *proxyWord : 64;
  for (uint32_t n = range.firstImage; status == 0 && n <= range.lastImage; ++n) {
    ImportRequest request;
    request.mode = kImportAcquire;
    request.formatIndex = uint32_t(row);
    request.file = file;
    request.imageCount = range.imageCount;
    request.firstImage = range.firstImage;
    request.lastImage = range.lastImage;
    request.currentImage = n;
    ImagePlacement placement;
    placement.file = file;
    placement.fileIndex = fileIndex;
    placement.fileCount = fileCount;
    placement.proxyWord = word;
    placement.fileType = fileType;
    placement.asProxy = asProxy;
    placement.keepOnLayer = 1;
    placement.fromImage = asProxy;
    ObjectRef object = kNoObject;
    status = ReadAndPlace(request, placement, &object);
    word = placement.proxyWord;
    if (object == kNoObject) continue;
    // Centred in the document, selected and drawn, whatever the placement said.
    FixedRect extent{}, bounds{};
    Services().document->GetDocumentExtent(&extent);
    Host().GetObjectBoundsRect(&bounds, object);
    const Fixed left = extent.left + ((extent.right - extent.left) - (bounds.right - bounds.left)) / 2;
    const Fixed top = extent.top + ((extent.bottom - extent.top) - (bounds.bottom - bounds.top)) / 2;
    Host().OffsetObject(object, left - bounds.left, top - bounds.top);
    Services().selection->SelectObject(object, nullptr, 0, 0);
    Services().document->UpdateObject(object, 1);
  }
  if (proxyWord != nullptr) *proxyWord = word;
  return status;
}

}  // namespace lm::rasterport
