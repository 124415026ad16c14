#include "psd_export.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "psd_actions.h"
#include "psd_state.h"
#include "psd_writer.h"
#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

// The paint object's image, or null for any other object.
ImageDoc* PaintImageOf(ObjectRef object) {
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  void* table = nullptr;
  if (broker == nullptr || broker->AcquireSuite(kPaintObjectSuiteName, 1, &table) != 0) return nullptr;
  auto* paint = static_cast<PaintObjectSuite*>(table);
  int32_t isPaint = 0;
  ImageDoc* image = nullptr;
  if (paint->IsPaintObject(object, &isPaint) != 0 || isPaint == 0 || paint->GetObjectImage(object, &image) != 0)
    image = nullptr;
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  return image;
}

// The object's transparency mask, or null.
ImageDoc* MaskOf(ObjectRef object) {
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  void* table = nullptr;
  if (broker == nullptr || broker->AcquireSuite(kObjectTransparencySuiteName, 1, &table) != 0) return nullptr;
  ImageDoc* mask = nullptr;
  if (static_cast<ObjectTransparencySuite*>(table)->GetTransparencyMask(object, &mask) != 0) mask = nullptr;
  broker->ReleaseSuite(kObjectTransparencySuiteName, 1);
  return mask;
}

// The only object of the current page, or kNoObject when it holds more or none.
ObjectRef SingleObject() {
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  const int32_t layers = page != kNoRef ? pages.GetLayerCount(page) : 0;
  int32_t total = 0;
  ObjectRef single = kNoObject;
  for (int32_t l = 1; l <= layers && total <= 1; ++l) {
    const LayerRef layer = pages.GetLayerByIndex(page, l);
    const int32_t count = pages.GetObjectCount(layer);
    if (count == 1 && total == 0) single = pages.GetObjectByIndex(layer, 1);
    total += count;
  }
  return total == 1 ? single : kNoObject;
}

void TakeImageSettings(const ImageDoc& image) {
  Settings().imageMode = image.mode;
  Settings().resolution = std::trunc(image.horizontalResolution / 65536.0 + 0.5);
}

void SetRecordMessage(FileRecord& record, const char* text) {
  std::snprintf(record.text, sizeof record.text, "%s", text);
}

}  // namespace

int16_t ExportPhotoshopImage(FileSpec target, ImageDoc* image, uint32_t openFlag) {
  if (image == nullptr) return -1;
  return ExportImageDocAsPsd(*image, nullptr, nullptr, TransparencyChannelOf(*image), target, openFlag, nullptr);
}

int16_t ExportSelectedImage() {
  SelectionService& selection = *Services().selection;
  const ObjectRef object = selection.GetSelectionCount() == 1 ? selection.GetSelectedObject(1) : kNoObject;
  ImageDoc* image = object != kNoObject ? PaintImageOf(object) : nullptr;
  if (image == nullptr) return -1;
  State().selectedImageObject = object;
  ImageDoc* mask = MaskOf(object);
  const bool recording = Services().action->IsRecording() != 0;
  std::string written;
  const int16_t status =
      ExportImageDocAsPsd(*image, mask, nullptr, TransparencyChannelOf(*image), 0, 0, recording ? &written : nullptr);
  if (status == 0) TakeImageSettings(*image);
  if (status == 0 && recording) {
    FileSystemService& files = *Services().fileSystem;
    FileRecord record{};
    record.kind = kFileExportSelection;
    if (files.NewFileSpecFromPath(written.c_str(), &record.fileSpec) == 0) {
      RecordPhotoshopExport(record);
      files.DisposeFileSpec(record.fileSpec);
    }
  }
  State().selectedImageObject = kNoObject;
  return status;
}

int32_t ExportPhotoshopFile(FileRecord& record, bool /*replaying*/) {
  ModuleState& state = State();
  FlagScope given(state.exportToGivenFile, 1);
  state.exportTargetFile = record.fileSpec;
  state.exportTargetFlag = record.keepContents;
  // One paint object in a mode the file takes is written as it is, on a
  // replay too; drawing any other content into an image is not offered by
  // this host.
  const ObjectRef object =
      record.kind == kFileExportSelection
          ? (Services().selection->GetSelectionCount() == 1 ? Services().selection->GetSelectedObject(1) : kNoObject)
          : SingleObject();
  ImageDoc* image = object != kNoObject ? PaintImageOf(object) : nullptr;
  if (image != nullptr && (image->mode < 0 || image->mode > 15 || ((kExportModes >> image->mode) & 1) == 0))
    image = nullptr;
  if (image == nullptr) {
    Services().fileSystem->DeleteFile(record.fileSpec);
    SetRecordMessage(record,
                     "only a single paint object of a bitmap, grey, indexed, RGB, CMYK or Lab image can be "
                     "written; drawing other content into an image is not offered");
    record.errorWord = -1;
    state.exportTargetFile = 0;
    return kExportFailedBefore;
  }
  state.selectedImageObject = object;
  TakeImageSettings(*image);
  const int16_t status =
      ExportImageDocAsPsd(*image, MaskOf(object), nullptr, TransparencyChannelOf(*image), 0, 0, nullptr);
  state.selectedImageObject = kNoObject;
  state.exportTargetFile = 0;
  record.errorWord = status;
  return status == 0 ? kExportDone : status == kStatusCancelled ? kExportCancelled : kExportFailedWriting;
}

int16_t ExportFileByPath(const PathExportRecord&) {
  // The export by path draws the document into a new image, which this host
  // does not offer.
  return -1;
}

}  // namespace lm::photolayers
