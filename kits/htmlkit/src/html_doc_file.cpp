#include "htmlkit/html_doc_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "exportkit/errors.h"
#include "exportkit/filter_file.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "exportkit/page_names.h"
#include "exportkit/text_encoding.h"
#include "htmlkit/markup_ids.h"
#include "sdk/color_rgb.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"

namespace lm::htmlkit {
namespace {

using exportkit::MarkupAttributeList;
using exportkit::MarkupNode;
using exportkit::PushError;

FileSystemService& Fs() { return *Services().fileSystem; }

// A host file spec for a path, disposed with the object.
class PathSpec {
 public:
  explicit PathSpec(const std::string& path) {
    if (Fs().NewFileSpec(&spec_) != 0) {
      spec_ = 0;
    } else if (Fs().SetFileSpecPath(spec_, path.c_str()) != 0) {
      Fs().DisposeFileSpec(spec_);
      spec_ = 0;
    }
  }
  ~PathSpec() {
    if (spec_ != 0) Fs().DisposeFileSpec(spec_);
  }
  PathSpec(const PathSpec&) = delete;
  PathSpec& operator=(const PathSpec&) = delete;
  FileSpec get() const { return spec_; }
  bool Exists() const {
    int32_t status = 0;
    return spec_ != 0 && Fs().FileExists(spec_, &status) == 1;
  }

 private:
  FileSpec spec_ = 0;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file name without folder and extension, and the extension with its dot.
void SplitName(const std::string& path, std::string* stem, std::string* extension) {
  const std::string name = path.substr(FolderOf(path).size());
  const size_t dot = name.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  if (stem != nullptr) *stem = hasExtension ? name.substr(0, dot) : name;
  if (extension != nullptr) *extension = hasExtension ? name.substr(dot) : std::string(".htm");
}

std::string PageName(int32_t pageIndex) { return exportkit::GetPageName(pageIndex); }

// The fixed style rules from `first` up to `end` (defined with them below),
// and where the navigation and the index rules begin among them.
std::string RulesText(size_t first, size_t end, const std::string& paper);
constexpr size_t kNavigationRules = 4, kIndexRules = 8, kAllRules = 13;

int32_t FormatTodayDate(char* buffer, size_t size) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc) == nullptr) return 0;
  return std::strftime(buffer, size, "%Y-%m-%d", &utc) > 8 ? 1 : 0;
}

struct Doctype {
  const char* keyword;
  const char* publicId;
  const char* systemId;
};

constexpr Doctype kDoctypes[2][2] = {
    {{"DOCTYPE HTML PUBLIC", "-//W3C//DTD HTML 4.01 Transitional//EN",
      "http://www.w3.org/TR/1999/REC-html401-19991224/loose.dtd"},
     {"DOCTYPE HTML PUBLIC", "-//W3C//DTD HTML 4.01 Frameset//EN",
      "http://www.w3.org/TR/1999/REC-html401-19991224/frameset.dtd"}},
    {{"DOCTYPE html PUBLIC", "-//W3C//DTD XHTML 1.0 Transitional//EN",
      "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd"},
     {"DOCTYPE html PUBLIC", "-//W3C//DTD XHTML 1.0 Frameset//EN",
      "http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd"}},
};

}  // namespace

int32_t IsBlockElement(uint32_t tag) {
  switch (tag) {
    case kTagP:
    case kTagDiv:
    case kTagMap:
    case kTagHtml:
    case kTagHead:
    case kTagFrameset:
    case kTagNoframes:
    case kTagBody:
    case kTagTable:
    case kTagTr:
    case kTagTd: return 1;
    default: return 0;
  }
}

HtmlDocFile::HtmlDocFile(HtmlDocClient& client, const char* targetPath)
    : client_(client), main_(this), targetPath_(targetPath != nullptr ? targetPath : "") {}

HtmlDocFile::HtmlDocFile(HtmlDocFile& main, const std::string& targetPath, HtmlFileKind kind)
    : client_(main.client_),
      main_(&main),
      targetPath_(targetPath),
      options_(main.options_),
      kind_(kind),
      separatePages_(main.separatePages_) {}

// An unfinished file and the files of an unfinished set are removed.
HtmlDocFile::~HtmlDocFile() = default;

int32_t HtmlDocFile::UsesXmlSyntax() const { return options_ != nullptr && options_->fileFormat == 2 ? 1 : 0; }

const char* HtmlDocFile::LineEnd() const {
  if (options_ == nullptr) return "\r\n";
  switch (options_->lineEnding) {
    case 1: return "\n";
    case 2: return "\r";
    default: return "\r\n";
  }
}

// --- staging: every file is written beside its target and moved into place at the end

int32_t HtmlDocFile::Open() {
  file_ = std::make_unique<exportkit::FilterFile>(targetPath_.c_str());
  indentation_ = 0;
  return file_->Open(exportkit::kAskBeforeReplacing);
}

int32_t HtmlDocFile::Close() {
  if (file_ == nullptr) return 1;
  const int32_t result = file_->Commit(&main_->stage_);
  file_.reset();
  return result;
}

// --- the document

void HtmlDocFile::CollectPages() {
  pageNames_.clear();
  const int32_t count = exportkit::GetPageCount();
  for (int32_t i = 1; i <= count; ++i) pageNames_.push_back(PageName(i));
  const int32_t replace = options_ != nullptr ? options_->replaceForeignPageNames : 1;
  auto safe = [replace](int32_t page) {
    char name[kPageNameSize];
    std::snprintf(name, sizeof name, "%s", PageName(page).c_str());
    return name[0] == '\0' ? std::string() : std::string(MakePageFileName(name, page, replace));
  };
  // The files carry the main file's name, so a set exported beside another
  // document's never takes its files; ids are unique within the one file.
  std::string stem;
  SplitName(targetPath_, &stem, nullptr);
  pageFiles_ = exportkit::UniquePageNames(count, safe);
  for (std::string& name : pageFiles_) name = stem + "-" + name;
  pageIds_ = exportkit::UniquePageNames(count, safe);
}

std::string PaperColorText() {
  DocumentSetup setup{};
  const uint32_t rgb = Services().document->GetDocumentSetup(&setup) == 0 ? PackedRgbOf(setup.color) : 0xFFFFFF;
  char text[12];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

const std::string& HtmlDocFile::BackgroundColorText() {
  if (main_->backgroundColor_.empty()) main_->backgroundColor_ = PaperColorText();
  return main_->backgroundColor_;
}

int32_t HtmlDocFile::BeginDocument() {
  options_ = client_.DocOptions();
  if (options_ == nullptr) return 0;
  backgroundColor_ = PaperColorText();
  separatePages_ = options_->separatePages == 1 && exportkit::GetPageCount() > 1 ? 1 : 0;
  CollectPages();
  options_->framesAvailable = framesAvailable_ = 1;
  headWritten_ = 0;
  sheetTop_ = 0;
  styleSheet_.clear();
  if (options_->externalStyles == 1 && WriteStyleSheetFile() == 0) return 0;
  if (separatePages_ == 0) {
    kind_ = kHtmlSingleFile;
    return Open();
  }
  kind_ = kHtmlMainFile;
  if (options_->generateMainFile != 1) {
    // The pages can still rely on the frames of a main file an earlier export left.
    PathSpec target(targetPath_);
    options_->framesAvailable = framesAvailable_ = target.Exists() ? 1 : 0;
    return 1;
  }
  return Open() && WriteHead(nullptr) && WriteFrameset();
}

MarkupNode* HtmlDocFile::NewPageRoot(int32_t pageIndex) {
  auto* root = new (std::nothrow) MarkupNode();
  if (root == nullptr) return nullptr;
  FixedRect bounds{};
  exportkit::GetPageBounds(pageIndex, &bounds);
  const int32_t width = static_cast<uint16_t>(bounds.right >> 16) - static_cast<uint16_t>(bounds.left >> 16);
  const int32_t height = std::abs(static_cast<uint16_t>(bounds.top >> 16) - static_cast<uint16_t>(bounds.bottom >> 16));
  bool ok =
      root->AddChild(kTagDiv, exportkit::kMarkupOpen, 1) != 0 && root->AddAttribute(kAttrClass, "LmSheet", 0) != 0;
  if (ok && separatePages_ == 0 && exportkit::GetPageCount() > 1 && !PageName(pageIndex).empty() && pageIndex >= 1 &&
      static_cast<size_t>(pageIndex) <= main_->pageIds_.size())
    ok = root->AddAttribute(kAttrId, main_->pageIds_[pageIndex - 1].c_str(), 0) != 0;
  ok = ok && root->AddStyleKeyword(kCssPosition, kCssAbsolute, 0) && root->AddStyleNumber(kCssLeft, 0, "px", 0) &&
       root->AddStyleNumber(kCssTop, sheetTop_, "px", 0) && root->AddStyleNumber(kCssWidth, width, "px", 0) &&
       root->AddStyleNumber(kCssHeight, height, "px", 0);
  if (!ok) {
    delete root;
    return nullptr;
  }
  if (separatePages_ == 0) sheetTop_ += height;
  return root;
}

int32_t HtmlDocFile::BeginPage(int32_t pageIndex, FileRecord& /*record*/, uintptr_t* pageContext) {
  *pageContext = 0;
  options_ = client_.DocOptions();
  MarkupNode* root = options_ != nullptr ? NewPageRoot(pageIndex) : nullptr;
  if (root == nullptr) {
    PushError(exportkit::kErrorCannotExportPage);
    return 0;
  }
  *pageContext = reinterpret_cast<uintptr_t>(root);
  MarkupNode* sheet = root->CurrentChild(0);
  return client_.ExportPageContent(pageIndex, sheet != nullptr ? *sheet : *root, *this);
}

int32_t HtmlDocFile::WritePage(MarkupNode& root) { return root.Write(*this, 1); }

std::string HtmlDocFile::SiblingPath(const char* suffix) const {
  std::string stem, extension;
  SplitName(targetPath_, &stem, &extension);
  return FolderOf(targetPath_) + stem + suffix + extension;
}

std::string HtmlDocFile::PageFilePath(int32_t pageIndex) const {
  // Every page gets a file of its own, also one without a name or with the
  // name of another page.
  const std::vector<std::string>& files = main_->pageFiles_;
  const std::string name = pageIndex >= 1 && static_cast<size_t>(pageIndex) <= files.size() ? files[pageIndex - 1]
                                                                                            : std::to_string(pageIndex);
  std::string extension;
  SplitName(main_->targetPath_, nullptr, &extension);
  return FolderOf(main_->targetPath_) + name + extension;
}

int32_t HtmlDocFile::WriteSibling(HtmlFileKind kind, const std::string& path, MarkupNode* root, const char* pageName) {
  HtmlDocFile sibling(*main_, path, kind);
  int32_t ok = sibling.Open() && sibling.WriteHead(pageName);
  if (ok)
    ok = kind == kHtmlNavigationPage ? sibling.WriteNavigationPage()
         : kind == kHtmlIndexPage    ? sibling.WriteIndexPage()
                                     : sibling.WritePage(*root);
  ok = ok && sibling.WriteDocumentEnd();
  return sibling.Close() && ok;
}

int32_t HtmlDocFile::EndPage(int32_t pageIndex, uintptr_t pageContext) {
  auto* root = reinterpret_cast<MarkupNode*>(pageContext);
  if (root == nullptr) return 1;
  while (root->CloseChild(1) != nullptr) {
  }
  if (separatePages_ == 0) {
    if (headWritten_ == 0) {
      if (WriteHead(nullptr) == 0) return 0;
      headWritten_ = 1;
    }
    return WritePage(*root);
  }
  const std::string name = PageName(pageIndex);
  return WriteSibling(kHtmlPageFile, PageFilePath(pageIndex), root, name.empty() ? nullptr : name.c_str());
}

int32_t HtmlDocFile::EndDocument() {
  int32_t ok = 1;
  if (file_ != nullptr) {
    if (separatePages_ == 0 && headWritten_ == 0) ok = WriteHead(nullptr);
    ok = ok && WriteDocumentEnd();
    ok = Close() && ok;
  }
  if (ok && kind_ == kHtmlMainFile && options_ != nullptr && options_->generateMainFile == 1)
    ok = WriteSibling(kHtmlIndexPage, SiblingPath("_i"), nullptr, nullptr) &&
         WriteSibling(kHtmlNavigationPage, SiblingPath("_n"), nullptr, nullptr);
  pageNames_.clear();
  if (!ok) {
    stage_.Discard();
    return 0;
  }
  return stage_.MoveIntoPlace();
}

void HtmlDocFile::AbortDocument() {
  file_.reset();
  stage_.Discard();
}

void HtmlDocFile::ReleasePageData(uintptr_t* pageContext) {
  delete reinterpret_cast<MarkupNode*>(*pageContext);
  *pageContext = 0;
}

// --- the head and the end of a file

int32_t HtmlDocFile::PageTitle(const char* pageName, char* buffer, size_t size) {
  const char* title = client_.DocumentTitle();
  std::snprintf(buffer, size, "%s", title != nullptr ? title : "");
  if (buffer[0] == '\0') return 0;
  if (kind_ == kHtmlPageFile && pageName != nullptr && pageName[0] != '\0' &&
      std::strlen(buffer) + std::strlen(pageName) + 3 < size) {
    std::strcat(buffer, " [");
    std::strcat(buffer, pageName);
    std::strcat(buffer, "]");
  }
  return 1;
}

int32_t HtmlDocFile::WriteMeta(uint32_t attribute, const char* key, const char* value) {
  MarkupAttributeList list;
  return list.AddText(attribute, key) && list.AddText(kAttrContent, value) &&
         WriteTag(kTagMeta, exportkit::kTagEmpty, 1, &list);
}

int32_t HtmlDocFile::WriteHead(const char* pageName) {
  options_ = client_.DocOptions();
  const int xml = UsesXmlSyntax();
  if (xml && WriteRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 1) == 0) return 0;
  const Doctype& doctype = kDoctypes[xml][kind_ == kHtmlMainFile ? 1 : 0];
  char line[256];
  std::snprintf(line, sizeof line, "<!%s \"%s\"  \"%s\">", doctype.keyword, doctype.publicId, doctype.systemId);
  if (WriteRaw(line, 0) == 0) return 0;
  MarkupAttributeList htmlAttributes;
  if (xml && htmlAttributes.AddText(kAttrXmlns, "http://www.w3.org/1999/xhtml") == 0) return 0;
  if (WriteTag(kTagHtml, exportkit::kTagStart, 1, &htmlAttributes) == 0) return 0;
  if (WriteTag(kTagHead, exportkit::kTagStart, 1, nullptr) == 0) return 0;
  // Every text of the file is written as UTF-8, whatever code page it came in.
  if (WriteMeta(kAttrHttpEquiv, "Content-Type", "text/html; charset=UTF-8") == 0) return 0;
  WriteMeta(kAttrHttpEquiv, "Content-Style-Type", "text/css");
  WriteMeta(kAttrHttpEquiv, "Content-Script-Type", "text/javascript");
  WriteMeta(kAttrName, "generator", "Lumaro 8");
  char date[11];
  if (FormatTodayDate(date, sizeof date)) WriteMeta(kAttrName, "date", date);
  char title[255];
  if (kind_ == kHtmlIndexPage || kind_ == kHtmlNavigationPage) {
    WriteTag(kTagTitle, exportkit::kTagStart, 1, nullptr);
    WriteText(kind_ == kHtmlIndexPage ? "Index bar" : "Navigation bar", 0);
    WriteTag(kTagTitle, exportkit::kTagEnd, 0, nullptr);
  } else if (PageTitle(pageName, title, sizeof title)) {
    // The title is made of file and page names, which are mostly UTF-8.
    const char* text = ToOutputText(title, exportkit::NameCodePage(title));
    WriteTag(kTagTitle, exportkit::kTagStart, 1, nullptr);
    WriteText(text != nullptr ? text : title, 0);
    WriteTag(kTagTitle, exportkit::kTagEnd, 0, nullptr);
  }
  if (kind_ != kHtmlMainFile && !main_->styleSheet_.empty()) {
    // A fixed text; XHTML closes the element as XML asks.
    const char* href = exportkit::EscapeChars(main_->styleSheet_.c_str(), nullptr);
    const std::string link = "\r\n      <link href=\"" + std::string(href != nullptr ? href : "") +
                             "\" rel=\"stylesheet\" type=\"text/css\"" + (xml ? " />" : ">");
    WriteRaw(link.c_str(), 0);
  } else if (kind_ == kHtmlIndexPage || kind_ == kHtmlNavigationPage) {
    const bool index = kind_ == kHtmlIndexPage;
    const std::string rules = index ? RulesText(kIndexRules, kAllRules, BackgroundColorText())
                                    : RulesText(kNavigationRules, kIndexRules, BackgroundColorText());
    const std::string block =
        "\r\n\r\n      <style type=\"text/css\">\r\n      <!--" + rules + "\r\n      -->\r\n      </style>";
    WriteRaw(block.c_str(), 0);
  } else if (kind_ != kHtmlMainFile) {
    MarkupAttributeList styleAttributes;
    styleAttributes.AddText(kAttrType, "text/css");
    WriteTag(kTagStyle, exportkit::kTagStart, 1, &styleAttributes);
    // The page rules, with the paper colour behind the page and its sheets.
    // In the file's own line ends: the block is part of the page's markup.
    std::string rules = RulesText(0, kNavigationRules, BackgroundColorText());
    const std::string end = LineEnd();
    for (size_t at = rules.find("\r\n"); at != std::string::npos; at = rules.find("\r\n", at + end.size()))
      rules.replace(at, 2, end);
    WriteRaw(rules.c_str(), 0);
    WriteTag(kTagStyle, exportkit::kTagEnd, 1, nullptr);
  }
  if (kind_ == kHtmlPageFile && main_->framesAvailable_ != 0) {
    // Page links inside the frame set go through the navigation frame when
    // it can show the page, else straight to the page's file.
    MarkupAttributeList scriptAttributes;
    scriptAttributes.AddText(kAttrType, "text/javascript");
    WriteTag(kTagScript, exportkit::kTagStart, 1, &scriptAttributes);
    BeginComment(1);
    WriteText("function GoToPage(idxPage, strPage) {", 1);
    WriteText("   if (window.parent.frames[0] != null && top.frmNavig != null)", 1);
    WriteText("      top.frmNavig.window.GoToSomePage(idxPage);", 1);
    WriteText("   else", 1);
    WriteText("      window.location.href = strPage;", 1);
    WriteText("}", 1);
    EndComment(1);
    WriteTag(kTagScript, exportkit::kTagEnd, 1, nullptr);
  }
  if (kind_ == kHtmlIndexPage && WriteRaw(kIndexScript, 0) == 0) return 0;
  if (kind_ == kHtmlNavigationPage && WriteNavigationScript() == 0) return 0;
  if (WriteTag(kTagHead, exportkit::kTagEnd, 1, nullptr) == 0) return 0;
  if (kind_ == kHtmlMainFile) return 1;
  MarkupAttributeList bodyAttributes;
  if (kind_ == kHtmlIndexPage) {
    bodyAttributes.AddText(kAttrClass, "LmIndex");
    bodyAttributes.AddText(kAttrOnLoad, "BoldActive(1)");
  } else if (kind_ != kHtmlNavigationPage && (options_->exportMode == 1 || options_->exportMode == 3)) {
    bodyAttributes.AddText(kAttrBgColor, BackgroundColorText().c_str());
    bodyAttributes.AddText(kAttrText, "#000000");
    bodyAttributes.AddText(kAttrStyle, "margin: 0;");
  } else {
    bodyAttributes.AddText(kAttrClass, kind_ == kHtmlNavigationPage ? "LmNavig" : "LmPage");
  }
  return WriteTag(kTagBody, exportkit::kTagStart, 1, &bodyAttributes);
}

int32_t HtmlDocFile::WritePreloadScript() {
  std::vector<std::string>* preloads = client_.RolloverPreloads();
  if (preloads == nullptr || preloads->empty()) return 1;
  MarkupAttributeList scriptAttributes;
  scriptAttributes.AddText(kAttrType, "text/javascript");
  int32_t ok = WriteTag(kTagScript, exportkit::kTagStart, 1, &scriptAttributes) && BeginComment(1);
  for (const std::string& entry : *preloads) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const std::string name = entry.substr(0, colon);
    const std::string line =
        "   var " + name + " = new Image; " + name + ".src = '" + JsStringInAttribute(entry.substr(colon + 1)) + "';";
    ok = ok && WriteText(line.c_str(), 1);
  }
  preloads->clear();
  // Fixed texts: CR LF whatever the file's line ends.
  static constexpr char kImageFunctions[] =
      "\r\n\r\n"
      "      function FindImage( oDocument, strImage ) {\r\n"
      "         if (oDocument == null) return null;\r\n"
      "         return oDocument.images != null ? oDocument.images[strImage] : null;\r\n"
      "      }\r\n"
      "      function ChangeImage( strImage, strSource ) {\r\n"
      "         var oImage = FindImage( document, strImage );\r\n"
      "         if (oImage != null) oImage.src = strSource;\r\n"
      "      }";
  ok = ok && WriteRaw(kImageFunctions, 0) && EndComment(1) && WriteTag(kTagScript, exportkit::kTagEnd, 1, nullptr);
  return ok;
}

int32_t HtmlDocFile::WriteDocumentEnd() {
  // The rollovers' pictures are loaded ahead by a script at the end of the
  // body (a script after it would be outside the document's body).
  if ((kind_ == kHtmlSingleFile || kind_ == kHtmlPageFile) && WritePreloadScript() == 0) return 0;
  if (kind_ != kHtmlMainFile && WriteTag(kTagBody, exportkit::kTagEnd, 1, nullptr) == 0) return 0;
  return WriteTag(kTagHtml, exportkit::kTagEnd, 1, nullptr) && WriteRaw("", 1);
}

int32_t HtmlDocFile::BeginComment(int32_t /*script*/) { return WriteBreak() && WriteRaw("<!--", 0); }

int32_t HtmlDocFile::EndComment(int32_t script) {
  return WriteBreak() && (script == 0 || WriteRaw("// ", 0)) && WriteRaw("-->", 0);
}

namespace {

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

}  // namespace

std::vector<HtmlDocFile::ListedPage> HtmlDocFile::ListedPages() const {
  std::vector<ListedPage> listed;
  const int32_t count = exportkit::GetPageCount();
  for (int32_t i = 1; i <= count; ++i) {
    if (exportkit::PageHasExportableLayer(i) == 0) continue;
    std::string label = PageName(i);
    if (label.empty()) label = "Page " + std::to_string(i);
    listed.push_back({i, exportkit::EscapeUrl(FileNameOf(PageFilePath(i)).c_str()), label});
  }
  return listed;
}

namespace {

// A text for a double-quoted attribute of a fixed text.
std::string InAttribute(const std::string& text) {
  const char* escaped = exportkit::EscapeChars(text.c_str(), nullptr);
  return escaped != nullptr ? escaped : "";
}

}  // namespace

int32_t HtmlDocFile::WriteFrameset() {
  const std::vector<ListedPage> listed = ListedPages();
  const std::string index = InAttribute(exportkit::EscapeUrl(FileNameOf(SiblingPath("_i")).c_str()));
  const std::string navigation = InAttribute(exportkit::EscapeUrl(FileNameOf(SiblingPath("_n")).c_str()));
  // Without a page to show the frame names the first page's file anyway.
  const std::string first = InAttribute(listed.empty() ? std::string("Page__1.htm") : listed.front().file);
  const char* close = UsesXmlSyntax() != 0 ? " />" : ">";
  // A fixed text, CR LF line ends whatever the markup's.
  const std::string text =
      "\r\n   <frameset cols=\"140,*\">"
      "\r\n      <frame name=\"frmIndex\" src=\"" +
      index + "\" frameborder=\"0\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"auto\"" + close +
      "\r\n      <frameset rows=\"47,*\">"
      "\r\n         <frame name=\"frmNavig\" src=\"" +
      navigation + "\" frameborder=\"0\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"no\"" + close +
      "\r\n         <frame name=\"frmPages\" src=\"" + first +
      "\" frameborder=\"0\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"yes\"" + close +
      "\r\n      </frameset>"
      "\r\n      <noframes>"
      "\r\n         <body>"
      "\r\n            <p>Your html browser does not support frames.</p>"
      "\r\n         </body>"
      "\r\n      </noframes>"
      "\r\n   </frameset>";
  return WriteRaw(text.c_str(), 0);
}

// The index page's script: a click on an entry asks the navigation page to
// show that page, and the navigation page marks the entry of the page shown.
const char* const HtmlDocFile::kIndexScript =
    "\r\n\r\n      <script type=\"text/javascript\">"
    "\r\n      <!--"
    "\r\n         function ChangeCurrent(idxPage) {"
    "\r\n            if (top.frames != null)"
    "\r\n               top.frmNavig.window.GoToSomePage(idxPage);"
    "\r\n         }"
    "\r\n         function BoldActive(idxPage) {"
    "\r\n            var aLinks = document.getElementsByTagName('A');"
    "\r\n            for (var i = 1; i <= aLinks.length; i++) {"
    "\r\n               var oLink = aLinks[i - 1];"
    "\r\n               oLink.className = i == idxPage ? 'LmListLinkA' : 'LmListLinkP';"
    "\r\n               oLink.style.fontWeight = i == idxPage ? 'bold' : 'normal';"
    "\r\n            }"
    "\r\n         }"
    "\r\n      // -->"
    "\r\n      </script>\r\n";

int32_t HtmlDocFile::WriteNavigationScript() {
  std::string text =
      "\r\n\r\n      <script type=\"text/javascript\">"
      "\r\n      <!--"
      "\r\n         var iCurrPage = 1;"
      "\r\n         var aPageList = new Array();";
  const std::vector<ListedPage> listed = ListedPages();
  for (size_t k = 0; k < listed.size(); ++k)
    text += "\r\n         aPageList[" + std::to_string(k) + "] = \"" + JsStringInAttribute(listed[k].file) + "\";";
  text +=
      "\r\n         function ChangePageClass(strItemId, strClassName) {"
      "\r\n            var oItem = document.getElementById(strItemId);"
      "\r\n            if (oItem != null)"
      "\r\n               oItem.className = strClassName;"
      "\r\n         }"
      "\r\n         function SetPageNumber() {"
      "\r\n            var oNumber = document.getElementById('oPageNr');"
      "\r\n            if (oNumber != null)"
      "\r\n               oNumber.innerHTML = iCurrPage.toString();"
      "\r\n         }"
      "\r\n         function SetLinks() {"
      "\r\n            ChangePageClass('oPrevPage', iCurrPage > 1 ? 'LmNextAct' : 'LmNextPas');"
      "\r\n            ChangePageClass('oNextPage', iCurrPage < aPageList.length ? 'LmNextAct' : 'LmNextPas');"
      "\r\n            SetPageNumber();"
      "\r\n            if (top.frames != null)"
      "\r\n               if (top.frmIndex != null)"
      "\r\n                  top.frmIndex.window.BoldActive(iCurrPage);"
      "\r\n         }"
      "\r\n         function GoToSomePage(idxPage) {"
      "\r\n            iCurrPage = idxPage;"
      "\r\n            if (top.frames != null)"
      "\r\n               if (top.frmPages != null)"
      "\r\n                  top.frmPages.location.href = aPageList[idxPage-1].toString();"
      "\r\n            SetLinks(idxPage);"
      "\r\n         }"
      "\r\n         function GoToPrevPage() {"
      "\r\n            if (iCurrPage > 1)"
      "\r\n               GoToSomePage(iCurrPage-1);"
      "\r\n         }"
      "\r\n         function GoToNextPage() {"
      "\r\n            if (iCurrPage < aPageList.length)"
      "\r\n               GoToSomePage(iCurrPage+1);"
      "\r\n         }"
      "\r\n      // -->"
      "\r\n      </script>\r\n";
  return WriteRaw(text.c_str(), 0);
}

int32_t HtmlDocFile::WriteNavigationPage() {
  const bool several = ListedPages().size() > 1;
  const std::string text =
      std::string(
          "\r\n      <table summary=\"Navigation bar\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">"
          "\r\n         <tr valign=\"middle\">"
          "\r\n            <td width=\"44%\" align=\"left\" nowrap=\"nowrap\">"
          "\r\n               <a id=\"oPrevPage\" class=\"LmNextPas\" title=\"previous\" "
          "href=\"Javascript:GoToPrevPage();\">&nbsp;previous</a>"
          "\r\n            </td>"
          "\r\n            <td width=\"10%\" align=\"center\" nowrap=\"nowrap\">"
          "\r\n               <span id=\"oPageNr\" class=\"LmPageNr\">1</span>"
          "\r\n            </td>"
          "\r\n            <td width=\"44%\" align=\"right\" nowrap=\"nowrap\">"
          "\r\n               <a id=\"oNextPage\" class=\"") +
      (several ? "LmNextAct" : "LmNextPas") +
      "\" title=\"next\" href=\"Javascript:GoToNextPage();\">next&nbsp;</a>"
      "\r\n            </td>"
      "\r\n         </tr>"
      "\r\n      </table>";
  return WriteRaw(text.c_str(), 0);
}

int32_t HtmlDocFile::WriteIndexPage() {
  const std::vector<ListedPage> listed = ListedPages();
  std::string text;
  for (size_t k = 0; k < listed.size(); ++k) {
    const char* label = ToOutputText(listed[k].label.c_str(), exportkit::NameCodePage(listed[k].label.c_str()));
    const std::string shown = label != nullptr ? label : listed[k].label;  // null: nothing to change
    text += "\r\n      <div class=\"LmListItem\"><a class=\"LmListLinkP\" title=\"" + shown +
            "\" href=\"Javascript:ChangeCurrent(" + std::to_string(k + 1) + ");\">" + shown + "</a></div>";
  }
  return WriteRaw(text.c_str(), 0);
}

namespace {

struct StyleRule {
  const char* selector;
  std::vector<const char*> declarations;
};

const char* const kFonts = "font-family: Verdana, Arial, Helvetica, sans-serif;";

// The page rules, then the navigation and index rules of a page set.
const std::vector<StyleRule>& SheetRules() {
  static const std::vector<StyleRule> rules = {
      {".LmPage", {"margin: 0;", "padding: 0;", "border: none;", "color: #000000;", "background: #FFFFFE;"}},
      {".LmSheet",
       {"margin: 0;", "padding: 0;", "border: none;", "color: #000000;", "background: #FFFFFE;", "overflow: hidden;"}},
      {".LmObject",
       {"margin: 0;", "padding: 0;", "border: none;", "color: inherit;", "background: none;", "position: absolute;"}},
      {".LmParagraph",
       {"margin: 0;", "padding: 0;", "border: none;", "color: inherit;", "background: inherit;", "text-indent: 0;",
        "text-align: left;"}},
      {".LmNavig",
       {"margin: 0;", "padding: 0;", "padding-top: 10px;", "border: none;", "border-bottom: 1px solid #FFFF66;",
        "color: #FF6600;", "background: #FFFFCC;"}},
      {".LmNextAct", {"color: #0000FF;", "font-size: 18px;", "font-weight: bold;", "text-decoration: none;", kFonts}},
      {".LmNextPas", {"color: #FFCC99;", "font-size: 18px;", "font-weight: bold;", "text-decoration: none;", kFonts}},
      {".LmPageNr", {"color: #FF6600;", "text-align: center;", "font-size: 18px;", "font-weight: bold;", kFonts}},
      {".LmIndex",
       {"margin: 0;", "padding: 0;", "margin-top: 50px;", "margin-left: 10px;", "border: none;",
        "border-right: 1px solid #FF6600;", "color: #0000FF;", "background: #FFFF99;"}},
      {".LmListItem", {"margin: 0;", "padding: 0;", "border: none;", "height: 25px;", "font-size: 12px;", kFonts}},
      {".LmListLinkP", {"color: #0000FF;", "font-weight: normal;", "text-decoration: none;"}},
      {".LmListLinkA", {"color: #0000FF;", "font-weight: bold;", "text-decoration: none;"}},
      {"#oPointer", {"color: #FF6600;", "font-size: 18px;", "font-weight: bold;", kFonts}},
  };
  return rules;
}

}  // namespace

namespace {

// The rules of SheetRules from `first` up to `end`, as fixed text: its lines
// end in CR LF whatever the markup's line ends.
// The page rules' "#FFFFFE" stands for the paper colour, a text of the same length.
std::string RulesText(size_t first, size_t end, const std::string& paper) {
  std::string text;
  const std::vector<StyleRule>& rules = SheetRules();
  for (size_t r = first; r < end && r < rules.size(); ++r) {
    const StyleRule& rule = rules[r];
    char selector[16];
    std::snprintf(selector, sizeof selector, "%-13s", rule.selector);
    text += "\r\n      " + std::string(selector) + " {";
    for (size_t i = 0; i < rule.declarations.size(); ++i)
      text += "\r\n                     " + std::string(rule.declarations[i]) +
              (i + 1 == rule.declarations.size() ? " }" : "");
  }
  for (size_t at = text.find("#FFFFFE"); at != std::string::npos; at = text.find("#FFFFFE", at + 1))
    text.replace(at, 7, paper);
  return text;
}

}  // namespace

int32_t HtmlDocFile::WriteStyleSheetFile() {
  std::string stem;
  SplitName(targetPath_, &stem, nullptr);
  const std::string sheetPath = FolderOf(targetPath_) + stem + ".css";
  HtmlDocFile sheet(*main_, sheetPath, kHtmlStyleSheet);
  std::string text = RulesText(0, kAllRules, BackgroundColorText()) + "\r\n";
  const int32_t ok = sheet.Open() && sheet.WriteRaw(text.c_str(), 0);
  if (sheet.Close() == 0 || ok == 0) return 0;
  main_->styleSheet_ = exportkit::EscapeUrl(FileNameOf(sheetPath).c_str());
  return 1;
}

std::string JsStringInAttribute(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == '\'' || c == '"') out += '\\';
    // "</" would end a script block the text is copied into.
    if (c == '/' && i > 0 && text[i - 1] == '<') out += '\\';
    out += c;
  }
  return out;
}

int32_t HtmlDocFile::PageLink(const char* text, std::string* href, std::string* target) const {
  int32_t page = 0;
  if (FindPageName(text, &page) == 0) return 0;
  const HtmlDocFile& main = *main_;
  const bool exported = exportkit::PageHasExportableLayer(page) != 0;
  *target = "_top";
  if (main.separatePages_ == 0) {
    // The page's sheet carries its id only among several pages.
    const bool hasId = exportkit::GetPageCount() > 1 && size_t(page) <= main.pageIds_.size();
    *href = exported && hasId ? "#" + main.pageIds_[page - 1] : std::string();
    return 1;
  }
  const std::string file = exportkit::EscapeUrl(FileNameOf(PageFilePath(page)).c_str());
  const int32_t mainFile = options_ != nullptr ? options_->generateMainFile : 0;
  const int32_t frames = main.framesAvailable_;
  *href = file;
  if (!exported && mainFile == 1) return 1;
  *target = "_self";
  if (frames == 0 && mainFile != 1) return 1;
  // Inside the frame set the page is counted among the pages it lists.
  int32_t number = page;
  for (int32_t i = 1; mainFile == 1 && i < page; ++i)
    if (exportkit::PageHasExportableLayer(i) == 0) --number;
  *href = "JavaScript:GoToPage(" + std::to_string(number) + ",'" + JsStringInAttribute(file) + "');";
  return 1;
}

// --- names, resources and text

char* HtmlDocFile::MakePageFileName(char* buffer, int32_t pageNumber, int32_t replaceForeign) {
  static constexpr char kUnsafe[] = ":*!?@#$%^&+-=< >(){}[]|/\\~`\t\n\r\b";
  bool foreign = false;
  for (char* p = buffer; *p != '\0'; ++p) {
    if (std::strchr(kUnsafe, *p) != nullptr) *p = '_';
    const auto byte = static_cast<uint8_t>(*p);
    if (byte < 32 || byte > 126) foreign = true;
  }
  if (foreign && replaceForeign != 0) std::snprintf(buffer, kPageNameSize, "_page_%d", pageNumber);
  return buffer;
}

int32_t HtmlDocFile::FindPageName(const char* name, int32_t* index) const {
  const auto& names = main_->pageNames_;
  if (name == nullptr || name[0] == '\0') return 0;
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return 0;
  if (index != nullptr) *index = static_cast<int32_t>(found - names.begin()) + 1;
  return 1;
}

const char* HtmlDocFile::ResourcePath(char* name, const char* extension) {
  HtmlDocFile& main = *main_;
  if (!main.resourceReady_) {
    const std::string folder = FolderOf(main.targetPath_);
    if (folder.empty() || options_ == nullptr || options_->imageFolder == 0) {
      main.resourceFolder_ = folder;
      main.resourcePrefix_.clear();
    } else {
      std::string stem;
      SplitName(main.targetPath_, &stem, nullptr);
      const std::string sub = (options_->createFolder != 0 ? std::string() : stem) + "_res";
      PathSpec spec(folder + sub);
      const int32_t status = spec.get() != 0 ? Fs().CreateFolder(spec.get()) : -1;
      if (status != 0 && status != lm::kFileDuplicate) {
        PushError(exportkit::kErrorFileCannotOpen,
                  exportkit::DescribeFileProblem((folder + sub).c_str(), status).c_str());
        return nullptr;
      }
      main.resourceFolder_ = folder + sub + "/";
      main.resourcePrefix_ = "./" + sub + "/";
    }
    main.resourceReady_ = true;
  }
  char file[kPathSize];
  if (name[0] == '\0')
    exportkit::MakeUniqueName(file);
  else
    std::snprintf(file, sizeof file, "%s", name);
  const std::string fileName = std::string(file) + "." + extension;
  resourcePath_ = main.resourceFolder_ + fileName;
  std::snprintf(name, kPathSize, "%s%s", main.resourcePrefix_.c_str(), exportkit::EscapeUrl(fileName.c_str()));
  return resourcePath_.c_str();
}

const char* HtmlDocFile::ToOutputText(const char* text, uint32_t codePage) {
  const char* converted = exportkit::EscapeUtf8(text, codePage, nullptr);
  return converted == text ? nullptr : converted;
}

int32_t HtmlDocFile::WriteRaw(const char* text, int32_t lineEnd) {
  if (file_ == nullptr) {
    PushError(exportkit::kErrorFileNotOpen);
    return 0;
  }
  if (text != nullptr && *text != '\0' && file_->WriteText(text, 0) == 0) return 0;
  return lineEnd == 0 || file_->WriteText(LineEnd(), 0);
}

int32_t HtmlDocFile::WriteBreak() {
  static constexpr char kBlanks[] = "                                                  ";
  const int32_t depth = std::min<int32_t>(indentation_, sizeof kBlanks - 1);
  return WriteRaw("", 1) && WriteRaw(kBlanks + sizeof kBlanks - 1 - depth, 0);
}

}  // namespace lm::htmlkit
