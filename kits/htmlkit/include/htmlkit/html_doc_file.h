// The set of files one HTML export writes: a single document file, or one
// file per page with a main file (frame set) and a navigation page, and the
// resource folder that receives the pages' images. Every file of the set is
// written under a temporary name beside its target and moved into place only
// when the whole export succeeded, so a failed export leaves an earlier one
// as it was; an existing file is replaced only after the user agreed.
// All text is written as UTF-8 and declared so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/filter_file.h"
#include "exportkit/markup.h"

namespace lm::htmlkit {

// The options the document set reads.
struct HtmlDocOptions {
  int32_t createFolder = 1;             // the filter made an export folder for the set
  int32_t imageFolder = 1;              // images go into a resource folder
  int32_t separatePages = 1;            // one file per page when there are several
  int32_t generateMainFile = 1;         // a page set gets its main file
  int32_t exportMode = 2;               // 1 and 3 table layout, 2 CSS layout
  int32_t fileFormat = 1;               // 2 XHTML 1.0
  int32_t lineEnding = 0;               // 1 LF, 2 CR, others CR LF
  int32_t replaceForeignPageNames = 1;  // page names outside printable ASCII become _page_N
  int32_t framesAvailable = 1;          // set per document: the pages have a main file around them
  int32_t externalStyles = 0;           // 1: the files link one style sheet of the set
};

class HtmlDocFile;

// What the document set asks of the export that drives it.
class HtmlDocClient {
 public:
  virtual ~HtmlDocClient() = default;
  virtual HtmlDocOptions* DocOptions() = 0;
  virtual const char* DocumentTitle() = 0;
  // Fills `root` (the page's sheet) with the page's content.
  virtual int32_t ExportPageContent(int32_t pageIndex, exportkit::MarkupNode& root, HtmlDocFile& file) = 0;
  // The pictures of rollovers the pages written since the last call show,
  // each "NAME:URL" (NAME a script name); the file loads them ahead and
  // empties the list. None without rollovers.
  virtual std::vector<std::string>* RolloverPreloads() { return nullptr; }
};

enum HtmlFileKind : int32_t {
  kHtmlSingleFile = 0,
  kHtmlMainFile = 1,
  kHtmlPageFile = 2,
  kHtmlIndexPage = 3,
  kHtmlNavigationPage = 4,
  kHtmlStyleSheet = 5,
};

class HtmlDocFile : public exportkit::ExportDocument, public exportkit::MarkupOutput {
 public:
  static constexpr size_t kPathSize = 260;
  static constexpr size_t kPageNameSize = 128;

  HtmlDocFile(HtmlDocClient& client, const char* targetPath);
  ~HtmlDocFile() override;
  HtmlDocFile(const HtmlDocFile&) = delete;
  HtmlDocFile& operator=(const HtmlDocFile&) = delete;

  // --- ExportDocument
  int32_t BeginDocument() override;
  int32_t BeginPage(int32_t pageIndex, FileRecord& record, uintptr_t* pageContext) override;
  int32_t EndPage(int32_t pageIndex, uintptr_t pageContext) override;
  int32_t EndDocument() override;
  void AbortDocument() override;
  void ReleasePageData(uintptr_t* pageContext) override;
  virtual int32_t UsesXmlSyntax() const;

  // --- the parts of one file
  virtual int32_t WriteHead(const char* pageName);
  virtual int32_t WriteDocumentEnd();
  // The root of a page's content: the page sheet.
  virtual exportkit::MarkupNode* NewPageRoot(int32_t pageIndex);
  int32_t WriteMeta(uint32_t attribute, const char* key, const char* value);
  int32_t BeginComment(int32_t script);
  int32_t EndComment(int32_t script);

  // --- services for the writers
  // The full path of a resource file; `name` (kPathSize bytes) in: the file
  // name without extension, empty for a unique one; out: the reference to
  // use in the markup. Null while the resource folder cannot be made.
  const char* ResourcePath(char* name, const char* extension);
  // Rewrites `buffer` into a file-name-safe page name.
  static char* MakePageFileName(char* buffer, int32_t pageNumber, int32_t replaceForeign);
  // 1 and the page number (from 1) of the first page named `name`.
  int32_t FindPageName(const char* name, int32_t* index) const;
  // A link to the page named `text` as this set writes its pages: the
  // page's id in a single file (target "_top"); its file, or inside a frame
  // set a call of the page script with the page's place among the listed
  // pages (target "_self"). An empty *href: the page is not written. 0 when
  // no page has that name.
  int32_t PageLink(const char* text, std::string* href, std::string* target) const;
  // The title of this file: the document title, with " [page]" in a page file.
  int32_t PageTitle(const char* pageName, char* buffer, size_t size);

  // --- MarkupOutput
  int32_t WriteRaw(const char* text, int32_t lineEnd) override;
  int32_t WriteBreak() override;
  const char* ToOutputText(const char* text, uint32_t codePage) override;
  bool XmlEmptyTags() const override { return UsesXmlSyntax() != 0; }
  void EnterElement() override { indentation_ += 3; }
  void LeaveElement() override {
    if (indentation_ >= 3) indentation_ -= 3;
  }

  const char* LineEnd() const;
  HtmlFileKind kind() const { return kind_; }
  int32_t separatePages() const { return separatePages_; }
  const std::string& targetPath() const { return targetPath_; }
  // The paper colour of the document (PaperColorText), taken once per export.
  const std::string& BackgroundColorText();
  const std::vector<std::string>& pageNames() const { return pageNames_; }
  HtmlDocOptions* options() const { return options_; }
  HtmlDocClient& client() const { return client_; }
  // The target path of a page's file (the name made from the page's name).
  std::string PageFilePath(int32_t pageIndex) const;
  std::string SiblingPath(const char* suffix) const;

 protected:
  // A sibling file of the same set, in the main file's folder.
  HtmlDocFile(HtmlDocFile& main, const std::string& targetPath, HtmlFileKind kind);
  // Opens the file under its temporary name (asking before an existing
  // target is to be replaced); Close hands it to the set, which moves every
  // file into place when the whole export succeeded.
  int32_t Open();
  int32_t Close();
  // Writes the page's content into this file.
  virtual int32_t WritePage(exportkit::MarkupNode& root);
  // The main file's frames: the index of the pages, the navigation bar and
  // the first page that is written.
  virtual int32_t WriteFrameset();
  // The bodies of the navigation bar (previous, the page number, next) and
  // of the index (one entry per page written).
  virtual int32_t WriteNavigationPage();
  virtual int32_t WriteIndexPage();
  // The navigation bar's script: the list of the page files and the page
  // changes of the three frames.
  int32_t WriteNavigationScript();
  // The script that loads the rollovers' pictures ahead, and their swap; empties the client's list. 1 ok.
  int32_t WritePreloadScript();
  static const char* const kIndexScript;
  // A page the set writes (one with an exportable layer): its number, its
  // file's URL-escaped name and its label.
  struct ListedPage {
    int32_t page;
    std::string file;
    std::string label;
  };
  std::vector<ListedPage> ListedPages() const;
  // The set's style sheet beside the main file: the page, navigation and
  // index rules. Its reference for the files' heads in the main object.
  int32_t WriteStyleSheetFile();

 private:
  void CollectPages();
  int32_t WriteSibling(HtmlFileKind kind, const std::string& path, exportkit::MarkupNode* root, const char* pageName);

  HtmlDocClient& client_;
  HtmlDocFile* main_;  // this file for the main object
  std::string targetPath_;
  std::unique_ptr<exportkit::FilterFile> file_;
  HtmlDocOptions* options_ = nullptr;
  HtmlFileKind kind_ = kHtmlSingleFile;
  int32_t indentation_ = 0;
  int32_t sheetTop_ = 0;
  int32_t separatePages_ = 1;
  int32_t headWritten_ = 0;
  // Of the main object: the pages have a main file's frames around them (the
  // options' word is set anew from the filter's on every page).
  int32_t framesAvailable_ = 1;
  std::string backgroundColor_;  // of the main object: empty until first used
  std::string styleSheet_;       // of the main object: the sheet's reference, empty for none
  std::vector<std::string> pageNames_;
  // Of the main object, by page index from 1: the page files' names without
  // folder and extension, and the sheets' ids in a single file.
  std::vector<std::string> pageFiles_;
  std::vector<std::string> pageIds_;
  exportkit::FileStage stage_;  // of the main object: every file of the set
  std::string resourceFolder_;  // with its closing separator
  std::string resourcePrefix_;  // the reference of the folder, "./x_res/" or ""
  bool resourceReady_ = false;
  std::string resourcePath_;
};

// `text` escaped for a JavaScript string between apostrophes in an
// attribute: backslashes, quotes, apostrophes and the slash of "</".
std::string JsStringInAttribute(const std::string& text);

// The document's paper colour as "#RRGGBB" (upper-case hex digits); white
// when the host gives no document setup.
std::string PaperColorText();

// 1 for the elements that open a block of their own.
int32_t IsBlockElement(uint32_t tag);

}  // namespace lm::htmlkit
