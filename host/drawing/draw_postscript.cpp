#include "host/draw_postscript.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "host/broker.h"
#include "host/documents.h"
#include "host/draw_guide_aids.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/files.h"
#include "host/host.h"
#include "host/pipes.h"
#include "host/render.h"
#include "host/tools.h"
#include "platform/staged_file.h"
#include "sdk/fixed.h"
#include "sdk/gradient_records.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/object_resources.h"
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
bool gCustomAsProcess = false;
// The plates gathered while the page is drawn for its inks, else null.
std::vector<SeparationPlate>* gScannedPlates = nullptr;
// The fonts objects noted while a page is scanned for them, else null.
std::vector<std::pair<int16_t, int16_t>>* gNotedFonts = nullptr;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// A row-vector matrix concatenated: the innermost comes last.
std::string MatrixText(const Matrix& m) {
  return "[" + Number(m.m[0]) + " " + Number(m.m[1]) + " " + Number(m.m[3]) + " " + Number(m.m[4]) + " " +
         Number(m.m[6]) + " " + Number(m.m[7]) + "] concat\n";
}

int32_t GetSeparationPlate(SeparationPlate* plate) {
  if (gPlate == nullptr || plate == nullptr) return -1;
  *plate = *gPlate;
  return 0;
}

int32_t PrintsCustomColorsAsProcess() { return gCustomAsProcess ? 1 : 0; }

int32_t NoteDocumentFont(int32_t, int16_t font, int16_t style) {
  if (gNotedFonts == nullptr || CurrentHost().procs().IsFontAvailable(font) == 0) return -1;
  const std::pair<int16_t, int16_t> noted{font, style};
  if (std::find(gNotedFonts->begin(), gNotedFonts->end(), noted) == gNotedFonts->end()) gNotedFonts->push_back(noted);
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
  // The plate's name is the spot colour it inks, which prints on no
  // process plate unless custom colours print as process colours.
  piece_->SetPlate(plate_, gPlate != nullptr ? gPlate->name : "", !gCustomAsProcess);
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
    // The object writes in the page's coordinates: points from the top left,
    // turned, slanted or scaled as the drawing state places the object.
    out_ += "gsave [1 0 0 -1 " + Number(-FixedToDouble(area_.left)) + " " + Number(FixedToDouble(area_.bottom)) +
            "] concat\n";
    const DrawState& state = drawing_.state();
    if (state.viewTransformed) out_ += MatrixText(state.viewMatrix);
    if (state.transformed) out_ += MatrixText(state.objectMatrix);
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

namespace {

constexpr uint32_t kSpotColor = 0x1000;

// The custom colours plug-in objects say they use, each once.
int32_t AddCustomPlate(void* context, const ColorRecord* color, const char* name) {
  auto& plates = *static_cast<std::vector<SeparationPlate>*>(context);
  if (color == nullptr || name == nullptr || (color->flags & kSpotColor) == 0 || name[0] == '\0') return 0;
  SeparationPlate plate{4, {}};
  std::strncpy(plate.name, name, sizeof plate.name - 1);
  const bool known = std::any_of(plates.begin(), plates.end(), [&](const SeparationPlate& other) {
    return std::strcmp(other.name, plate.name) == 0;
  });
  if (!known) plates.push_back(plate);
  return 0;
}

void AddCustomPlates(Documents& documents, ObjectRef ref, std::vector<SeparationPlate>& plates);

// Pictures inside pictures (a macro showing another's instance) are listed
// down to a bounded depth: a damaged document may have one show itself.
constexpr int kPictureDepthLimit = 16;
int gPictureDepth = 0;

// The objects a plug-in object's picture holds, made again for the listing.
int32_t AddPicturePlates(void* context, const void* picture) {
  if (picture == nullptr || gPictureDepth >= kPictureDepthLimit) return 0;
  HostProcs& procs = CurrentHost().procs();
  const ObjectRef object = procs.UnflattenObject(picture, nullptr);
  if (object == kNoObject) return 0;
  ++gPictureDepth;
  AddCustomPlates(CurrentHost().documents(), object, *static_cast<std::vector<SeparationPlate>*>(context));
  --gPictureDepth;
  procs.DisposeObject(object);
  return 0;
}

const ObjectResourceProcs& PlateProcs() {
  static const ObjectResourceProcs procs = [] {
    ObjectResourceProcs table{};
    table.color = &AddCustomPlate;
    table.picture = &AddPicturePlates;
    return table;
  }();
  return procs;
}

bool SameColor(const ColorRecord& a, const ColorRecord& b) {
  return a.model == b.model && a.tint == b.tint && std::equal(a.components, a.components + 4, b.components);
}

// The spot colours of an ink of a module's kind, asked of its owner
// (TM_GET_FILL_SPOT_COLORS). The owner gives colours without names; each
// becomes the plate named after the document's ink of that colour, the name
// the owner's drawing gives it when it paints that colour.
void AddInkSpotPlates(Documents& documents, InkRef ref, std::vector<SeparationPlate>& plates) {
  const Ink* ink = documents.FindInk(ref);
  const int16_t owner = ink != nullptr && ink->type > 0xFFFF ? CurrentHost().tools().Find(ink->type) : int16_t(-1);
  if (owner < 0) return;
  const DocumentRef documentRef = ink->document;
  FillSpotColorsRecord record{ref, nullptr, 0, 0, 0};
  CurrentHost().tools().Send<TM_GET_FILL_SPOT_COLORS>(owner, record);
  if (record.colors == nullptr) return;
  const Document* document = documents.FindDocument(documentRef);
  const std::vector<const Ink*> inks = document != nullptr ? documents.InksOf(*document) : std::vector<const Ink*>{};
  for (int16_t i = 0; i < record.spotColors; ++i) {
    ColorRecord spot{};
    std::memcpy(&spot, static_cast<const std::byte*>(record.colors) + size_t(i) * sizeof spot, sizeof spot);
    for (const Ink* named : inks) {
      ColorRecord color{};
      if (named->type != kInkSolid || named->data.size() != sizeof color) continue;
      std::memcpy(&color, named->data.data(), sizeof color);
      if (SameColor(color, spot)) AddCustomPlate(&plates, &spot, named->name.c_str());
    }
  }
  CurrentHost().procs().FreeMemBlock(record.colors);
}

void AddCustomPlates(Documents& documents, ObjectRef ref, std::vector<SeparationPlate>& plates) {
  DrawingObject* object = documents.FindObject(ref);
  if (object == nullptr) return;
  for (const InkRef ink : {object->header.fillInk, object->header.penInk}) AddInkSpotPlates(documents, ink, plates);
  ObjectResourcesRecord request{0, ref, &PlateProcs(), &plates};
  documents.SendToOwner(*object, TM_LIST_OBJECT_RESOURCES, &request);
  for (const ObjectRef member : std::vector<ObjectRef>(object->members)) AddCustomPlates(documents, member, plates);
}

}  // namespace

namespace {

// The page drawn for output onto `raster`, the drawing's own raster put back.
void DrawPageForOutputOnto(Drawing& drawing, PageRef page, RasterTarget& raster) {
  RasterTarget* saved = drawing.raster();
  drawing.SetRaster(&raster);
  drawing.SetDrawingForOutput(true);
  drawing.DrawPage(page, nullptr);
  drawing.SetDrawingForOutput(false);
  drawing.SetRaster(saved);
}

// The page drawn in an output mode only to learn what its objects ask for:
// nothing of the scan is kept, so a raster of a point a pixel is enough.
void ScanPage(Host& host, const Page& page, PageRef ref, int32_t outputMode) {
  Drawing& drawing = host.drawing();
  const Drawing::Quality quality = drawing.quality();
  drawing.quality().outputMode = outputMode;
  RasterTarget scratch(page.rect, 1);
  DrawPageForOutputOnto(drawing, ref, scratch);
  drawing.quality() = quality;
}

// The page drawn once for its inks: each object sets the colours it prints
// in (a stroke effect its layers' colours, with their names), and a named
// spot colour among them is a plate.
void ScanInkPlates(Host& host, const Page& page, PageRef ref, std::vector<SeparationPlate>& plates) {
  gScannedPlates = &plates;
  ScanPage(host, page, ref, kOutputSeparations);
  gScannedPlates = nullptr;
}

}  // namespace

void NoteSeparationInk(const ColorRecord& color, const std::string& name) {
  if (gScannedPlates != nullptr) AddCustomPlate(gScannedPlates, &color, name.c_str());
}

std::vector<SeparationPlate> PagePlates(Host& host, PageRef page, bool customAsProcess) {
  std::vector<SeparationPlate> plates = ProcessPlates();
  Documents& documents = host.documents();
  const Page* found = documents.FindPage(page);
  if (found == nullptr || customAsProcess) return plates;
  for (const LayerRef layerRef : std::vector<LayerRef>(found->layers))
    if (const Layer* layer = documents.FindLayer(layerRef))
      for (const ObjectRef ref : std::vector<ObjectRef>(layer->objects)) AddCustomPlates(documents, ref, plates);
  ScanInkPlates(host, *found, page, plates);
  return plates;
}

const SeparationPlate* CurrentSeparationPlate() { return gPlate; }

namespace {

// The page's drawing as PostScript, without the document around it; false
// when the page cannot be drawn. The rendered page shows an animation's
// onion skin; an exported one does not.
bool PageBody(Host& host, PageRef page, const FixedRect& area, const SeparationPlate* plate, bool onionSkin,
              bool customAsProcess, std::string& body) {
  Drawing& drawing = host.drawing();
  int32_t result = 0;
  {
    const Drawing::Quality quality = drawing.quality();
    // A plate is composite output whose colours go to their plates.
    drawing.quality().outputMode = kOutputComposite;
    drawing.quality().highQuality = true;
    const uint32_t outputFlags = drawing.state().outputFlags;
    if (plate != nullptr) drawing.state().outputFlags |= kOutputSeparated;
    gPlate = plate;
    gCustomAsProcess = plate != nullptr && customAsProcess;
    PostScriptPage writer(drawing, area, plate != nullptr ? plate->plate : -1);
    drawing.SetDrawingForOutput(true);
    result = drawing.DrawPage(page, nullptr);
    if (onionSkin && result == 0 && drawing.raster() != nullptr) {
      // An animation's neighbouring frames show faintly over the current
      // one, as pictures: what they draw goes into the faint copy only.
      drawing.SetPostScript(nullptr);
      DrawOnionSkin(host, page, *drawing.raster());
      drawing.SetPostScript(&writer);
    }
    drawing.SetDrawingForOutput(false);
    body = writer.Finish();
    gPlate = nullptr;
    gCustomAsProcess = false;
    drawing.state().outputFlags = outputFlags;
    drawing.quality() = quality;
  }
  return result == 0;
}

// The page drawn at 72 dpi, and the smallest box of whole pixels (points)
// around what its drawing covers, from its top left; empty when it covers
// nothing.
struct DrawnPage {
  std::unique_ptr<RasterTarget> raster;
  Rect16 box{0, 0, 0, 0};
};
DrawnPage DrawPageAt72(Host& host, PageRef page, const FixedRect& area) {
  DrawnPage drawn{std::make_unique<RasterTarget>(area, 72)};
  RasterTarget& raster = *drawn.raster;
  DrawPageForOutputOnto(host.drawing(), page, raster);
  const std::vector<uint8_t> mask = raster.MaskPlane();
  int32_t left = raster.width(), top = raster.height(), right = -1, bottom = -1;
  for (int32_t y = 0; y < raster.height(); ++y)
    for (int32_t x = 0; x < raster.width(); ++x)
      if (mask[size_t(y) * raster.width() + x] != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right >= 0) drawn.box = Rect16{int16_t(top), int16_t(left), int16_t(bottom + 1), int16_t(right + 1)};
  return drawn;
}

// The box as PostScript's lower left and upper right from the page's lower left.
std::string BoundingBoxText(const DrawnPage& drawn) {
  const Rect16& box = drawn.box;
  if (box.right <= box.left) return "0 0 0 0";
  const int32_t height = drawn.raster->height();
  return std::to_string(box.left) + " " + std::to_string(height - box.bottom) + " " + std::to_string(box.right) + " " +
         std::to_string(height - box.top);
}

void PutLittle32(std::string& out, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) out[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The PostScript behind a DOS EPS header with the TIFF after it (no
// metafile, no checksum).
std::string WithDosHeader(const std::string& postScript, const std::vector<uint8_t>& tiff) {
  constexpr size_t kHeaderBytes = 30;
  std::string out(kHeaderBytes, '\0');
  PutLittle32(out, 0, 0xC6D3D0C5);
  PutLittle32(out, 4, uint32_t(kHeaderBytes));
  PutLittle32(out, 8, uint32_t(postScript.size()));
  PutLittle32(out, 20, uint32_t(kHeaderBytes + postScript.size()));
  PutLittle32(out, 24, uint32_t(tiff.size()));
  out[28] = out[29] = char(0xFF);
  out += postScript;
  out.append(reinterpret_cast<const char*>(tiff.data()), tiff.size());
  return out;
}

}  // namespace

std::string PageEps(Host& host, PageRef page, bool withPreview) {
  const Page* record = host.documents().FindPage(page);
  std::string body;
  if (record == nullptr || !PageBody(host, page, record->rect, nullptr, false, false, body)) return {};
  const DrawnPage drawn = DrawPageAt72(host, page, record->rect);
  std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + BoundingBoxText(drawn) +
                    "\n%%Creator: Lumaro\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n" + body + "showpage\n%%EOF\n";
  if (!withPreview) return eps;
  // A page that covers nothing has no picture to show: the PostScript alone.
  const std::vector<uint8_t> tiff = RgbTiff(*drawn.raster, drawn.box);
  return tiff.empty() ? eps : WithDosHeader(eps, tiff);
}

std::vector<std::string> PageNeededFonts(Host& host, PageRef page) {
  const Page* record = host.documents().FindPage(page);
  if (record == nullptr) return {};
  std::vector<std::pair<int16_t, int16_t>> noted;
  gNotedFonts = &noted;
  ScanPage(host, *record, page, kOutputFontScan);
  gNotedFonts = nullptr;
  std::vector<std::string> names;
  for (const auto& [font, style] : noted) {
    uint8_t name[256] = {};
    host.procs().GetPostScriptFontName(name, font, style);
    std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    if (!text.empty() && std::find(names.begin(), names.end(), text) == names.end()) names.push_back(text);
  }
  return names;
}

std::string PagePostScript(Host& host, PageRef page, const SeparationPlate* plate, bool customAsProcess) {
  const Page* record = host.documents().FindPage(page);
  std::string body;
  if (record == nullptr || !PageBody(host, page, record->rect, plate, true, customAsProcess, body)) return {};
  const FixedRect& area = record->rect;
  const int32_t width = int32_t(FixedToDouble(area.right - area.left) + 0.5);
  const int32_t height = int32_t(FixedToDouble(area.bottom - area.top) + 0.5);
  std::string out =
      "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 " + std::to_string(width) + " " + std::to_string(height) + "\n%%Pages: 1\n";
  if (plate != nullptr) out += "%%PlateName: " + std::string(plate->name) + "\n";
  // The fonts the page's objects use without embedding them: the printer
  // or the program that places the file supplies them.
  const std::vector<std::string> fonts = PageNeededFonts(host, page);
  for (size_t i = 0; i < fonts.size(); ++i)
    out += (i == 0 ? "%%DocumentNeededResources: font " : "%%+ font ") + fonts[i] + "\n";
  out += "%%EndComments\n%%Page: 1 1\n<< /PageSize [" + std::to_string(width) + " " + std::to_string(height) +
         "] >> setpagedevice\n";
  out += body;
  out += "showpage\n%%EOF\n";
  return out;
}

namespace {

// The writer's settings, which it hands back to a recording export (mode 1)
// and takes from a replayed one (mode 0xFFFF). Of them only flag F changes
// the file: set, a TIFF preview of the page's drawing goes behind a DOS EPS
// header.
struct EpsWriterSettings {
  uint8_t flagG = 1;
  uint8_t fields[40] = {};  // the request's bytes 36 to 75
  bool WantsPreview() const { return fields[offsetof(EpsExportRequest, flagF) - 36] != 0; }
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
  const std::string eps = path != nullptr ? PageEps(host, page, Settings().WantsPreview()) : std::string();
  int32_t result = eps.empty() ? -1 : 0;
  // Written beside the file and put in its place whole; a failure answers
  // its file status, which the caller words (a full disk, a missing folder).
  if (result == 0) {
    // A file being made that is "not found" lacks its folder.
    if (const int error = platform::WriteWholeFile(*path, eps))
      result = error == ENOENT ? kFileFolderNotFound : FileStatusFromErrno(error);
  }
  request->result = result;
  return result;
}

}  // namespace

void InstallEpsWriter(HostProcs& procs) {
  procs.ExportDocumentAsEps = &ExportDocumentAsEps;
  procs.NoteDocumentFont = &NoteDocumentFont;
}

void PublishSeparationSuite(Host& host) {
  static SeparationSuite suite{&GetSeparationPlate, &PrintsCustomColorsAsProcess};
  host.broker().PublishHostSuite(kSeparationSuiteName, kSeparationSuiteVersion, &suite,
                                 sizeof suite / sizeof(SuiteProc));
}

}  // namespace lm::host
