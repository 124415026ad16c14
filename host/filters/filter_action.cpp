// The user's filter action (`{"filter": [MODULE, ID]}` of a played script,
// the whole of `lumaro filter`): the module by name or tool code, the image
// of the selected paint object (or of the document's first one), a run with
// the filter's dialog and the scripted descriptor, and one line of why when
// it does not run or fails.
#include <algorithm>
#include <iterator>

#include "filter_run.h"
#include "host/actions.h"
#include "host/documents.h"
#include "host/filters.h"
#include "host/host.h"
#include "host/images.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/status_words.h"

namespace lm::host {
namespace {

// The running module of that name or tool code; null when none.
LoadedTool* ModuleNamed(Tools& tools, const std::string& name) {
  for (const auto& tool : tools.all()) {
    if (tool->state != ToolState::Running) continue;
    if (tool->name() == name || FourCCText(tool->record.code) == name) return tool.get();
  }
  return nullptr;
}

bool IsPaint(Documents& documents, ObjectRef object) {
  const DrawingObject* found = documents.FindObject(object);
  return found != nullptr && found->kind() == kObjectPaint;
}

// The image the user works on: the one selected paint object, else the
// first paint object of the current document, pages in order.
ImageDoc* TargetImage(Host& host) {
  Documents& documents = host.documents();
  Document* document = documents.current();
  if (document == nullptr) return nullptr;
  std::vector<ObjectRef> selected;
  std::copy_if(document->selection.begin(), document->selection.end(), std::back_inserter(selected),
               [&](ObjectRef object) { return IsPaint(documents, object); });
  if (selected.size() == 1) return host.images().PaintImage(selected[0]);
  for (PageRef pageRef : document->pages) {
    const Page* page = documents.FindPage(pageRef);
    if (page == nullptr) continue;
    for (LayerRef layerRef : page->layers) {
      const Layer* layer = documents.FindLayer(layerRef);
      if (layer == nullptr) continue;
      for (ObjectRef object : layer->objects) {
        if (IsPaint(documents, object)) return host.images().PaintImage(object);
      }
    }
  }
  return nullptr;
}

// While the image is edited with the paint tools, its selection limits a
// filter; null when there is none.
Channel* EditedSelection(Host& host, ImageDoc* image) {
  const ImageRecord* record = host.procs().GetImageRecord(image);
  return record != nullptr ? record->selectionMask : nullptr;
}

std::string WhyNot(const std::string& name, const FilterRunResult& run) {
  std::string why;
  switch (run.result) {
    case kFilterNotAvailable: why = name + " is not available yet"; break;
    case kResultCancelled: why = name + " was cancelled"; break;
    default:
      // What the host found wrong says it best; else the code's own words.
      return name + " failed: " +
             (run.problems.empty() ? platform::StatusPhrase(run.result)
                                   : run.problems.front() + " (error " + std::to_string(run.result) + ")");
  }
  if (!run.problems.empty()) why += ": " + run.problems.front();
  return why;
}

}  // namespace

std::string Filters::RunUserAction(const std::string& module, int32_t id,
                                   const std::vector<std::pair<uint32_t, int32_t>>& descriptor) {
  LoadedTool* tool = ModuleNamed(host_.tools(), module);
  if (tool == nullptr) return "no module '" + module + "' is loaded";
  const FilterKey key{tool->record.code, id};
  const std::optional<FilterEntryInfo> info = FindOffered(key);
  if (!info) return "the module " + tool->name() + " offers no filter " + std::to_string(id);
  ImageDoc* image = TargetImage(host_);
  if (image == nullptr) return "the document has no paint object to filter";
  ActionService& actions = *host_.services().action;
  ActionDescriptor* scripted = nullptr;
  if (!descriptor.empty()) {
    ActionWriter* writer = actions.NewWriter();
    int32_t status = 0;
    for (const auto& [itemKey, value] : descriptor) {
      if (status == 0) status = actions.PutInteger(writer, itemKey, value);
    }
    if (actions.CloseWriter(status, writer, &scripted) != 0 || status != 0) return "the descriptor cannot be made";
  }
  FilterRunOptions options;
  options.showDialog = true;
  options.descriptor = scripted;
  std::copy_n(host_.ui().foregroundColor(), 4, options.foreColor);
  std::copy_n(host_.ui().backgroundColor(), 4, options.backColor);
  options.mask = EditedSelection(host_, image);
  FilterRunResult run = Run(key, *image, options);
  if (scripted != nullptr) actions.DisposeDescriptor(scripted);
  // A view's end is the cancel code: shown and closed, it did what it does.
  if (run.result == kResultCancelled && IsView(key, *info->pipl)) return "";
  if (run.result != 0) return WhyNot(info->pipl->name, run);
  if (host_.actions().IsRecording()) {
    RecordedStep step;
    step.module = host_.tools().Find(key.owner);
    step.ownerCode = kFilterStepOwner;
    step.actionId = uint32_t(key.id);
    step.dialogMode = kStepDialogHidden;
    step.descriptor = std::move(run.descriptor);
    host_.actions().Record(std::move(step));
  }
  return "";
}

bool Filters::IsView(FilterKey key, const Pipl& pipl) {
  const int16_t mode = pipl.TakesMode(kModeGray) ? int16_t(kModeGray) : int16_t(kModeRGB);
  ImageDocService& images = *host_.services().imageDoc;
  ImageDoc* image = nullptr;
  if (images.NewImageDocEx(mode, 4, 4, 0, &image) != 0 || image == nullptr) return false;
  const int16_t result = Run(key, *image).result;
  images.DisposeImageDoc(image);
  return result == kResultCancelled;
}

int32_t Filters::PlayFilterStep(RecordedStep& step, bool withDialog) {
  const LoadedTool* tool = host_.tools().Get(step.module);
  if (tool == nullptr || tool->state != ToolState::Running) return kResultRefused;
  const FilterKey key{tool->record.code, int32_t(step.actionId)};
  if (!FindOffered(key)) return kResultRefused;
  ImageDoc* image = TargetImage(host_);
  if (image == nullptr) return kResultRefused;
  FilterRunOptions options;
  options.showDialog = withDialog;
  std::copy_n(host_.ui().foregroundColor(), 4, options.foreColor);
  std::copy_n(host_.ui().backgroundColor(), 4, options.backColor);
  options.descriptor = step.descriptor.get();
  options.mask = EditedSelection(host_, image);
  return Run(key, *image, options).result;
}

std::optional<FilterEntryInfo> Filters::FindOffered(FilterKey key) {
  if (std::optional<FilterEntryInfo> registered = Find(key)) return registered;
  // A filter the module carries and answers for without listing it in a menu.
  Tools& tools = host_.tools();
  for (const auto& tool : tools.all()) {
    if (tool->state != ToolState::Running || tool->record.code != key.owner) continue;
    for (const Pipl& pipl : tool->pipls) {
      if (pipl.resourceId != uint32_t(key.id) || pipl.kind != kPiplKindFilter) continue;
      FilterEntryInfo info{key, tools.Find(key.owner), 0, &pipl};
      if (EntryFor(info) != nullptr) return info;
    }
  }
  return std::nullopt;
}

void Filters::InstallUserAction() {
  host_.ui().SetFilterRunner(
      [this](const UserAction& action) { return RunUserAction(action.text, action.item, action.descriptor); });
  host_.ui().SetPreviewPictureWriter(
      [this](const std::filesystem::path& path, std::string* problem) { return SaveLivePreview(path, problem); });
  host_.actions().SetFilterPlayer(
      [this](RecordedStep& step, bool withDialog) { return PlayFilterStep(step, withDialog); });
}

}  // namespace lm::host
