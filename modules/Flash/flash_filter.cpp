#include "flash_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "exportkit/errors.h"
#include "exportkit/gate.h"
#include "exportkit/host_access.h"
#include "exportkit/image_cache.h"
#include "exportkit/message_text.h"
#include "flash_action_values.h"
#include "flash_button_capture.h"
#include "flash_combine.h"
#include "flash_draw_queries.h"
#include "flash_export_action.h"
#include "flash_memory.h"
#include "flash_messages.h"
#include "flash_options_dialog.h"
#include "flash_view.h"
#include "platform/codepage.h"
#include "sdk/animated_gif_data.h"
#include "sdk/color_rgb.h"
#include "sdk/dimension_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/view_draw_service.h"
#include "swfkit/basic_records.h"
#include "swfkit/display_tags.h"
#include "swfkit/tag.h"

namespace lm::flash {

using namespace lm::exportkit;
using lm::swf::SwfMovie;

namespace {

constexpr uint32_t kCode = lm::FourCC("FLSH");
constexpr uint32_t kCreator = lm::FourCC("SWF2");
constexpr uint32_t kFileType = lm::FourCC("SWFL");
constexpr uint32_t kAnimatedGifTag = lm::FourCC("AnGf");

lm::PageService& Pages() { return *Services().page; }
lm::DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }

// The page's size in points.
void PageSize(int32_t page, double* width, double* height) {
  lm::FixedRect rect{};
  GetPageBounds(page, &rect);
  PageRectSize(rect, width, height);
}

int32_t PagesAcross() { return Services().document->GetFacingPages() != 0 ? 2 : 1; }

bool HasExportablePageIn(int32_t first, int32_t last) {
  for (int32_t p = first; p <= last; ++p)
    if (PageHasExportableLayer(p) != 0) return true;
  return false;
}

}  // namespace

// --- output document

SwfOutputDocument::SwfOutputDocument(FlashFilter& filter, const lm::FileRecord& record)
    : filter_(filter), file_(record) {
  char folder[FilterFile::kPathSize] = "", name[FilterFile::kPathSize] = "", extension[FilterFile::kPathSize] = "";
  file_.GetPathParts(folder, name, extension);
  base_ = name;
}

int32_t SwfOutputDocument::NameFile(int32_t pageIndex) {
  std::string name = base_;
  if (!filter_.FileWithFrames()) {
    const bool single = filter_.options().header.singlePage != 0 || Pages().GetPageCount() == 1;
    char pageName[128] = {};
    const lm::PageRef page = Pages().GetPageByIndex(pageIndex);
    if (page != lm::kNoRef) Pages().GetPageName(page, pageName, sizeof pageName - 1);
    // A page without a name is named by its number, as in the other writers.
    const std::string own = pageName[0] != '\0' ? std::string(pageName) : std::to_string(pageIndex);
    name = MakePageFileName(base_, own, single);
  }
  return file_.SetName(names_.Make(name).c_str(), false);
}

int32_t SwfOutputDocument::BeginPage(int32_t pageIndex, lm::FileRecord& /*record*/, uintptr_t* /*pageContext*/) {
  if (filter_.StartsFile(pageIndex)) {
    if (NameFile(pageIndex) == 0) {
      PushError(kErrorFileCannotOpen, file_.Path());
      return 0;
    }
    // An existing file is replaced only when the user says so.
    if (file_.Open(1) == 0) return 0;
    filter_.ResetPageDepth();
  }
  return filter_.BeginPage(pageIndex);
}

int32_t SwfOutputDocument::EndPage(int32_t pageIndex, uintptr_t /*pageContext*/) {
  const bool ends = filter_.EndsFile(pageIndex);
  int32_t result = filter_.EndPage(pageIndex, file_);
  if (ends && file_.HasPending()) {
    if (result != 0) {
      Services().fileSystem->SetFileCreatorAndType(file_.fileSpec(), kCreator, kFileType);
      if (file_.Commit(&stage_) == 0) result = 0;
    } else {
      file_.Delete();
    }
  }
  return result;
}

int32_t SwfOutputDocument::EndDocument() {
  names_.Clear();
  return stage_.MoveIntoPlace();
}

void SwfOutputDocument::AbortDocument() {
  // The files of earlier pages belong to a run that failed: none of them
  // takes the place of a file that was there before.
  if (file_.HasPending()) file_.Delete();
  stage_.Discard();
  filter_.AbortRun();
}

// --- filter

ExportTypeInfo FlashFilter::TypeInfo() const { return {kCode, "*.SWF", "Flash movie (*.SWF)", "swf"}; }

ExportDocument* FlashFilter::CreateOutput(lm::FileRecord& record) {
  StartRun();
  return new (std::nothrow) SwfOutputDocument(*this, record);
}

void FlashFilter::StartRun() {
  movie_.reset();
  stopped_ = false;
  timing_ = {};
  timingRead_ = false;
  clipPlacements_.clear();
  noTextFlush_ = false;
  collector_.Reset();
  sprites_.Clear();
  editorFrames_.Clear();
  heldFrame_ = nullptr;
  fonts_.Clear();
  capture_ = nullptr;
  inAnimatedObject_ = false;
}

void FlashFilter::AbortRun() { StartRun(); }

void FlashFilter::OnActionPlay(lm::ActionPlayRecord& request) {
  if (request.actionId == kFlashExportActionId)
    request.result = ReplayExportAction(request.descriptor, request.context);
}

int32_t FlashFilter::RunOptionsDialog(const void* optionData) {
  // A recorded export replays its own settings without a window; otherwise
  // the user chooses, starting from the document's, the preferences' or the
  // built-in settings.
  FlashSettings chosen = DefaultSettings();
  if (optionData != nullptr) {
    if (!ResolveReplayedSettings(static_cast<const uint8_t*>(optionData), chosen)) return 0;
  } else {
    FlashOptionsDialog dialog(chosen);
    if (dialog.Run() == 0) return 0;
  }
  options_.settings = chosen;
  // The next recorded export takes the options as chosen here.
  const uint32_t defaults[5] = {chosen[kImageFormat], chosen[kJpegQuality], chosen[kExportMode], chosen[kPageExport],
                                chosen[kAccurateStrokes]};
  SetActionDefaults(defaults);
  options_.header.resolution = 72;
  options_.header.textOption = 1;
  // Animated objects need a file of their own per page; a single page has
  // nothing to put frames between.
  if (GetPageCount() == 1 || DocumentHasAnimatedObjects()) options_.settings[kPageExport] = 2;
  shapes_.playerMode = options_.settings[kExportMode] == 1;
  images_.jpeg = options_.settings[kImageFormat] == 1;
  images_.quality = JpegQualityForOption(options_.settings[kJpegQuality]);
  approximateStrokes_ = !(shapes_.playerMode && options_.settings[kAccurateStrokes] != 0);
  return 1;
}

double FlashFilter::OutputScale() {
  const double base = GetOptions()->resolution / 72.0;
  // The scale that lets the largest page fit the stage's limit.
  double width = 0, height = 0;
  for (int32_t p = 1; p <= std::max(GetPageCount(), 1); ++p) {
    double w = 0, h = 0;
    PageSize(p, &w, &h);
    width = std::max(width, w);
    height = std::max(height, h);
  }
  if (base != 1.0) {
    width *= base;
    height *= base;
  }
  return base * FitScaleToSwfLimit(std::ceil(height), std::ceil(width), PagesAcross());
}

int32_t FlashFilter::InstallHooks(RestoreList& list) {
  DrawPortProcs& port = LmGate::HostPort();
  LmGate::InstallStructureAndPathHooks(list);
  // Text runs pass through the gate, which leaves out those off the page;
  // the host draws the others as outlines.
  list.Hook<&LmGate::TextRun>(&port.DrawTextRun);
  list.Hook<&LmGate::TextQuery>(&port.QueryDrawing);
  list.Hook<&LmGate::StateQuery>(&port.StateQuery);
  list.Hook<&LmGate::StrokeQuery>(&port.StrokeQuery);
  list.Hook<&LmGate::ModeQuery>(&port.ModeQuery);
  list.Hook<&LmGate::Pixmap>(&port.DrawPixmap);
  return 1;
}

int32_t FlashFilter::DrawImage(const PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable,
                               const PixelMapRecord* mask, int16_t mode) {
  if (stopped_ || movie_ == nullptr) return 0;
  if (image == nullptr) {
    PushError(kMsgUnknownImageMode);
    return 0;
  }
  // The text drawn before the picture stays below it, unless a clip or an
  // object holds its text back.
  if (!noTextFlush_) FlushText();
  TransformRecord t{};
  const Matrix* matrix = OutputTransform(t);
  PlacementTarget place;
  if (inAnimatedObject_ && heldFrame_ != nullptr) {
    place = [held = heldFrame_](lm::swf::SwfTag* tag) { held->Add(tag); };
  } else if (AnimatedSprite* sprite = inAnimatedObject_ ? sprites_.Current() : nullptr) {
    place = [container = sprite->container()](lm::swf::SwfTag* tag) { container->AddTag(tag); };
  }
  switch (images_.AddImage(*movie_, shapes_, *image, colorTable, mask, mode, h, v, matrix, place)) {
    case ImageList::kPlaced: return 1;
    case ImageList::kBadPixelMap: PushError(kMsgUnknownImageMode); return 0;
    default: PushError(kMsgImageExportError); return 0;
  }
}

int32_t FlashFilter::AnswerTextQuery(uintptr_t /*text*/, int32_t /*length*/) {
  if (hostText_) return 1;
  bool fillElsewhere = false;
  const bool host = NeedsHostDrawing(State(), &fillElsewhere);
  if (fillElsewhere) collector_.SetFillElsewhere(true);
  return host ? 1 : 0;
}

int32_t FlashFilter::AnswerStateQuery() { return State().flatness != 0 ? 1 : 0; }

int32_t FlashFilter::AnswerStrokeQuery(int32_t /*closeFlag*/) {
  const DrawState& state = State();
  const int32_t kind = Host().GetObjectKind(state.currentObject);
  const bool outline = WantsStrokeOutline(state, kind, approximateStrokes_, shapes_.playerMode);
  if (IsSimpleShape(kind) && !approximateStrokes_)
    combineSubpaths_ = true;
  else
    strokeClose_ = 0;
  return outline ? 1 : 0;
}

const Matrix* FlashFilter::OutputTransform(TransformRecord& t) const {
  // As paths get it.
  const bool transformed = GetCurrentTransform(&t) != 0;
  if (outputScale_ != 1.0)
    for (double& value : t.matrix.m) value *= outputScale_;
  return transformed || outputScale_ != 1.0 ? &t.matrix : nullptr;
}

void FlashFilter::FlushText() {
  if (movie_ == nullptr || !fonts_.HasRuns()) return;
  fonts_.Flush(*movie_, shapes_.playerMode, &shapes_.shapesLeftOut);
  idsAtFlush_ = lm::swf::GetCharacterIdCounter();
}

void FlashFilter::CaptureGlyph(HostTextProc host, void* context, const char* text, int32_t length, int32_t word,
                               int32_t flags, const CharInfo& info) {
  // The host draws the character once more at the origin, unshadowed, and
  // its paths become the glyph's outline.
  DrawPortProcs& port = LmGate::HostPort();
  DrawState& s = State();
  FixedPoint pen{};
  port.GetPenLocation(&pen);
  port.SetPenLocation(0, 0);
  const int32_t style = s.textStyle;
  s.textStyle &= ~0x10;
  capture_ = fonts_.NewGlyphOutline(info, info.size);
  hostText_ = true;
  if (capture_ != nullptr) host(context, 0, 0, text, length, 0, word, flags);
  hostText_ = false;
  capture_ = nullptr;
  s.textStyle = style;
  port.SetPenLocation(pen.h, pen.v);
}

int32_t FlashFilter::DrawTextAsCharacters(HostTextProc host, void* context, const char* text, int32_t length,
                                          Fixed advance, int32_t word, int32_t flags, int32_t mode) {
  DrawState& s = State();
  DrawPortProcs& port = LmGate::HostPort();
  // Where the host draws the run: the drawing's pen.
  FixedPoint pen{};
  port.GetPenLocation(&pen);
  CharInfo info;
  info.colour = lm::PackedRgbOf(mode == kPaintPenFill ? s.penColor : s.fillColor);
  TransformRecord t{};
  if (const Matrix* m = OutputTransform(t)) info.matrix = TextMatrix::From(*m);
  info.decoration = uint8_t(((s.textStyle & 0x10) != 0 ? kDecorationShadow : 0) |
                            ((s.textStyle & 0x08) != 0 ? kDecorationOutline : 0));
  float size = float(lm::FixedToDouble(s.fontSize));
  if (s.sizeFactor >= 0x10000) size *= float(lm::FixedToDouble(s.sizeFactor));
  info.size = size;
  FontKey key;
  key.fontNumber = uint16_t(s.font);
  key.sizeClass = FontSizeClass(size);
  key.wholeSize = uint16_t(size);
  uint8_t name[256] = {};
  Host().GetFontName(s.font, name);
  key.name.assign(reinterpret_cast<const char*>(name) + 1, name[0]);
  key.bold = (s.textStyle & 0x01) != 0 ? 1 : 0;
  key.italic = (s.textStyle & 0x02) != 0 ? 1 : 0;
  info.y = lm::FixedToDouble(pen.v);
  const bool dimensionPlaced = dimensionText_.Places(length);
  const Fixed shift = dimensionPlaced ? dimensionText_.ShiftAt(pen) : 0;
  auto record = [&](const char* bytes, int32_t count, uint16_t code, Fixed at) {
    info.code = code;
    info.x = lm::FixedToDouble(pen.h + shift + at);
    if (fonts_.AddCharacter(key, info, shapes_)) CaptureGlyph(host, context, bytes, count, word, flags, info);
  };
  Fixed width = 0;
  if (Host().IsDoubleByteFont(s.font) != 0) {
    // Its characters are not bytes: the run is one glyph of its own.
    const uint16_t code = fonts_.WholeRunCode(std::string_view(text, size_t(length)));
    if (code == 0) return 0;
    record(text, length, code, 0);
    width = port.MeasureText(text, length);
  } else {
    // One glyph a character, each where the characters before it end; a
    // space only moves the next one on. A character of several bytes (of a
    // family's Unicode face, whose text is UTF-8) is a glyph of its own, as
    // a double-byte run is.
    const platform::FontScript* script = platform::ScriptOfFontName(key.name);
    const bool utf8 = script != nullptr && script->codePage == platform::CP_UTF8;
    const std::string_view all(text, size_t(length));
    for (int32_t i = 0; i < length;) {
      const int32_t bytes = utf8 ? std::max(1, platform::Utf8Length(all, size_t(i))) : 1;
      if (bytes > 1) {
        if (const uint16_t code = fonts_.WholeRunCode(all.substr(size_t(i), size_t(bytes))); code != 0)
          record(text + i, bytes, code, width);
      } else if (text[i] != ' ') {
        record(text + i, 1, uint8_t(text[i]), width);
      }
      width += port.MeasureText(text + i, bytes);
      i += bytes;
    }
  }
  if (dimensionPlaced) {
    // The next short call of the object lands after this one.
    dimensionText_.Add(advance != 0 ? advance : width);
    port.SetPenLocation(pen.h, pen.v);
    return 1;
  }
  // The pen moves past the run, as the host moves it.
  port.SetPenLocation(pen.h + (advance != 0 ? advance : width), pen.v);
  return 1;
}

int32_t FlashFilter::DrawTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                                 int32_t word, int32_t flags) {
  auto host = LmGate::restoreList != nullptr ? LmGate::restoreList->Replaced<&LmGate::TextRun>() : nullptr;
  if (host == nullptr || stopped_) return 0;
  const int32_t mode = PaintModeFromFlags(flags, clipActive_);
  if (mode == kPaintNone) return 1;
  // Filled text becomes characters; text that clips or is stroked, and
  // text inside an animated object's frames, the host's outlines as shapes.
  if ((mode == kPaintFill || mode == kPaintPenFill) && movie_ != nullptr && capture_ == nullptr && !inAnimatedObject_ &&
      text != nullptr && length > 0) {
    if (h != 0 || v != 0) LmGate::HostPort().SetPenLocation(lm::Fixed(h) << 16, lm::Fixed(v) << 16);
    if (DrawTextAsCharacters(host, context, text, length, advance, word, flags, mode) != 0) return 1;
  }
  hostText_ = true;
  const int32_t r = host(context, h, v, text, length, advance, word, flags);
  hostText_ = false;
  return r == 0 ? 1 : 0;
}

int32_t FlashFilter::DrawPath(int32_t curved, int32_t flags, const DoublePoint* points, const int32_t* counts,
                              int16_t subpaths) {
  if (stopped_) return 0;
  if (capture_ != nullptr) {
    capture_->AddPath(curved != 0, points, counts, subpaths);
    return 1;
  }
  if (subpaths >= 2 && combineSubpaths_ && !approximateStrokes_ &&
      IsSimpleShape(Host().GetObjectKind(State().currentObject))) {
    std::vector<DoublePoint> combined;
    std::vector<int32_t> combinedCounts;
    const CombineStatus status = CombineSubpaths(curved, points, counts, subpaths, combined, combinedCounts);
    // A cancel there ends the run; without the tool the path goes as it came.
    if (status == kCombineCancelled) {
      stopped_ = true;
      return 0;
    }
    if (status != kCombined) return ExFilter::DrawPath(curved, flags, points, counts, subpaths);
    if (combinedCounts.empty()) return 1;
    return ExFilter::DrawPath(0, flags, combined.data(), combinedCounts.data(),
                              static_cast<int16_t>(combinedCounts.size()));
  }
  return ExFilter::DrawPath(curved, flags, points, counts, subpaths);
}

bool FlashFilter::StartsFile(int32_t page) const {
  return !FileWithFrames() || page == 1 || !HasExportablePageIn(1, page - 1);
}

bool FlashFilter::EndsFile(int32_t page) const {
  return !FileWithFrames() || !HasExportablePageIn(page + 1, GetPageCount());
}

int32_t FlashFilter::BeginPage(int32_t page) {
  if (stopped_) return 0;
  if (StartsFile(page)) {
    shapes_.nextDepth = 1;
    clipPlacements_.clear();
    collector_.Reset();
    lm::swf::SetCharacterIdCounter(0);
    fonts_.Clear();
    idsAtFlush_ = 0;
    images_.Clear();
    sprites_.Clear();
    editorFrames_.Clear();
    movie_ = std::make_unique<SwfMovie>();
    lm::DocumentSetup setup{};
    if (Services().document->GetDocumentSetup(&setup) == 0) {
      const uint32_t rgb = lm::PackedRgbOf(setup.color);
      movie_->AddTag(
          new lm::swf::SwfSetBackgroundColor(new lm::swf::SwfRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF)));
    }
    stageWidth_ = stageHeight_ = 0;
  }
  ComputeFitScale(page);
  DrawPortProcs& port = LmGate::HostPort();
  const bool fitted = fitScale_ != 1.0;
  if (fitted) {
    port.GetPortScale(&savedScaleX_, &savedScaleY_);
    port.SetPortScale(lm::DoubleToFixed(lm::FixedToDouble(savedScaleX_) * fitScale_),
                      lm::DoubleToFixed(lm::FixedToDouble(savedScaleY_) * fitScale_));
  }
  if (FileWithFrames() && pageFirstDepth_ != 0) {
    // The previous page's objects leave the stage before this page's come:
    // one removal for each placement at their depths, counted in one pass.
    const uint32_t first = pageFirstDepth_;
    std::vector<uint32_t> placements(shapes_.nextDepth > first ? shapes_.nextDepth - first : 0);
    for (uint32_t i = 0, n = movie_->TagCount(); i < n; ++i) {
      const uint32_t d = movie_->TagAt(i)->GetDepth();
      if (d >= first && d - first < placements.size()) ++placements[d - first];
    }
    for (uint32_t k = 0; k < placements.size(); ++k)
      for (uint32_t c = 0; c < placements[k]; ++c)
        movie_->AddTag(new lm::swf::SwfRemoveObject2(static_cast<uint16_t>(first + k)));
  }
  pageFirstDepth_ = FileWithFrames() ? shapes_.nextDepth : 0;
  shapes_.nextDepth += 1;
  const int32_t result = ExportObjects(page);
  if (fitted) port.SetPortScale(savedScaleX_, savedScaleY_);
  return stopped_ ? 0 : result;
}

void FlashFilter::ComputeFitScale(int32_t page) {
  // Whole points, as the stage is counted; an inverted page counts as empty
  // rather than as one that wraps round to a huge size.
  double width = 0, height = 0;
  PageSize(page, &width, &height);
  width = std::max(0.0, std::floor(width));
  height = std::max(0.0, std::floor(height));
  const double points[2] = {width, height};
  if (outputScale_ != 1.0) {
    width = std::trunc(width * outputScale_);
    height = std::trunc(height * outputScale_);
  }
  fitScale_ = FitScaleToSwfLimit(height, width, PagesAcross());
  shapes_.pageWidthTwips = static_cast<int32_t>(width * 20.0 * fitScale_);
  shapes_.pageHeightTwips = static_cast<int32_t>(height * 20.0 * fitScale_);
  // The stage of a file shows the largest of its pages whole.
  int32_t stage[2];
  for (int i = 0; i < 2; ++i) {
    double d = std::trunc(points[i] * fitScale_);
    if (outputScale_ != 1.0) d = std::trunc(d * outputScale_);
    stage[i] = static_cast<int32_t>(d);
  }
  stageWidth_ = std::max(stageWidth_, stage[0]);
  stageHeight_ = std::max(stageHeight_, stage[1]);
}

FrameTiming FlashFilter::ReadFrameTiming() const {
  const int32_t animation = Services().document->IsAnimationDocument();
  if (animation == 0 || animation < -1) return {};
  std::vector<int32_t> times;
  for (int32_t p = 1, n = GetPageCount(); p <= n; ++p)
    times.push_back(Pages().GetFrameDuration(Pages().GetPageByIndex(p)));
  FrameTiming timing = ComputeFrameTiming(times);
  if (timing.refusal == FrameTiming::kBadTime)
    std::fprintf(stderr, "Flash: a page has no positive display time; every page shows one frame\n");
  else if (timing.refusal == FrameTiming::kTooManyFrames)
    std::fprintf(stderr, "Flash: the display times need more frames than a movie holds; every page shows one frame\n");
  return timing;
}

void FlashFilter::AddShowFrames(int32_t count) {
  for (int32_t i = 0; i < count; ++i) movie_->AddTag(new lm::swf::SwfShowFrame);
}

int32_t FlashFilter::EndPage(int32_t page, FilterFile& file) {
  if (stopped_ || movie_ == nullptr) return 0;
  FlushText();
  // Read once a file: a refused timing is not asked again page after page.
  if (FileWithFrames() && !timingRead_) {
    timing_ = ReadFrameTiming();
    timingRead_ = true;
  }
  const bool timed = FileWithFrames() && timing_.ready;
  // A page of an animation shows for its display time, any other for one frame.
  int32_t frames = 1;
  if (timed && page >= 1 && static_cast<size_t>(page) <= timing_.frames.size()) frames = timing_.frames[page - 1];
  // Animated objects' sprites are driven from a main timeline of their own.
  int32_t spriteRate = 0;
  if (!sprites_.Empty()) {
    bool tooLong = false;
    spriteRate = int32_t(sprites_.WriteFrames(*movie_, &tooLong));
    if (tooLong)
      std::fprintf(stderr,
                   "Flash: the animated objects' timeline needs more frames than a movie holds; it shows its "
                   "first frame\n");
  } else if (!editorFrames_.Empty()) {
    bool tooLong = false;
    spriteRate = editorFrames_.WriteFrames(*movie_, &tooLong);
    if (tooLong)
      std::fprintf(stderr,
                   "Flash: the animated objects' frames need more frames than a movie holds; they show their "
                   "first frames\n");
  } else {
    AddShowFrames(frames);
  }
  if (!EndsFile(page)) return 1;
  const int32_t across = PagesAcross();
  const int32_t stageWidth = static_cast<int32_t>(std::lround(stageWidth_ * across * 20.0));
  const int32_t stageHeight = static_cast<int32_t>(std::lround(stageHeight_ * 20.0));
  const int32_t rate = spriteRate > 0 ? spriteRate : timed ? timing_.frameRate : 1;
  const bool written = WriteMovie(file, stageWidth, stageHeight, rate);
  sprites_.Clear();
  timing_ = {};
  timingRead_ = false;
  movie_.reset();
  images_.Clear();
  return written ? 1 : 0;
}

bool FlashFilter::WriteMovie(FilterFile& file, int32_t stageWidth, int32_t stageHeight, int32_t frameRate) {
  // The scale was chosen for the largest page; a stage that still does not
  // fit the header stops the export instead of being written cut.
  if (!movie_->HeaderFits(stageWidth, stageHeight, frameRate)) {
    PushError(kErrorCannotExportPage);
    return false;
  }
  lm::swf::SwfBitWriter image;
  if (!movie_->WriteMovie(image, stageWidth, stageHeight, frameRate)) {
    PushError(kErrorNoMemory);
    return false;
  }
  const uint32_t expected = image.TotalLength();
  const uint32_t start = file.Position();
  const bool drained = image.Drain([&file](const uint8_t* data, uint32_t length) {
    uint32_t count = length;
    return file.Write(data, &count, 0) != 0 && count == length;
  });
  if (!drained || file.Position() - start != expected) {
    PushError(kErrorFileCannotWrite, file.Path());
    return false;
  }
  return true;
}

void FlashFilter::BeginPages() {
  // The host draws the pages at the movie's own 72 dots per inch and knows
  // it is drawing for an export.
  lm::HostContext& context = *ModuleHostGlobals->hostContext;
  savedResolution_ = context.resolution;
  context.resolution = 72;
  context.drawState->flags |= lm::kDrawExporting;
}

void FlashFilter::EndPages() {
  lm::HostContext& context = *ModuleHostGlobals->hostContext;
  context.drawState->flags &= ~uint32_t{lm::kDrawExporting};
  context.resolution = savedResolution_;
}

uint32_t FlashFilter::CharacterIdsUsed() const { return lm::swf::GetCharacterIdCounter(); }

int32_t FlashFilter::CreateView() {
  lm::ViewDrawService& views = *Services().viewDraw;
  lm::View* view = nullptr;
  const int32_t dpi = options_.header.resolution > 0 ? options_.header.resolution : 72;
  if (views.NewView(&view, 0, dpi) != 0 || view == nullptr) return 0;
  view_ = view;
  views.SetViewFlags(view, 0);
  views.SetViewMode(view, 3);
  views.SetViewAntialiasing(view, -1, 1, 2);
  views.SetViewObjectClassifier(view, &FlashViewDrawProc, this);
  lm::DocumentSetup setup{};
  if (Services().document->GetDocumentSetup(&setup) == 0) views.SetViewSetup(view, &setup);
  return 1;
}

bool FlashFilter::CheckLimits() const {
  if (stopped_) return false;
  // Well below the 16-bit numbers, so that an object let in can still add
  // its few shapes without wrapping.
  return CharacterIdsUsed() < kObjectLimit && DepthsUsed() < kObjectLimit;
}

bool FlashFilter::IsDimension(lm::ObjectRef object) {
  return object != lm::kNoObject && Host().GetObjectKind(object) == lm::kObjectPlugin &&
         uint32_t(Host().GetObjectField(object, lm::kFieldOwner)) == lm::kDimensionOwner;
}

int32_t FlashFilter::SaveResolution(int32_t font, int16_t size, uint8_t style, int32_t resolution) {
  // A dimension object's text starts at its own pen.
  if (IsDimension(currentObject_)) dimensionText_.Begin();
  return ExFilter::SaveResolution(font, size, style, resolution);
}

int32_t FlashFilter::OnObjectBegin(const ObjectMarkRecord& record, uintptr_t /*word*/) {
  // The animated object itself, drawn again for one of its frames.
  if (inAnimatedObject_) return 0;
  currentObject_ = record.object;
  if (IsDimension(record.object)) dimensionText_.Begin();
  DrawState& state = State();
  savedStrokeByte_ = state.accurateStrokes;
  combineSubpaths_ = false;
  if (IsSimpleShape(record.kind) && !approximateStrokes_) state.accurateStrokes = 0;
  if (!CheckLimits()) {
    ++objectsLeftOut_;
    return 1;
  }
  if (!noTextFlush_ && lm::swf::GetCharacterIdCounter() - idsAtFlush_ > 1000) FlushText();
  if (record.kind == lm::kObjectPlugin &&
      uint32_t(Host().GetObjectField(record.object, lm::kFieldOwner)) == kWebButtonTag)
    return ExportWebButton(record.object);
  if (record.kind == lm::kObjectPlugin &&
      uint32_t(Host().GetObjectField(record.object, lm::kFieldOwner)) == kAnimatedGifTag)
    return ExportAnimatedObject(record.object) ? 1 : 0;
  return 0;
}

bool FlashFilter::ExportAnimatedObject(lm::ObjectRef object) {
  if (movie_ == nullptr) return false;
  uint8_t* data = static_cast<uint8_t*>(Host().LockObject(object));
  if (data == nullptr) return false;
  AnimatedGifData gif(std::span<uint8_t>(data, Host().GetPluginObjectDataSize(object)));
  FixedRect area{};
  if (!gif.Sound() || gif.FrameCount() == 0 || Host().GetObjectFrame(object, &area) != 0) {
    Host().UnlockObject(object);
    return false;
  }
  // Each frame leaves the sprite when the running delays (hundredths of a
  // second) reach its end, counted in tenths.
  std::vector<uint32_t> times;
  uint32_t duration = 0;
  for (uint32_t i = 1; i <= gif.FrameCount(); ++i) {
    duration += gif.Frame(i).delay;
    times.push_back(duration / 10);
  }
  AnimatedSprite* sprite = shapes_.playerMode ? &sprites_.AddSprite(std::move(times), duration) : nullptr;
  if (sprite == nullptr) editorFrames_.BeginObject();
  const uint32_t shown = gif.CurrentFrame();
  // A GIF's frames are colour-mapped pictures: lossless keeps them exact.
  const bool jpeg = images_.jpeg;
  images_.jpeg = false;
  inAnimatedObject_ = true;
  noTextFlush_ = true;
  uint16_t frameDepth = shapes_.nextDepth;
  for (uint32_t i = 1; i <= gif.FrameCount() && !stopped_; ++i) {
    // A frame replaces the one before it: a frame whose parts are clear
    // must not show its predecessor through them.
    if (sprite != nullptr)
      for (uint16_t d = frameDepth; d < shapes_.nextDepth; ++d)
        sprite->container()->AddTag(new lm::swf::SwfRemoveObject2(d));
    else
      heldFrame_ = editorFrames_.BeginFrame(gif.Frame(i).delay);
    frameDepth = shapes_.nextDepth;
    gif.SetCurrentFrame(i);
    DrawAnimatedFrame(object, area);
    if (sprite != nullptr) sprite->container()->AddTag(new lm::swf::SwfShowFrame);
  }
  heldFrame_ = nullptr;
  inAnimatedObject_ = false;
  images_.jpeg = jpeg;
  gif.SetCurrentFrame(shown);
  Host().UnlockObject(object);
  if (sprite != nullptr) {
    sprite->PlaceInMovie(*movie_, shapes_.nextDepth++);
    sprites_.EndCurrent();
  } else {
    editorFrames_.EndObject(*movie_);
  }
  EndHeldOutput();
  return true;
}

void FlashFilter::DrawAnimatedFrame(lm::ObjectRef object, const FixedRect& area) {
  // A view of its own: the page's view is drawing around this object.
  lm::ViewDrawService& views = *Services().viewDraw;
  lm::SelectionService& selection = *Services().selection;
  lm::View* view = nullptr;
  if (views.NewView(&view, 0, 72) != 0 || view == nullptr) return;
  if (lm::ObjectList* list = selection.NewObjectList()) {
    selection.AddToSelectionList(list, object);
    views.DrawObjectList(view, list, &area);
    selection.DisposeObjectList(list);
  }
  views.DisposeView(view);
}

int32_t FlashFilter::ExportWebButton(lm::ObjectRef object) {
  if (movie_ == nullptr || Host().GetObjectRecord(object) == nullptr) return 0;
  noTextFlush_ = true;
  // The host draws the states itself, into pictures, not through the hooks.
  RestoreValues();
  ButtonStates states;
  TamboraError error;
  const bool captured = CaptureButtonStates(object, page_, states, &error);
  SaveValues();
  if (!captured) {
    ++buttonErrors_;
    EndHeldOutput();
    return 1;
  }
  uint16_t ids[3];
  // Pressed, rollover, normal: the pictures' bitmaps in that order.
  for (ButtonStates::Slot slot : {ButtonStates::kPressed, ButtonStates::kRollover, ButtonStates::kNormal}) {
    const ButtonStateImage* image = states.Image(slot);
    const PixelMapRecord picture = image != nullptr ? image->AsPixelMap() : PixelMapRecord{};
    const double x = image != nullptr ? image->left * outputScale_ : 0,
                 y = image != nullptr ? image->top * outputScale_ : 0;
    ids[slot] = images_.AddStateImage(*movie_, image != nullptr ? &picture : nullptr, x, y);
  }
  urlAreas_.SetScale(outputScale_);
  UrlError urlError;
  if (!urlAreas_.AddRolloverButton(*movie_, object, ids[ButtonStates::kNormal], ids[ButtonStates::kRollover],
                                   ids[ButtonStates::kPressed], shapes_, &urlError))
    ++urlErrors_;
  EndHeldOutput();
  return 1;
}

int32_t FlashFilter::OnObjectEnd(const ObjectMarkRecord& record, int32_t /*word*/) {
  if (inAnimatedObject_) return 0;
  dimensionText_.End();
  currentObject_ = lm::kNoObject;
  State().accurateStrokes = savedStrokeByte_;
  if (movie_ == nullptr || !CheckLimits()) return 0;
  // A web button's links are its own button's.
  if (record.kind == lm::kObjectPlugin &&
      uint32_t(Host().GetObjectField(record.object, lm::kFieldOwner)) == kWebButtonTag &&
      Host().GetObjectRecord(record.object) != nullptr)
    return 0;
  // The object's links become buttons over it; without the URL engine no
  // object has links, and an object whose links cannot be read keeps none.
  urlAreas_.SetScale(outputScale_);
  UrlError error;
  if (!urlAreas_.AddObjectAreas(*movie_, record.object, shapes_, &error) && error.code == 0) ++urlErrors_;
  return 0;
}

int32_t FlashFilter::Export(lm::FileRecord& record, const void* optionData) {
  objectsLeftOut_ = 0;
  urlErrors_ = 0;
  buttonErrors_ = 0;
  shapes_.shapesLeftOut = 0;
  // A recorded export names the file as the user chose it, before the page
  // names were added to it.
  lm::FileSystemService& files = *Services().fileSystem;
  lm::FileSpec chosen = 0;
  if (Services().action->IsRecording() != 0 && record.fileSpec != 0) files.CopyFileSpec(record.fileSpec, &chosen);
  int32_t result = 0;
  {
    // The movie's objects live on the host's blocks for the run.
    HostSwfMemory memory;
    result = ExFilter::Export(record, optionData);
    clipPlacements_.clear();
    movie_.reset();
    images_.Clear();
    fonts_.Clear();
    lm::exportkit::FreeImageCache();
  }
  if (result != 0 && chosen != 0) {
    lm::FileRecord asChosen = record;
    asChosen.fileSpec = chosen;
    PerformExportAction(asChosen, nullptr, lm::kActionContextRecordOnly);
  }
  if (chosen != 0) files.DisposeFileSpec(chosen);
  // The movie is written without them; the user is told once how many.
  if (result != 0 && objectsLeftOut_ + shapes_.shapesLeftOut > 0) {
    MessageText message;
    message.FormatId(kMsgObjectsLeftOut, 1, static_cast<int>(objectsLeftOut_ + shapes_.shapesLeftOut));
    message.Report(kBoxExclamation);
  }
  // A picture that could not be converted is left out of a movie that is
  // still written: the user hears why, once.
  if (result != 0 && GetErrorCount() > 0) ReportError(1, kBoxExclamation);
  if (result != 0 && urlErrors_ > 0) MessageText(kMsgUrlToolError).Report(kBoxExclamation);
  if (result != 0 && buttonErrors_ > 0) MessageText(kMsgButtonNotExported).Report(kBoxExclamation);
  return result;
}

int32_t FlashFilter::MoveTo(const lm::DoublePoint& p) {
  if (stopped_) return 0;
  collector_.MoveTo({p.h, p.v});
  return 1;
}

int32_t FlashFilter::LineTo(const lm::DoublePoint& p) {
  if (stopped_) return 0;
  collector_.LineTo({p.h, p.v});
  return 1;
}

int32_t FlashFilter::CurveTo(const lm::DoublePoint& a, const lm::DoublePoint& b, const lm::DoublePoint& e) {
  if (stopped_) return 0;
  collector_.CurveTo({a.h, a.v}, {b.h, b.v}, {e.h, e.v});
  return 1;
}

int32_t FlashFilter::PaintPath(int32_t bits) {
  if (stopped_) return 0;
  const bool clip = clipPending_ != 0;
  const int32_t paint = bits & ~kPaintBitClose;
  PathCollector::Paint mode = PathCollector::kPaintStroke;
  if (paint == kPaintBitFillWinding || paint == kPaintBitFillEvenOdd) mode = PathCollector::kPaintFill;
  if (paint == (kPaintBitStroke | kPaintBitFillWinding) || paint == (kPaintBitStroke | kPaintBitFillEvenOdd))
    mode = PathCollector::kPaintFillStroke;
  // A path that paints nothing leaves no shape, unless it is a clip.
  if (paint == kPaintBitNoPaint && !clip) {
    collector_.Reset();
    return 1;
  }
  if (movie_ == nullptr) {
    collector_.Reset();
    return 0;
  }
  collector_.SetPaint(mode);
  lm::swf::SwfPlaceObject2* placement = collector_.EmitShape(*movie_, clip, shapes_);
  if (clip && placement != nullptr) clipPlacements_.push_back(placement);
  return 1;
}

int32_t FlashFilter::SetPen(const lm::exportkit::PenRecord* pen) { return SetLineStyle(pen); }

int32_t FlashFilter::SetLineStyle(const lm::exportkit::PenRecord* pen) {
  if (pen != nullptr) collector_.SetPen(LineStyleOf(pen->width, pen->cap, pen->join));
  return 1;
}

int32_t FlashFilter::SetColor(int16_t /*kind*/, const lm::ColorRecord& color, int32_t stroke) {
  const uint32_t rgb = lm::PackedRgbOf(color);
  if (stroke != 0)
    collector_.SetLineColour(rgb);
  else
    collector_.SetFillColour(rgb);
  return 1;
}

int32_t FlashFilter::BeginClip(int32_t* state) {
  // The text drawn inside a clip is held until the outermost clip ends.
  if (clipPlacements_.empty()) noTextFlush_ = true;
  return ExFilter::BeginClip(state);
}

int32_t FlashFilter::EndClip(int32_t state) {
  if (!clipPlacements_.empty()) {
    // The clip covers every depth placed since it.
    clipPlacements_.back()->SetClipDepth(static_cast<uint16_t>(shapes_.nextDepth - 1));
    clipPlacements_.pop_back();
    if (clipPlacements_.empty()) EndHeldOutput();
  }
  return ExFilter::EndClip(state);
}

void FlashFilter::EndHeldOutput() {
  // An object inside a clip leaves the text to the clip's end.
  if (!clipPlacements_.empty()) return;
  noTextFlush_ = false;
  FlushText();
}

}  // namespace lm::flash
