#include "exportkit/export_driver.h"

#include <cstring>

#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "exportkit/message_text.h"
#include "exportkit/record_array.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"

namespace lm::exportkit {
namespace {

PageService& Pages() { return *Services().page; }

// Unselected objects of the page get flag bit 8, which keeps them out of the
// drawing and the walks; the mask remembers them for ShowHiddenObjects.
int32_t HideUnselectedObjects(PageRef page, ValueArray& mask) {
  if (Services().selection->GetSelectionCount() == 0) return 0;
  int32_t selected = 0;
  DocumentObjectIterator walk(page, 1, 1);
  ObjectRef object = kNoObject;
  ObjPosition position{};
  while (walk.Next(&object, &position) != 0) {
    if (Services().selection->IsObjectSelected(object) != 0) {
      ++selected;
    } else {
      mask.AddValue(static_cast<uint32_t>(object));
    }
  }
  // Flags are set after the walk so that it sees every object.
  for (uint32_t i = 0; i < mask.count(); ++i)
    Services().transform->SetObjectFlagBits(static_cast<ObjectRef>(mask.GetValueAt(i)), kObjectExcluded, 1);
  return selected;
}

void ShowHiddenObjects(ValueArray& mask) {
  for (uint32_t i = 0; i < mask.count(); ++i)
    if (mask.GetValueAt(i) != 0)
      Services().transform->SetObjectFlagBits(static_cast<ObjectRef>(mask.GetValueAt(i)), kObjectExcluded, 0);
}

}  // namespace

int32_t GetPageCount() {
  const int32_t count = Pages().GetPageCount();
  return count > 0 ? count : 0;
}

int32_t GetPageBounds(int32_t pageIndex, FixedRect* rect) {
  *rect = FixedRect{};
  const PageRef page = pageIndex >= 1 ? Pages().GetPageByIndex(pageIndex) : Pages().GetCurrentPage();
  return page != kNoRef && Pages().GetPageRect(page, rect) == 0 ? 1 : 0;
}

int32_t PageHasExportableLayer(int32_t pageIndex) {
  const PageRef page = Pages().GetPageByIndex(pageIndex);
  if (page == kNoRef) return 1;
  for (int32_t i = Pages().GetLayerCount(page); i >= 1; --i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (Pages().GetLayerVisible(page, layer) != 0 && Pages().GetLayerPrintable(page, layer) != 0 &&
        Pages().IsLayerProtected(layer) == 0 && Pages().IsLayerSpecial(layer) == 0 &&
        Pages().IsLayerRestricted(layer) == 0)
      return 1;
  }
  return 0;
}

ExFilter::~ExFilter() { restoreList_.RestoreAll(); }

int32_t ExFilter::RegisterExportType(FileTypeRecord& record) {
  GetDefaultOptionString(record);
  return Procs().RegisterExportFileType(&record) != 0 ? 1 : 0;
}

void ExFilter::GetDefaultOptionString(FileTypeRecord& record) {
  record.hasOptionText = 0;
  record.optionText[0] = '\0';
}

bool ExFilter::StructureMarks() {
  ExportOptionsHeader* options = GetOptions();
  return options != nullptr && options->structureMarks != 0;
}

double ExFilter::OutputScale() {
  ExportOptionsHeader* options = GetOptions();
  return options != nullptr && options->resolution > 0 ? options->resolution / 72.0 : 1.0;
}

int32_t ExFilter::Export(FileRecord& record, const void* optionData) {
  int32_t result = 0;
  ExportOptionsHeader* options = GetOptions();
  if (options == nullptr) return 0;
  options->selectionOnly = record.kind == kFileExportSelection ? 1 : 0;
  options->singlePage = record.kind == kFileExportCurrentPage || options->selectionOnly != 0 ? 1 : 0;
  if (RunOptionsDialog(optionData) == 0) {
    PushError(kErrorCancelled);
    return 0;
  }
  BusyCursor cursor;
  cursor.SetWait();
  bool begun = true;
  output_ = CreateOutput(record);
  if (output_ == nullptr) return 0;
  if (BeginExport() == 0) {
    EndExport();
  } else {
    BeginPages();
    int32_t count = GetPageCount();
    int32_t p = 1;
    PageRef page = kNoRef;
    if (output_->ExportsAllPages() == 0) {
      count = 1;
      page = Pages().GetPageByIndex(1);
    } else if (options->singlePage != 0) {
      page = Pages().GetCurrentPage();
      if (count > 1) {
        p = Pages().GetPageIndex(page);
        if (p < 1) {
          p = 1;
          page = Pages().GetPageByIndex(1);
        }
      }
      count = 1;
    }
    options->singlePage = count == 1 ? 1 : 0;
    if (output_->BeginDocument() == 0) {
      begun = false;
      EndExport();
    } else {
      progressBase = 6.0;
      progressSpan = 92.0 / (count > 0 ? count : 1);
      int32_t ok = 1;
      if (count == 1) {
        ValueArray mask(10, 10);
        if (options->selectionOnly != 0) HideUnselectedObjects(page, mask);
        ok = ExportPage(record, *output_, p);
        if (options->selectionOnly != 0 && mask.count() > 0) ShowHiddenObjects(mask);
      } else {
        const PageRef remembered = Pages().GetCurrentPage();
        for (p = 1; p <= count; ++p) {
          page = Pages().GetPageByIndex(p);
          if (PageHasExportableLayer(p) == 0) continue;
          if (page != kNoRef) Pages().SetCurrentPage(page);
          if (ExportPage(record, *output_, p) == 0) {
            ok = 0;
            break;
          }
        }
        if (remembered != kNoRef) Pages().SetCurrentPage(remembered);
      }
      EndPages();
      EndExport();
      if (ok == 1) result = output_->EndDocument();
    }
  }
  // An existing file that the user did not let us replace is not ours to
  // remove: neither when replacing was not allowed nor when the user said No.
  const uint32_t latest = GetLatestError();
  const bool declined = latest == kErrorFileExists || (!begun && latest == kErrorCancelled);
  if (result == 0 && !declined) output_->AbortDocument();
  delete output_;
  output_ = nullptr;
  return result;
}

int32_t ExFilter::BeginExport() {
  outputScale_ = OutputScale();
  return CreateView();
}

int32_t ExFilter::EndExport() { return 1; }

int32_t ExFilter::CreateView() { return 1; }

int32_t ExFilter::ExportPage(FileRecord& record, ExportDocument& out, int32_t pageIndex) {
  MessageText converting, saving;
  converting.FormatId(kMsgPageConverting, 1, pageIndex);
  saving.FormatId(kMsgPageSaving, 1, pageIndex);
  ProgressSetText(converting.Text());
  ProgressSet(static_cast<int32_t>(progressBase));
  int32_t result = 0;
  if (ProgressCancelled() != 0) {
    // The user stopped the run from the host's progress display.
    PushError(kErrorCancelled);
  } else if (out.BeginPage(pageIndex, record, &pageContext_) != 0) {
    ProgressSetText(saving.Text());
    stepsLeft = stepTotal = out.PageProgressTotal();
    result = out.EndPage(pageIndex, pageContext_);
  }
  if (pageContext_ != 0) out.ReleasePageData(&pageContext_);
  progressBase += progressSpan;
  ProgressSet(static_cast<int32_t>(progressBase));
  if (result != 0 && ProgressCancelled() != 0) {
    PushError(kErrorCancelled);
    result = 0;
  }
  return result;
}

int32_t ExFilter::ExportObjects(int32_t pageIndex) {
  page_ = Pages().GetPageByIndex(pageIndex);
  FixedRect rect{};
  GetPageBounds(0, &rect);
  pageHeight_ = (rect.bottom - rect.top) >> 16;
  const double s = 1.0 / outputScale_;
  SetPageTransform(s, 0, 0, -s, 0, pageHeight_);
  const bool marks = StructureMarks();
  if (marks) MarkPage(&page_, 0);
  int32_t r = BeginPageObjects(page_);
  if (r != 0) {
    RestoreList& list = restoreList_;
    InstallHooks(list);
    r = RenderPage(page_, rect);
    if (r != 0 && marks) MarkPage(nullptr, 1);
    r = r && EndPageContent();
    r = r && EndPageObjects(page_);
    list.RestoreAll();
  }
  return r;
}

int32_t ExFilter::RenderPage(PageRef page, const FixedRect& /*rect*/) {
  if (GetOptions() == nullptr) return 0;
  // Walks the page as the host draws it: layer by layer, each object
  // bracketed by its begin and end.
  DocumentObjectIterator walk(page, 1, 1);
  ObjectRef object = kNoObject;
  ObjPosition position{};
  LayerRef entered = kNoRef;
  int32_t ok = 1;
  while (ok != 0 && walk.Next(&object, &position) != 0) {
    if (position.layer != entered) {
      if (entered != kNoRef) LeaveContainer(page, entered);
      entered = position.layer;
      EnterContainer(page, entered);
    }
    BeginObject(object, 0);
    EndObject(0, object, 0);
    if (ProgressCancelled() != 0) ok = 0;
  }
  if (entered != kNoRef) LeaveContainer(page, entered);
  return ok;
}

int32_t ExFilter::EnterContainer(PageRef /*page*/, LayerRef layer) {
  return StructureMarks() ? MarkLayer(&layer, 0) : 1;
}

int32_t ExFilter::LeaveContainer(PageRef /*page*/, LayerRef /*layer*/) {
  return StructureMarks() ? MarkLayer(nullptr, 1) : 1;
}

int32_t ExFilter::BeginObject(ObjectRef object, int32_t word) {
  ++objectDepth_;
  insideObject_ = 1;
  const ObjectMarkRecord record{object, Procs().GetObjectKind(object), objectDepth_};
  if (StructureMarks()) MarkObject(record, 0);
  return OnObjectBegin(record, word) != 0 ? 0 : 3;
}

int32_t ExFilter::EndObject(int32_t /*word1*/, ObjectRef object, int32_t word2) {
  if (objectDepth_ > 0) --objectDepth_;
  insideObject_ = 0;
  const ObjectMarkRecord record{object, Procs().GetObjectKind(object), objectDepth_};
  if (StructureMarks()) MarkObject(record, 1);
  return OnObjectEnd(record, word2);
}

}  // namespace lm::exportkit
