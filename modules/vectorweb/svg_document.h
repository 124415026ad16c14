// The SVG output of one export run: a single file holding every page as a
// group, the groups one below the other, or one file per page named after it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/filter_file.h"
#include "exportkit/markup.h"

namespace lm::vectorweb {

class CSvgFilt;

enum SvgFileKind : int32_t { kSingleFile = 0, kPageSet = 1, kPageFile = 2 };

class SvgDocFile : public lm::exportkit::ExportDocument,
                   public lm::exportkit::FilterFile,
                   public lm::exportkit::MarkupOutput {
 public:
  SvgDocFile(CSvgFilt& filter, const lm::FileRecord& record);
  // A page file beside `main`, sharing its options.
  SvgDocFile(const SvgDocFile& main, const char* pageName);

  int32_t BeginDocument() override;
  int32_t BeginPage(int32_t pageIndex, lm::FileRecord& record, uintptr_t* pageContext) override;
  int32_t EndPage(int32_t pageIndex, uintptr_t pageContext) override;
  int32_t EndDocument() override;
  void AbortDocument() override;
  void ReleasePageData(uintptr_t* pageContext) override;

  // FilterFile: an existing file is replaced without a question.
  int32_t Open(int32_t ask) override;
  const char* LineEnd() const override;
  uint32_t LineEndLength() const override;

  // MarkupOutput.
  int32_t WriteRaw(const char* text, int32_t lineEnd) override;
  int32_t WriteBreak() override;
  // Writers hand attribute values already fit for XML.
  const char* ToOutputText(const char*, uint32_t) override { return nullptr; }
  bool XmlEmptyTags() const override { return true; }
  void EnterElement() override;
  void LeaveElement() override;

  // When `text` is the name of a page of this run: true with *href the
  // page's place (its group "#id" in one file, "#" for a page that has
  // nothing to export, or its page file with the output's extension in a
  // set) and *sameWindow set for a page file.
  bool PageLink(const char* text, std::string* href, bool* sameWindow) const;
  // A page name made fit for a file name and an XML id.
  std::string MakePageFileName(const char* name, int32_t pageIndex) const;
  int32_t kind() const { return kind_; }
  // Writes a picture file of the run under `name` (a new name when it is
  // empty or the run used it already; `extension` "gif" or "jpg") beside
  // the SVG, or in its "_res" folder when the options ask for one; the file
  // takes its place with the run's other files. *href: its reference from
  // the SVG. 0 with one error naming the path.
  int32_t WritePicture(std::span<const uint8_t> bytes, const char* extension, std::string* href,
                       const std::string& name = {});

 private:
  int32_t WritePrologue();
  int32_t WriteRootStart();
  // The page files' names (without folder and extension) and the page
  // groups' ids, by page index from 1.
  void NamePages();

  CSvgFilt& filter_;
  int32_t kind_ = kSingleFile;
  bool separatePages_ = false;
  int32_t sheetTop_ = 0;
  std::string background_;  // the paper colour, taken once per export
  int32_t indentation_ = 0;
  // Whether each open element moved the indentation.
  std::vector<bool> indented_;
  bool tagNameNext_ = false;
  std::string lastTag_;
  std::vector<std::string> pageFiles_;
  std::vector<std::string> pageIds_;
  // Where pictures go, the reference prefix from the SVG, and the folder
  // the run made for them (removed again when the run fails).
  bool pictureFolderReady_ = false;
  std::string pictureFolder_, picturePrefix_, madeFolder_;
  std::vector<std::string> pictureNames_;
  // The written files of the run, moved into place when it succeeded.
  lm::exportkit::FileStage stage_;
};

}  // namespace lm::vectorweb
