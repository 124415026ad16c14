#include "host/draw_postscript.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/broker.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/files.h"
#include "host/host.h"
#include "platform/staged_file.h"
#include "sdk/fixed.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

const SeparationPlate* gPlate = nullptr;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

int32_t GetSeparationPlate(SeparationPlate* plate) {
  if (gPlate == nullptr || plate == nullptr) return -1;
  *plate = *gPlate;
  return 0;
}

}  // namespace

PostScriptPage::PostScriptPage(Drawing& drawing, const FixedRect& area, int32_t plate)
    : drawing_(drawing), area_(area), plate_(plate), saved_(drawing.raster()) {
  drawing_.SetPostScript(this);
  StartPiece();
}

PostScriptPage::~PostScriptPage() {
  drawing_.SetRaster(saved_);
  drawing_.SetPostScript(nullptr);
}

void PostScriptPage::StartPiece() {
  pieceText_.clear();
  const double width = FixedToDouble(area_.right - area_.left), height = FixedToDouble(area_.bottom - area_.top);
  cairo_surface_t* surface = cairo_ps_surface_create_for_stream(&AppendTo, &pieceText_, width, height);
  cairo_ps_surface_set_eps(surface, 1);
  piece_ = std::make_unique<RasterTarget>(area_, surface);
  piece_->SetPlate(plate_);
  drawing_.SetRaster(piece_.get());
}

void PostScriptPage::EndPiece() {
  if (piece_ == nullptr) return;
  drawing_.SetRaster(saved_);
  piece_.reset();  // finishes the surface, which writes the piece
  // Each piece is an EPS file of its own, placed as such files are.
  out_ += "%%BeginDocument: piece\n/lmpiece save def /showpage {} def\n";
  out_ += pieceText_;
  out_ += "\nlmpiece restore\n%%EndDocument\n";
}

void PostScriptPage::Passthrough(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return;
  if (!inObject_) {
    EndPiece();
    // The object writes in the page's coordinates: points from the top left.
    out_ += "gsave [1 0 0 -1 " + Number(-FixedToDouble(area_.left)) + " " + Number(FixedToDouble(area_.bottom)) +
            "] concat\n";
    inObject_ = true;
  }
  out_.append(text, size_t(length));
}

void PostScriptPage::EndObject() {
  if (!inObject_) return;
  out_ += "\ngrestore\n";
  inObject_ = false;
  StartPiece();
}

std::string PostScriptPage::Finish() {
  EndObject();
  EndPiece();
  return std::move(out_);
}

std::vector<SeparationPlate> ProcessPlates() { return {{3, "Cyan"}, {2, "Magenta"}, {1, "Yellow"}, {0, "Black"}}; }

const SeparationPlate* CurrentSeparationPlate() { return gPlate; }

namespace {

// The page's drawing as PostScript, without the document around it; false
// when the page cannot be drawn.
bool PageBody(Host& host, PageRef page, const FixedRect& area, const SeparationPlate* plate, std::string& body) {
  Drawing& drawing = host.drawing();
  int32_t result = 0;
  {
    const Drawing::Quality quality = drawing.quality();
    drawing.quality().outputMode = plate != nullptr ? kOutputSeparations : kOutputComposite;
    drawing.quality().highQuality = true;
    gPlate = plate;
    PostScriptPage writer(drawing, area, plate != nullptr && plate->plate <= 3 ? plate->plate : -1);
    drawing.SetDrawingForOutput(true);
    result = drawing.DrawPage(page, nullptr);
    drawing.SetDrawingForOutput(false);
    body = writer.Finish();
    gPlate = nullptr;
    drawing.quality() = quality;
  }
  return result == 0;
}

// The smallest box of whole points around what the page's drawing covers,
// as PostScript's lower left and upper right from the page's lower left.
std::string DrawnBoundingBox(Host& host, PageRef page, const FixedRect& area) {
  RasterTarget raster(area, 72);
  Drawing& drawing = host.drawing();
  RasterTarget* saved = drawing.raster();
  drawing.SetRaster(&raster);
  drawing.SetDrawingForOutput(true);
  drawing.DrawPage(page, nullptr);
  drawing.SetDrawingForOutput(false);
  drawing.SetRaster(saved);
  const std::vector<uint8_t> mask = raster.MaskPlane();
  int32_t left = raster.width(), top = raster.height(), right = -1, bottom = -1;
  for (int32_t y = 0; y < raster.height(); ++y)
    for (int32_t x = 0; x < raster.width(); ++x)
      if (mask[size_t(y) * raster.width() + x] != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return "0 0 0 0";
  const int32_t height = raster.height();
  return std::to_string(left) + " " + std::to_string(height - bottom - 1) + " " + std::to_string(right + 1) + " " +
         std::to_string(height - top);
}

}  // namespace

std::string PageEps(Host& host, PageRef page) {
  const Page* record = host.documents().FindPage(page);
  std::string body;
  if (record == nullptr || !PageBody(host, page, record->rect, nullptr, body)) return {};
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + DrawnBoundingBox(host, page, record->rect) +
         "\n%%Creator: Lumaro\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n" + body + "showpage\n%%EOF\n";
}

std::string PagePostScript(Host& host, PageRef page, const SeparationPlate* plate) {
  const Page* record = host.documents().FindPage(page);
  std::string body;
  if (record == nullptr || !PageBody(host, page, record->rect, plate, body)) return {};
  const FixedRect& area = record->rect;
  const int32_t width = int32_t(FixedToDouble(area.right - area.left) + 0.5);
  const int32_t height = int32_t(FixedToDouble(area.bottom - area.top) + 0.5);
  std::string out =
      "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 " + std::to_string(width) + " " + std::to_string(height) + "\n%%Pages: 1\n";
  if (plate != nullptr) out += "%%PlateName: " + std::string(plate->name) + "\n";
  out += "%%EndComments\n%%Page: 1 1\n<< /PageSize [" + std::to_string(width) + " " + std::to_string(height) +
         "] >> setpagedevice\n";
  out += body;
  out += "showpage\n%%EOF\n";
  return out;
}

namespace {

// The writer's settings, which it hands back to a recording export (mode 1)
// and takes from a replayed one (mode 0xFFFF); it writes the same file
// whatever they say.
struct EpsWriterSettings {
  uint8_t flagG = 1;
  uint8_t fields[40] = {};  // the request's bytes 36 to 75
};
EpsWriterSettings& Settings() {
  static EpsWriterSettings settings = [] {
    EpsExportRequest defaults{};
    defaults.flagA = 1;
    defaults.choiceB = 2;
    defaults.choiceC = 4;
    defaults.choiceA = 2;
    defaults.choiceD = 1;
    defaults.hasChoiceB = 1;
    defaults.valueC = 300;
    defaults.valueA = 1;
    defaults.valueB = 1;
    defaults.flagB = 1;
    EpsWriterSettings made;
    std::memcpy(made.fields, reinterpret_cast<const uint8_t*>(&defaults) + 36, sizeof made.fields);
    return made;
  }();
  return settings;
}

// The host's EPS writer: the current page into the request's file.
int32_t ExportDocumentAsEps(int32_t, int32_t, int32_t, EpsExportRequest* request, int32_t) {
  if (request == nullptr) return -1;
  auto* fields = reinterpret_cast<uint8_t*>(request) + 36;
  if (request->mode == 0xFFFF) {
    Settings().flagG = request->flagG;
    std::memcpy(Settings().fields, fields, sizeof Settings().fields);
  } else if (request->mode == 1) {
    request->flagG = Settings().flagG;
    std::memcpy(fields, Settings().fields, sizeof Settings().fields);
  }
  Host& host = CurrentHost();
  const std::string* path = host.files().SpecPath(request->file);
  const PageRef page = host.services().page->GetCurrentPage();
  const std::string eps = path != nullptr ? PageEps(host, page) : std::string();
  int32_t result = eps.empty() ? -1 : 0;
  // Written beside the file and put in its place whole.
  if (result == 0 && platform::WriteWholeFile(*path, eps) != 0) result = -1;
  request->result = result;
  return result;
}

}  // namespace

void InstallEpsWriter(HostProcs& procs) { procs.ExportDocumentAsEps = &ExportDocumentAsEps; }

void PublishSeparationSuite(Host& host) {
  static SeparationSuite suite{&GetSeparationPlate};
  host.broker().PublishHostSuite(kSeparationSuiteName, kSeparationSuiteVersion, &suite,
                                 sizeof suite / sizeof(SuiteProc));
}

}  // namespace lm::host
