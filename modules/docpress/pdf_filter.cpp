// The PDF export filter: registers the file type, takes the settings, makes
// the document file and writes each page's drawing as content operations.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "pdf_filter.h"

#include "exportkit/document_properties.h"
#include "exportkit/errors.h"
#include "exportkit/export_driver.h"
#include "exportkit/filter_file.h"
#include "exportkit/gate.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "exportkit/option_text.h"
#include "exportkit/page_names.h"
#include "exportkit/suites.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_operation.h"
#include "pdf/pdf_settings.h"
#include "pdf/pdf_stream.h"
#include "pdf_export_action.h"
#include "pdf_fonts.h"
#include "pdf_form_fields.h"
#include "pdf_images.h"
#include "pdf_links.h"
#include "pdf_options_dialog.h"
#include "pdf_state_queries.h"
#include "pdf_text.h"
#include "pdf_unicode_font.h"
#include "platform/codepage.h"
#include "sdk/fixed.h"
#include "sdk/procs/fonts_types.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/view_draw_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace lm::docpress {
namespace {

using namespace lm::exportkit;

constexpr uint32_t kCode = FourCC(" PDF");

// Bytes into a host file, through the framework's file: written beside the
// target and moved onto it by Commit, so an unfinished PDF never replaces one.
class HostFileSink : public PdfSink {
 public:
  explicit HostFileSink(const FileRecord& record) : file_(record) {}
  bool Open() { return file_.Open(kAskBeforeReplacing) != 0; }
  bool Put(const void* data, size_t count) override {
    const auto n = static_cast<uint32_t>(count);
    return file_.Write(data, &n, 0) != 0;
  }
  bool Overwrite(uint64_t offset, const void* data, size_t count) override {
    const auto n = static_cast<uint32_t>(count);
    return offset <= INT32_MAX && file_.SeekTo(static_cast<int32_t>(offset)) != 0 && file_.Write(data, &n, 0) != 0 &&
           file_.SeekToEnd() != 0;
  }
  bool Commit() { return file_.Commit() != 0; }
  void Delete() {
    if (file_.HasPending()) file_.Delete();
  }

 private:
  FilterFile file_;
};

uint8_t Byte(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

// One pixel through the host's image-mode service; CMYK bytes there are
// 255 - ink.
bool ConvertPacked(uint32_t value, int32_t from, int32_t to, uint32_t* out) {
  ImageModeService* modes = Services().imageMode;
  if (modes == nullptr || modes->ConvertToMode == nullptr) return false;
  uint8_t in[4]{}, result[4]{};
  if (from == kPdfModelRgb && to == kPdfModelCmyk) {
    in[0] = uint8_t(value >> 16), in[1] = uint8_t(value >> 8), in[2] = uint8_t(value);
    if (modes->ConvertToMode(1, 1, in, 3, 3, 4, result, 4) != 0) return false;
    *out = uint32_t(255 - result[0]) << 24 | uint32_t(255 - result[1]) << 16 | uint32_t(255 - result[2]) << 8 |
           uint32_t(255 - result[3]);
    return true;
  }
  if (from == kPdfModelCmyk && to == kPdfModelRgb) {
    for (int i = 0; i < 4; ++i) in[i] = uint8_t(255 - ((value >> (24 - 8 * i)) & 0xFF));
    if (modes->ConvertToMode(1, 1, in, 4, 4, 3, result, 3) != 0) return false;
    *out = uint32_t(result[0]) << 16 | uint32_t(result[1]) << 8 | result[2];
    return true;
  }
  return false;
}

// A host colour as a packed PDF colour. Models the writer has no operators
// for go to RGB through the host, never silently to the last colour.
bool PackColor(const ColorRecord& c, int32_t* model, uint32_t* value) {
  const double t = c.tint / 65535.0;
  // Below full strength a colour lies between itself and white paper.
  auto toward_white = [t](uint8_t v) { return static_cast<uint8_t>(255 - (255 - v) * t + 0.5); };
  uint8_t rgb[3]{};
  if (c.model == FourCC("cmyk")) {
    *model = kPdfModelCmyk;
    *value = 0;
    for (int i = 0; i < 4; ++i) *value = *value << 8 | static_cast<uint8_t>(Byte(c.components[i]) * t + 0.5);
    return true;
  }
  if (c.model == FourCC("gray")) {
    *model = kPdfModelGray;
    *value = toward_white(Byte(c.components[0]));
    return true;
  }
  if (c.model == FourCC("rgb ")) {
    for (int i = 0; i < 3; ++i) rgb[i] = Byte(c.components[i]);
  } else if (c.model == FourCC("hsvc")) {
    const HSVColor16 hsv{c.components[0], c.components[1], c.components[2]};
    RGBColor16 out{};
    Host().HSVToRGB(&hsv, &out);
    rgb[0] = Byte(out.red), rgb[1] = Byte(out.green), rgb[2] = Byte(out.blue);
  } else if (c.model == FourCC("hsl ")) {
    const HLSColor16 hls{c.components[0], c.components[1], c.components[2]};
    RGBColor16 out{};
    Host().HLSToRGB(&hls, &out);
    rgb[0] = Byte(out.red), rgb[1] = Byte(out.green), rgb[2] = Byte(out.blue);
  } else if (c.model == FourCC("lab ") && Services().imageMode != nullptr) {
    const uint8_t lab[3] = {Byte(c.components[0]), Byte(c.components[1]), Byte(c.components[2])};
    if (Services().imageMode->ConvertPixels(1, 1, lab, 3, 3, 1, rgb, 3, 3, 1) != 0) return false;
  } else {
    PushError(kPdfErrBadOperands, "colour model");
    return false;
  }
  *model = kPdfModelRgb;
  *value = uint32_t(toward_white(rgb[0])) << 16 | uint32_t(toward_white(rgb[1])) << 8 | toward_white(rgb[2]);
  return true;
}

class PdfFilter;

DrawState& TextDrawState();

class PdfExportDocument : public ExportDocument {
 public:
  PdfExportDocument(PdfFilter& filter, FileRecord& record);
  ~PdfExportDocument() override;
  int32_t BeginDocument() override;
  int32_t BeginPage(int32_t pageIndex, FileRecord& record, uintptr_t* pageContext) override;
  int32_t EndPage(int32_t /*pageIndex*/, uintptr_t /*pageContext*/) override { return 1; }
  int32_t EndDocument() override { return document_.Finish() && sink_->Commit() ? 1 : 0; }
  void AbortDocument() override { sink_->Delete(); }

 private:
  PdfDocInfo DocumentInfo();
  PdfFilter& filter_;
  HostFileSink* sink_;
  PdfDocument document_;
};

class PdfFilter : public ExFilter {
 public:
  PdfFilter() {
    settings_.resolution = 72;
    asksPathPaint_ = true;
    text_.SetSpaceWidth([this] { return SpaceWidth(); });
    text_.SetUsedCodes([this](uint32_t resource, std::string_view t) { fonts_.MarkUsedCodes(resource, t, false); });
  }
  ExportTypeInfo TypeInfo() const override { return {kCode, "*.PDF", "Acrobat (*.PDF)", "pdf"}; }

  int32_t RegisterFileType() override { return RegisterFileTypeOf(TypeInfo(), 0x8080); }
  void GetDefaultOptionString(FileTypeRecord& record) override {
    record.hasOptionText = 1;
    CopyFixedText(record.optionText, sizeof record.optionText, "reso=72");
  }

  // A finished export while the host records becomes a step of the
  // recording, with the options it ran with.
  int32_t Export(FileRecord& record, const void* optionData) override {
    Services().fileSystem->SetFileCreatorAndType(record.fileSpec, FourCC("CARO"), FourCC("PDF "));
    const PdfDeflateScope oneCoder;
    const int32_t result = ExFilter::Export(record, optionData);
    if (result != 0 && Services().action->IsRecording() != 0) {
      const PdfActionOptions used = ActionOptionsFromSettings(settings_);
      PerformExportAction(record, &used, kActionContextRecordOnly);
    }
    return result;
  }
  void OnActionPlay(ActionPlayRecord& request) override {
    if (request.actionId == kPdfExportActionId)
      request.result = ReplayExportAction(request.descriptor, request.context);
  }
  void OnActionPerform(const ActionPerformRecord& request) override { PerformStoredExportAction(request); }

  // A by-path export hands two bytes: the resolution.
  int32_t PathExportData(const char* /*path*/, lm::MemBlock* block) override {
    *block = nullptr;
    if (Host().NewMemBlock(block, 2) != 0 || *block == nullptr) return -1;
    auto* bytes = static_cast<uint8_t*>(Host().LockHandleTracked(*block, 1, 0, 0, __LINE__, __FILE__));
    const uint16_t resolution = PdfPathResolution(nullptr);
    std::memcpy(bytes, &resolution, 2);
    pathData_ = true;
    return 0;
  }

  ExportOptionsHeader* GetOptions() override {
    header_.resolution = static_cast<int16_t>(output_settings_.resolution);
    header_.colourModel = static_cast<int16_t>(output_settings_.conversionTarget);
    return &header_;
  }

  // Handed settings (a by-path block, a recorded record) skip the dialog;
  // otherwise the dialog decides, and option text keys win over its fields.
  int32_t RunOptionsDialog(const void* data) override {
    const bool byPath = pathData_;
    pathData_ = false;
    const int32_t screen = ScreenResolution();
    PdfDialogSettings chosen = settings_;
    if (chosen.resolution < 72 || chosen.resolution > 1200) chosen.resolution = uint16_t(screen);
    if (byPath && data != nullptr) {
      // The block holds the resolution and nothing else.
      uint16_t resolution = 72;
      std::memcpy(&resolution, data, 2);
      chosen.resolution = resolution;
    } else if (data != nullptr) {
      // Stored settings are raw bytes of their layout, checked by the loader.
      if (!PdfLoadSettings(static_cast<const uint8_t*>(data), kPdfSettingsSize, screen, &chosen)) {
        PushError(3, nullptr);
        return 0;
      }
    } else if (RunPdfOptionsDialog(chosen, screen) == 0) {
      return 0;
    } else {
      SetActionDefaults(chosen);
    }
    ApplyOptionText(chosen);
    settings_ = chosen;
    output_settings_ = PdfDeriveOutput(settings_);
    return 1;
  }

  ExportDocument* CreateOutput(FileRecord& record) override { return new PdfExportDocument(*this, record); }

  int32_t CreateView() override {
    View* view = nullptr;
    if (Services().viewDraw->NewView(&view, output_settings_.renderMode, output_settings_.resolution) != 0 ||
        view == nullptr)
      return 0;
    view_ = view;
    Services().viewDraw->SetViewFlags(view, 0);
    Services().viewDraw->SetViewMode(view, output_settings_.colorModel);
    return 1;
  }

  void BeginPages() override {
    writer_.BeginPages();
    writer_.SetConversionTarget(output_settings_.conversionTarget, ConvertPacked);
    fonts_.Clear();
    text_.ResetTextState();
    // The cache keeps the XObjects of this document's pictures only.
    FreeImageCache();
    halftoneState_ = 0;
    jpegQuality_ = output_settings_.jpegQuality;
    if (jpegQuality_ != 0 && GetSuite(kSuiteImageIO) == nullptr) TellPicturesStayLossless();
  }
  // The fonts' programs go in when every page is done; their temporary
  // files go on every road out.
  void EndPages() override {
    writer_.SetStream(nullptr);
    if (rootOutput_ != nullptr && !fonts_.EmbedAll(*rootOutput_)) PushError(kPdfErrCannotCreateObject, "font program");
    fonts_.Clear();
    FreeImageCache();
  }
  void SetOutput(PdfDocument* out) { rootOutput_ = out; }

  void SetCurrentPage(PdfPageNode* page) {
    PdfStream* contents = page != nullptr ? page->GetContents() : nullptr;
    if (contents != nullptr) AddStreamFilters(*contents);
    writer_.SetStream(contents);
    if (page != nullptr) text_.ResetTextState();
    pageNode_ = page;
    maskedStreams_.clear();
    maskCount_ = 0;
    glyphsEmpty_.clear();
    glyphNames_.clear();
  }

  // --- glyphs: each distinct glyph of a page is a form XObject of the page,
  // drawn with "Do" wherever the glyph shows.
  int32_t ReusesGlyphs() override { return pageNode_ != nullptr ? 1 : 0; }
  int32_t BeginGlyph(const GlyphKey& /*key*/) override {
    const auto glyph = static_cast<int32_t>(glyphsEmpty_.size() + 1);
    char name[24];
    std::snprintf(name, sizeof name, "Gl%d", glyph);
    glyphName_ = PdfNameToId(name);
    PdfStream* form = pageNode_ != nullptr ? pageNode_->AddForm(glyphName_) : nullptr;
    if (form != nullptr) AddStreamFilters(*form);
    glyphWriter_.SetStream(form);
    glyphNames_.push_back(glyphName_);
    glyphsEmpty_.push_back(true);
    capturing_ = true;
    return glyph;
  }
  void EndGlyph() override {
    glyphWriter_.SetStream(nullptr);
    capturing_ = false;
  }
  int32_t PlaceGlyph(int32_t glyph, double dx, double dy) override {
    if (glyph < 1 || static_cast<size_t>(glyph) > glyphsEmpty_.size() || glyphsEmpty_[glyph - 1]) return 1;
    const PdfOperandValues move = PdfReals({1, 0, 0, 1, float(dx), float(dy)});
    PdfOperandValues name;
    name.kind = 1;
    name.integers[0] = static_cast<int32_t>(glyphNames_[glyph - 1]);
    return writer_.Write(kOpSave) && writer_.Write(kOpConcat, &move) && writer_.Write(kOpDrawXObject, &name) &&
                   writer_.Write(kOpRestore)
               ? 1
               : 0;
  }

  int32_t InstallHooks(RestoreList& list) override {
    DrawPortProcs& port = LmGate::HostPort();
    LmGate::InstallStructureAndPathHooks(list);
    list.Hook<&LmGate::Pixmap>(&port.DrawPixmap);
    list.Hook<&LmGate::TextRun>(&port.DrawTextRun);
    list.Hook<&LmGate::StateQuery>(&port.StateQuery);
    list.Hook<&LmGate::StrokeQuery>(&port.StrokeQuery);
    list.Hook<&LmGate::ModeQuery>(&port.ModeQuery);
    list.Hook<&LmGate::PolyShapePassOn>(&port.DrawPolyShape);
    list.Hook<&LmGate::CurveShapePassOn>(&port.DrawCurveShape);
    list.Hook<&LmGate::TransparencyStep>(&port.TransparencyStep);
    return 1;
  }
  int32_t TransparencyStep(int32_t step) override;
  // The host fills a shape and then strokes the same path; held together,
  // the two go out as one path painted with one fill-and-stroke operator.
  int32_t BeginExport() override {
    LmGate::Enable(1);
    return ExFilter::BeginExport();
  }
  int32_t EndExport() override {
    LmGate::Enable(0);
    return ExFilter::EndExport();
  }

  // Text is written as text in its font, except what only the host can
  // draw: text filled with a pattern or a gradient.
  int32_t AnswerTextQuery(uintptr_t /*text*/, int32_t /*length*/) override { return NeedsHostDrawing() ? 1 : 0; }
  int32_t AnswerStateQuery() override { return PdfStateFlagAnswer(TextDrawState()); }
  // A path the writer paints itself closes as the drawing asked.
  int32_t AnswerStrokeQuery(int32_t closeFlag) override {
    return PdfPathPaintAnswer(TextDrawState(), closeFlag, &strokeClose_);
  }
  // 0: text is written optimized (spacing operators, runs placed after each other).
  int32_t AnswerModeQuery(int32_t /*word*/) override { return settings_.optimizeText ? 0 : 1; }
  int32_t BeginObject(ObjectRef object, uintptr_t word) override {
    BeginFormField(object);
    return ExFilter::BeginObject(object, word);
  }
  int32_t EndObject(int32_t word1, ObjectRef object, int32_t word2) override {
    const int32_t result = ExFilter::EndObject(word1, object, word2);
    if (field_.object == object) {
      EndFormField();
    } else if (pageNode_ != nullptr && !capturing_ && maskedStreams_.empty() && !FlushPageContent(true)) {
      PushError(kPdfErrCannotWrite, "page content");
    }
    return result;
  }
  int32_t DrawTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                      int32_t word, int32_t flags) override;
  int16_t OutputColorKind(int16_t kind) override { return kind; }
  int32_t DrawImage(const PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable,
                    const PixelMapRecord* mask, int16_t mode) override;

  int32_t SetPageTransform(double a, double b, double c, double d, double e, double f) override {
    return writer_.PushMatrix(a, b, c, d, e, f);
  }
  int32_t SaveGraphicsState() override { return writer_.SaveGraphicsState(); }
  int32_t RestoreGraphicsState() override { return writer_.RestoreGraphicsState(); }
  // A nib's path is stroked under its matrix, inside a saved state.
  int32_t BeginNibTransform(const Matrix& nib) override {
    if (capturing_) return 0;
    return writer_.PushMatrix(nib.m[0], nib.m[1], nib.m[3], nib.m[4], nib.m[6], nib.m[7]);
  }
  int32_t EndNibTransform() override { return writer_.PopMatrix(); }
  int32_t MoveTo(const DoublePoint& p) override { return Paths().MoveTo({p.h, p.v}); }
  int32_t LineTo(const DoublePoint& p) override {
    Paths().SetClipMark(!capturing_ && clipPending_ != 0);
    return Paths().LineTo({p.h, p.v});
  }
  int32_t CurveTo(const DoublePoint& a, const DoublePoint& b, const DoublePoint& e) override {
    return Paths().CurveTo({a.h, a.v}, {b.h, b.v}, {e.h, e.v});
  }
  int32_t PaintPath(int32_t bits) override {
    if (capturing_ && (bits & kPdfPaintNone) == 0) glyphsEmpty_.back() = false;
    return Paths().PaintPath(bits);
  }
  int32_t ClipPath(int32_t evenOdd) override { return writer_.Clip(evenOdd != 0); }
  int32_t SetColor(int16_t /*kind*/, const ColorRecord& color, int32_t stroke) override {
    // A glyph's outline takes the colour of each place it is drawn at.
    if (capturing_) return 1;
    int32_t model = 0;
    uint32_t value = 0;
    if (!PackColor(color, &model, &value)) return 0;
    return writer_.SetColor(model, value, stroke != 0);
  }
  int32_t SetPen(const PenRecord* pen) override {
    if (capturing_) return 1;
    if (pen == nullptr) return writer_.SetPen(nullptr);
    // The host numbers joins round, bevel, miter and caps round, square, butt.
    static constexpr int32_t kJoins[] = {1, 2, 0};
    static constexpr int32_t kCaps[] = {1, 2, 0};
    PdfPen p;
    p.width = pen->width;
    p.join = pen->join >= 0 && pen->join <= 2 ? kJoins[pen->join] : -1;
    p.cap = pen->cap >= 0 && pen->cap <= 2 ? kCaps[pen->cap] : -1;
    p.miterLimit = pen->miterLimit > 0 ? pen->miterLimit : 10;
    return writer_.SetPen(&p);
  }
  // After the page matrix and pen: the document's halftone, when chosen.
  int32_t BeginPageObjects(PageRef /*page*/) override {
    if (!output_settings_.halftone || pageNode_ == nullptr) return 1;
    if (!pageNode_->SetHalftone(&halftoneState_, int32_t(output_settings_.frequency), int32_t(output_settings_.angle),
                                PdfNameToId(output_settings_.spotFunction)))
      return 1;
    PdfOperandValues name;
    name.kind = 1;
    name.integers[0] = static_cast<int32_t>(PdfNameToId("DefaultGState"));
    return writer_.Write(kOpSetGState, &name);
  }
  int32_t EndPageContent() override {
    // A mask left open by a drawing that stopped part-way gives the page
    // its own stream back.
    if (!maskedStreams_.empty()) writer_.SetStream(maskedStreams_.front().stream);
    maskedStreams_.clear();
    if (writer_.PopMatrix() == 0) return 0;
    return FlushPageContent() ? 1 : 0;
  }

  const PdfOutputSettings& outputSettings() const { return output_settings_; }

 private:
  static uint16_t ScreenResolution() {
    const int32_t screen = Host().GetScreenResolution();
    return static_cast<uint16_t>(screen >= 72 && screen <= 1200 ? screen : 72);
  }
  // A batch run hands option text; only its resolution is read, in the
  // range the options dialog offers.
  // "Embed font subsets" and "Optimize text output" of the options
  // dialog, as option text for runs that show no dialog.
  static constexpr exportkit::OptionSpec kOptions[] = {
      {"reso", exportkit::OptionType::kInteger, 72, 1200, 72, 0},
      {"embedSubsets", exportkit::OptionType::kInteger, 0, 1, 1, 1},
      {"optimizeText", exportkit::OptionType::kInteger, 0, 1, 0, 2},
  };
  std::span<const exportkit::OptionSpec> OptionSpecs() const override { return kOptions; }
  static void ApplyOptionText(PdfDialogSettings& settings) {
    const std::string text = exportkit::BatchOptionText("pdf");
    if (text.empty()) return;
    if (const std::optional<int32_t> reso = exportkit::ReadOption(kOptions[0], text.c_str()))
      settings.resolution = uint16_t(*reso);
    if (const std::optional<int32_t> embed = exportkit::ReadOption(kOptions[1], text.c_str()))
      settings.embedSubsets = *embed != 0;
    if (const std::optional<int32_t> optimize = exportkit::ReadOption(kOptions[2], text.c_str()))
      settings.optimizeText = *optimize != 0;
  }
  // Without the raster module's image suite there is no JPEG coder: the
  // pictures are written losslessly, and the user is told once.
  void TellPicturesStayLossless() {
    jpegQuality_ = 0;
    MessageText message(kErrorNoSuite);
    const std::string text = message.Text() != nullptr ? message.Text() : "";
    message.FormatText("%s\n\n%s", 2, text.c_str(), "LMRasterPortSuite");
    message.Report(kBoxExclamation);
  }
  bool NeedsHostDrawing() const;
  // The page's operations so far leave memory: a filtered stream writes them
  // to its temporary file (after every object, so a page of many objects
  // does not hold them all). After an object (`objectEnd`) whose content
  // ends with its text object's ET, the ET stays pending: the next object's
  // text takes it back and goes on in the same text object, each line a
  // move from the line before instead of a BT and a Tm of its own.
  bool FlushPageContent(bool objectEnd = false) {
    const bool filtered = output_settings_.compress || output_settings_.ascii;
    const PdfOperation* last = writer_.last();
    const bool openText = objectEnd && last != nullptr && last->id() == kOpET;
    return writer_.Flush([filtered, openText](PdfStream& s) { return !filtered || s.SpillItems(openText ? 1 : 0); },
                         openText);
  }
  void BeginFormField(ObjectRef object);
  void EndFormField();
  bool CollectFieldAppearance(const PdfTextRun& run, const ColorRecord& fill);
  double SpaceWidth() const;
  bool NeedsSimulatedBold(int16_t font, uint32_t style);
  int32_t WriteRun(const PdfTextRun& run, std::string_view text, int32_t flags);

  // Where the paths go: a glyph's form while one is drawn, else the page.
  PdfContentWriter& Paths() { return capturing_ ? glyphWriter_ : writer_; }
  void AddStreamFilters(PdfStream& stream) const {
    if (output_settings_.compress) stream.AddFilter(kNameFlateDecode);
    if (output_settings_.ascii) stream.AddFilter(PdfNameToId("ASCII85Decode"));
  }

  static constexpr uint32_t kOpConcat = 508, kOpDrawXObject = 512, kOpSave = 530, kOpRestore = 531, kOpSetGState = 571;

  PdfDialogSettings settings_;
  PdfOutputSettings output_settings_;
  ExportOptionsHeader header_{72, 0, 0, 0, 0, 0, 0, 0, 0};
  PdfContentWriter writer_;
  PdfContentWriter glyphWriter_;
  PdfPageNode* pageNode_ = nullptr;
  PdfDocument* rootOutput_ = nullptr;
  PdfTextWriter text_{writer_};
  PdfFontList fonts_;
  // The last font asked about for simulated bold, bit 31 set when it needs none.
  uint32_t boldMemory_ = 0xFFFFFFFFu;
  bool capturing_ = false;
  uint32_t glyphName_ = 0;
  // By glyph number from 1: the form's resource name, and whether it is empty (a blank).
  std::vector<uint32_t> glyphNames_;
  std::vector<bool> glyphsEmpty_;
  bool pathData_ = false;
  // The document's ExtGState object, 0 until the first page makes it.
  uint32_t halftoneState_ = 0;
  int32_t jpegQuality_ = 0;
  // While an object's mask is drawn: the streams its drawing interrupted,
  // and the name of the state that sets the mask once the object follows.
  struct MaskedStream {
    PdfStream* stream;
    uint32_t state;
    bool objectOpen;
  };
  std::vector<MaskedStream> maskedStreams_;
  uint32_t maskCount_ = 0;
  // A text form field from the begin to the end of its object: its text is
  // not drawn; the font, size and colour of its first run are its default
  // appearance.
  struct FormField {
    ObjectRef object = kNoObject;
    bool textSeen = false;
    double fontSize = 0;
    std::string appearance;
    uint32_t codePage = 0;  // of its characters; 0 the system's
  } field_;
  uint32_t fieldResource_ = 0;
};

PdfExportDocument::PdfExportDocument(PdfFilter& filter, FileRecord& record)
    : filter_(filter), sink_(new HostFileSink(record)), document_(std::unique_ptr<PdfSink>(sink_)) {
  document_.SetPageEvent([this](uint32_t, PdfPageNode* page) { filter_.SetCurrentPage(page); });
}

PdfExportDocument::~PdfExportDocument() { filter_.SetOutput(nullptr); }

DrawState& TextDrawState() { return *ModuleHostGlobals->hostContext->drawState; }

bool PdfFilter::NeedsHostDrawing() const {
  if (field_.object != kNoObject) return false;
  const DrawState& s = TextDrawState();
  return s.pattern != 0 || (s.fillInkOn != 0 && s.fillInkKind != 1);
}

double PdfFilter::SpaceWidth() const {
  const DrawState& s = TextDrawState();
  const TextRunStyle style{s.font, int16_t(s.textStyle & 3), s.fontSize};
  return FixedToDouble(Host().MeasureTextRun(" ", 1, &style));
}

bool PdfFilter::NeedsSimulatedBold(int16_t font, uint32_t style) {
  const uint32_t k = (style << 16 | uint16_t(font)) & 0x7FFFFFFFu;
  if ((boldMemory_ & 0x7FFFFFFFu) == k) return (boldMemory_ & 0x80000000u) == 0;
  uint8_t name[256] = {};
  Host().GetFontName(font, name);
  int16_t count = 0;
  const FontFamilyRecord* table = Host().GetFontFamilyTable(&count);
  bool needs = false;
  for (int16_t i = 1; table != nullptr && i < count; ++i) {
    if (table[i].name[0] != name[0] || std::memcmp(table[i].name + 1, name + 1, name[0]) != 0) continue;
    const uint16_t face = (style & kTextItalic) != 0 ? uint16_t(kFamilyHasBoldItalic) : uint16_t(kFamilyHasBold);
    needs = (table[i].faceFlags & face) == 0;
    break;
  }
  boldMemory_ = k | (needs ? 0 : 0x80000000u);
  return needs;
}

int32_t PdfFilter::DrawTextRun(void* /*context*/, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                               int32_t /*word*/, int32_t flags) {
  if (text == nullptr || length <= 0 || pageNode_ == nullptr) return 1;
  // Each run is placed as the text mode answers now (optimized: spacing
  // operators, runs placed after each other).
  text_.SetOptimize(AnswerModeQuery(0) == 0);
  DrawState& s = TextDrawState();
  if (h != 0 || v != 0) s.penLocation = {IntToFixed(v), IntToFixed(h)};
  const Fixed width = advance != 0 ? advance : MeasureRun(text, length, int16_t(s.textStyle & 3));
  // The drawing's transformation in output units (the framework's scale).
  TransformRecord t{};
  const bool transformed = GetCurrentTransform(&t) != 0 || outputScale_ != 1.0;
  if (outputScale_ != 1.0)
    for (double& value : t.matrix.m) value *= outputScale_;
  const Matrix* m = transformed ? &t.matrix : nullptr;
  PdfTextRun run;
  run.font = s.font;
  run.style = uint16_t(s.textStyle);
  run.size = FixedToDouble(s.fontSize);
  run.x = FixedToDouble(s.penLocation.h);
  run.y = FixedToDouble(s.penLocation.v);
  run.advance = FixedToDouble(width);
  if (m != nullptr) {
    const double tm[6] = {m->m[0], m->m[1], -m->m[3], -m->m[4], m->m[6], m->m[7]};
    std::copy(tm, tm + 6, run.matrix);
  }
  s.penLocation.h += width;
  return WriteRun(run, std::string_view(text, size_t(length)), flags);
}

int32_t PdfFilter::WriteRun(const PdfTextRun& run, std::string_view text, int32_t flags) {
  if (field_.object != kNoObject) {
    if (!field_.textSeen) {
      field_.textSeen = true;
      if (CollectFieldAppearance(run, TextDrawState().fillColor)) fonts_.MarkUsedCodes(fieldResource_, text, true);
    }
    return 1;
  }
  const bool fillOn = (flags & (kPathFill | kPathPenFill)) != 0, penOn = (flags & kPathStroke) != 0;
  const int32_t mode = PaintModeFromFlags(flags & (kPathFill | kPathPenFill | kPathStroke), 0);
  // The paint goes inside the text object, so that the runs of one object
  // share it whatever their colours.
  int32_t ok = text_.BeginText();
  if (fillOn) SetPaintForMode(mode);
  if (penOn) SetPenForMode(mode, 0);
  const int32_t fillModel = writer_.fillModel();
  const uint32_t fillValue = writer_.fillValue();
  const bool bold = (run.style & kRunBold) != 0 && NeedsSimulatedBold(run.font, run.style & 3);
  if (bold) {
    PdfPen pen;
    pen.width = (penOn ? writer_.lineWidth() : 0) + 1.0;
    ok = ok && writer_.SetPen(&pen) && writer_.SetColor(fillModel, fillValue, true);
  }
  const uint32_t faces = run.style & (kRunBold | kRunItalic) & ~(bold ? uint32_t(kRunBold) : 0u);
  const uint32_t key = uint16_t(run.font) | faces << 16;
  const uint32_t resource = fonts_.Select(key, output_settings_.embedSubsets, output_settings_.ascii, *pageNode_);
  if (resource == 0) ok = 0;
  ok = ok && text_.SetFont(resource, run.size);
  // A font of UTF-8 text shows the codes of its characters' glyphs.
  PdfUnicodeFont* unicode = resource != 0 ? fonts_.UnicodeFont(resource) : nullptr;
  const std::string codes = unicode != nullptr ? unicode->Encode(text) : std::string();
  if (unicode != nullptr) text = codes;
  text_.SetBlankCode(unicode != nullptr ? unicode->BlankCode() : std::string(" "));
  const bool outline = (run.style & kRunOutline) != 0, shadow = (run.style & kRunShadow) != 0;
  const int32_t render = outline ? (shadow ? 2 : 1) : (bold || penOn) ? (fillOn ? 2 : 1) : (fillOn ? 0 : 3);
  double x = run.x, y = run.y;
  const double offset = std::max(1.0, run.size / 25);
  if (!shadow) {
    ok = ok && text_.SetRenderMode(render);
    if (outline) ok = ok && writer_.SetColor(fillModel, fillValue, true);
  } else {
    x += offset, y += offset;
    int32_t shadowModel = fillModel;
    const uint32_t shadowValue = outline ? fillValue : PdfShadowColor(fillValue, &shadowModel);
    ok = ok && text_.SetRenderMode(0) && writer_.SetColor(shadowModel, shadowValue, false);
  }
  ok = ok && text_.SetCharSpacing(run.charSpacing) && text_.SetWordSpacing(run.wordSpacing) &&
       text_.SetLeading(run.leading) && text_.SetHorizontalScaling(run.scaling);
  // The matrix goes last, so that the run's start can join it.
  ok = ok && text_.SetTextMatrix(run.matrix) && text_.PlaceRun(x, y, run.advance) && text_.ShowText(text);
  if (shadow && ok) {
    ok = outline ? writer_.SetColor(kPdfModelGray, 255, false) && writer_.SetColor(fillModel, fillValue, true)
                 : writer_.SetColor(fillModel, fillValue, false);
    ok = ok && text_.SetRenderMode(render) && text_.PlaceRun(run.x, run.y, run.advance) && text_.ShowText(text);
  }
  const int32_t ended = text_.EndText();
  return ok && ended ? 1 : 0;
}

// The host hands each picture in its own pixels, placed by the drawing's
// transformation; a map it cannot read fails the page.
int32_t PdfFilter::DrawImage(const PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable,
                             const PixelMapRecord* /*mask*/, int16_t mode) {
  if (pageNode_ == nullptr || capturing_) return 1;
  const char* fault = image != nullptr ? PdfPixelMapFault(*image) : "no pixel map";
  if (fault != nullptr) {
    PushError(kPdfErrBadOperands, fault);
    return 0;
  }
  PdfPicture picture;
  if (picture.InitFromRecord(*image, h, v, mode, colorTable, nullptr) == 0) {
    PushError(kPdfErrBadOperands, "pixel map");
    return 0;
  }
  // The drawing's transformation in output units (the framework's scale).
  TransformRecord t{};
  const bool transformed = GetCurrentTransform(&t) != 0 || outputScale_ != 1.0;
  for (double& value : t.matrix.m) value *= outputScale_;
  const std::array<double, 6> matrix =
      PdfImageMatrix(picture.width(), picture.height(), h, v, transformed ? &t.matrix : nullptr);
  PdfImageOptions options;
  options.conversionTarget = output_settings_.conversionTarget;
  options.jpegQuality = jpegQuality_;
  options.ascii = output_settings_.ascii;
  return PdfPlacePicture(picture, matrix, options, *pageNode_, writer_);
}

// An object drawn through its transparency object: the transparency
// object's drawing goes into a group form read by luminosity as the soft
// mask of a state set around the object, so the page shows it fading as the
// host draws it. Every stream change starts the writers' caches afresh.
int32_t PdfFilter::TransparencyStep(int32_t step) {
  if (pageNode_ == nullptr || capturing_) return 0;
  auto switchTo = [this](PdfStream* stream) {
    writer_.SetStream(stream);
    writer_.InvalidateGraphicsState();
    text_.ResetTextState();
  };
  switch (step) {
    case 0: {
      char name[24];
      std::snprintf(name, sizeof name, "SM%u", ++maskCount_);
      const uint32_t state = PdfNameToId(name);
      PdfStream* group = state != 0 ? pageNode_->AddLuminosityMask(state) : nullptr;
      if (group == nullptr) {
        PushError(kPdfErrCannotCreateObject, "soft mask");
        return 0;
      }
      AddStreamFilters(*group);
      if (rootOutput_ != nullptr) rootOutput_->RequireVersion(4);
      maskedStreams_.push_back({writer_.stream(), state, false});
      switchTo(group);
      // A fresh form starts in the PDF defaults.
      writer_.ResetGraphicsState();
      return 1;
    }
    case 1: {
      if (maskedStreams_.empty() || maskedStreams_.back().objectOpen) return 0;
      MaskedStream& masked = maskedStreams_.back();
      switchTo(masked.stream);
      masked.objectOpen = true;
      PdfOperandValues name;
      name.kind = 1;
      name.integers[0] = static_cast<int32_t>(masked.state);
      return writer_.SaveGraphicsState() && writer_.Write(kOpSetGState, &name) ? 1 : 0;
    }
    case 2: {
      if (maskedStreams_.empty() || !maskedStreams_.back().objectOpen) return 0;
      maskedStreams_.pop_back();
      text_.ResetTextState();
      return writer_.RestoreGraphicsState();
    }
    default: return 0;
  }
}

// A text object the host marks as a form field becomes a fillable field.
void PdfFilter::BeginFormField(ObjectRef object) {
  field_ = FormField{};
  if (pageNode_ != nullptr && IsFormFieldText(object)) field_.object = object;
}

// The field's font (a standard font, every code of it usable), size and
// fill colour as the text operators a viewer fills the field with.
bool PdfFilter::CollectFieldAppearance(const PdfTextRun& run, const ColorRecord& fill) {
  const uint32_t faces = run.style & (kRunBold | kRunItalic);
  const uint32_t key = (uint16_t(run.font) | faces << 16) | kFontKeyFormField;
  fieldResource_ = fonts_.Select(key, false, output_settings_.ascii, *pageNode_);
  const char* name = fieldResource_ != 0 ? PdfNameText(fieldResource_) : nullptr;
  double size = run.size;
  if (outputScale_ != 0 && outputScale_ != 1) size /= outputScale_;
  if (name == nullptr || size <= 0) return false;
  int32_t model = 0;
  uint32_t value = 0;
  if (!PackColor(fill, &model, &value)) model = kPdfModelGray, value = 0;
  auto channel = [value](int shift) { return PdfFormatReal(((value >> shift) & 0xFF) / 255.0); };
  std::string colour = model == kPdfModelRgb ? channel(16) + " " + channel(8) + " " + channel(0) + " rg"
                       : model == kPdfModelCmyk
                           ? channel(24) + " " + channel(16) + " " + channel(8) + " " + channel(0) + " k"
                           : channel(0) + " g";
  field_.fontSize = size;
  field_.codePage = PdfUnicodeFont::IsUnicodeFont(run.font) ? platform::CP_UTF8 : 0;
  field_.appearance = "/" + std::string(name) + " " + PdfFormatReal(size) + " Tf " + colour;
  return true;
}

// The field's widget on the page and its entry in the document's form. A
// field without text takes its appearance from the style of its text, so
// the export never has to edit the document to give it a character.
void PdfFilter::EndFormField() {
  const ObjectRef object = field_.object;
  field_.object = kNoObject;
  TextObjectInfo info{};
  if (pageNode_ == nullptr || rootOutput_ == nullptr || Host().GetTextObjectInfo(object, &info) != 0) return;
  if (!field_.textSeen && info.styles != nullptr) {
    const TextStyle& style = info.styles[0];
    PdfTextRun run;
    run.font = style.font;
    run.style = uint16_t(style.face & (kRunBold | kRunItalic));
    run.size = style.size + style.sizeFraction / 65536.0;
    // The text's own ink when it is a plain colour, else black.
    const auto ink = static_cast<InkRef>(style.ink);
    const void* data = Host().GetInkType(ink) == kInkSolid ? Host().GetInkData(ink) : nullptr;
    ColorRecord colour{0, {}, 65535, {}, FourCC("gray")};
    if (data != nullptr) std::memcpy(&colour, data, sizeof colour);
    CollectFieldAppearance(run, colour);
  }
  if (field_.appearance.empty()) return;
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return;
  FixedRect page{};
  GetPageBounds(0, &page);
  const std::string_view text(info.chars != nullptr ? info.chars : "", info.chars != nullptr ? size_t(info.length) : 0);
  const PdfFieldLayout layout = LayOutTextField(text, FirstParagraphAlignment(info), bounds, field_.fontSize,
                                                (page.bottom - page.top) >> 16, Host().GetScreenResolution());
  char name[33] = {};
  Host().GetObjectName(object, name, sizeof name);
  name[32] = '\0';
  if (IsPrintableText(name, nullptr) == 0) name[0] = '\0';
  // The form's appearance serves every field that would repeat it.
  const std::string& shared = rootOutput_->catalog().formAppearance();
  const char* own = !shared.empty() && shared != field_.appearance ? field_.appearance.c_str() : nullptr;
  const uint32_t number = pageNode_->AddTextField(name, own, layout.value.c_str(), field_.codePage, layout.rect,
                                                  layout.flags, layout.quadding);
  if (number != 0) rootOutput_->catalog().AddFormField(number, field_.appearance.c_str());
}

// What the information dictionary tells of the document: its summary
// properties, the time of the export, and whether the file is of one page
// only (then it has no outline and no destinations).
PdfDocInfo PdfExportDocument::DocumentInfo() {
  PdfDocInfo info;
  const auto property = [](int32_t index) {
    const char* text = exportkit::GetDocumentProperty(index);
    return std::string(text != nullptr ? text : "");
  };
  info.author = property(exportkit::kPropertyIndexAuthor);
  info.title = property(exportkit::kPropertyIndexTitle);
  info.subject = property(exportkit::kPropertyIndexSubject);
  info.keywords = property(exportkit::kPropertyIndexKeywords);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) info.created = local;
  const ExportOptionsHeader* options = filter_.GetOptions();
  info.singlePage = options != nullptr && options->singlePage != 0;
  info.hasFormFields = DocumentHasFormFields();
  return info;
}

int32_t PdfExportDocument::BeginDocument() {
  if (!sink_->Open()) return 0;
  // Each file numbers its resource names from the start, so that the same
  // document exported twice gives the same file.
  PdfFreeDynamicNames();
  filter_.SetOutput(&document_);
  return document_.Begin(DocumentInfo()) ? 1 : 0;
}

int32_t PdfExportDocument::BeginPage(int32_t pageIndex, FileRecord& /*record*/, uintptr_t* /*pageContext*/) {
  FixedRect rect{};
  GetPageBounds(pageIndex, &rect);
  PdfPageSetup setup;
  setup.bounds.top = rect.top;
  setup.bounds.left = rect.left;
  setup.bounds.bottom = rect.bottom;
  setup.bounds.right = rect.right;
  setup.name = exportkit::GetPageName(pageIndex);
  PageTransition transition{};
  PdfTransitionRecord record;
  const PageRef page = Services().page->GetPageByIndex(pageIndex);
  if (page != kNoRef && Services().page->GetPageTransition(page, &transition) == 0) {
    // The kind, then the speed at byte 4 and the direction at byte 8.
    record = {transition.kind, transition.settings[0], transition.settings[2]};
    setup.transition = &record;
  }
  std::unique_ptr<PdfPageNode> node;
  const bool ok = document_.WritePage(
      static_cast<uint32_t>(pageIndex), setup,
      [&](PdfPageNode& page) {
        AddPageLinks(pageIndex, rect, page);
        return filter_.ExportObjects(pageIndex) != 0;
      },
      &node);
  const bool written = ok && document_.WriteObject(node.get());
  return written ? 1 : 0;
}

}  // namespace

exportkit::LmFilter* NewPdfFilter() { return new PdfFilter; }

}  // namespace lm::docpress
