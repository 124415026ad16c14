// The PDF document file: header, information dictionary, catalog, pages,
// cross-reference table, trailer and end marker.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pdf/pdf_catalog.h"
#include "pdf/pdf_page.h"

namespace lm::docpress {

struct PdfDocInfo {
  std::string creator = "Lumaro 1";
  std::string author, title, subject, keywords;  // Latin-1 texts, left out when empty
  std::optional<std::tm> created;                // left out when absent
  bool singlePage = false;                       // no outline and no destinations
  bool hasFormFields = false;
};

struct PdfPageSetup {
  PdfPageBounds bounds;
  std::string name;
  const PdfTransitionRecord* transition = nullptr;
};

inline constexpr char kPdfProducer[] = "Quarro PDF Filter 1.2.8.04 (Win)";

class PdfDocument : public PdfOutput {
 public:
  explicit PdfDocument(std::unique_ptr<PdfSink> sink);
  ~PdfDocument() override;

  bool Begin(const PdfDocInfo& info);
  // Makes the next page, lets `exportObjects` fill its content stream, and
  // finishes it; the caller then writes the node, which it owns.
  bool WritePage(uint32_t pageIndex, const PdfPageSetup& setup, const std::function<bool(PdfPageNode&)>& exportObjects,
                 std::unique_ptr<PdfPageNode>* node);
  bool WriteObject(PdfObject* object) { return object != nullptr && object->Write(*this); }
  bool Finish();

  // The file uses what PDF 1.`minor` brought (soft masks: 4): the header
  // written as 1.2 says so when the file is finished.
  void RequireVersion(int32_t minor) { minorVersion_ = std::max(minorVersion_, minor); }
  void SetPageEvent(PdfPageNode::PageEvent event) { pageEvent_ = std::move(event); }
  PdfCatalog& catalog() { return catalog_; }
  PdfPageNode* root() const { return root_.get(); }
  uint64_t xrefOffset() const { return xrefOffset_; }

 private:
  bool WritePending();
  bool WriteXref();

  std::unique_ptr<PdfSink> file_;
  PdfDictionary info_;
  PdfCatalog catalog_;
  PdfDictionary trailer_;
  std::unique_ptr<PdfPageNode> root_;
  PdfPageNode::PageEvent pageEvent_;
  bool singlePage_ = false;
  int32_t minorVersion_ = 2;
  uint64_t xrefOffset_ = 0;
};

}  // namespace lm::docpress
