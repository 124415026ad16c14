// The export driver: the course of one export (options, output object, the
// pages with progress, cleanup in every case) and the operations through
// which a page's content reaches a writer.
#pragma once

#include <cstdint>

#include "exportkit/errors.h"
#include "exportkit/filter.h"
#include "sdk/procs/documents_types.h"

namespace lm::exportkit {

// The first fields of every writer's options record.
struct ExportOptionsHeader {
  int16_t resolution;
  int16_t colourModel;
  int16_t unused;
  int32_t textOption;
  int32_t structureMarks;
  int32_t renderWord;
  int32_t renderVariant;
  int32_t singlePage;
  int32_t selectionOnly;
};

// The output object of one export run.
class ExportDocument {
 public:
  virtual ~ExportDocument() = default;
  virtual int32_t BeginDocument() = 0;
  virtual int32_t BeginPage(int32_t pageIndex, FileRecord& record, uintptr_t* pageContext) = 0;
  virtual int32_t EndPage(int32_t pageIndex, uintptr_t pageContext) = 0;
  virtual int32_t EndDocument() = 0;
  virtual void AbortDocument() = 0;
  virtual void ReleasePageData(uintptr_t* pageContext) { *pageContext = 0; }
  virtual int32_t ExportsAllPages() { return 1; }
  virtual int32_t PageProgressTotal() { return 0; }
};

// What the structure marks announce of an object.
struct ObjectMarkRecord {
  ObjectRef object;
  int32_t kind;
  int32_t depth;
};

class ExFilter : public LmFilter {
 public:
  ExFilter() = default;
  ~ExFilter() override;

  int32_t RegisterExportType(FileTypeRecord& record) override;
  int32_t Export(FileRecord& record, const void* optionData) override;

  virtual ExportOptionsHeader* GetOptions() = 0;
  virtual ExportDocument* CreateOutput(FileRecord& record) = 0;
  virtual int32_t BeginExport();
  virtual int32_t EndExport();
  virtual int32_t InstallHooks(RestoreList& /*list*/) { return 1; }
  virtual int32_t CreateView();
  virtual int32_t ExportObjects(int32_t pageIndex);
  virtual int32_t SetPageTransform(double /*a*/, double /*b*/, double /*c*/, double /*d*/, double /*e*/, double /*f*/) {
    return 1;
  }
  virtual int32_t EndPageContent() { return 1; }
  virtual int32_t MarkPage(const PageRef* /*page*/, int32_t /*end*/) { return 1; }
  virtual int32_t MarkLayer(const LayerRef* /*layer*/, int32_t /*end*/) { return 1; }
  virtual int32_t MarkObject(const ObjectMarkRecord& /*record*/, int32_t /*end*/) { return 1; }
  virtual int32_t BeginPageObjects(PageRef /*page*/) { return 1; }
  virtual int32_t EndPageObjects(PageRef /*page*/) { return 1; }
  virtual int32_t EnterContainer(PageRef page, LayerRef layer);
  virtual int32_t LeaveContainer(PageRef page, LayerRef layer);
  // 0 when the writer took the object's beginning, else 3.
  virtual int32_t BeginObject(ObjectRef object, int32_t word);
  virtual int32_t EndObject(int32_t word1, ObjectRef object, int32_t word2);
  virtual int32_t OnObjectBegin(const ObjectMarkRecord& /*record*/, int32_t /*word*/) { return 0; }
  virtual int32_t OnObjectEnd(const ObjectMarkRecord& /*record*/, int32_t /*word*/) { return 0; }
  virtual double OutputScale();
  virtual void BeginPages() {}
  virtual void EndPages() {}
  virtual int32_t ExportPage(FileRecord& record, ExportDocument& out, int32_t pageIndex);
  virtual void GetDefaultOptionString(FileTypeRecord& record);
  virtual int32_t RunOptionsDialog(const void* /*optionData*/) { return 1; }
  virtual int32_t RenderPage(PageRef page, const FixedRect& rect);

  RestoreList& restoreList() { return restoreList_; }
  ExportDocument* output() const { return output_; }

 protected:
  uintptr_t pageContext_ = 0;
  ExportDocument* output_ = nullptr;
  PageRef page_ = kNoRef;
  double outputScale_ = 1.0;
  int32_t pageHeight_ = 0;
  int32_t insideObject_ = 0;
  int32_t objectDepth_ = 0;
  RestoreList restoreList_;

 private:
  bool StructureMarks();
};

int32_t GetPageCount();
int32_t GetPageBounds(int32_t pageIndex, FixedRect* rect);
int32_t PageHasExportableLayer(int32_t pageIndex);

}  // namespace lm::exportkit
