#include "psd_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "psd_actions.h"
#include "psd_paths.h"
#include "psd_state.h"
#include "psd_writer.h"
#include "sdk/host_services.h"
#include "sdk/picture_limit.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/file_request.h"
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

// The record's answer to a run whose writer or renderer answered `status`.
int32_t AnswerRecord(FileRecord& record, int16_t status, const char* text) {
  if (status == 0) {
    record.status = kFileDone;
    record.errorWord = 0;
  } else {
    FailFileRequest(record, status == kStatusCancelled ? kFileCancelled : kFileFailed, text, status);
  }
  return record.status;
}

// The page, the selection or the listed objects drawn into a new image with
// the export settings; recording is held off meanwhile, and a replay draws
// with hard edges as it was recorded.
int16_t RenderDocument(const RenderImageSettings& render, bool replaying, ImageDoc** out) {
  ActionService& actions = *Services().action;
  ExportSettings& settings = Settings();
  const bool recording = actions.IsRecording() != 0;
  if (recording) {
    actions.SuspendRecording();
    settings.recordingFlag = 1;
  }
  const int32_t antiAlias = settings.antiAlias;
  if (replaying) settings.antiAlias = 0;
  const RenderImageFlags flags{1, 1, {1, 1}};
  int32_t count = 0;
  const int16_t status = Host().RenderToImageDoc(&render, out, 1, &flags, &count, &settings);
  settings.antiAlias = antiAlias;
  if (recording) actions.ResumeRecording();
  return status;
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
  // The object's clipping path, measured against its frame, from a copy that
  // lives as long as the measuring.
  std::vector<PsdSubpath> clip;
  if (Host().HasClippingPath(object) != 0) {
    const ObjectRef copy = Host().CopyPathObject(Host().GetClippingPath(object));
    FixedRect frame{};
    Services().object->GetObjectFrameRect(object, &frame);
    clip = ObjectPathToSubpaths(copy, frame);
    if (copy != kNoObject) Host().DisposeObject(copy);
  }
  const bool recording = Services().action->IsRecording() != 0;
  std::string written;
  const int16_t status =
      ExportImageDocAsPsd(*image, mask, &clip, TransparencyChannelOf(*image), 0, 0, recording ? &written : nullptr);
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

int32_t ExportPhotoshopFile(FileRecord& record, bool replaying) {
  ModuleState& state = State();
  FlagScope given(state.exportToGivenFile, 1);
  state.exportTargetFile = record.fileSpec;
  state.exportTargetFlag = record.keepContents;
  const int16_t what = record.kind == kFileExportSelection    ? kRenderImageSelection
                       : record.kind == kFileExportObjectList ? kRenderImageObjectList
                                                              : kRenderImagePage;
  const RenderImageSettings render{what, 0, record.dataBlock, 1, 0, kExportModes, kModeRGB, 0};
  const ObjectRef object =
      record.kind == kFileExportSelection
          ? (Services().selection->GetSelectionCount() == 1 ? Services().selection->GetSelectedObject(1) : kNoObject)
          : SingleObject();
  // One paint object in a mode the file takes is written as it is; anything
  // else, and every replay, is drawn into a new image.
  ImageDoc* image = object != kNoObject && !replaying ? PaintImageOf(object) : nullptr;
  if (image != nullptr && (image->mode < 0 || image->mode > 15 || ((kExportModes >> image->mode) & 1) == 0))
    image = nullptr;
  ImageDoc* mask = nullptr;
  ImageDoc* rendered = nullptr;
  int16_t status = 0;
  if (image != nullptr) {
    state.selectedImageObject = object;
    mask = MaskOf(object);
    TakeImageSettings(*image);
  } else {
    status = RenderDocument(render, replaying, &rendered);
    image = rendered;
  }
  if (status != 0) {
    Services().fileSystem->DeleteFile(record.fileSpec);
    state.exportTargetFile = 0;
    const std::string why =
        status == -1 ? std::string("nothing here can be drawn into an image")
        : status == lm::kPictureTooLarge
            ? "the drawing is too large for an image: at most " + std::to_string(lm::kMostPicturePixels) + " pixels"
            : std::string("the drawing could not be made into an image");
    return AnswerRecord(record, status, why.c_str());
  }
  status = ExportImageDocAsPsd(*image, mask, nullptr, TransparencyChannelOf(*image), 0, 0, nullptr);
  if (rendered != nullptr) Services().imageDoc->DisposeImageDoc(rendered);
  state.selectedImageObject = kNoObject;
  state.exportTargetFile = 0;
  return AnswerRecord(record, status, "");
}

std::optional<RenderOptionsRecord> PathExportOptions(const char* text, size_t size) {
  // Only digits and commas count, and of the commas every second one: a
  // writer separates the numbers with two.
  std::string kept;
  bool dropComma = true;
  for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == ',') {
      if (!dropComma) kept += c;
      dropComma = !dropComma;
    } else if (c >= '0' && c <= '9') {
      kept += c;
    }
  }
  int v[6] = {};
  if (std::sscanf(kept.c_str(), "%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
    return std::nullopt;
  return RenderOptionsRecord{double(v[1]), v[2], int16_t(v[0]), int16_t(v[4]), int16_t(v[5])};
}

int16_t ExportFileByPath(const PathExportRecord& path) {
  FileSystemService& files = *Services().fileSystem;
  FileSpec target = 0;
  if (files.NewFileSpecFromPath(std::string(path.path, strnlen(path.path, sizeof path.path)).c_str(), &target) != 0)
    return -1;
  ModuleState& state = State();
  FlagScope given(state.exportToGivenFile, 1);
  state.exportTargetFile = target;
  state.exportTargetFlag = 0;
  void* options = nullptr;
  if (path.optionTextSize > 0) {
    if (const auto record = PathExportOptions(PathExportOptionText(path), path.optionTextSize))
      Host().NewRenderProc(kRenderProcOptions, kRenderOptionsCode, &*record, int32_t(sizeof *record), &options);
  }
  const RenderImageSettings render{kRenderImagePage, 0, 0, 1, 0, kExportModes, kModeRGB, 0};
  const RenderImageFlags none{};
  ImageDoc* image = nullptr;
  int32_t count = 0;
  int16_t status = Host().RenderToImageDoc(&render, &image, 0, &none, &count, nullptr);
  if (status == 0) {
    state.exportImageDoc = image;
    status = ExportImageDocAsPsd(*image, nullptr, nullptr, nullptr, 0, 0, nullptr);
    state.exportImageDoc = nullptr;
    Services().imageDoc->DisposeImageDoc(image);
  }
  if (options != nullptr) Host().DisposeRenderProc(options);
  state.exportTargetFile = 0;
  files.DisposeFileSpec(target);
  return status;
}

}  // namespace lm::photolayers
