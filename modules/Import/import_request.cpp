#include "import_request.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "default_importer.h"
#include "exportkit/helpers.h"
#include "format_registration.h"
#include "format_table.h"
#include "import_errors.h"
#include "import_ids.h"
#include "import_status.h"
#include "kit_folder.h"
#include "powerpoint_import.h"
#include "sdk/draw_port.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/import_messages.h"
#include "sdk/messages.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"
#include "special_importers.h"
#include "suite_table.h"
#include "tiff_acquire.h"

namespace lm::import {
namespace {

constexpr size_t kPathLimit = 1024;

struct CodeRange {
  int32_t first;
  int32_t last;
  int32_t message;
};

constexpr CodeRange kKitErrors[] = {
    {1, 6, 701},         {10, 12, 701},       {7, 7, 715},         {8, 9, 711},         {13, 13, 711},
    {15, 20, 711},       {26, 26, 711},       {34, 60, 711},       {66, 69, 711},       {27, 27, 709},
    {770, 770, 709},     {260, 260, 720},     {261, 261, 725},     {262, 262, 726},     {5633, 5633, 712},
    {5634, 5634, 724},   {17667, 17667, 722}, {-23, -23, 713},     {-25, -25, 719},     {-26, -26, 721},
    {-24, -24, 710},     {14, 14, 710},       {21, 25, 710},       {28, 33, 710},       {62, 65, 710},
    {80, 81, 710},       {257, 258, 710},     {513, 528, 710},     {769, 769, 710},     {771, 791, 710},
    {1025, 1036, 710},   {1038, 1038, 710},   {1281, 1282, 710},   {1537, 1544, 710},   {1793, 1804, 710},
    {2049, 2050, 710},   {2305, 2323, 710},   {2561, 2568, 710},   {2817, 2821, 710},   {3329, 3331, 710},
    {3585, 3586, 710},   {3841, 3843, 710},   {4097, 4097, 710},   {4353, 4354, 710},   {4609, 4610, 710},
    {4865, 4867, 710},   {5121, 5121, 710},   {5377, 5379, 710},   {16384, 16384, 710}, {16641, 16641, 710},
    {16897, 16897, 710}, {17153, 17153, 710}, {17409, 17409, 710}, {17665, 17666, 710},
};

// The objects and pages of the current document before a run, so that a
// failed run takes away what it added and nothing else.
class DocumentSnapshot {
 public:
  DocumentSnapshot() {
    PageSuite* pages = Suites().page;
    if (pages == nullptr) return;
    pageCount_ = pages->GetPageCount();
    currentLayer_ = pages->GetCurrentLayer();
    for (int32_t p = 1; p <= pageCount_; ++p) {
      const PageRef page = pages->GetPageByIndex(p);
      PageState& kept = pages_.emplace_back();
      kept.page = page;
      kept.name = NameOf(page, pages->GetPageName);
      kept.flag = pages->GetPageFlag(page);
      kept.value = pages->GetPageValue(page);
      for (int32_t l = 1; l <= pages->GetLayerCount(page); ++l) {
        const LayerRef layer = pages->GetLayerByIndex(page, l);
        layers_.insert({page, layer});
        layerNames_.emplace(layer, NameOf(layer, pages->GetLayerName));
      }
    }
    ForEachLayer([&](LayerRef layer) {
      const int32_t n = pages->GetObjectCount(layer);
      for (int32_t i = 1; i <= n; ++i) objects_.insert(pages->GetObjectByIndex(layer, i));
    });
  }

  void RemoveAdded() const {
    PageSuite* pages = Suites().page;
    if (pages == nullptr) return;
    ForEachLayer([&](LayerRef layer) {
      for (int32_t i = pages->GetObjectCount(layer); i >= 1; --i) {
        if (objects_.contains(pages->GetObjectByIndex(layer, i))) continue;
        const ObjectPosition at{layer, i, 0};
        pages->DeleteObjectAt(&at);
      }
    });
    // Layers the run put on the pages that were there go too (slides' master
    // layers on the first page, say), and the current layer is the old one.
    for (int32_t p = 1; p <= std::min(pageCount_, pages->GetPageCount()); ++p) {
      const PageRef page = pages->GetPageByIndex(p);
      for (int32_t l = pages->GetLayerCount(page); l >= 1; --l) {
        const LayerRef layer = pages->GetLayerByIndex(page, l);
        if (!layers_.contains({page, layer})) pages->RemoveLayer(page, layer);
      }
    }
    // A slide may have taken over the first page and its empty layer: they
    // get back their names and values.
    for (const PageState& kept : pages_) {
      if (NameOf(kept.page, pages->GetPageName) != kept.name) pages->SetPageName(kept.page, kept.name.c_str());
      if (pages->GetPageFlag(kept.page) != kept.flag) pages->SetPageFlag(kept.page, kept.flag);
      if (pages->GetPageValue(kept.page) != kept.value) pages->SetPageValue(kept.page, kept.value);
    }
    for (const auto& [layer, name] : layerNames_)
      if (NameOf(layer, pages->GetLayerName) != name) pages->SetLayerName(layer, name.c_str());
    if (currentLayer_ != 0 && pages->GetCurrentLayer() != currentLayer_) pages->SetCurrentLayer(currentLayer_);
    const int32_t now = pages->GetPageCount();
    if (pageCount_ > 0 && now > pageCount_) pages->DeletePages(pageCount_ + 1, now - pageCount_);
  }

 private:
  template <typename Visit>
  static void ForEachLayer(Visit visit) {
    PageSuite& pages = *Suites().page;
    const int32_t count = pages.GetPageCount();
    for (int32_t p = 1; p <= count; ++p) {
      const PageRef page = pages.GetPageByIndex(p);
      const int32_t layers = pages.GetLayerCount(page);
      for (int32_t l = 1; l <= layers; ++l) visit(pages.GetLayerByIndex(page, l));
    }
  }

  struct PageState {
    PageRef page = 0;
    std::string name;
    int32_t flag = 0;
    int32_t value = 0;
  };
  template <typename Ref>
  static std::string NameOf(Ref ref, int32_t (*get)(Ref, char*, int32_t)) {
    char name[256] = {};
    get(ref, name, sizeof name);
    return name;
  }

  int32_t pageCount_ = 0;
  LayerRef currentLayer_ = 0;
  std::vector<PageState> pages_;
  std::map<LayerRef, std::string> layerNames_;
  std::set<std::pair<PageRef, LayerRef>> layers_;
  std::set<ObjectRef> objects_;
};

}  // namespace

std::string ImportMessageText(int32_t id) { return ToolString().FromResource(id).Text(); }

int32_t MapKitError(int32_t code) {
  for (const CodeRange& range : kKitErrors)
    if (code >= range.first && code <= range.last) return range.message;
  // A stop the user asked for (the kit's own code for it) reports nothing;
  // every other code the table does not know is a failure all the same.
  if (code == 0 || code == filterkit::kResultStopped) return 0;
  return kMessageBadData;
}

FileSpec ResolveImportSpec(FileSpec spec) {
  FileSystemSuite* files = Suites().fileSystem;
  if (files == nullptr || files->TestFileSpec(spec) != 0) return spec;
  files->ResolveFileSpec(spec);
  return spec;
}

FileSpec SetImportFile(FileSpec spec, CImportMessage& message) {
  const FileSpec used = ResolveImportSpec(spec);
  FileSystemSuite* files = Suites().fileSystem;
  message.filePath.clear();
  if (files != nullptr) {
    char name[kPathLimit] = {};
    if (files->GetFileSpecName(used, name, int32_t(sizeof name)) == 0) message.filePath = name;
    files->GetFileType(used, &message.fileType);
  }
  return used;
}

int32_t PrepareImport(CImportMessage& message) {
  SetImportStatus(0);
  ClearImportErrorText();
  message.statusRequest = {};
  message.statusRequest.size = int32_t(sizeof(filterkit::StatusRequest));
  message.statusRequest.owner = Host().GetActiveDialog();
  message.statusRequest.module = ModuleInstance;
  message.statusRequest.resources = ModuleInstance;
  std::string work = message.filePath.substr(0, kPathLimit - 1);
  int32_t row = -1;
  std::string filterName;
  if (message.formatNumber > 0) {
    if (message.formatNumber <= GetFormatCount()) {
      row = message.formatNumber - 1;
      filterName = GetFormatEntry(row).filterFile;
    }
  } else {
    char found[256] = {};
    row = FindFormatByType(work.c_str(), found, sizeof found);
    if (row >= 0) filterName = found;
  }
  message.filterPath = KitFolder() + (row >= 0 ? filterName : std::string());
  return row;
}

std::unique_ptr<CImpBase> MakeImporter(int32_t row) {
  const std::string code = row >= 0 && row < GetFormatCount() ? GetFormatEntry(row).code : std::string();
  if (code == "AI") return std::make_unique<CAIImport>(true);
  if (code == "PDF") return std::make_unique<CPDFImport>(true);
  if (code == "CDR" || code == "CMX") return std::make_unique<CCdrCmxImport>(true);
  if (code == "PPT") return std::make_unique<CPowerPointImp>();
  if (code == "TIF") return std::make_unique<CTiffAcquire>();
  return std::make_unique<CImport>();
}

void FinishImport(FileRecord& record, int32_t result) {
  const int32_t m = MapKitError(result);
  if (m == kMessageInvalidFormat) {
    SetImportStatus(1);
  } else if (m != 0) {
    SetImportStatus(-1);
  }
  // A result the kit did not report as a stop is never a success.
  if (result != 0 && m == 0 && GetImportStatus() == 0) SetImportStatus(-1);
  const int32_t status = GetImportStatus();
  if (status == kFileDone) {
    record.status = kFileDone;
    DocumentSuite* documents = Suites().document;
    PageSuite* pages = Suites().page;
    DocumentRef document = 0;
    if (documents != nullptr && documents->GetCurrentDocument(&document) == 0 && document != 0) {
      uint32_t answer = 0;  // a one-byte answer in a zeroed slot
      CToolGate().Send(kImportCheckTool, TM_CHECK_IMPORT, &answer);
      uint8_t stop = 0;
      std::memcpy(&stop, &answer, sizeof stop);
      HostContext* context = ModuleHostGlobals->hostContext;
      if (stop == 0 && context != nullptr) {
        const uint8_t kept = context->postImportFlag;
        context->postImportFlag = 1;
        Host().CompleteDocumentImport();
        context->postImportFlag = kept;
      }
      documents->SetCurrentDocument(document);
      if (pages != nullptr) {
        const PageRef first = pages->GetPageByIndex(1);
        if (first != 0) pages->SetCurrentPage(first);
      }
    }
  } else if (status == kFileNotMine || status == kFileCancelled) {
    FailFileRequest(record, FileStatus(status));
  } else {
    const std::string& text = GetImportErrorText();
    FailFileRequest(record, kFileFailed, !text.empty() ? text : ImportMessageText(m != 0 ? m : kMessageBadData));
  }
}

int32_t ImportTiffThroughRaster(FileRecord& record) {
  const CToolGate gate;
  if (gate.FindTool(kRasterTool) == -1) return -1;
  QueryImportFilter query{2, 1, 0};
  if (gate.Send(kRasterTool, TM_QUERY_IMPORT_FILTER, &query) == -1) return -1;
  const uint32_t kept = record.formatRow;
  record.formatRow = uint32_t(query.row);
  int32_t answer = -1;
  if (query.row != 0) {
    PageSuite* pages = Suites().page;
    if (pages != nullptr) {
      const int32_t n = pages->GetPageCount();
      for (int32_t i = 1; i < n; ++i) pages->SetPageFlag(pages->GetPageByIndex(i), 1);
    }
    if (gate.Send(kRasterTool, TM_FILE_IMPORT, &record) != -1) answer = record.status;
  }
  record.formatRow = kept;
  return answer;
}

void FinishTiffImages(FileSpec spec) {
  const CToolGate gate;
  CSuite& suites = Suites();
  if (gate.FindTool(kRasterTool) == -1 || suites.page == nullptr || suites.paintObject == nullptr) return;
  const LayerRef layer = suites.page->GetCurrentLayer();
  const int32_t count = suites.page->GetObjectCount(layer);
  if (count <= 0) return;
  const ObjectRef last = suites.page->GetObjectByIndex(layer, count);
  auto imageOf = [&](ObjectRef object) -> ImageDoc* {
    int32_t isPaint = 0;
    ImageDoc* image = nullptr;
    if (suites.paintObject->IsPaintObject(object, &isPaint) != 0 || isPaint == 0) return nullptr;
    suites.paintObject->GetObjectImage(object, &image);
    return image;
  };
  auto finish = [&](ImageDoc* image, int32_t page) {
    // Nothing to finish without an image.
    if (image == nullptr) return;
    ReadTiffChannelsRequest request{};
    request.image = image;
    request.file = spec;
    request.directory = int16_t(page);
    gate.Send(kRasterTool, TM_FINISH_TIFF_IMAGE, &request);
  };
  ImageDoc* image = nullptr;
  if (Host().GetObjectKind(last) == kObjectGroup && suites.group != nullptr) {
    const int32_t members = suites.group->GetChildCount(last);
    for (int32_t i = 1; i <= members; ++i) {
      ImageDoc* member = imageOf(suites.group->GetChild(last, i));
      if (member == nullptr) continue;
      finish(member, i);
      image = member;
    }
  } else {
    image = imageOf(last);
  }
  finish(image, 1);
}

void RunFileImport(FileRecord& record) {
  CImportMessage message;
  exportkit::BusyCursor cursor;
  const FileSpec spec = SetImportFile(record.fileSpec, message);
  message.formatNumber = int32_t(record.formatRow);
  cursor.SetWait();
  const int32_t row = PrepareImport(message);
  if (row < 0) return FailFileRequest(record, kFileNotMine);
  const FormatEntry& entry = GetFormatEntry(row);
  std::unique_ptr<CImpBase> importer = MakeImporter(row);
  const std::string code = entry.code;
  SetPdfImport(code == "PDF");
  SetCadImport(code == "DXF" || code == "DWG");
  if ((record.kind >> 16) == kFileImportAddToDocument) {
    if (auto* defaultImporter = dynamic_cast<CImport*>(importer.get()))
      defaultImporter->targetDocument = DocumentRef(record.dataBlock);
  }
  cursor.SetWait();
  const DocumentSnapshot before;
  int32_t result = importer->Run(message.statusRequest, message.filterPath, message.filePath);
  if (code == "TIF" && (result == 14 || result == filterkit::kResultTiffUnsupported)) {
    // What the kit read of the file goes; the raster module reads it whole.
    importer.reset();
    before.RemoveAdded();
    const int32_t answer = ImportTiffThroughRaster(record);
    result = answer == kReadTiffSixteenBit ? 17667 : answer != 0 ? result : 0;
    if (result == 0) {
      SetImportStatus(0);
      FinishTiffImages(spec);
    }
  }
  importer.reset();
  FinishImport(record, result);
  if (record.status != 0) before.RemoveAdded();
}

}  // namespace lm::import
