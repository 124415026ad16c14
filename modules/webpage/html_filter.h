// The HTML export filter: the framework runs the export, the host draws each
// page through the gate, and every top-level object the host begins becomes
// an absolutely positioned element of the page: text as text, everything else
// as a picture of the object written through the raster module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exportkit/export_driver.h"
#include "html_images.h"
#include "html_options.h"
#include "html_text.h"
#include "html_web_objects.h"
#include "htmlkit/html_doc_file.h"
#include "htmlkit/page_slices.h"

namespace lm::webpage {

class PageLinkAreas;

using lm::htmlkit::PageSlice;
using lm::htmlkit::SlicePicture;

// The object's link as `file` writes it: to a page of the set when the
// link's text is a page's name, else the URL-escaped text.
HtmlLink ObjectLink(lm::ObjectRef object, const lm::htmlkit::HtmlDocFile& file);
// The link of a link text: a page of the set by its name, else a URL.
HtmlLink LinkFromText(const char* text, const lm::htmlkit::HtmlDocFile& file);

// An image element of the picture at `src` shown at `shown`, inside the
// link when there is one. 1 ok.
// A slice's picture carries the slice's alternative text and title.
// A rollover's picture is named for the script and sits in a link (to "#"
// without one) that carries its pointer events; its other pictures join
// `preloads`. A picture with an image map names it (`useMap`, "#name").
int32_t WriteImageElement(lm::exportkit::MarkupNode& root, const std::string& src, const HtmlLink& link,
                          const lm::Rect32& shown, const SlicePicture* slice = nullptr,
                          const Rollover* rollover = nullptr, std::vector<std::string>* preloads = nullptr,
                          const std::string& useMap = "");

// A top-level object of the page, in drawing order.
struct PageObject {
  lm::ObjectRef object;
  int32_t kind;
};

class CHtmFilt : public lm::exportkit::ExFilter, public lm::htmlkit::HtmlDocClient {
 public:
  CHtmFilt() = default;

  lm::exportkit::ExportTypeInfo TypeInfo() const override;
  int32_t Export(lm::FileRecord& record, const void* optionData) override;
  lm::exportkit::ExportOptionsHeader* GetOptions() override { return &options_.header; }
  lm::exportkit::ExportDocument* CreateOutput(lm::FileRecord& record) override;
  int32_t BeginExport() override;
  int32_t EndExport() override;
  int32_t InstallHooks(lm::exportkit::RestoreList& list) override;
  void GetDefaultOptionString(lm::FileTypeRecord& record) override;
  int32_t RunOptionsDialog(const void* optionData) override;
  std::span<const lm::exportkit::OptionSpec> OptionSpecs() const override { return HtmlOptionSpecs(); }
  int32_t OnObjectBegin(const lm::exportkit::ObjectMarkRecord& record, uintptr_t word) override;
  int32_t OnObjectEnd(const lm::exportkit::ObjectMarkRecord& record, int32_t word) override;
  void OnActionPlay(lm::ActionPlayRecord& request) override;
  void OnActionPerform(const lm::ActionPerformRecord& request) override;

  // --- HtmlDocClient
  lm::htmlkit::HtmlDocOptions* DocOptions() override;
  const char* DocumentTitle() override;
  int32_t ExportPageContent(int32_t pageIndex, lm::exportkit::MarkupNode& root,
                            lm::htmlkit::HtmlDocFile& file) override;
  std::vector<std::string>* RolloverPreloads() override { return &preloads_; }

  HtmlOptions& options() { return options_; }
  // The target path after the name rules (blanks, extension, export folder).
  static std::string NormalisedTarget(const std::string& path);
  // 1 for a name holding a control character, a byte from 0x80 or DEL.
  static int32_t HasNonAsciiChar(const char* name);
  const std::vector<std::string>& imageUrls() const { return imageUrls_.urls; }

 private:
  int32_t WriteObject(const PageObject& item, PagePicture& picture, PageLinkAreas& linkAreas,
                      lm::exportkit::MarkupNode& root, lm::htmlkit::HtmlDocFile& file);
  // Table layout: the page's boxes and slices as the cells of one table. 1 written, 0
  // failed; -1 and the reason when the boxes make no consistent grid, with
  // nothing drawn or written yet.
  int32_t ExportTablePage(const lm::Rect32& page, const std::vector<PageSlice>& slices, PagePicture& picture,
                          lm::exportkit::MarkupNode& root, lm::htmlkit::HtmlDocFile& file, std::string* reason);
  // Writes the picture's `shown` area (or the stored GIF of an animated GIF
  // `item`) as an image file of the run, a slice's picture as the slicer
  // says; its reference in *src. 1 ok.
  int32_t SavePicture(const lm::Rect32& shown, const PageObject* item, PagePicture& picture,
                      lm::htmlkit::HtmlDocFile& file, std::string* src, const SlicePicture* slice = nullptr);
  // A web object in a box of its own: a picture of each look it has, the
  // normal one swapped for the others under the pointer, with the page's
  // link areas over it as its map, each area swapping it too. 1 ok.
  int32_t WriteWebObject(const PageObject& item, const lm::Rect32& shown, PagePicture& picture,
                         PageLinkAreas& linkAreas, lm::exportkit::MarkupNode& root, lm::htmlkit::HtmlDocFile& file);
  // Writes a picture of each look of the web object at `shown` drawn over
  // `beneath` (the pixels there without it), into *rollover, named when
  // it swaps; the page's picture keeps the normal look. 1 ok, 0 when a file
  // failed, -1 when the normal look cannot be drawn.
  int32_t DrawWebLooks(lm::ObjectRef object, const lm::Rect32& shown, const std::vector<uint8_t>& beneath,
                       PagePicture& picture, lm::htmlkit::HtmlDocFile& file, Rollover* rollover);
  bool TextAsText(const PageObject& item) const;
  // The links of the text object's runs as `file` writes them.
  RunLinkOf RunLinksOf(lm::ObjectRef object, const lm::htmlkit::HtmlDocFile& file);
  // A name for the next image map of the export: "map" and five digits.
  std::string MapName();
  void RemoveWhatTheRunMade();
  void RemoveOldPictures();

  HtmlOptions options_;
  lm::htmlkit::HtmlDocOptions docOptions_;
  std::vector<PageObject> objects_;
  lm::Rect32 pageArea_{};  // of the page being written, in pixels
  WrittenPictures imageUrls_;
  // "NAME:URL" of the rollover pictures not yet loaded ahead by a file's script.
  std::vector<std::string> preloads_;
  lm::exportkit::FontFamilies fonts_;
  // What this run wrote and made outside its staged files: the pictures and
  // the export folder, removed when the run fails.
  std::vector<std::string> writtenImages_;
  std::string madeFolder_;
  // The target's place is unknown to the file system: no folders this run.
  bool noFolder_ = false;
  // The pictures the set's pages referred to before this export.
  std::vector<std::string> oldPictures_;
  // Where the pictures of the page being written go to be written.
  platform::StagedWrites* pictureWrites_ = nullptr;
  std::string title_;
  int32_t maps_ = 0;
  int32_t savedResolution_ = 0;
};

}  // namespace lm::webpage
