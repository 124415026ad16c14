// Pages as PostScript: what the standard port paints goes through cairo's
// PostScript surface piece by piece, and what objects write of their own
// (the view's WritePostScriptPassthrough) lies between the pieces in drawing
// order, in the page's coordinates (points from its top left, y downwards).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/geometry.h"
#include "sdk/suites/separation.h"

namespace lm {
struct HostProcs;
}

namespace lm::host {

class Drawing;
class Host;
class RasterTarget;

class PostScriptPage {
 public:
  // Takes the drawing's painting until destroyed; `plate` as
  // RasterTarget::SetPlate (-1 composite).
  PostScriptPage(Drawing& drawing, const FixedRect& area, int32_t plate);
  ~PostScriptPage();
  PostScriptPage(const PostScriptPage&) = delete;
  PostScriptPage& operator=(const PostScriptPage&) = delete;

  // An object's own PostScript, up to EndObject.
  void Passthrough(const char* text, int32_t length);
  void EndObject();
  // A pixel map drawn at (v, h) of the current placement, written as image
  // data coded by the compression suite; false when it cannot be (no suite,
  // a mask, a plate, a blend, a mode the suite does not code): the caller
  // paints it then.
  bool Image(const PixelMapRecord& image, Fixed v, Fixed h, const PixelMapRecord* mask);
  // The page's PostScript so far (the painting of the pieces included).
  std::string Finish();

 private:
  void StartPiece();
  void EndPiece();

  Drawing& drawing_;
  FixedRect area_;
  int32_t plate_;
  RasterTarget* saved_;
  std::string pieceText_;
  std::unique_ptr<RasterTarget> piece_;
  std::string out_;
  bool inObject_ = false;
};

// How PostScript output codes its images: 0 (the default) run-length coded,
// 1 to 100 as JPEG of that quality.
void SetPostScriptImageQuality(int32_t quality);

// The plates of separated output, in the order they are written.
std::vector<SeparationPlate> ProcessPlates();
// The process plates and then a plate for each custom colour the page's
// plug-in objects use, or that its objects name when the page is drawn to
// gather its inks (none when custom colours print as process colours).
std::vector<SeparationPlate> PagePlates(Host& host, PageRef page, bool customAsProcess = false);

// A PostScript document of one page drawn as it prints, composite (no
// plate) or the plate given; empty when the page cannot be drawn. Its
// header names the fonts the page's objects noted (NoteDocumentFont). With
// `customAsProcess` a plate's objects print custom colours as their CMYK.
std::string PagePostScript(Host& host, PageRef page, const SeparationPlate* plate, bool customAsProcess = false);

// The PostScript names of the fonts the page's objects note while the page
// is drawn to gather them (GetOutputMode kOutputFontScan), each once.
std::vector<std::string> PageNeededFonts(Host& host, PageRef page);

// Publishes the separation suite.
void PublishSeparationSuite(Host& host);

// The page as an EPS file: its drawing, with the bounding box of what it
// covers, and when asked a TIFF preview of that box behind a DOS EPS
// header; empty when the page cannot be drawn.
std::string PageEps(Host& host, PageRef page, bool withPreview);

// The host's EPS writer (ExportDocumentAsEps): the current page into the
// request's file.
void InstallEpsWriter(HostProcs& procs);

// The plate being written, when the drawing writes a plate (GetSeparationPlate).
const SeparationPlate* CurrentSeparationPlate();

// A colour the port's pen or fill is set to, with its ink's name: while the
// page is drawn to gather its inks (GetOutputMode kOutputSeparations) a
// named spot colour is a custom plate of the page.
void NoteSeparationInk(const ColorRecord& color, const std::string& name);

}  // namespace lm::host
