// The PDF filter: poppler interprets each page and hands its drawing to an
// output device, which turns every path, fill, stroke, clip, text string and
// image into records. Text in a font with a name becomes text records; Type 3
// glyphs, which have no font to name, are drawn as the outlines their
// procedures paint. A file whose structure poppler has to rebuild, or whose
// content has faults it reads past, is drawn as poppler draws it, with a
// line on stderr for each kind of fault.
#include <GfxFont.h>
#include <GfxState.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <UTF.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "filterkit/gdsf.h"
#include "filterkit/import_records.h"
#include "pdf_faults.h"
#include "pdf_glyphs.h"
#include "pdf_images.h"
#include "pdf_paths.h"
#include "pdf_shading.h"
#include "pdf_soft_masks.h"
#include "pdf_text.h"
#include "pdf_type3.h"
#include "platform/codepage.h"
#include "platform/text_direction.h"
#include "sdk/services/paint_suites.h"
#include "vector_import.h"

namespace filterkit::detail {
namespace {

constexpr uint64_t kMostImagePixels = uint64_t(1) << 26;
constexpr size_t kMostMaskRectangles = size_t(1) << 16;  // a finer stencil is drawn as an image
// Drawing under a soft mask is composed at 4 times 72 dpi, so that the
// picture it becomes keeps its edges at the resolutions it is rendered at;
// a page of more than 2^24 such pixels, or whose masks take more than 2^28
// together (each is formed over the whole page), is composed coarser.
constexpr double kSoftMaskScale = 4;
constexpr uint64_t kMostSoftMaskPixels = uint64_t(1) << 24;
constexpr uint64_t kMostMaskPixels = uint64_t(1) << 28;

// The blend modes as the file names them, and as paint objects (images)
// carry them, in poppler's order.
struct BlendModeName {
  const char* name;
  int16_t paint;
};
constexpr BlendModeName kBlendModes[] = {{"Normal", lm::kPaintBlendNormal},
                                         {"Multiply", lm::kPaintBlendMultiply},
                                         {"Screen", lm::kPaintBlendScreen},
                                         {"Overlay", lm::kPaintBlendOverlay},
                                         {"Darken", lm::kPaintBlendDarken},
                                         {"Lighten", lm::kPaintBlendLighten},
                                         {"ColorDodge", lm::kPaintBlendColorDodge},
                                         {"ColorBurn", lm::kPaintBlendColorBurn},
                                         {"HardLight", lm::kPaintBlendHardLight},
                                         {"SoftLight", lm::kPaintBlendSoftLight},
                                         {"Difference", lm::kPaintBlendDifference},
                                         {"Exclusion", lm::kPaintBlendExclusion},
                                         {"Hue", lm::kPaintBlendHue},
                                         {"Saturation", lm::kPaintBlendSaturation},
                                         {"Color", lm::kPaintBlendColor},
                                         {"Luminosity", lm::kPaintBlendLuminosity}};
Rgb ToRgb(const GfxRGB& rgb) {
  return {uint8_t(colToByte(rgb.r)), uint8_t(colToByte(rgb.g)), uint8_t(colToByte(rgb.b))};
}

// A constant alpha of the graphics state (ca, CA) as the opacity byte.
uint8_t OpacityOf(double alpha) { return uint8_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

int32_t LineTypeOf(const std::vector<double>& dash, double width) {
  if (dash.empty()) return kLineSolid;
  double total = 0;
  for (double d : dash) total += d;
  if (total <= 0) return kLineSolid;
  if (dash.size() >= 4) return kLineDashDot;
  return dash[0] <= 1.5 * std::max(width, 1.0) ? kLineDot : kLineDash;
}

class RecordDevice : public OutputDev {
 public:
  explicit RecordDevice(RecordEmitter& out) : out_(out) {}

  // The pictures of the next page's soft-masked drawing, in the order of
  // its spans; without them, that drawing is drawn unmasked.
  void SetMaskPictures(std::optional<std::vector<std::optional<MaskedPicture>>> pictures) {
    pictures_ = std::move(pictures);
  }

  bool upsideDown() override { return false; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return true; }
  bool needNonText() override { return true; }

  void startPage(int page, GfxState* state, XRef* xref) override {
    xref_ = xref;
    width_ = state->getPageWidth();
    height_ = state->getPageHeight();
    clips_.assign(1, {});
    saved_.clear();
    groups_.clear();
    maskDepth_ = 0;
    spans_.Reset();
    span_ = 0;
    spanPictured_ = false;
    keptGroup_ = false;
    type3Runs_.clear();
    actualDepth_ = 0;
    open_ = true;
    out_.BeginPicture(page, "Page " + std::to_string(page), width_, height_, 25.4 / 72);
    out_.TextSizeKind(kTextSizeInPoints);
  }
  void endPage() override {
    if (spans_.PageEnded()) LayOnSpan();
    EndKept();
    // The page's Type 3 characters, in one group of kept characters.
    for (const TextRun& run : type3Runs_) {
      text_ = run;
      text_.later = false;
      FlushText();
    }
    type3Runs_.clear();
    EndKept();
    open_ = false;
    out_.EndPicture();
  }

  void saveState(GfxState* state) override {
    clips_.emplace_back();
    saved_.push_back({state->getFillOpacity(), state->getStrokeOpacity()});
    spans_.Save();
    if (spans_.Closed()) LayOnSpan();
  }
  void restoreState(GfxState*) override {
    if (clips_.size() <= 1) return;
    for (const int32_t id : clips_.back()) out_.RegionIndicator(id, 1);
    clips_.pop_back();
    saved_.pop_back();
    spans_.Restore();
    if (spans_.Closed()) LayOnSpan();
    // The state saved around a pattern's text is restored after its drawing.
    if (patternDepth_ != 0 && clips_.size() < patternDepth_) patternDepth_ = 0;
  }

  // A Type 3 glyph is drawn by its procedure, or under a soft mask in the
  // span's picture (its procedure is not run here); its characters are kept
  // unseen, set as any glyph's are in the text state before the glyph's own
  // space, and go in at the page's end, so that the page's glyphs cost one
  // group of kept characters.
  bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                      int uLen) override {
    if (const std::optional<Type3TextState> text = TextStateOfType3Glyph(*state, x, y, dx, dy)) {
      double glyph[6];
      std::copy_n(state->getCTM(), 6, glyph);
      const double size = state->getFontSize();
      state->setCTM(text->ctm[0], text->ctm[1], text->ctm[2], text->ctm[3], text->ctm[4], text->ctm[5]);
      state->setFont(state->getFont(), text->fontSize);
      type3_ = true;
      drawChar(state, x, y, text->dx, text->dy, 0, 0, code, 1, u, uLen);
      type3_ = false;
      state->setFont(state->getFont(), size);
      state->setCTM(glyph[0], glyph[1], glyph[2], glyph[3], glyph[4], glyph[5]);
    }
    return Pictured();
  }

  // What follows text set in a pattern's colour, up to the restore of the
  // state saved around that text, is the pattern's drawing in the text's
  // clip: it is left out.
  void endTextObject(GfxState*) override {
    if (patternText_) patternDepth_ = clips_.size();
    patternText_ = false;
  }

  void stroke(GfxState* state) override {
    if (!Drawing() || patternDepth_ != 0) return;
    NoteBlendMode(state);
    GfxRGB rgb;
    state->getStrokeRGB(&rgb);
    double start = 0;
    const double width = state->getTransformedLineWidth();
    // A width of 0 is the thinnest line the device draws: a pixel at 72 dpi.
    out_.LineWidth(width > 0 ? width : 1.0);
    out_.LineColour(ToRgb(rgb));
    const int32_t type = LineTypeOf(state->getLineDash(&start), width);
    out_.LineType(type);
    out_.LineCap(int16_t(state->getLineCap()));
    out_.LineJoin(int16_t(state->getLineJoin()));
    out_.MitreLimit(state->getMiterLimit());
    out_.Opacity(OpacityOf(StrokeAlpha(state)));
    for (const Piece& piece : PiecesOf(state)) {
      if (piece.curved) {
        out_.Bezier(piece.chain);
        continue;
      }
      std::vector<Point> corners = piece.Corners();
      // A closed outline of solid lines is a hollow polygon, whose first
      // corner is joined as the others are (an open line's ends are capped,
      // which leaves a notch there).
      if (piece.closed && corners.size() > 1 && corners.front() == corners.back()) corners.pop_back();
      if (piece.closed && type == kLineSolid && corners.size() >= 3) {
        out_.InteriorStyle(kInteriorHollow);
        out_.FillColour(ToRgb(rgb));
        out_.Polygon(corners);
      } else {
        if (piece.closed) corners.push_back(corners.front());
        out_.Polyline(corners);
      }
    }
  }

  void fill(GfxState* state) override { Fill(state, false); }
  void eoFill(GfxState* state) override { Fill(state, true); }

  // Axial and radial shadings are drawn here, as bands clipped to where
  // they paint; the other kinds are left to poppler's own drawing.
  bool useShadedFills(int type) override { return type == 2 || type == 3; }
  bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double, double) override {
    if (!Drawing() || patternDepth_ != 0) return true;
    NoteBlendMode(state);
    out_.Opacity(OpacityOf(FillAlpha(state)));
    DrawAxialShading(state, shading, out_);
    return true;
  }
  bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double, double) override {
    if (!Drawing() || patternDepth_ != 0) return true;
    NoteBlendMode(state);
    out_.Opacity(OpacityOf(FillAlpha(state)));
    return DrawRadialShading(state, shading, out_);
  }

  // A transparency group is composed, then laid on the page through the
  // opacity of the state it was drawn in, which poppler sets to 1 inside
  // the group: its members take that opacity as a factor of their own
  // (the same for members that do not overlap). A group drawn as a soft
  // mask shapes another drawing's coverage and is not itself seen: the
  // drawing it masks comes as a picture composed with it, or, where the
  // page's was not composed, unmasked.
  void beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool, bool forSoftMask) override {
    spans_.BeginGroup(forSoftMask);
    if (forSoftMask) {
      ++maskDepth_;
      Faults().softMasks = Faults().softMasks || (open_ && !pictures_);
      return;
    }
    Alpha factor = groups_.empty() ? Alpha{} : groups_.back();
    if (!saved_.empty()) factor = {factor.fill * saved_.back().fill, factor.stroke * saved_.back().stroke};
    groups_.push_back(factor);
  }
  void endTransparencyGroup(GfxState*) override {
    spans_.EndGroup();
    if (maskDepth_ != 0)
      --maskDepth_;
    else if (!groups_.empty())
      groups_.pop_back();
  }
  void paintTransparencyGroup(GfxState*, const double*) override {
    spans_.PaintGroup();
    if (spans_.Closed()) LayOnSpan();
  }
  void setSoftMask(GfxState* state, const double*, bool, Function*, GfxColor*) override {
    if (spans_.Closed()) LayOnSpan();
    const bool opening = !spans_.Masked();
    spans_.Set();
    if (!opening) return;
    spanPictured_ = pictures_ && span_ < pictures_->size();
    Faults().softMasks = Faults().softMasks || !spanPictured_;
    // The group factor the span's drawing takes, which the composer, laying
    // it on the page directly, leaves out.
    spanOpacity_ = groups_.empty() ? 1 : groups_.back().fill;
    // Composed over nothing, the span's drawing is blended with what lies
    // below as its picture, in the blend mode its state sets.
    spanBlend_ = kBlendModes[BlendModeIndex(state)].paint;
  }
  void clearSoftMask(GfxState*) override { spans_.Clear(); }

  void clip(GfxState* state) override { Clip(state); }
  void eoClip(GfxState* state) override { Clip(state); }

  // A span that names the text its glyphs stand for (the letters of a
  // shaped Arabic word, whose glyphs map to their presentation forms or to
  // nothing): readers take that text for the glyphs, so its first glyph
  // carries it and the others none. Only the outermost span counts.
  void beginActualText(GfxState*, const GooString* text) override {
    if (actualDepth_++ != 0) return;
    Unicode* characters = nullptr;
    const int n = text != nullptr ? TextStringToUCS4(text->toStr(), &characters) : 0;
    actual_.assign(characters, characters + std::max(n, 0));
    gfree(characters);
    actualTaken_ = false;
  }
  void endActualText(GfxState*) override {
    if (actualDepth_ != 0) --actualDepth_;
  }

  void beginString(GfxState*, const GooString*) override { text_ = {}; }
  void endString(GfxState*) override { FlushText(); }

  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                CharCode code, int, const Unicode* u, int uLen) override {
    if (actualDepth_ != 0) {
      u = actualTaken_ || actual_.empty() ? nullptr : actual_.data();
      uLen = u != nullptr ? int(actual_.size()) : 0;
      actualTaken_ = true;
    }
    // Text filled with a pattern comes as a clip for the pattern's drawing
    // that follows it (render mode 4 and up), which the host cannot clip
    // to: it is set in the pattern's colour instead, and that drawing left
    // out.
    const bool patterned = (state->getRender() & 4) != 0 && state->getFillColorSpace()->getMode() == csPattern;
    const int render = patterned ? 0 : state->getRender() & 3;
    // Text under a soft mask is drawn in the span's picture; it keeps its
    // characters here, as invisible text does (render mode 3 or 7, as
    // scanners set the words they recognise), in a group that draws nothing.
    const bool pictured = Pictured();
    if ((!pictured && !Draws()) || !state->getFont()) return;
    const bool kept = pictured || render == 3 || type3_;
    Faults().maskedText = Faults().maskedText || pictured;
    if (patterned) patternText_ = true;
    if (!kept) {
      EndKept();
      NoteBlendMode(state);
    }
    Point at{}, next{};
    state->transform(x - originX, y - originY, &at.x, &at.y);
    state->transform(x - originX + dx, y - originY + dy, &next.x, &next.y);
    const double size = state->getTransformedFontSize();
    const auto colour = [&] {
      GfxRGB rgb;
      if (render == 1)
        state->getStrokeRGB(&rgb);
      else
        state->getFillRGB(&rgb);
      return patterned ? PatternColour(state->getFillPattern()) : ToRgb(rgb);
    };
    const uint8_t opacity = kept ? 255 : OpacityOf(render == 1 ? StrokeAlpha(state) : FillAlpha(state));
    // A glyph of an embedded program the host can load is text drawn with
    // that program's outline, except where a run in a script's face holds
    // it (a space between its words). Other glyphs' characters go in the
    // run's code page where it holds them, else in the first that does, set
    // in a face that draws it; a glyph whose characters no code page holds
    // goes as UTF-8 in the Unicode face of its family, or of DejaVu Sans,
    // where that has them; one that none has, or that has no characters, is
    // drawn as its embedded font's outline, where the font has one. The Symbol face's runs hold only what needs it (the
    // minus, math, arrows), and a symbol font's text is set in it where it
    // holds that text, never as letters of code page 1252 in its face.
    std::optional<std::string> characters;
    std::optional<HostFace> face;
    const HostFace& standIn = StandIn(*state->getFont());
    const bool runGoesOn = uLen > 0 && !text_.bytes.empty() && &*state->getFont() == runFont_ &&
                           text_.face.document.empty() && OwnEncodingOf(text_.face) == 0;
    // Code page 1252 takes what it holds itself, and stand-ins and
    // compatibility letters only for what no other code page holds.
    const bool takes1252 = uLen > 0 && (OwnIn1252(u, uLen) || CodePageOf(u, uLen) == 1252);
    const auto goOn = [&] {
      if ((characters = CharactersIn(text_.face.codePage, u, uLen)) &&
          (text_.face.codePage == 1252 || FaceDraws(text_.face, u, uLen)))
        face = text_.face;
    };
    // A run in a Unicode face goes on only with what no code page holds.
    const bool inNoCodePage = uLen > 0 && NoCodePageHolds(u, uLen, OwnEncodingOf(standIn));
    if (runGoesOn && text_.face.codePage != 1252 && (text_.face.codePage != platform::CP_UTF8 || inNoCodePage)) goOn();
    // What no code page holds as itself is set as UTF-8 in a Unicode face
    // that has it, before any stand-in.
    if (!face && inNoCodePage && (face = UnicodeFaceFor(standIn, u, uLen)))
      characters = CharactersIn(platform::CP_UTF8, u, uLen);
    if (!face && takes1252 && !IsSymbolic(standIn) &&
        (face = glyphs_.DocumentFace(*state->getFont(), xref_, code, u, uLen, standIn)))
      characters = CharactersIn(1252, u, uLen);
    if (!face && takes1252 && runGoesOn && text_.face.codePage == 1252) goOn();
    if (!face && uLen > 0) {
      if (const uint32_t codePage = CodePageOf(u, uLen, OwnEncodingOf(standIn)); codePage != 0) {
        face = FaceForCodePage(standIn, codePage);
        // A script's face may lack a letter of another language of it.
        if (face && codePage != 1252 && !FaceDraws(*face, u, uLen)) face.reset();
        if (face) characters = CharactersIn(codePage, u, uLen);
      }
    }
    if (!face) {
      FlushText();
      // A glyph without characters that is not seen here is left out.
      if (kept) return;
      std::optional<GlyphContours> glyph = glyphs_.Outline(*state->getFont(), xref_, code);
      // A font that is not embedded is drawn in an installed face, as its
      // substitute is: the one that stands in for its text where it has
      // the character, else the first that has it.
      if (!glyph && uLen == 1) {
        const HostFace stand = HostFaceOf(*state->getFont());
        glyph = glyphs_.Installed(u[0], stand.family, stand.bold, stand.italic);
      }
      if (glyph) {
        DrawGlyph(state, at, *glyph, colour(), opacity);
        return;
      }
      face = HostFaceOf(*state->getFont());
      characters.emplace();
      AppendHostCharacters(*characters, u, uLen);
    }
    // Glyphs placed apart from where the string's last one ended start a
    // string of their own, so that spacing by position survives; so do
    // glyphs set in another face or code page. A glyph the file gives less
    // than half the face's advance (a space of no width), a space more than
    // half an em wider than the face's (widened to justify a line) and a
    // character set as a stand-in of another width (a hyphen as the hyphen-minus)
    // stand alone, as the run's one spacing would spread their lack or
    // excess over the others.
    const double advance = std::hypot(next.x - at.x, next.y - at.y);
    const double own = HostAdvance(*face, *characters, size);
    const bool narrow = advance < 0.5 * own || (*characters == " " && advance > own + 0.5 * size) ||
                        (IsStandIn(u, uLen) && std::abs(advance - own) > 0.1 * own);
    if (!text_.bytes.empty() &&
        (narrow || std::hypot(at.x - text_.next.x, at.y - text_.next.y) > 0.25 * std::max(size, 1.0) ||
         !(*face == text_.face)))
      FlushText();
    if (text_.bytes.empty()) {
      text_.anchor = at;
      text_.face = *face;
      runFont_ = &*state->getFont();
      text_.size = size;
      text_.colour = colour();
      text_.opacity = opacity;
      text_.kept = kept;
      text_.later = type3_;
      double m11, m12, m21, m22;
      state->getFontTransMat(&m11, &m12, &m21, &m22);
      const double base = std::hypot(m11, m12), up = std::hypot(m21, m22);
      text_.base = base > 0 ? Point{m11 / base, m12 / base} : Point{1, 0};
      text_.up = up > 0 ? Point{m21 / up, m22 / up} : Point{0, 1};
    }
    text_.bytes += *characters;
    text_.next = next;
    if (narrow) FlushText();
  }

  // A stencil mask paints the fill colour where its samples say: its painted
  // rectangles become one filled figure, or, when they are too many to
  // follow, an image of the colour seen through the mask.
  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                     bool inlineImg) override {
    if (!Drawing() || !Drawable(width, height, nullptr)) {
      OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
      return;
    }
    std::optional<Opacity> mask = ReadStencil(str, width, height, invert);
    if (!mask) return;
    const Rectangles cells = PaintedRectangles(width, height, kMostMaskRectangles,
                                               [&](int y) { return mask->data() + size_t(y) * size_t(width); });
    if (cells && cells->empty()) return;
    if (!cells) {
      GfxRGB rgb;
      state->getFillRGB(&rgb);
      CellImage image = SolidImage(ToRgb(rgb), width, height);
      PlaceSeeThroughImage(state, image, *mask, width, height);
      return;
    }
    NoteBlendMode(state);
    SolidFill(state);
    out_.BeginFigure();
    CellOutlines(state, *cells, width, height);
    out_.EndFigure();
  }

  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                 bool interpolate, const int* maskColors, bool inlineImg) override {
    if (!Drawing() || !Drawable(width, height, colorMap)) {
      OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
      return;
    }
    Opacity keyed;  // for a colour key: 0 where a cell lies in its ranges
    CellImage image = ReadImageCells(str, width, height, colorMap, maskColors, maskColors ? &keyed : nullptr);
    if (maskColors == nullptr)
      PlaceImage(state, image);
    else
      PlaceSeeThroughImage(state, image, keyed, width, height);
  }

  // An image with a mask of its own: where the mask hides it, what lies
  // below shows through.
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                       bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                       bool maskInterpolate) override {
    if (!Drawing() || !Drawable(width, height, colorMap) || !Drawable(maskWidth, maskHeight, nullptr)) {
      OutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth, maskHeight,
                                 maskInvert, maskInterpolate);
      return;
    }
    const std::optional<Opacity> mask = ReadStencil(maskStr, maskWidth, maskHeight, maskInvert);
    PlaceMaskedImage(state, ReadImageCells(str, width, height, colorMap, nullptr, nullptr), mask, maskWidth,
                     maskHeight);
  }

  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           bool interpolate, Stream* maskStr, int maskWidth, int maskHeight,
                           GfxImageColorMap* maskColorMap, bool maskInterpolate) override {
    if (!Drawing() || !Drawable(width, height, colorMap) || !Drawable(maskWidth, maskHeight, maskColorMap)) {
      OutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                     maskHeight, maskColorMap, maskInterpolate);
      return;
    }
    const std::optional<Opacity> mask = ReadSoftMask(maskStr, maskWidth, maskHeight, maskColorMap);
    PlaceMaskedImage(state, ReadImageCells(str, width, height, colorMap, nullptr, nullptr), mask, maskWidth,
                     maskHeight);
  }

 private:
  struct Alpha {
    double fill = 1, stroke = 1;
  };

  // Whether what comes is drawn here: not a mask's own drawing, nor what a
  // picture holds (the span a clear ended laid on first). What is drawn
  // ends the group of kept characters.
  bool Drawing() {
    const bool drawing = Draws();
    if (drawing) EndKept();
    return drawing;
  }
  bool Draws() {
    if (spans_.Closed()) LayOnSpan();
    return open_ && maskDepth_ == 0 && !spanPictured_;
  }
  // Whether what comes is drawn in the open span's picture.
  bool Pictured() {
    if (spans_.Closed()) LayOnSpan();
    return open_ && maskDepth_ == 0 && spanPictured_;
  }

  // The group of the characters kept unseen since it began (the text of a
  // span under a soft mask, invisible text), seen through an opacity of 0.
  void EndKept() {
    if (!keptGroup_) return;
    out_.Opacity(0);
    out_.EndGroup();
    keptGroup_ = false;
  }

  // The span that closed, as the picture of what it drew, over the group of
  // its text's characters.
  void LayOnSpan() {
    EndKept();
    const size_t span = span_++;
    if (!spanPictured_) return;
    spanPictured_ = false;
    std::optional<MaskedPicture>& picture = (*pictures_)[span];
    if (!picture) return;
    Faults().maskPictures = true;
    const MaskedPicture& p = *picture;
    if (!Opaque(p.opacity)) out_.ImageTransparency(p.image.columns, p.image.rows, p.opacity);
    out_.Opacity(OpacityOf(spanOpacity_));
    out_.BlendMode(spanBlend_);
    out_.Image(p.image, CellFrame{{p.left, p.top}, {p.right, p.top}, {p.left, p.bottom}});
    picture.reset();
  }
  double FillAlpha(GfxState* state) const {
    return state->getFillOpacity() * (groups_.empty() ? 1 : groups_.back().fill);
  }
  double StrokeAlpha(GfxState* state) const {
    return state->getStrokeOpacity() * (groups_.empty() ? 1 : groups_.back().stroke);
  }

  struct TextRun {
    std::string bytes;
    HostFace face;
    Point anchor{}, next{}, up{0, 1}, base{1, 0};
    double size = 0;
    Rgb colour{0, 0, 0};
    uint8_t opacity = 255;
    bool kept = false;   // not seen here: it goes in the group of kept characters
    bool later = false;  // a Type 3 font's: it goes in at the page's end
  };

  void Fill(GfxState* state, bool evenOdd) {
    if (!Drawing() || patternDepth_ != 0) return;
    const std::vector<Piece> pieces = AreaPieces(state);
    if (pieces.empty()) return;
    NoteBlendMode(state);
    SolidFill(state);
    out_.FillRule(evenOdd);
    if (pieces.size() == 1 && !pieces[0].curved) {
      out_.Polygon(pieces[0].Corners());
      return;
    }
    out_.BeginFigure();
    EmitRegions(pieces);
    out_.EndFigure();
  }

  static bool Drawable(int width, int height, GfxImageColorMap* map) {
    return width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= kMostImagePixels &&
           (map == nullptr || map->isOk());
  }

  // The unit square of image space in the page, as the cell frame.
  void PlaceImage(GfxState* state, const CellImage& image) {
    const double* m = state->getCTM();
    const auto at = [m](double u, double v) { return Point{m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]}; };
    out_.Opacity(OpacityOf(FillAlpha(state)));
    out_.BlendMode(kBlendModes[BlendModeIndex(state)].paint);
    out_.Image(image, CellFrame{at(0, 1), at(1, 1), at(0, 0)});
  }

  // The image seen through the opacity of a mask of `width` by `height`
  // cells over the same square; a mask that shows nothing draws nothing.
  void PlaceSeeThroughImage(GfxState* state, CellImage& image, Opacity& opacity, int width, int height) {
    ToCommonGrid(image, opacity, uint32_t(width), uint32_t(height), kMostImagePixels);
    if (Clear(opacity)) return;
    if (!Opaque(opacity)) out_.ImageTransparency(image.columns, image.rows, opacity);
    PlaceImage(state, image);
  }

  // An image with a mask whose data ends early is shown whole.
  void PlaceMaskedImage(GfxState* state, CellImage image, std::optional<Opacity> mask, int width, int height) {
    if (mask)
      PlaceSeeThroughImage(state, image, *mask, width, height);
    else
      PlaceImage(state, image);
  }

  static CellImage SolidImage(Rgb colour, int width, int height) {
    CellImage image;
    image.columns = uint32_t(width);
    image.rows = uint32_t(height);
    image.depth = 24;
    image.cells.resize(image.RowBytes() * image.rows);
    for (uint32_t y = 0; y < image.rows; ++y) {
      uint8_t* row = image.cells.data() + size_t(y) * image.RowBytes();
      for (uint32_t x = 0; x < image.columns; ++x) {
        row[3 * x] = colour.r;
        row[3 * x + 1] = colour.g;
        row[3 * x + 2] = colour.b;
      }
    }
    return image;
  }

  static size_t BlendModeIndex(GfxState* state) {
    const auto mode = size_t(state->getBlendMode());
    return mode < std::size(kBlendModes) ? mode : 0;
  }

  // Shapes and text in a blend mode other than Normal are drawn Normal, and
  // the mode named once.
  static void NoteBlendMode(GfxState* state) {
    const size_t mode = BlendModeIndex(state);
    if (mode == 0) return;
    const std::string name = kBlendModes[mode].name;
    if (std::find(Faults().blendModes.begin(), Faults().blendModes.end(), name) == Faults().blendModes.end())
      Faults().blendModes.push_back(name);
  }

  // Rectangles of cells of a `width` by `height` mask over the unit square
  // of image space, as the outlines of one region each.
  void CellOutlines(GfxState* state, const std::vector<CellRectangle>& cells, int width, int height) {
    const double* m = state->getCTM();
    const auto at = [m, width, height](int x, int y) {
      const double u = double(x) / width, v = 1 - double(y) / height;
      return Point{m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]};
    };
    for (const CellRectangle& c : cells) {
      const Point corners[] = {at(c.left, c.top), at(c.right, c.top), at(c.right, c.bottom), at(c.left, c.bottom),
                               at(c.left, c.top)};
      out_.RegionOutline(corners, false);
    }
  }

  // What a fill paints with: the state's fill colour, without edges.
  void SolidFill(GfxState* state) {
    GfxRGB rgb;
    state->getFillRGB(&rgb);
    out_.SolidFill(ToRgb(rgb));
    out_.Opacity(OpacityOf(FillAlpha(state)));
  }

  // Each piece as a Bezier path or polyline, closed off as a region of its own.
  void EmitRegions(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      if (piece.curved)
        out_.RegionOutline(piece.chain, true);
      else
        out_.RegionOutline(piece.Corners(), false);
    }
  }

  // A clip that is the page itself (the crop box poppler sets first) clips
  // nothing and is left out.
  bool CoversPage(const std::vector<Piece>& pieces) const {
    if (pieces.size() != 1 || pieces[0].curved) return false;
    for (const Point& p : pieces[0].Corners()) {
      const bool onX = std::abs(p.x) < 0.01 || std::abs(p.x - width_) < 0.01 || p.x < 0 || p.x > width_;
      const bool onY = std::abs(p.y) < 0.01 || std::abs(p.y - height_) < 0.01 || p.y < 0 || p.y > height_;
      if (!onX || !onY) return false;
    }
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Point& p : pieces[0].Corners()) {
      minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return minX <= 0.01 && minY <= 0.01 && maxX >= width_ - 0.01 && maxY >= height_ - 0.01;
  }

  void Clip(GfxState* state) {
    if (!Drawing() || patternDepth_ != 0) return;
    const std::vector<Piece> pieces = AreaPieces(state);
    if (pieces.empty() || CoversPage(pieces)) return;
    const int32_t id = ++regions_;
    out_.BeginProtectionRegion(id);
    EmitRegions(pieces);
    out_.EndProtectionRegion();
    out_.RegionIndicator(id, 2);
    clips_.back().push_back(id);
  }

  // What each character of the run gains (in character heights) for the
  // host's face to set it as long as the PDF's widths make it: a face that
  // stands in for another keeps each run's length.
  double SpacingToWidths() const {
    const double length =
        (text_.next.x - text_.anchor.x) * text_.base.x + (text_.next.y - text_.anchor.y) * text_.base.y;
    const double host = HostAdvance(text_.face, text_.bytes, text_.size);
    if (host <= 0 || text_.size <= 0 || length <= 0) return 0;
    // A double-byte code page sets most characters in two bytes, UTF-8 in
    // one to four.
    const int characters =
        text_.face.codePage == 932
            ? platform::MultiByteToWideChar(932, 0, text_.bytes.data(), int(text_.bytes.size()), nullptr, 0)
        : text_.face.codePage == platform::CP_UTF8
            ? int(std::count_if(text_.bytes.begin(), text_.bytes.end(),
                                [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }))
            : int(text_.bytes.size());
    const double spacing = (length - host) / (double(std::max(characters, 1)) * text_.size);
    // Less than a hundredth of a point a character is the same length.
    if (std::abs(spacing * text_.size) < 0.01) return 0;
    return std::clamp(spacing, -0.5, 0.5);
  }

  // A glyph's contours filled, its origin at `at`, in the text's size and
  // direction.
  void DrawGlyph(GfxState* state, Point at, const GlyphContours& contours, Rgb colour, uint8_t opacity) {
    if (contours.empty()) return;
    double m11, m12, m21, m22;
    state->getFontTransMat(&m11, &m12, &m21, &m22);
    const double scaling = state->getHorizScaling();
    m11 *= scaling;
    m12 *= scaling;
    out_.SolidFill(colour);
    out_.Opacity(opacity);
    out_.BeginFigure();
    std::vector<Point> placed;
    for (const std::vector<Point>& chain : contours) {
      placed.clear();
      for (const Point& g : chain) placed.push_back({at.x + g.x * m11 + g.y * m21, at.y + g.x * m12 + g.y * m22});
      out_.RegionOutline(placed, true);
    }
    out_.EndFigure();
  }

  // The installed face that stands in for `font`, found once a font.
  const HostFace& StandIn(const GfxFont& font) {
    if (!standInKnown_ || *font.getID() != standInFont_) {
      standIn_ = HostFaceOf(font);
      standInFont_ = *font.getID();
      standInKnown_ = true;
    }
    return standIn_;
  }

  void FlushText() {
    if (text_.bytes.empty()) return;
    if (text_.later) {
      KeepForPageEnd();
      return;
    }
    // A space that stood alone draws nothing and holds no text of its own.
    if (text_.bytes.find_first_not_of(' ') == std::string::npos) {
      text_.bytes.clear();
      return;
    }
    // A run's glyphs follow from left to right as they are seen: its
    // right-to-left words go in in reading order (the host shows them
    // turned back, in the same place).
    text_.bytes = platform::TurnRightToLeft(text_.face.codePage, text_.bytes);
    if (text_.kept && !keptGroup_) {
      out_.BeginGroup({0, 0}, {width_, height_});
      keptGroup_ = true;
    }
    out_.FontName(text_.face.Name());
    out_.CharacterHeight(text_.size);
    out_.CharacterSpacing(SpacingToWidths());
    out_.TextColour(text_.colour);
    out_.Opacity(text_.opacity);
    out_.CharacterOrientation(text_.up, text_.base);
    out_.Text(text_.anchor, text_.bytes);
    text_.bytes.clear();
  }

  // A Type 3 run waits for the page's end. Glyphs set a string each (as
  // plotting libraries set them, spaces too) join the run they follow on
  // in the same face, so that a word stays one.
  void KeepForPageEnd() {
    TextRun* last = type3Runs_.empty() ? nullptr : &type3Runs_.back();
    if (last != nullptr && last->face == text_.face && last->size == text_.size && last->up.x == text_.up.x &&
        last->up.y == text_.up.y && last->base.x == text_.base.x && last->base.y == text_.base.y &&
        std::hypot(text_.anchor.x - last->next.x, text_.anchor.y - last->next.y) <= 0.25 * std::max(text_.size, 1.0)) {
      last->bytes += text_.bytes;
      last->next = text_.next;
    } else {
      type3Runs_.push_back(text_);
    }
    text_.bytes.clear();
  }

  RecordEmitter& out_;
  XRef* xref_ = nullptr;
  GlyphOutlines glyphs_;
  double width_ = 0, height_ = 0;
  bool open_ = false;
  int32_t regions_ = 0;
  bool patternText_ = false;                 // the current text object has text in a pattern's colour
  size_t patternDepth_ = 0;                  // nonzero: that pattern's drawing is under way at this depth
  std::vector<std::vector<int32_t>> clips_;  // the regions each saved state set
  std::vector<Alpha> saved_;                 // the opacities of each saved state
  std::vector<Alpha> groups_;                // the opacity factor of each open transparency group
  int maskDepth_ = 0;                        // nonzero: a soft mask's group is being drawn
  MaskSpans spans_;                          // the page's spans of drawing under soft masks
  std::optional<std::vector<std::optional<MaskedPicture>>> pictures_;  // those spans composed
  size_t span_ = 0;                                                    // the span open or next
  bool spanPictured_ = false;       // the open span's drawing is left out for its picture
  bool keptGroup_ = false;          // the group of kept characters is open
  bool type3_ = false;              // the glyph is a Type 3 font's
  std::vector<TextRun> type3Runs_;  // the page's Type 3 characters so far
  double spanOpacity_ = 1;
  int16_t spanBlend_ = lm::kPaintBlendNormal;
  TextRun text_;
  std::vector<Unicode> actual_;  // the text of the open span that names it
  int actualDepth_ = 0;
  bool actualTaken_ = false;          // a glyph of the span has carried it
  const GfxFont* runFont_ = nullptr;  // the font of the run's first glyph
  Ref standInFont_{};                 // the font standIn_ is found for
  bool standInKnown_ = false;
  HostFace standIn_;
};

bool Abort(void* data) { return static_cast<RecordEmitter*>(data)->ended(); }

}  // namespace

int32_t ReadPdf(std::span<const uint8_t> bytes, RecordEmitter& out) {
  SetUpPoppler();
  Faults() = {};
  bool rebuilt = false;
  // The document owns the stream; the stream reads the caller's bytes.
  auto* stream = new MemStream(reinterpret_cast<const char*>(bytes.data()), 0, Goffset(bytes.size()), Object(objNull));
  PDFDoc document(stream, std::nullopt, std::nullopt, nullptr, [&rebuilt] { rebuilt = true; });
  // A damaged file is drawn as far as poppler can read it, as its own
  // drawing does; only a file it cannot open, or one without pages, is
  // refused.
  if (!document.isOk()) return out.Fail("PDF refused: " + OpenError(document.getErrorCode()));
  const int pages = document.getNumPages();
  if (pages <= 0) return out.Fail("PDF refused: it has no page");

  out.BeginStream("PDF");
  RecordDevice device(out);
  for (int page = 1; page <= pages && !out.ended(); ++page) {
    Faults().page = page;
    // The composing run meets the page's faults first: they are told as the
    // record device's run meets them.
    if (HasSoftMasks(document, page)) {
      const std::vector<Fault> kinds = Faults().kinds;
      device.SetMaskPictures(ComposeSoftMasks(document, page, kSoftMaskScale, kMostSoftMaskPixels, kMostMaskPixels));
      Faults().kinds = kinds;
    } else {
      device.SetMaskPictures(std::nullopt);
    }
    document.displayPage(&device, page, 72, 72, 0, false, true, false, &Abort, &out);
    out.Progress(int32_t(100LL * page / pages));
  }
  ReportFaults(rebuilt);
  if (out.ended()) return *out.outcome();
  out.EndStream();
  return out.outcome().value_or(kResultOk);
}

}  // namespace filterkit::detail
