#include "psd_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "psd_layers.h"
#include "psd_paths.h"
#include "psd_reader.h"
#include "psd_state.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/undo_service.h"
#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

Fixed PixelsToPoints(int32_t pixels, Fixed resolution) {
  return Fixed(double(pixels) / (double(resolution) / 65536.0) * 72.0 * 65536.0);
}

constexpr int32_t kImportAlertOk = 10004;

// A layer's rectangle in document points at its file's resolution.
FixedRect PixelRectToPoints(const PsdLayerRecord& record) {
  return {PixelsToPoints(record.top, record.vRes), PixelsToPoints(record.left, record.hRes),
          PixelsToPoints(record.bottom, record.vRes), PixelsToPoints(record.right, record.hRes)};
}

// A layer on top of the current page's layers, named and shown as the
// file's layer; it becomes the current layer.
int16_t NewLayerForPsdLayer(const PsdLayerRecord& record) {
  PageService& pages = *Services().page;
  char name[20] = {};
  std::strncpy(name, record.name, 19);
  // After the last layer: on top of the page's layers.
  const LayerRef layer = pages.InsertLayer(name, 0);
  if (layer == 0) return -1;
  pages.SetLayerVisible(pages.GetCurrentPage(), layer, record.visible);
  return int16_t(pages.SetCurrentLayer(layer));
}

// Layers whose blend mode the host has none for are drawn Normal; the user
// is told which, once per file.
void ReportUnknownBlends(const PsdLayerSet& layers) {
  std::string names;
  for (const PsdLayerRecord& record : layers.records) {
    if (record.skip != 0 || record.unknownBlend == 0) continue;
    names += names.empty() ? "" : ", ";
    names += std::string("\"") + record.name + "\"";
  }
  if (names.empty()) return;
  const std::string text = "These layers use a blend mode Lumaro does not have and are drawn Normal: " + names;
  Host().ShowAlert(text.c_str(), ToolString().FromResource(kImportAlertOk), "", "");
}

// Layers that came in as the file's merged image: the user is told why, in one line.
void ReportMergedImage(const PsdLayerSet& layers) {
  if (layers.mergedBecause.empty()) return;
  const std::string text =
      "The layers come in as the file's merged image: Lumaro does not compose its " + layers.mergedBecause;
  Host().ShowAlert(text.c_str(), ToolString().FromResource(kImportAlertOk), "", "");
}

// Layers that came in without some of what they show (the file holds no
// merged image to take instead): the user is told what, in one line.
void ReportNotComposed(const PsdLayerSet& layers) {
  if (layers.notComposed.empty()) return;
  const std::string text = "The layers come in without what Lumaro does not compose of them: " + layers.notComposed;
  Host().ShowAlert(text.c_str(), ToolString().FromResource(kImportAlertOk), "", "");
}

}  // namespace

const char* PsdFailureReason(int16_t status, const char* refusal) {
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

namespace {

// The file's paths as path objects: every path stroked ("Load all"), or the
// clipping path alone, unstroked, clipping what the file became. With
// separate layers they stand on their own.
int16_t PlacePaths(PsdPathList& paths, const PsdImportOptions& options, bool separate, ObjectRef target) {
  const bool all = options.pathChoice == kPathsAll;
  for (const std::unique_ptr<PsdPathRecord>& path : paths.paths) {
    const bool clipping = PsdPathIsClipping(*path, paths);
    if (!all && !clipping) continue;
    if (!CreatePathObject(*path, all)) return -108;
    int32_t status = 0;
    if (separate || target == kNoObject) {
      status = PlacePathObject(*path) ? 0 : -1;
    } else if (!all) {
      status = Host().SetClippingPath(path->object, target);
    } else {
      status = GroupPathObject(*path, target);
    }
    if (status != 0) {
      Host().DisposeObject(path->object);
      path->object = kNoObject;
      return int16_t(status);
    }
  }
  return 0;
}

}  // namespace

// The layers of one file as objects: one paint object per usable layer with
// its mask, in a group when there are several, or each on a layer of its
// own. `firstOnCurrentLayer`: the first object stays on the current layer.
int16_t PlaceFileLayers(PsdLayerSet& layers, const PsdImportOptions& options, PsdPathList& paths,
                        bool firstOnCurrentLayer, ObjectRef* made, bool fillCanvas) {
  *made = kNoObject;
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  void* paintTable = nullptr;
  void* transparencyTable = nullptr;
  if (broker == nullptr || broker->AcquireSuite(kPaintObjectSuiteName, 1, &paintTable) != 0) return -1;
  if (broker->AcquireSuite(kObjectTransparencySuiteName, 1, &transparencyTable) != 0) {
    broker->ReleaseSuite(kPaintObjectSuiteName, 1);
    return -1;
  }
  auto& paint = *static_cast<PaintObjectSuite*>(paintTable);
  auto& transparency = *static_cast<ObjectTransparencySuite*>(transparencyTable);
  PageService& pages = *Services().page;
  GroupService& groups = *Services().group;
  const bool separate = options.layerChoice == kLayersAsLayers;
  const auto usable =
      std::count_if(layers.records.begin(), layers.records.end(), [](const PsdLayerRecord& r) { return r.skip == 0; });
  ObjectRef group = kNoObject;
  int16_t status = 0;
  const bool wantPaths = options.pathChoice != kPathsIgnored && !paths.paths.empty();
  // A lone layer that leaves part of the canvas empty, or whose look is
  // more than its pixels (an opacity, a mask, a blend mode), goes in a
  // group as well when the file fills a page: the page, not the layer's
  // image, is the picture.
  const auto partial = [&] {
    for (const PsdLayerRecord& r : layers.records)
      if (r.skip == 0)
        return r.top > 0 || r.left > 0 || r.bottom < layers.canvasRows || r.right < layers.canvasCols ||
               r.opacity < 255 || r.hasMask != 0 || r.blendMode != kPaintBlendNormal;
    return false;
  };
  if ((usable > 1 || wantPaths || (fillCanvas && partial())) && !separate) {
    group = groups.NewGroup();
    if (group == kNoObject) status = -108;
  }
  const LayerRef home = pages.GetCurrentLayer();
  bool first = true;
  for (PsdLayerRecord& record : layers.records) {
    if (record.skip != 0 || status != 0) continue;
    if (separate && !(first && firstOnCurrentLayer)) status = NewLayerForPsdLayer(record);
    first = false;
    const FixedRect bounds = PixelRectToPoints(record);
    ObjectRef object = kNoObject;
    if (status == 0) status = int16_t(paint.NewPaintObjectFromImage(&object, &bounds, record.image));
    if (status != 0) break;
    record.image = nullptr;  // the object owns it
    // A hidden layer is kept, and not drawn, as the layer it was; on a
    // layer of its own that layer is hidden instead.
    if (record.visible == 0 && !separate) Host().SetObjectFlags(object, kObjectHidden, 1);
    status = int16_t(transparency.SetOpacity(object, record.opacity));
    if (status == 0) status = int16_t(transparency.SetBlendMode(object, record.blendMode));
    if (status == 0 && record.hasMask != 0) {
      status = int16_t(transparency.SetTransparencyMask(object, record.mask, 1));
      if (status == 0) record.mask = nullptr;
    }
    if (status == 0 && group != kNoObject) {
      ObjectPosition position{};
      status = int16_t(pages.GetObjectPosition(object, &position));
      if (status == 0) status = int16_t(pages.RemoveObjectAt(&position));
      if (status == 0) status = int16_t(groups.InsertChild(group, object, -1));
    } else if (status == 0 && !separate) {
      *made = object;
    }
    if (separate) pages.SetCurrentLayer(home);
  }
  if (group != kNoObject) {
    if (status == 0) status = int16_t(pages.PlaceObjectAt(nullptr, group));
    if (status == 0) {
      *made = group;
    } else {
      Host().DisposeObject(group);
    }
  }
  if (status == 0 && wantPaths) status = PlacePaths(paths, options, separate, group != kNoObject ? group : *made);
  broker->ReleaseSuite(kObjectTransparencySuiteName, 1);
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  return status;
}

// A file opened as a new document gives its page the canvas's size, in
// points at the file's resolution, whatever its layers cover.
void SizePageToCanvas(const PsdLayerSet& layers) {
  if (layers.canvasRows <= 0 || layers.canvasCols <= 0) return;
  // A resolution a hair off 72 dpi (71.99) would add a column of white.
  const auto snapped = [](Fixed v) {
    const double points = v / 65536.0, whole = std::round(points);
    return std::abs(points - whole) < 0.01 ? Fixed(whole * 65536.0) : v;
  };
  const Fixed width = snapped(PixelsToPoints(layers.canvasCols, layers.canvasHRes));
  const Fixed height = snapped(PixelsToPoints(layers.canvasRows, layers.canvasVRes));
  if (width <= 0 || height <= 0) return;
  DocumentService& documents = *Services().document;
  const FixedRect extent{0, 0, height, width};
  documents.SetDocumentExtent(&extent);
  documents.SetPageSize(width, height);
}

void ImportPhotoshopFile(FileRecord& record) {
  UndoService& undo = *Services().undo;
  if (int32_t e = undo.BeginUndoGroup()) {
    FailFileRequest(record, kFileFailed, "the document cannot take changes now", int16_t(e));
    return;
  }
  PsdLayerSet layers;
  PsdImportOptions options;
  PsdPathList paths;
  const char* refusal = nullptr;
  int16_t status = ReadPhotoshopLayers(layers, record.fileSpec, options, paths, false, &refusal);
  ObjectRef made = kNoObject;
  const bool newDocument = (record.kind >> 16) != kFileImportAddToDocument;
  if (status == 0) status = PlaceFileLayers(layers, options, paths, true, &made, newDocument);
  if (status == 0 && newDocument) SizePageToCanvas(layers);
  // A failure takes back every object this import made.
  undo.EndUndoGroup(status);
  if (status == 0) {
    ReportUnknownBlends(layers);
    ReportMergedImage(layers);
    ReportNotComposed(layers);
    record.status = kFileDone;
    return;
  }
  if (status == kStatusCancelled) {
    FailFileRequest(record, kFileCancelled, {}, status);
    return;
  }
  char reason[256];
  std::snprintf(reason, sizeof reason, "%s (error %d)", PsdFailureReason(status, refusal), status);
  FailFileRequest(record, kFileFailed, reason, status);
}

}  // namespace lm::photolayers
