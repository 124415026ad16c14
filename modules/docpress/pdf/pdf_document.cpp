#include "pdf/pdf_document.h"

#include <algorithm>
#include <cstdio>

#include "exportkit/errors.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {

using exportkit::PushError;

PdfDocument::PdfDocument(std::unique_ptr<PdfSink> sink) : PdfOutput(sink.get()), file_(std::move(sink)) {}

PdfDocument::~PdfDocument() {
  root_.reset();
  info_.Clear();
  catalog_.Clear();
  trailer_.Clear();
}

namespace {

void SetText(PdfDictionary& dictionary, uint32_t key, const std::string& text) {
  if (!text.empty()) PdfSetTextString(dictionary, key, text.c_str(), platform::CP_UTF8);
}

}  // namespace

bool PdfDocument::Begin(const PdfDocInfo& info) {
  if (file_ == nullptr) return false;
  // "%" and four bytes above 127 tell transfer programs the file is binary.
  minorVersion_ = 2;
  if (!WriteText("%PDF-1.2", true) || !Write("%\xA9\x9E\xED\x9D\xAE", 6, true)) return false;
  info_.SetString(kNameCreator, info.creator.c_str());
  info_.SetString(kNameProducer, kPdfProducer);
  SetText(info_, kNameAuthor, info.author);
  SetText(info_, kNameTitle, info.title);
  SetText(info_, kNameSubject, info.subject);
  SetText(info_, kNameKeywords, info.keywords);
  if (info.created) {
    const std::tm& t = *info.created;
    char date[40];
    std::snprintf(date, sizeof date, "D:%4d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    info_.SetString(kNameCreationDate, date);
  }
  if (!info_.SetIndirect(NextNumber(), *this, false) || !info_.Write(*this)) return false;
  if (!catalog_.SetIndirect(NextNumber(), *this, false)) return false;
  root_ = std::make_unique<PdfPageNode>();
  if (!root_->SetIndirect(NextNumber(), *this, false) || !root_->Build(nullptr, false)) return false;
  if (!catalog_.SetReference(kNamePages, root_.get())) return false;
  singlePage_ = info.singlePage;
  if (!singlePage_ && (!catalog_.EnsureDests() || !catalog_.EnsureOutlines())) return false;
  if (!catalog_.EnsureAcroForm(info.hasFormFields)) return false;
  return catalog_.Write(*this);
}

bool PdfDocument::WritePage(uint32_t pageIndex, const PdfPageSetup& setup,
                            const std::function<bool(PdfPageNode&)>& exportObjects,
                            std::unique_ptr<PdfPageNode>* node) {
  std::unique_ptr<PdfPageNode> made = root_ != nullptr ? root_->AddPage(pageEvent_) : nullptr;
  PdfPageNode* page = made.get();
  if (node != nullptr) *node = std::move(made);
  if (page == nullptr) {
    PushError(kPdfErrNewPage);
    return false;
  }
  // Whole points: the upper 16 bits of each 16.16 value, fraction dropped.
  auto points = [](int32_t fixed) { return static_cast<int32_t>((static_cast<uint32_t>(fixed) >> 16) & 0xFFFF); };
  const PdfPageBounds& b = setup.bounds;
  bool ok = true;
  if (!singlePage_) {
    const auto number = static_cast<int32_t>(pageIndex);
    ok = catalog_.AddNamedDestination(number, page, b.bottom >> 16) &&
         catalog_.AddOutlineEntry(number, setup.name.c_str());
  }
  ok = ok && page->SetMediaBox(points(b.left), points(b.top), points(b.right), points(b.bottom));
  if (ok) {
    page->SetTransition(setup.transition);
    ok = (!exportObjects || exportObjects(*page)) && page->FinishPage(pageEvent_);
  }
  if (!ok) PushError(kPdfErrExportPage);
  return ok;
}

bool PdfDocument::WritePending() {
  // Writing an object may number new ones, so walk by index.
  for (size_t i = 0; i < table().entries().size(); ++i) {
    PdfXrefEntry& entry = table().entries()[i];
    if (entry.inUse && !entry.written && entry.object != nullptr && !entry.object->Write(*this)) return false;
  }
  return true;
}

bool PdfDocument::WriteXref() {
  if (!EndLineIfNeeded()) return false;
  xrefOffset_ = Tell();
  if (!WriteText("xref", true)) return false;
  auto& entries = table().entries();
  if (table().Find(0) == nullptr) table().Add(0, 65535, 0, false);
  std::vector<const PdfXrefEntry*> sorted;
  for (const PdfXrefEntry& entry : entries) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(),
            [](const PdfXrefEntry* a, const PdfXrefEntry* b) { return a->number < b->number; });
  if (!WriteInt(sorted.front()->number) || !WriteText(" ") || !WriteInt(static_cast<int64_t>(sorted.size()), true))
    return false;
  for (const PdfXrefEntry* entry : sorted) {
    if (entry->offset > 9999999999ull) {
      PushError(kPdfErrXrefBuild, "file too large");
      return false;
    }
    char line[32];
    std::snprintf(line, sizeof line, "%010llu %05u %c", static_cast<unsigned long long>(entry->offset),
                  static_cast<unsigned>(entry->generation), entry->inUse ? 'n' : 'f');
    if (!EndLineIfNeeded() || !WriteText(line, true)) return false;
  }
  return true;
}

bool PdfDocument::Finish() {
  bool ok = WritePending() && WriteXref();
  if (ok) {
    trailer_.SetLong(kNameSize, static_cast<int32_t>(table().entries().size()));
    trailer_.SetReference(kNameRoot, &catalog_);
    trailer_.SetReference(kNameInfo, &info_);
    ok = WriteText("trailer", true) && trailer_.Write(*this) && EndLineIfNeeded() && WriteText("startxref", true) &&
         WriteInt(static_cast<int64_t>(xrefOffset_), true) && WriteText("%%EOF", true);
  }
  // The version's digit follows "%PDF-1.".
  const char minor = static_cast<char>('0' + std::min(minorVersion_, 9));
  if (ok && minorVersion_ != 2 && !file_->Overwrite(7, &minor, 1)) {
    PushError(kPdfErrCannotCreateObject, "file header");
    ok = false;
  }
  if (auto* file = dynamic_cast<PdfFileSink*>(file_.get())) ok = file->Close() && ok;
  return ok;
}

}  // namespace lm::docpress
