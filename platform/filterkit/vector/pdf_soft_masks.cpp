#include "pdf_soft_masks.h"

#include <Annot.h>
#include <GfxState.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <splash/Splash.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace filterkit::detail {

void MaskSpans::Set() {
  Settle();
  masked_.back() = true;
  if (maskGroups_ == 0) open_ = true;
}

MaskSpans::Group MaskSpans::BeginGroup(bool forSoftMask) {
  // The mask a form's group clears as it begins still holds for the group.
  const bool under = !forSoftMask && (maskGroups_ != 0 || underGroups_ != 0 || masked_.back());
  Settle();
  Group group = Group::kOutside;
  if (forSoftMask)
    group = Group::kMask, ++maskGroups_;
  else if (under)
    group = Group::kUnder, ++underGroups_;
  groups_.push_back(group);
  return group;
}

MaskSpans::Group MaskSpans::EndGroup() {
  Settle();
  if (groups_.empty()) return Group::kOutside;
  const Group group = groups_.back();
  if (group == Group::kMask) {
    groups_.pop_back();
    --maskGroups_;
  }
  return group;
}

MaskSpans::Group MaskSpans::PaintGroup() {
  Settle();
  if (groups_.empty() || groups_.back() == Group::kMask) return Group::kOutside;
  const Group group = groups_.back();
  groups_.pop_back();
  if (group == Group::kUnder) --underGroups_;
  return group;
}

bool MaskSpans::Closed() {
  if (!open_ || Masked()) return false;
  open_ = false;
  return true;
}

bool MaskSpans::PageEnded() {
  const bool open = open_;
  Reset();
  return open;
}

namespace {

constexpr int kMostResourceDepth = 32;
constexpr double kShort = 1.0 / 256;  // points: how far short of its clear point a picture's box ends

// The resources of a form, a tiling pattern or a Type 3 font, by reference
// once each.
class SoftMaskScan {
 public:
  // An object with resources of its own: a form (an annotation's
  // appearance among them), a pattern or a Type 3 font.
  bool InObject(const Object& object, int depth) {
    const Dict* dict = object.isStream() ? object.streamGetDict() : object.isDict() ? object.getDict() : nullptr;
    if (dict == nullptr) return false;
    // A shading pattern carries a graphics state of its own.
    if (SetsMask(dict->lookup("ExtGState"))) return true;
    const Object resources = dict->lookup("Resources");
    return resources.isDict() && InResources(resources.getDict(), depth + 1);
  }

  bool InResources(const Dict* resources, int depth) {
    if (resources == nullptr || depth > kMostResourceDepth) return false;
    const Object states = resources->lookup("ExtGState");
    if (states.isDict())
      for (int i = 0; i < states.getDict()->getLength(); ++i)
        if (SetsMask(states.getDict()->getVal(i))) return true;
    for (const char* kind : {"XObject", "Pattern", "Font"}) {
      const Object entries = resources->lookup(kind);
      if (!entries.isDict()) continue;
      const Dict* dict = entries.getDict();
      for (int i = 0; i < dict->getLength(); ++i) {
        const Object& entry = dict->getValNF(i);
        if (entry.isRef() && !seen_.insert(entry.getRef()).second) continue;
        if (InObject(dict->getVal(i), depth)) return true;
      }
    }
    return false;
  }

 private:
  static bool SetsMask(const Object& state) { return state.isDict() && state.dictLookup("SMask").isDict(); }

  std::set<Ref> seen_;
};

// Poppler's rasteriser drawing only what lies under soft masks (and the
// masks' own groups), on a clear page; the groups outside masks are left
// unformed, as the record device draws their members, so that each span's
// drawing lands on the page's bitmap, where it is taken up when the span
// closes.
class Composer final : public SplashOutputDev {
 public:
  explicit Composer(SplashColorPtr paper) : SplashOutputDev(splashModeRGB8, 4, false, paper) {
    setFontAntialias(true);
    setVectorAntialias(true);
  }

  std::vector<std::optional<MaskedPicture>> pictures;

  void startPage(int page, GfxState* state, XRef* xref) override {
    SplashOutputDev::startPage(page, state, xref);
    spans_.Reset();
    scale_ = state->getHDPI() / 72;
    pageHeight_ = state->getPageHeight();
    SplashColor clear = {0, 0, 0, 0};
    getSplash()->clear(clear, 0);
  }
  void endPage() override {
    if (spans_.PageEnded()) TakeUp();
    SplashOutputDev::endPage();
  }

  void saveState(GfxState* state) override {
    SplashOutputDev::saveState(state);
    spans_.Save();
    if (spans_.Closed()) TakeUp();
  }
  void restoreState(GfxState* state) override {
    SplashOutputDev::restoreState(state);
    spans_.Restore();
    if (spans_.Closed()) TakeUp();
  }
  void setSoftMask(GfxState* state, const double* bbox, bool alpha, Function* transfer, GfxColor* backdrop) override {
    SplashOutputDev::setSoftMask(state, bbox, alpha, transfer, backdrop);
    if (spans_.Closed()) TakeUp();
    spans_.Set();
  }
  void clearSoftMask(GfxState* state) override {
    SplashOutputDev::clearSoftMask(state);
    spans_.Clear();
  }

  bool checkTransparencyGroup(GfxState*, bool) override { return true; }
  void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* space, bool isolated, bool knockout,
                              bool forSoftMask) override {
    if (spans_.BeginGroup(forSoftMask) != MaskSpans::Group::kOutside)
      SplashOutputDev::beginTransparencyGroup(state, bbox, space, isolated, knockout, forSoftMask);
  }
  void endTransparencyGroup(GfxState* state) override {
    if (spans_.EndGroup() != MaskSpans::Group::kOutside) SplashOutputDev::endTransparencyGroup(state);
  }
  void paintTransparencyGroup(GfxState* state, const double* bbox) override {
    if (spans_.PaintGroup() != MaskSpans::Group::kOutside) {
      Paints(state);
      SplashOutputDev::paintTransparencyGroup(state, bbox);
    }
    if (spans_.Closed()) TakeUp();
  }

  void stroke(GfxState* state) override {
    if (Masked(state)) SplashOutputDev::stroke(state);
  }
  void fill(GfxState* state) override {
    if (Masked(state)) SplashOutputDev::fill(state);
  }
  void eoFill(GfxState* state) override {
    if (Masked(state)) SplashOutputDev::eoFill(state);
  }
  bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* pattern, const double* mat,
                         int x0, int y0, int x1, int y1, double xStep, double yStep) override {
    return !Masked(state) ||
           SplashOutputDev::tilingPatternFill(state, gfx, catalog, pattern, mat, x0, y0, x1, y1, xStep, yStep);
  }
  bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override {
    return !Masked(state) || SplashOutputDev::functionShadedFill(state, shading);
  }
  bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) override {
    return !Masked(state) || SplashOutputDev::axialShadedFill(state, shading, tMin, tMax);
  }
  bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double tMin, double tMax) override {
    return !Masked(state) || SplashOutputDev::radialShadedFill(state, shading, tMin, tMax);
  }
  bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override {
    return !Masked(state) || SplashOutputDev::gouraudTriangleShadedFill(state, shading);
  }

  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                CharCode code, int bytes, const Unicode* u, int length) override {
    if (Masked(state)) SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, bytes, u, length);
  }
  // A Type 3 glyph that is not drawn is taken as drawn: its procedure is
  // not run.
  bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                      int length) override {
    return !Masked(state) || SplashOutputDev::beginType3Char(state, x, y, dx, dy, code, u, length);
  }

  // An image outside a mask is read past (an inline one's data sits in the
  // page's content).
  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                     bool inlineImg) override {
    if (Masked(state))
      SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
    else
      OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
  }
  void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                bool inlineImg, double* baseMatrix) override {
    imageMaskSet_ = Masked(state);
    if (imageMaskSet_)
      SplashOutputDev::setSoftMaskFromImageMask(state, ref, str, width, height, invert, inlineImg, baseMatrix);
    else
      OutputDev::drawImageMask(state, ref, str, width, height, invert, false, inlineImg);
  }
  void unsetSoftMaskFromImageMask(GfxState* state, double* baseMatrix) override {
    if (imageMaskSet_) SplashOutputDev::unsetSoftMaskFromImageMask(state, baseMatrix);
    imageMaskSet_ = false;
  }
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* map,
                 bool interpolate, const int* maskColors, bool inlineImg) override {
    if (Masked(state))
      SplashOutputDev::drawImage(state, ref, str, width, height, map, interpolate, maskColors, inlineImg);
    else
      OutputDev::drawImage(state, ref, str, width, height, map, interpolate, maskColors, inlineImg);
  }
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* map,
                       bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                       bool maskInterpolate) override {
    if (Masked(state))
      SplashOutputDev::drawMaskedImage(state, ref, str, width, height, map, interpolate, maskStr, maskWidth, maskHeight,
                                       maskInvert, maskInterpolate);
  }
  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* map,
                           bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, GfxImageColorMap* maskMap,
                           bool maskInterpolate) override {
    if (Masked(state))
      SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, map, interpolate, maskStr, maskWidth,
                                           maskHeight, maskMap, maskInterpolate);
  }

 private:
  // The span's drawing as a picture of the pixels it painted, the page's
  // bitmap left clear for the next span.
  void TakeUp() {
    SplashBitmap* bitmap = getBitmap();
    const int width = bitmap->getWidth(), height = bitmap->getHeight();
    const auto within = [](double v, int most) { return int(std::clamp(v, 0.0, double(most))); };
    const int fromX = within(std::floor(painted_.x0) - 1, width), toX = within(std::ceil(painted_.x1) + 1, width);
    const int fromY = within(std::floor(painted_.y0) - 1, height), toY = within(std::ceil(painted_.y1) + 1, height);
    painted_ = {};
    uint8_t* alpha = bitmap->getAlphaPtr();
    uint8_t* data = bitmap->getDataPtr();
    const size_t rowSize = size_t(bitmap->getRowSize());
    int left = width, right = 0, top = height, bottom = 0;
    const auto painted = [](uint8_t a) { return a != 0; };
    for (int y = fromY; y < toY; ++y) {
      const uint8_t* row = alpha + size_t(y) * size_t(width);
      const uint8_t* first = std::find_if(row + fromX, row + toX, painted);
      if (first == row + toX) continue;
      const uint8_t* last =
          std::find_if(std::make_reverse_iterator(row + toX), std::make_reverse_iterator(first), painted).base();
      left = std::min(left, int(first - row));
      right = std::max(right, int(last - row));
      top = std::min(top, y);
      bottom = y + 1;
    }
    if (left >= right) {
      pictures.emplace_back();
      return;
    }
    // The picture takes whole points of the page, and one clear point past
    // its far sides, its box ending just short of it: the pixel a grid
    // fitted picture gains past its far edges is that clear one, so that
    // at 72 dpi each pixel is the one composed there.
    const int unit = int(std::lround(scale_));
    const int fromColumn = left / unit * unit, toColumn = (right + unit - 1) / unit * unit + unit;
    const int fromRow = top / unit * unit, toRow = (bottom + unit - 1) / unit * unit + unit;
    MaskedPicture picture;
    picture.image.columns = uint32_t(toColumn - fromColumn);
    picture.image.rows = uint32_t(toRow - fromRow);
    picture.image.depth = 24;
    picture.image.cells.resize(picture.image.RowBytes() * picture.image.rows);
    picture.opacity.resize(size_t(picture.image.columns) * picture.image.rows);
    const size_t taken = size_t(std::min(toColumn, width) - fromColumn);
    for (int y = fromRow; y < std::min(toRow, height); ++y) {
      uint8_t* colours = data + size_t(y) * rowSize + size_t(fromColumn) * 3;
      uint8_t* coverage = alpha + size_t(y) * size_t(width) + fromColumn;
      std::memcpy(picture.image.cells.data() + size_t(y - fromRow) * picture.image.RowBytes(), colours, taken * 3);
      std::memcpy(picture.opacity.data() + size_t(y - fromRow) * picture.image.columns, coverage, taken);
      std::memset(colours, 0, taken * 3);
      std::memset(coverage, 0, taken);
    }
    picture.left = fromColumn / scale_;
    picture.right = toColumn / scale_ - kShort;
    picture.top = (pageHeight_ - fromRow) / scale_;
    picture.bottom = (pageHeight_ - toRow) / scale_ + kShort;
    pictures.push_back(std::move(picture));
  }

  // Whether the drawing at hand is masked, the span that a clear ended
  // taken up first.
  bool Masked(GfxState* state) {
    if (spans_.Closed()) TakeUp();
    if (!spans_.Masked()) return false;
    Paints(state);
    return true;
  }
  // The span may paint within the clip.
  void Paints(GfxState* state) {
    double x0, y0, x1, y1;
    state->getClipBBox(&x0, &y0, &x1, &y1);
    painted_ = {std::min(painted_.x0, x0), std::min(painted_.y0, y0), std::max(painted_.x1, x1),
                std::max(painted_.y1, y1)};
  }

  struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  };
  MaskSpans spans_;
  Box painted_;  // where the open span may have painted, in pixels
  double scale_ = 1, pageHeight_ = 0;
  bool imageMaskSet_ = false;
};

// How many times the page sets a soft mask, its drawing left out.
class MaskCounter final : public OutputDev {
 public:
  bool upsideDown() override { return true; }
  bool useDrawChar() override { return false; }
  bool interpretType3Chars() override { return false; }
  bool needNonText() override { return false; }
  void setSoftMask(GfxState*, const double*, bool, Function*, GfxColor*) override { ++masks; }
  uint64_t masks = 0;
};

}  // namespace

bool HasSoftMasks(PDFDoc& document, int page) {
  Page* p = document.getPage(page);
  if (p == nullptr) return false;
  SoftMaskScan scan;
  if (scan.InResources(p->getResourceDict(), 0)) return true;
  // The annotations drawn on the page, each in the appearance of its state:
  // a hidden one, or one not to be viewed, is not drawn on screen.
  Annots* annotations = p->getAnnots();
  if (annotations == nullptr) return false;
  for (Annot* annotation : annotations->getAnnots()) {
    if ((annotation->getFlags() & (Annot::flagHidden | Annot::flagNoView)) != 0) continue;
    Object appearance = annotation->getAppearance();
    if (appearance.isRef()) appearance = appearance.fetch(document.getXRef());
    if (scan.InObject(appearance, 0)) return true;
  }
  return false;
}

std::vector<std::optional<MaskedPicture>> ComposeSoftMasks(PDFDoc& document, int page, double scale,
                                                           uint64_t mostPixels, uint64_t mostMaskPixels) {
  // Each soft mask is formed over the whole page: a page that sets many is
  // composed coarser, down to 72 dpi.
  MaskCounter counter;
  document.displayPage(&counter, page, 72, 72, 0, false, true, false);
  const double width = document.getPageCropWidth(page), height = document.getPageCropHeight(page);
  const double pixels = width * height * scale * scale;
  const double most =
      std::min(double(mostPixels), double(mostMaskPixels) / double(std::max<uint64_t>(counter.masks, 1)));
  // Whole pixels a point, so that the pictures keep to the page's points.
  if (pixels > most) scale = std::max(1.0, std::floor(scale * std::sqrt(most / pixels)));
  SplashColor paper = {0, 0, 0, 0};
  Composer composer(paper);
  composer.startDoc(&document);
  document.displayPage(&composer, page, 72 * scale, 72 * scale, 0, false, true, false);
  return std::move(composer.pictures);
}

}  // namespace filterkit::detail
