// The PDF filter: poppler interprets each page and hands its drawing to an
// output device, which turns every path, fill, stroke, clip, text string and
// image into records. Text in a font with a name becomes text records; Type 3
// glyphs, which have no font to name, are drawn as the outlines their
// procedures paint. A file whose structure poppler has to rebuild, or whose
// content has faults it reads past, is drawn as poppler draws it, with a
// line on stderr for each kind of fault.
#include <Error.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Stream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "filterkit/gdsf.h"
#include "filterkit/import_records.h"
#include "pdf_shading.h"
#include "pdf_text.h"
#include "vector_import.h"

namespace filterkit::detail {
namespace {

constexpr uint64_t kMostImagePixels = uint64_t(1) << 26;
constexpr size_t kMostMaskRectangles = size_t(1) << 16;  // a finer stencil is left out

// The painted cells of a mask as rectangles in cell units, row 0 at the
// top: each row's runs of painted cells, a run carried on through the rows
// below for as long as they repeat it. `row` gives each row's cells, 1 where
// painted, or null when the data ends early. None when the mask needs more
// than `most` rectangles or its data ends early.
struct CellRectangle {
  int left, top, right, bottom;
};
using Rectangles = std::optional<std::vector<CellRectangle>>;
Rectangles PaintedRectangles(int width, int height, size_t most, const std::function<const uint8_t*(int y)>& row) {
  std::vector<CellRectangle> done, open, next;
  for (int y = 0; y < height; ++y) {
    const uint8_t* line = row(y);
    if (line == nullptr) return std::nullopt;
    next.clear();
    size_t carried = 0;
    for (int x = 0; x < width;) {
      if (line[x] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && line[x] != 0) ++x;
      // Runs of a row come left to right, so a run of the row above that
      // this one repeats is found by walking on from the last one matched.
      while (carried < open.size() && open[carried].left < start) done.push_back(open[carried++]);
      if (carried < open.size() && open[carried].left == start && open[carried].right == x) {
        next.push_back(open[carried++]);
        next.back().bottom = y + 1;
      } else {
        next.push_back({start, y, x, y + 1});
      }
    }
    done.insert(done.end(), open.begin() + long(carried), open.end());
    open.swap(next);
    if (done.size() + open.size() > most) return std::nullopt;
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

// A one-bit mask's painted cells (samples equal to `painted`) as rectangles.
// A mask given up on is read to its end all the same: an inline mask's data
// sits in the page's content, which goes on after it.
Rectangles MaskRectangles(Stream* str, int width, int height, bool painted, size_t most) {
  ImageStream samples(str, width, 1, 1);
  samples.reset();
  std::vector<uint8_t> flags(static_cast<size_t>(width));
  int read = 0;
  Rectangles cells = PaintedRectangles(width, height, most, [&](int) -> const uint8_t* {
    const unsigned char* line = samples.getLine();
    if (line == nullptr) return nullptr;
    ++read;
    for (int x = 0; x < width; ++x) flags[size_t(x)] = line[x] == (painted ? 1 : 0);
    return flags.data();
  });
  for (; read < height; ++read) samples.skipLine();
  samples.close();
  return cells;
}

// A soft mask's cells that show the image at least half (it is applied as a
// hard edge: the stream has no image alpha).
Rectangles SoftMaskRectangles(Stream* str, int width, int height, GfxImageColorMap* map, size_t most) {
  ImageStream samples(str, width, 1, map->getBits());
  samples.reset();
  std::vector<uint8_t> flags(static_cast<size_t>(width));
  Rectangles cells = PaintedRectangles(width, height, most, [&](int) -> const uint8_t* {
    unsigned char* line = samples.getLine();
    if (line == nullptr) return nullptr;
    for (int x = 0; x < width; ++x) {
      GfxGray gray;
      map->getGray(line + x, &gray);
      flags[size_t(x)] = colToByte(gray) >= 128;
    }
    return flags.data();
  });
  samples.close();
  return cells;
}

// The faults poppler drew past during the current run (an operator with
// wrong operands, a damaged stream), each kind once with the page it was
// first met on; runs are serialised by the library's entry, so a plain
// global serves.
struct Fault {
  std::string message;
  int page = 0, count = 0;
};
struct Faults {
  int page = 0;
  std::vector<Fault> kinds;
} gFaults;
constexpr size_t kFaultKindsShown = 5;

// The blend modes (as the file names them) that the drawing met: the
// records carry none, so what they paint is composed as Normal.
constexpr const char* kBlendModeNames[] = {
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "HardLight", "SoftLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity"};
std::vector<std::string> gBlendModes;

void OnPopplerError(ErrorCategory category, Goffset, const char* message) {
  if (category != errSyntaxError && category != errIO) return;
  const std::string text = message != nullptr ? message : "unknown fault";
  for (Fault& fault : gFaults.kinds)
    if (fault.message == text) {
      ++fault.count;
      return;
    }
  gFaults.kinds.push_back({text, gFaults.page, 1});
}

// One line on stderr for each kind of fault the drawing went on past, as a
// reader of the file sees them.
void ReportFaults(bool rebuilt) {
  if (rebuilt)
    std::fputs("PDF warning: its cross-reference table is damaged; it was rebuilt from the objects\n", stderr);
  for (size_t i = 0; i < gFaults.kinds.size() && i < kFaultKindsShown; ++i) {
    const Fault& f = gFaults.kinds[i];
    std::string where = f.page > 0 ? "page " + std::to_string(f.page) : "the file's structure";
    if (f.count > 1) where += ", " + std::to_string(f.count) + " times";
    std::fprintf(stderr, "PDF warning: %s (%s); drawn without it\n", f.message.c_str(), where.c_str());
  }
  if (!gBlendModes.empty()) {
    std::string modes;
    for (const std::string& mode : gBlendModes) modes += (modes.empty() ? "" : ", ") + mode;
    std::fprintf(stderr, "PDF warning: blend mode %s drawn as Normal\n", modes.c_str());
  }
  if (gFaults.kinds.size() > kFaultKindsShown)
    std::fprintf(stderr, "PDF warning: %zu more kinds of fault; drawn without them\n",
                 gFaults.kinds.size() - kFaultKindsShown);
}

void SetUpPoppler() {
  static std::once_flag once;
  std::call_once(once, [] {
    globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(&OnPopplerError);
  });
}

std::string OpenError(int code) {
  switch (code) {
    case errEncrypted: return "it is encrypted";
    case errBadCatalog: return "its catalogue is damaged";
    case errDamaged: return "the file is damaged";
    case errOpenFile: return "it cannot be read";
    default: return "it is not a readable PDF file";
  }
}

Rgb ToRgb(const GfxRGB& rgb) {
  return {uint8_t(colToByte(rgb.r)), uint8_t(colToByte(rgb.g)), uint8_t(colToByte(rgb.b))};
}

// One subpath as a chain of cubic segments (lines become straight cubics).
struct Piece {
  std::vector<Point> chain;  // 1 + 3k points
  bool curved = false;
  std::vector<Point> Corners() const {  // the end points, for a subpath of lines
    std::vector<Point> points;
    for (size_t i = 0; i < chain.size(); i += 3) points.push_back(chain[i]);
    return points;
  }
};

std::vector<Piece> PiecesOf(GfxState* state) {
  std::vector<Piece> pieces;
  const GfxPath* path = state->getPath();
  const auto at = [&](const GfxSubpath* sub, int i) {
    Point p{};
    state->transform(sub->getX(i), sub->getY(i), &p.x, &p.y);
    return p;
  };
  for (int s = 0; s < path->getNumSubpaths(); ++s) {
    const GfxSubpath* sub = path->getSubpath(s);
    const int n = sub->getNumPoints();
    if (n < 2) continue;
    Piece piece;
    piece.chain.push_back(at(sub, 0));
    for (int i = 1; i < n;) {
      if (sub->getCurve(i) && i + 2 < n) {
        piece.chain.push_back(at(sub, i));
        piece.chain.push_back(at(sub, i + 1));
        piece.chain.push_back(at(sub, i + 2));
        piece.curved = true;
        i += 3;
      } else {
        const Point a = piece.chain.back(), b = at(sub, i);
        piece.chain.push_back({a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3});
        piece.chain.push_back({a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3});
        piece.chain.push_back(b);
        ++i;
      }
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The subpaths that enclose an area: two segments at least.
std::vector<Piece> AreaPieces(GfxState* state) {
  std::vector<Piece> pieces = PiecesOf(state);
  std::erase_if(pieces, [](const Piece& piece) { return piece.chain.size() < 7; });
  return pieces;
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

  bool upsideDown() override { return false; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return true; }
  bool needNonText() override { return true; }

  void startPage(int page, GfxState* state, XRef*) override {
    width_ = state->getPageWidth();
    height_ = state->getPageHeight();
    clips_.assign(1, {});
    open_ = true;
    out_.BeginPicture(page, "Page " + std::to_string(page), width_, height_, 25.4 / 72);
    out_.TextSizeKind(kTextSizeInPoints);
  }
  void endPage() override {
    open_ = false;
    out_.EndPicture();
  }

  void saveState(GfxState*) override { clips_.emplace_back(); }
  void restoreState(GfxState*) override {
    if (clips_.size() <= 1) return;
    for (const int32_t id : clips_.back()) out_.RegionIndicator(id, 1);
    clips_.pop_back();
    // The state saved around a pattern's text is restored after its drawing.
    if (patternDepth_ != 0 && clips_.size() < patternDepth_) patternDepth_ = 0;
  }

  // What follows text set in a pattern's colour, up to the restore of the
  // state saved around that text, is the pattern's drawing in the text's
  // clip: it is left out.
  void endTextObject(GfxState*) override {
    if (patternText_) patternDepth_ = clips_.size();
    patternText_ = false;
  }

  void updateBlendMode(GfxState* state) override {
    const auto mode = size_t(state->getBlendMode());
    if (mode == 0 || mode >= std::size(kBlendModeNames)) return;
    const std::string name = kBlendModeNames[mode];
    if (std::find(gBlendModes.begin(), gBlendModes.end(), name) == gBlendModes.end()) gBlendModes.push_back(name);
  }

  void stroke(GfxState* state) override {
    if (!open_ || patternDepth_ != 0) return;
    GfxRGB rgb;
    state->getStrokeRGB(&rgb);
    double start = 0;
    const double width = state->getTransformedLineWidth();
    // A width of 0 is the thinnest line the device draws: a pixel at 72 dpi.
    out_.LineWidth(width > 0 ? width : 1.0);
    out_.LineColour(ToRgb(rgb));
    out_.LineType(LineTypeOf(state->getLineDash(&start), width));
    out_.LineCap(int16_t(state->getLineCap()));
    out_.LineJoin(int16_t(state->getLineJoin()));
    out_.MitreLimit(state->getMiterLimit());
    out_.Opacity(OpacityOf(state->getStrokeOpacity()));
    for (const Piece& piece : PiecesOf(state)) {
      if (piece.curved)
        out_.Bezier(piece.chain);
      else
        out_.Polyline(piece.Corners());
    }
  }

  void fill(GfxState* state) override { Fill(state, false); }
  void eoFill(GfxState* state) override { Fill(state, true); }

  // Axial and radial shadings are drawn here, as bands clipped to where
  // they paint; the other kinds are left to poppler's own drawing.
  bool useShadedFills(int type) override { return type == 2 || type == 3; }
  bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double, double) override {
    if (!open_ || patternDepth_ != 0) return true;
    out_.Opacity(OpacityOf(state->getFillOpacity()));
    DrawAxialShading(state, shading, out_);
    return true;
  }
  bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double, double) override {
    if (!open_ || patternDepth_ != 0) return true;
    out_.Opacity(OpacityOf(state->getFillOpacity()));
    return DrawRadialShading(state, shading, out_);
  }

  void clip(GfxState* state) override { Clip(state); }
  void eoClip(GfxState* state) override { Clip(state); }

  void beginString(GfxState*, const GooString*) override { text_ = {}; }
  void endString(GfxState*) override { FlushText(); }

  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY, CharCode,
                int, const Unicode* u, int uLen) override {
    // Text filled with a pattern comes as a clip for the pattern's drawing
    // that follows it (render mode 4 and up), which the host cannot clip
    // to: it is set in the pattern's colour instead, and that drawing left
    // out.
    const bool patterned = (state->getRender() & 4) != 0 && state->getFillColorSpace()->getMode() == csPattern;
    const int render = patterned ? 0 : state->getRender() & 3;
    if (!open_ || render == 3 || !state->getFont()) return;
    if (patterned) patternText_ = true;
    Point at{}, next{};
    state->transform(x - originX, y - originY, &at.x, &at.y);
    state->transform(x - originX + dx, y - originY + dy, &next.x, &next.y);
    const double size = state->getTransformedFontSize();
    // Glyphs placed apart from where the string's last one ended start a
    // string of their own, so that spacing by position survives.
    if (!text_.bytes.empty() && std::hypot(at.x - text_.next.x, at.y - text_.next.y) > 0.25 * std::max(size, 1.0))
      FlushText();
    if (text_.bytes.empty()) {
      text_.anchor = at;
      text_.face = HostFaceOf(*state->getFont());
      text_.size = size;
      GfxRGB rgb;
      if (render == 1)
        state->getStrokeRGB(&rgb);
      else
        state->getFillRGB(&rgb);
      text_.colour = patterned ? PatternColour(state->getFillPattern()) : ToRgb(rgb);
      text_.opacity = OpacityOf(render == 1 ? state->getStrokeOpacity() : state->getFillOpacity());
      double m11, m12, m21, m22;
      state->getFontTransMat(&m11, &m12, &m21, &m22);
      const double base = std::hypot(m11, m12), up = std::hypot(m21, m22);
      text_.base = base > 0 ? Point{m11 / base, m12 / base} : Point{1, 0};
      text_.up = up > 0 ? Point{m21 / up, m22 / up} : Point{0, 1};
    }
    AppendHostCharacters(text_.bytes, u, uLen);
    text_.next = next;
  }

  // A stencil mask paints the fill colour where its samples say: its painted
  // rectangles become one filled figure.
  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                     bool inlineImg) override {
    if (!open_ || width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMostImagePixels) {
      OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
      return;
    }
    const Rectangles cells = MaskRectangles(str, width, height, invert, kMostMaskRectangles);
    if (!cells || cells->empty()) return;
    SolidFill(state);
    out_.BeginFigure();
    CellOutlines(state, *cells, width, height);
    out_.EndFigure();
  }

  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                 bool interpolate, const int* maskColors, bool inlineImg) override {
    if (!open_ || !Drawable(width, height, colorMap)) {
      OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
      return;
    }
    std::vector<uint8_t> shown;  // for a colour key: 1 where a cell is outside its ranges
    const CellImage image = ReadImage(str, width, height, colorMap, maskColors, maskColors ? &shown : nullptr);
    if (maskColors == nullptr) {
      PlaceImage(state, image);
      return;
    }
    const Rectangles cells = PaintedRectangles(width, height, kMostMaskRectangles,
                                               [&](int y) { return shown.data() + size_t(y) * size_t(width); });
    PlaceMaskedImage(state, image, cells, width, height);
  }

  // An image with a mask of its own: where the mask hides it, what lies
  // below shows through.
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                       bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                       bool maskInterpolate) override {
    if (!open_ || !Drawable(width, height, colorMap) || !Drawable(maskWidth, maskHeight, nullptr)) {
      OutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth, maskHeight,
                                 maskInvert, maskInterpolate);
      return;
    }
    const Rectangles cells = MaskRectangles(maskStr, maskWidth, maskHeight, maskInvert, kMostMaskRectangles);
    PlaceMaskedImage(state, ReadImage(str, width, height, colorMap, nullptr, nullptr), cells, maskWidth, maskHeight);
  }

  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           bool interpolate, Stream* maskStr, int maskWidth, int maskHeight,
                           GfxImageColorMap* maskColorMap, bool maskInterpolate) override {
    if (!open_ || !Drawable(width, height, colorMap) || !Drawable(maskWidth, maskHeight, maskColorMap)) {
      OutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                     maskHeight, maskColorMap, maskInterpolate);
      return;
    }
    const Rectangles cells = SoftMaskRectangles(maskStr, maskWidth, maskHeight, maskColorMap, kMostMaskRectangles);
    PlaceMaskedImage(state, ReadImage(str, width, height, colorMap, nullptr, nullptr), cells, maskWidth, maskHeight);
  }

 private:
  struct TextRun {
    std::string bytes;
    HostFace face;
    Point anchor{}, next{}, up{0, 1}, base{1, 0};
    double size = 0;
    Rgb colour{0, 0, 0};
    uint8_t opacity = 255;
  };

  void Fill(GfxState* state, bool evenOdd) {
    if (!open_ || patternDepth_ != 0) return;
    const std::vector<Piece> pieces = AreaPieces(state);
    if (pieces.empty()) return;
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

  // The image's cells as red, green and blue; with `shown`, its cells that
  // a colour key (a range per component) leaves showing.
  static CellImage ReadImage(Stream* str, int width, int height, GfxImageColorMap* map, const int* key,
                             std::vector<uint8_t>* shown) {
    CellImage image;
    image.columns = uint32_t(width);
    image.rows = uint32_t(height);
    image.depth = 24;
    image.cells.assign(image.RowBytes() * image.rows, 0xFF);
    const int components = map->getNumPixelComps();
    if (shown != nullptr) shown->assign(size_t(width) * size_t(height), 1);
    ImageStream pixels(str, width, components, map->getBits());
    pixels.reset();
    for (int y = 0; y < height; ++y) {
      unsigned char* line = pixels.getLine();
      if (line == nullptr) break;
      if (shown != nullptr) {
        for (int x = 0; x < width; ++x) {
          const unsigned char* sample = line + size_t(x) * size_t(components);
          bool keyed = true;
          for (int c = 0; c < components && keyed; ++c) keyed = sample[c] >= key[2 * c] && sample[c] <= key[2 * c + 1];
          (*shown)[size_t(y) * size_t(width) + size_t(x)] = !keyed;
        }
      }
      map->getRGBLine(line, image.cells.data() + size_t(y) * image.RowBytes(), width);
    }
    pixels.close();
    return image;
  }

  // The unit square of image space in the page, as the cell frame.
  void PlaceImage(GfxState* state, const CellImage& image) {
    const double* m = state->getCTM();
    const auto at = [m](double u, double v) { return Point{m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]}; };
    out_.Opacity(OpacityOf(state->getFillOpacity()));
    out_.Image(image, CellFrame{at(0, 1), at(1, 1), at(0, 0)});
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

  // The image inside a clip of its mask's painted cells (a mask of
  // `width` by `height` cells over the same unit square). A mask that shows
  // nothing draws nothing; one too fine to follow shows the whole image.
  void PlaceMaskedImage(GfxState* state, const CellImage& image, const Rectangles& cells, int width, int height) {
    if (!cells) {
      PlaceImage(state, image);
      return;
    }
    if (cells->empty()) return;
    const int32_t id = ++regions_;
    out_.BeginProtectionRegion(id);
    CellOutlines(state, *cells, width, height);
    out_.EndProtectionRegion();
    out_.RegionIndicator(id, 2);
    PlaceImage(state, image);
    out_.RegionIndicator(id, 1);
  }

  // What a fill paints with: the state's fill colour, without edges.
  void SolidFill(GfxState* state) {
    GfxRGB rgb;
    state->getFillRGB(&rgb);
    out_.SolidFill(ToRgb(rgb));
    out_.Opacity(OpacityOf(state->getFillOpacity()));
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
    if (!open_ || patternDepth_ != 0) return;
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
    const double spacing = (length - host) / (double(text_.bytes.size()) * text_.size);
    // Less than a hundredth of a point a character is the same length.
    if (std::abs(spacing * text_.size) < 0.01) return 0;
    return std::clamp(spacing, -0.5, 0.5);
  }

  void FlushText() {
    if (text_.bytes.empty()) return;
    out_.FontName(text_.face.Name());
    out_.CharacterHeight(text_.size);
    out_.CharacterSpacing(SpacingToWidths());
    out_.TextColour(text_.colour);
    out_.Opacity(text_.opacity);
    out_.CharacterOrientation(text_.up, text_.base);
    out_.Text(text_.anchor, text_.bytes);
    text_.bytes.clear();
  }

  RecordEmitter& out_;
  double width_ = 0, height_ = 0;
  bool open_ = false;
  int32_t regions_ = 0;
  bool patternText_ = false;                 // the current text object has text in a pattern's colour
  size_t patternDepth_ = 0;                  // nonzero: that pattern's drawing is under way at this depth
  std::vector<std::vector<int32_t>> clips_;  // the regions each saved state set
  TextRun text_;
};

bool Abort(void* data) { return static_cast<RecordEmitter*>(data)->ended(); }

}  // namespace

int32_t ReadPdf(std::span<const uint8_t> bytes, RecordEmitter& out) {
  SetUpPoppler();
  gFaults = {};
  gBlendModes.clear();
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
    gFaults.page = page;
    document.displayPage(&device, page, 72, 72, 0, false, true, false, &Abort, &out);
    out.Progress(int32_t(100LL * page / pages));
  }
  ReportFaults(rebuilt);
  if (out.ended()) return *out.outcome();
  out.EndStream();
  return out.outcome().value_or(kResultOk);
}

}  // namespace filterkit::detail
