#include "svg_document.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "exportkit/errors.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/page_names.h"
#include "exportkit/text_encoding.h"
#include "htmlkit/html_doc_file.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "svg_filter.h"
#include "svg_markup.h"

namespace lm::vectorweb {
namespace {

using namespace lm::exportkit;

lm::PageService& Pages() { return *Services().page; }

// Elements whose start and end tags move the indentation.
bool IsBlockElement(const char* name) {
  static const char* const kBlocks[] = {"p",  "div", "map", "html", "head", "frameset", "noframes", "body",     "table",
                                        "tr", "td",  "a",   "svg",  "g",    "text",     "image",    "clipPath", "mask"};
  for (const char* block : kBlocks)
    if (std::strcmp(block, name) == 0) return true;
  return false;
}

// Page pixels of a page rectangle: integer parts taken as unsigned 16-bit values.
void PageSize(int32_t pageIndex, int32_t* width, int32_t* height) {
  lm::FixedRect rect{};
  GetPageBounds(pageIndex, &rect);
  auto whole = [](lm::Fixed v) { return static_cast<int32_t>(static_cast<uint16_t>(v >> 16)); };
  *width = std::max(0, whole(rect.right) - whole(rect.left));
  *height = std::max(0, whole(rect.bottom) - whole(rect.top));
}

}  // namespace

SvgDocFile::SvgDocFile(CSvgFilt& filter, const lm::FileRecord& record) : FilterFile(record), filter_(filter) {}

SvgDocFile::SvgDocFile(const SvgDocFile& main, const char* pageName)
    : FilterFile(main), filter_(main.filter_), kind_(kPageFile) {
  SetName(pageName, false);
}

const char* SvgDocFile::LineEnd() const { return LineEndText(filter_.options().record[kLineEnding]); }
uint32_t SvgDocFile::LineEndLength() const { return static_cast<uint32_t>(std::strlen(LineEnd())); }

int32_t SvgDocFile::Open(int32_t ask) { return FilterFile::Open(ask == kRefuseExisting ? kReplaceExisting : ask); }

int32_t SvgDocFile::WriteRaw(const char* text, int32_t lineEnd) {
  if (tagNameNext_ && text != nullptr) lastTag_ = text;
  tagNameNext_ = text != nullptr && text[0] == '<' && text[1] == '\0';
  return FilterFile::WriteText(text != nullptr ? text : "", lineEnd);
}

int32_t SvgDocFile::WriteBreak() {
  char blanks[51];
  const int32_t n = std::min(indentation_, 50);
  std::memset(blanks, ' ', static_cast<size_t>(n));
  blanks[n] = '\0';
  return FilterFile::WriteText("", 1) != 0 && FilterFile::WriteText(blanks, 0) != 0 ? 1 : 0;
}

void SvgDocFile::EnterElement() {
  // The start tag's name was seen by WriteRaw; a block element indents its contents.
  const bool block = IsBlockElement(lastTag_.c_str());
  indented_.push_back(block);
  if (block) indentation_ += 3;
}

void SvgDocFile::LeaveElement() {
  if (indented_.empty()) return;
  if (indented_.back()) indentation_ = std::max(0, indentation_ - 3);
  indented_.pop_back();
}

int32_t SvgDocFile::WritePrologue() {
  return FilterFile::WriteText("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", 1) != 0 &&
                 FilterFile::WriteText("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"", 1) != 0 &&
                 FilterFile::WriteText("   \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">", 1) != 0
             ? 1
             : 0;
}

// The outer element of a single file spans every page group, so pages
// below the first stay inside the viewport.
int32_t SvgDocFile::WriteRootStart() {
  int32_t width = 0, height = 0;
  ExportOptionsHeader* options = filter_.GetOptions();
  if (options != nullptr && options->singlePage != 0) {
    const int32_t current = Pages().GetPageIndex(Pages().GetCurrentPage());
    PageSize(current >= 1 ? current : 1, &width, &height);
  } else {
    for (int32_t p = 1; p <= GetPageCount(); ++p) {
      if (PageHasExportableLayer(p) == 0) continue;
      int32_t w = 0, h = 0;
      PageSize(p, &w, &h);
      width = std::max(width, w);
      height += h;
    }
  }
  // The drawing's coordinates are points; the outer size says so, since
  // readers take a bare or "px" length as 1/96 inch.
  char text[256];
  std::snprintf(text, sizeof text, "<svg xmlns=\"%s\" width=\"%dpt\" height=\"%dpt\" viewBox=\"0 0 %d %d\">",
                kSvgNamespace, width, height, width, height);
  indented_.clear();
  indentation_ = 0;
  if (WriteBreak() == 0 || FilterFile::WriteText(text, 0) == 0) return 0;
  indented_.push_back(true);
  indentation_ = 3;
  return 1;
}

std::string SvgDocFile::MakePageFileName(const char* name, int32_t pageIndex) const {
  std::string out(name != nullptr ? name : "");
  static const char kUnsafe[] = ":*!?@#$%^&+-=< >(){}[]|/\\~`\t\n\r\b\"'.;,";
  bool outside = false;
  for (char& c : out) {
    if (std::strchr(kUnsafe, c) != nullptr) c = '_';
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) outside = true;
  }
  // An id and a file name that the name's own bytes cannot make portable.
  if (outside && filter_.options().pageNameFlag != 0) out = "_page_" + std::to_string(pageIndex);
  if (!out.empty() && out[0] >= '0' && out[0] <= '9') out.insert(0, "_");
  return out;
}

bool SvgDocFile::PageLink(const char* text, std::string* href, bool* sameWindow) const {
  if (text == nullptr || *text == '\0') return false;
  const int32_t count = GetPageCount();
  int32_t page = 0;
  for (int32_t p = 1; p <= count && page == 0; ++p)
    if (GetPageName(p) == text) page = p;
  if (page == 0 || static_cast<size_t>(page) > pageIds_.size() || static_cast<size_t>(page) > pageFiles_.size())
    return false;
  *sameWindow = separatePages_;
  if (PageHasExportableLayer(page) == 0) {
    *href = "#";
  } else if (separatePages_) {
    char extension[kPathSize] = "";
    GetPathParts(nullptr, nullptr, extension);
    std::string ext = extension;
    if (ext.empty()) ext = ".svg";
    if (ext[0] != '.') ext.insert(0, ".");
    *href = pageFiles_[static_cast<size_t>(page) - 1] + ext;
  } else {
    *href = "#" + pageIds_[static_cast<size_t>(page) - 1];
  }
  return true;
}

void SvgDocFile::NamePages() {
  auto safe = [this](int32_t page) {
    const std::string name = GetPageName(page);
    return name.empty() ? name : MakePageFileName(name.c_str(), page);
  };
  // Page files carry the chosen file's name, so that a set exported beside
  // another document's never takes its files.
  char stem[kPathSize] = "";
  GetPathParts(nullptr, stem, nullptr);
  pageFiles_ = UniquePageNames(GetPageCount(), safe);
  for (std::string& name : pageFiles_) name = std::string(stem) + "-" + name;
  pageIds_ = UniquePageNames(GetPageCount(), safe);
  for (std::string& id : pageIds_) id = XmlText(id.c_str());
}

int32_t SvgDocFile::BeginDocument() {
  const SvgRecord& record = filter_.options().record;
  ExportOptionsHeader* options = filter_.GetOptions();
  if (options == nullptr) return 0;
  NamePages();
  background_ = lm::htmlkit::PaperColorText();
  separatePages_ = record[kSeparatePages] == 1 && options->singlePage == 0 && GetPageCount() > 1;
  if (separatePages_) {
    kind_ = kPageSet;
    return 1;
  }
  kind_ = kSingleFile;
  if (Open(kRefuseExisting) == 0) return 0;
  return WritePrologue() != 0 && WriteRootStart() != 0 ? 1 : 0;
}

int32_t SvgDocFile::BeginPage(int32_t pageIndex, lm::FileRecord& /*record*/, uintptr_t* pageContext) {
  auto* root = new (std::nothrow) MarkupNode(true);
  *pageContext = reinterpret_cast<uintptr_t>(root);
  if (root == nullptr) {
    PushError(kErrorCannotExportPage);
    return 0;
  }
  const bool single = !separatePages_;
  int32_t ok = root->AddChild(single ? kNameG : kNameSvg, kMarkupOpen, 1);
  if (ok && single && GetPageCount() > 1 && !GetPageName(pageIndex).empty() && pageIndex >= 1 &&
      static_cast<size_t>(pageIndex) <= pageIds_.size())
    ok = root->AddAttribute(kNameId, pageIds_[pageIndex - 1].c_str(), 0);
  int32_t width = 0, height = 0;
  PageSize(0, &width, &height);
  // A page file's outer size is in points over a viewBox of the same
  // numbers, as the single file's is; a page group's own size stays in
  // user units.
  const char* outerUnit = single ? "px" : "pt";
  ok = ok && AddIntAttribute(*root, kNameWidth, width, outerUnit) &&
       AddIntAttribute(*root, kNameHeight, height, outerUnit);
  if (ok && !single) {
    char viewBox[48];
    std::snprintf(viewBox, sizeof viewBox, "0 0 %d %d", width, height);
    ok = root->AddAttribute(kNameViewBox, viewBox, 0);
  }
  if (ok && single) {
    char transform[40];
    std::snprintf(transform, sizeof transform, "translate(0,%d)", sheetTop_);
    ok = root->AddAttribute(kNameTransform, transform, 0);
  } else if (ok) {
    ok = root->AddAttribute(kNameXmlns, kSvgNamespace, 0);
  }
  // The links of linked objects are "xlink:href" attributes inside the page.
  ok = ok && root->AddAttribute(kNameXmlnsXlink, kXlinkNamespace, 0);
  if (ok && root->AddChild(kNameRect, kMarkupEmpty, 1)) {
    AddIntAttribute(*root, kNameX, 0, "px");
    AddIntAttribute(*root, kNameY, 0, "px");
    AddIntAttribute(*root, kNameWidth, width, "px");
    AddIntAttribute(*root, kNameHeight, height, "px");
    // The page lies on the document's paper.
    if (background_.empty()) background_ = lm::htmlkit::PaperColorText();
    root->AddAttribute(kNameFill, background_.c_str(), 0);
    root->AddAttribute(kNameStroke, "none", 0);
  }
  if (!ok) {
    PushError(kErrorCannotExportPage);
    return 0;
  }
  filter_.SetPageRoot(root);
  int32_t result = filter_.ExportObjects(pageIndex);
  // Web buttons are drawn into pictures once the page's own drawing is done.
  result = result && filter_.WriteWebButtons();
  filter_.SetPageRoot(nullptr);
  if (single) sheetTop_ += height;
  return result;
}

int32_t SvgDocFile::EndPage(int32_t pageIndex, uintptr_t pageContext) {
  auto* root = reinterpret_cast<MarkupNode*>(pageContext);
  if (root == nullptr) return 1;
  while (root->openChild() != nullptr) root->CloseChild(1);
  if (!separatePages_) return root->Write(*this, 1);
  // Every page gets a file, also one without a name or with another's name.
  if (pageIndex < 1 || static_cast<size_t>(pageIndex) > pageFiles_.size()) return 1;
  SvgDocFile page(*this, pageFiles_[pageIndex - 1].c_str());
  const bool ok = page.Open(0) != 0 && page.WritePrologue() != 0 && root->Write(page, 1) != 0 &&
                  page.FilterFile::WriteText("", 1) != 0;
  // The page file joins the run's other files; a failed one is removed.
  return ok && page.Commit(&stage_) != 0 ? 1 : 0;
}

int32_t SvgDocFile::EndDocument() {
  if (separatePages_) return stage_.MoveIntoPlace();
  indentation_ = 0;
  indented_.clear();
  const bool ok = WriteBreak() != 0 && FilterFile::WriteText("</svg>", 1) != 0;
  if (!ok) return 0;
  return Commit(&stage_) != 0 && stage_.MoveIntoPlace() != 0 ? 1 : 0;
}

void SvgDocFile::AbortDocument() {
  // Only what this run wrote goes; a file of an earlier export stays.
  if (HasPending()) Delete();
  stage_.Discard();
  lm::FileSpec spec = 0;
  if (!madeFolder_.empty() && Services().fileSystem->NewFileSpecFromPath(madeFolder_.c_str(), &spec) == 0) {
    Services().fileSystem->DeleteFile(spec);
    Services().fileSystem->DisposeFileSpec(spec);
  }
  madeFolder_.clear();
}

int32_t SvgDocFile::WritePicture(std::span<const uint8_t> bytes, const char* extension, std::string* href,
                                 const std::string& name) {
  if (!pictureFolderReady_) {
    char folder[kPathSize] = "", stem[kPathSize] = "";
    GetPathParts(folder, stem, nullptr);
    pictureFolder_ = folder;
    if (!pictureFolder_.empty() && pictureFolder_.back() != '/') pictureFolder_ += '/';
    picturePrefix_.clear();
    if (filter_.options().record[kImageFolder] != 0 && filter_.noFolders() == 0) {
      const std::string sub = std::string(stem) + "_res";
      const std::string path = pictureFolder_ + sub;
      lm::FileSystemService& fs = *Services().fileSystem;
      lm::FileSpec spec = 0;
      int32_t status = fs.NewFileSpecFromPath(path.c_str(), &spec);
      if (status == 0) {
        status = fs.CreateFolder(spec);
        fs.DisposeFileSpec(spec);
      }
      if (status != 0 && status != lm::kFileDuplicate) {
        PushError(kErrorFileCannotOpen, DescribeFileProblem(path.c_str(), status).c_str());
        return 0;
      }
      if (status == 0) madeFolder_ = path;
      pictureFolder_ = path + "/";
      picturePrefix_ = "./" + sub + "/";
    }
    pictureFolderReady_ = true;
  }
  std::string file = name.empty() ? std::string() : name + "." + extension;
  if (file.empty() || std::find(pictureNames_.begin(), pictureNames_.end(), file) != pictureNames_.end()) {
    char unique[16] = {};
    MakeUniqueName(unique);
    file = std::string(unique) + "." + extension;
  }
  pictureNames_.push_back(file);
  const std::string path = pictureFolder_ + file;
  FilterFile picture(path.c_str());
  const auto count = static_cast<uint32_t>(bytes.size());
  if (picture.Open(kReplaceExisting) == 0 || picture.Write(bytes.data(), &count, 0) == 0 ||
      picture.Commit(&stage_) == 0)
    return 0;
  *href = picturePrefix_ + EscapeUrl(file.c_str());
  return 1;
}

void SvgDocFile::ReleasePageData(uintptr_t* pageContext) {
  delete reinterpret_cast<MarkupNode*>(*pageContext);
  *pageContext = 0;
}

}  // namespace lm::vectorweb
