// The raster the standard port paints into: a cairo image surface with the
// colour of what was drawn and its coverage (the mask), at a resolution of
// `dpi` over an area of the document given in points.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/stroke_adjust.h"
#include "sdk/draw_port.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace platform {
class FontFace;
}

namespace lm::host {

struct RgbPixel {
  uint8_t r, g, b;
  friend bool operator==(const RgbPixel&, const RgbPixel&) = default;
};

// The patterns the port paints with while its fill or pen ink is of type
// 'PATS' (SetPortFill, SetPortPen keep them).
struct PortPatterns {
  std::optional<PatternInk> fill, pen;
  // Where their tiles start, in document points: the page's origin unless
  // the object being drawn places its fill or pen (GetFillPlacement).
  DoublePoint fillOrigin{}, penOrigin{};
  // The names the fill and the pen were set with: a spot colour's plate is
  // the one of its name.
  std::string fillName, penName;
};

// A glyph of a face and where its pen stands on the baseline (document points).
struct PlacedGlyph {
  uint32_t glyph = 0;
  DoublePoint pen{};
};

// The size in pixels of the picture of an area at a resolution.
struct PixelSize {
  int32_t width = 0, height = 0;
};
PixelSize PictureSize(const FixedRect& area, double dpi);

class RasterTarget {
 public:
  // Throws std::bad_alloc when the surface cannot be made.
  RasterTarget(const FixedRect& area, double dpi);
  // A band of that picture: its rows firstRow to firstRow + rows - 1, drawn
  // exactly as the whole picture draws them.
  RasterTarget(const FixedRect& area, double dpi, int32_t firstRow, int32_t rows);
  // Paints the area, one unit a point, into a vector surface the target then
  // owns (a PostScript page of draw_postscript.cpp); the pixel readers below
  // do not apply to it.
  RasterTarget(const FixedRect& area, cairo_surface_t* vector);
  // The whole picture, its pixels made when it is first painted or read: a
  // view drawn through a module's own port (an export) never needs them.
  // Throws std::bad_alloc for a size no picture can have now, and from the
  // first paint or read when the memory for the pixels cannot be had.
  static std::unique_ptr<RasterTarget> Deferred(const FixedRect& area, double dpi);
  ~RasterTarget();
  RasterTarget(const RasterTarget&) = delete;
  RasterTarget& operator=(const RasterTarget&) = delete;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  double dpi() const { return dpi_; }

  // Paints a path given in document points (before the state's matrices)
  // with the state's pen and fill; flags are PathFlag bits.
  void PaintPath(const DrawState& state, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                 bool curves, int32_t flags, const PortPatterns* patterns = nullptr);
  // Places an 8-bit RGB(A) image with its top left at (v, h) document points,
  // one pixel per point scaled by `scale` (document points per pixel),
  // resampled bilinearly when `smooth`, else to the nearest pixel.
  void PaintImage(const DrawState& state, const std::vector<uint8_t>& rgba, int32_t columns, int32_t rows, Fixed v,
                  Fixed h, double scale, bool smooth = false);
  // The same for an image whose every row is `row` (columns x 4 bytes), one
  // pixel per point: its pixels are those of the image made of the rows.
  void PaintRepeatedRow(const DrawState& state, const std::vector<uint8_t>& row, int32_t columns, int32_t rows, Fixed v,
                        Fixed h);
  // Clip brackets: Save answers a depth for Restore; paths painted with the
  // clip flag collect a clip that EndClip applies.
  int32_t Save();
  void EndClip();
  void Restore(int32_t depth);

  // The picture over white paper, and the coverage of what was drawn.
  RgbPixel Rgb(int32_t x, int32_t y) const;
  uint8_t Mask(int32_t x, int32_t y) const;
  std::vector<RgbPixel> RgbPlane() const;
  // Row y over white paper as red, green and blue bytes (width x 3).
  void RgbRow(int32_t y, uint8_t* out) const;
  // Row y's coverage bytes, as Mask gives them (width bytes).
  void MaskRow(int32_t y, uint8_t* out) const;
  std::vector<uint8_t> MaskPlane() const;
  // Writes the picture over white as an RGB PNG; false when it cannot.
  bool WritePng(const std::filesystem::path& path) const;

  // false paints hard edges (whole pixels), true smooth ones (the default).
  void SetAntialias(bool on);
  // On, the picture is fitted to the device grid as the PDF's own readers
  // draw it: rectangles and lines along the pixel grid land on whole pixels
  // (stroke_adjust.h) and an image along the axes covers every pixel its box
  // reaches into and the one past its far edges; text is drawn as the faces'
  // own unhinted grey glyph bitmaps, each pen put on the device grid (a
  // quarter pixel across, a whole pixel down, both towards the page's top
  // left) rather than as filled outlines, so small text shows as pdftoppm
  // shows it. Off (the default) draws exactly where the shapes lie.
  void SetDeviceFitting(bool on) { deviceFitting_ = on; }
  bool deviceFitting() const { return deviceFitting_; }

  // Paints `glyphs` of `face` at `size` points in the state's fill, set
  // with the colour name `fillName` (fitted_glyphs.cpp). False, with
  // nothing painted, when device fitting is off or the glyphs cannot be
  // drawn as bitmaps (a turned, slanted or stretched transform, a pattern,
  // the exclusive-or pen, hard edges, a vector surface, a clip being
  // collected): the caller then fills their outlines.
  bool PaintFittedGlyphs(const DrawState& state, const std::shared_ptr<platform::FontFace>& face, double size,
                         const std::vector<PlacedGlyph>& glyphs, const std::string& fillName = {});

  // A picture of the same place, size and resolution, starting transparent
  // (draw_raster_mask.cpp). Throws std::bad_alloc.
  std::unique_ptr<RasterTarget> Twin() const;
  // What is painted between the two lands through `opacity`'s picture over
  // white paper, its grey level the opacity (white opaque, black clear).
  void BeginMaskedGroup();
  void EndMaskedGroup(const RasterTarget& opacity);
  // A twin's picture laid over this one at `alpha` (0 to 1) of its strength.
  void PaintTwin(const RasterTarget& twin, double alpha);

  // Colours as the ink of one plate (0 black, 1 yellow, 2 magenta, 3 cyan,
  // 4 the custom colour `name`), a grey level of the ink's coverage; -1
  // paints them as they are. With `spotPlates` a named spot colour inks its
  // own plate by its tint and no process plate; without, it prints as its
  // process colours.
  void SetPlate(int32_t plate, std::string name = {}, bool spotPlates = false) {
    plate_ = plate;
    plateName_ = std::move(name);
    spotPlates_ = spotPlates;
  }
  int32_t plate() const { return plate_; }
  // The grey level a colour set with `name` paints on the plate, and false
  // when the paint overprints and puts no ink on it (the plate stays).
  bool PlateGreyOf(const ColorRecord& color, const std::string& name, bool overprint, double* grey) const;

  // Port state the standard port keeps here.
  Fixed scaleX = 0x10000, scaleY = 0x10000;
  FixedPoint origin{};

 private:
  // A path as PaintPath takes it.
  struct Path {
    const DoublePoint* points;
    const int32_t* counts;
    int16_t subpaths;
    bool curves;
  };
  // The path's fill (the pen's ink with kPathPenFill) and its stroke, each
  // as the whole pixels given when it snaps to them (stroke_adjust.h).
  void FillPath(const DrawState& state, const Path& path, int32_t flags, const PortPatterns& patterns,
                const std::optional<PixelRectangle>& box);
  void StrokePath(const DrawState& state, const Path& path, const PortPatterns& patterns,
                  const std::optional<std::vector<PixelRectangle>>& band);
  // Whole device pixels painted with the source set.
  void FillPixelRectangles(const std::vector<PixelRectangle>& rectangles);
  // Points and paths through the state's matrices and the device matrix.
  DoublePoint ToDevice(const DrawState& state, DoublePoint point) const;
  std::vector<DoublePoint> DevicePath(const DrawState& state, const Path& path) const;
  // The pen's ends and corners in device pixels; a width of 0 when the pen
  // does not stroke a plain band (a nib, a dash, a shifted pass).
  StrokeEnds StrokeEndsOf(const DrawState& state) const;
  // How an image fitted to whole pixels is sampled: averaged when drawn
  // smaller, interpolated with its pixels shifted by (shiftH, shiftV) of
  // them, or else to the nearest pixel; its columns and rows take
  // acrossColumns and acrossRows device pixels. A turned image, or one
  // flipped from right to left, is sampled where it lies rather than laid
  // over the box.
  struct FittedImage {
    int32_t acrossColumns = 0, acrossRows = 0;
    bool smaller = false, interpolated = false, sampled = false;
    double shiftH = 0, shiftV = 0;
  };
  // Moves an image the current matrix (`toDevice`) lays along the axes onto
  // the whole pixels it covers (ImageSpan); none for others, left as they lie.
  std::optional<FittedImage> FitImageToPixels(const cairo_matrix_t& toDevice, int32_t columns, int32_t rows,
                                              bool smooth);
  // PaintImage of rows `rowBytes` apart in `rgba` (0: one row for all).
  void PaintImageRows(const DrawState& state, const uint8_t* rgba, size_t rowBytes, int32_t columns, int32_t rows,
                      Fixed v, Fixed h, double scale, bool smooth);
  // The path set, painted with the exclusive-or pen (inverting).
  void PaintInverted(const DrawState& state, int32_t flags);
  // The pen's width, joins, caps and dash for a stroke.
  void SetStrokeStyle(const DrawState& state);
  bool PenTooThinToPaint(const DrawState& state) const;
  struct DeferTag {};
  RasterTarget(const FixedRect& area, double dpi, DeferTag);
  // Makes the image surface of a deferred picture (a no-op once it is made).
  void Make() const;
  void SetDeviceMatrix() const;
  // That matrix as scales and the shift before them (points to pixels).
  void DeviceScaleAndShift(double* sx, double* sy, double* tx, double* ty) const;
  // The source for a fill or a stroke: the pattern when the ink is one, else the colour.
  // False when nothing is to be painted: an overprinting colour without ink
  // on the plate drawn.
  bool SetPaintSource(const DrawState& state, int32_t inkKind, const ColorRecord& color, const std::string& name,
                      const std::optional<PatternInk>& pattern, const DoublePoint& origin);
  // A convex polygon of one solid colour filled straight into the surface's
  // pixels (solid_polygon_fill.cpp) when nothing of cairo's state would
  // change it; false leaves the fill to cairo.
  bool FillSolidPolygon(const DrawState& state, const DoublePoint* points, int32_t count, int32_t inkKind,
                        const ColorRecord& color, const std::string& name);
  // The same for a polygon given in device pixels.
  bool FillSolidDevicePolygon(const DrawState& state, const DoublePoint* device, int32_t count, int32_t inkKind,
                              const ColorRecord& color, const std::string& name);
  FixedRect area_;
  double dpi_;
  int32_t firstRow_ = 0;
  int32_t width_ = 0, height_ = 0;
  // Made by the constructor, or by Make() for a deferred picture.
  mutable cairo_surface_t* surface_ = nullptr;
  mutable cairo_t* cr_ = nullptr;
  // What SetAntialias asked for before the surface was made.
  bool antialias_ = true;
  // A vector surface draws its own thinnest lines: pens are not widened to a pixel.
  bool vector_ = false;
  bool deviceFitting_ = false;
  int32_t depth_ = 0;
  bool clipPending_ = false;
  // The save depth at which the outermost clip in force was set, -1 for none.
  int32_t clipDepth_ = -1;
  int32_t plate_ = -1;
  std::string plateName_;
  bool spotPlates_ = false;
  std::vector<float> coverCells_;  // the solid fill's scratch
};

// The grey level that prints an RGB colour's ink of a process plate (0
// black, 1 yellow, 2 magenta, 3 cyan): cyan, magenta and yellow are 1 - red,
// green and blue, black the least of them, taken out of each (PostScript's
// own black generation and undercolour removal). A custom colour's plate (4)
// gets no process colour: white.
uint8_t PlateGrey(RgbPixel colour, int32_t plate);

// The colour of a host colour record as 8-bit RGB (tint towards white).
RgbPixel ColorRecordToRgb(const ColorRecord& color);
// A point through the state's object matrix, then its view matrix.
DoublePoint TransformByState(const DrawState& state, DoublePoint point);

}  // namespace lm::host
