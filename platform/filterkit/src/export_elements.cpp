// The export entries of primitives, cell arrays, attributes, fills and text.
#include <cmath>
#include <cstring>
#include <string_view>

#include "export_session.h"

namespace filterkit::detail {
namespace {

constexpr int kMostPoints = 0x7fff;
constexpr int kMostListEntries = 64;  // colours of an interpolated interior or a gradient

template <const char* kName, bool kClosed>
int16_t PointList(DrawingHandle h, int16_t count, const KitPoint* points) {
  return Entry(h, kName, Place::Picture, [&](Call& call) {
    call.Int(count);
    if (!call.CountIn(count, 1, kMostPoints) || !call.NotNull(points)) return;
    call.Points(points, count);
    if (Scene* scene = call.Painting()) ScenePolyline(*scene, points, count, kClosed);
  });
}
constexpr char kLineEntry[] = "CLine";
constexpr char kPolygonEntry[] = "CPolygon";

int16_t PolyBezier(DrawingHandle h, int16_t count, const KitPoint* points, int16_t kind) {
  return Entry(h, "C_PolyBezier", Place::Picture, [&](Call& call) {
    call.Int(count);
    if (call.CountIn(count, 1, kMostPoints) && call.NotNull(points)) call.Points(points, count);
    call.Word("kind").Int(kind);
    call.Require((count - 1) % 3 == 0, kKitBadArgument, "not a start point and three points a segment");
    if (Scene* scene = call.Painting()) SceneBezier(*scene, points, count);
  });
}

int16_t Rectangle(DrawingHandle h, const KitPoint* corners) {
  return Entry(h, "CRectangle", Place::Picture, [&](Call& call) {
    if (!call.NotNull(corners)) return;
    call.Points(corners, 2);
    if (Scene* scene = call.Painting()) SceneRectangle(*scene, corners, 0, 0);
  });
}

int16_t RoundRectangle(DrawingHandle h, const KitPoint* corners, const KitCell* radii) {
  return Entry(h, "CRoundRectangle", Place::Picture, [&](Call& call) {
    if (!call.NotNull(corners) || !call.NotNull(radii)) return;
    call.Points(corners, 2).Word("corner").Cell(radii[0]).Cell(radii[1]);
    // The corner's width and height are the rounding's full extents.
    if (Scene* scene = call.Painting())
      SceneRectangle(*scene, corners, CellValue(radii[0]) / 2.0, CellValue(radii[1]) / 2.0);
  });
}

int16_t Circle(DrawingHandle h, const KitPoint* centre, KitCell radius) {
  return Entry(h, "CCircle", Place::Picture, [&](Call& call) {
    if (!call.NotNull(centre)) return;
    call.Point(*centre).Word("radius").Cell(radius);
    const double r = CellValue(radius), x = CellValue(centre->x), y = CellValue(centre->y);
    if (Scene* scene = call.Painting()) SceneEllipse(*scene, x, y, r, 0, 0, r);
  });
}

int16_t Ellipse(DrawingHandle h, const KitPoint* points) {
  return Entry(h, "CEllipse", Place::Picture, [&](Call& call) {
    if (!call.NotNull(points)) return;
    call.Point(points[0]).Word("ends").Points(points + 1, 2);
    const double cx = CellValue(points[0].x), cy = CellValue(points[0].y);
    if (Scene* scene = call.Painting())
      SceneEllipse(*scene, cx, cy, CellValue(points[1].x) - cx, CellValue(points[1].y) - cy,
                   CellValue(points[2].x) - cx, CellValue(points[2].y) - cy);
  });
}

int16_t Text(DrawingHandle h, const KitPoint* at, int16_t final, const char* text) {
  return Entry(h, "CText", Place::Picture, [&](Call& call) {
    if (!call.NotNull(at) || !call.NotNull(text)) return;
    call.Point(*at).Word("final").Int(final).Text(text);
    if (Scene* scene = call.Painting()) SceneText(*scene, *at, text);
  });
}

// Cell arrays: P, Q, R and the counts.
bool RecordCellCorners(Call& call, const KitPoint* corners, const int32_t* counts) {
  if (!call.NotNull(corners) || !call.NotNull(counts)) return false;
  call.Word("P").Point(corners[0]).Word("Q").Point(corners[1]).Word("R").Point(corners[2]);
  call.Word(std::to_string(counts[0]) + "x" + std::to_string(counts[1]));
  return call.CountIn(counts[0], 1, kMostPoints) && call.CountIn(counts[1], 1, kMostPoints);
}

int16_t BeginCellArray(DrawingHandle h, const KitPoint* corners, const int32_t* counts, int16_t code, int16_t k,
                       int16_t a, int16_t b, int16_t c) {
  return Entry(h, "CBeginCellArray", Place::Picture, [&](Call& call) {
    if (!RecordCellCorners(call, corners, counts)) return;
    call.Word("code").Int(code).Word("k").Int(k).Int(a).Int(b).Int(c);
    call.Require(!call.drawing().cellArrayOpen, kKitOutOfOrder, "a cell array is open already");
    call.drawing().cellArrayOpen = true;
    if (Scene* scene = call.Painting()) {
      SceneItem& image = scene->cellArray;
      image = SceneItem{};
      image.kind = SceneItem::kImage;
      image.px = CellValue(corners[0].x), image.py = CellValue(corners[0].y);
      image.qx = CellValue(corners[1].x), image.qy = CellValue(corners[1].y);
      image.rx = CellValue(corners[2].x), image.ry = CellValue(corners[2].y);
      image.columns = counts[0];
      image.rows = 0;
      scene->cellArrayOpen = scene->regionDepth == 0 && code != 32;
    }
  });
}

int16_t CellArrayRows(DrawingHandle h, const KitPoint* corners, const int32_t* counts, int16_t code, int16_t mode,
                      const uint8_t* cells) {
  return Entry(h, "CCellArrayRows", Place::Picture, [&](Call& call) {
    call.Require(call.drawing().cellArrayOpen, kKitOutOfOrder, "no cell array is open");
    if (!RecordCellCorners(call, corners, counts)) return;
    call.Word("code").Int(code).Int(mode);
    if (!call.NotNull(cells)) return;
    call.Digest(cells, KitCellRowBytes(counts[0]) * size_t(counts[1]));
    Scene* scene = call.Painting();
    if (scene == nullptr || !scene->cellArrayOpen || counts[0] != scene->cellArray.columns) return;
    const size_t rowBytes = KitCellRowBytes(counts[0]);
    for (int32_t r = 0; r < counts[1]; ++r)
      scene->cellArray.cells.insert(scene->cellArray.cells.end(), cells + rowBytes * size_t(r),
                                    cells + rowBytes * size_t(r) + size_t(counts[0]) * 3);
    scene->cellArray.rows += counts[1];
  });
}

int16_t EndCellArray(DrawingHandle h) {
  return Entry(h, "CEndCellArray", Place::Picture, [&](Call& call) {
    call.Require(call.drawing().cellArrayOpen, kKitOutOfOrder, "no cell array is open");
    call.drawing().cellArrayOpen = false;
    Scene& scene = call.drawing().scene;
    if (call.Painting() != nullptr && scene.cellArrayOpen && scene.cellArray.rows > 0)
      scene.items.push_back(std::move(scene.cellArray));
    scene.cellArrayOpen = false;
    scene.cellArray = SceneItem{};
  });
}

// The attributes the scene paints with, by entry name.
void PaintValue(Scene& scene, std::string_view name, int16_t value) {
  if (name == "CLineType") scene.line.type = value;
  if (name == "CEdgeType") scene.edge.type = value;
  if (name == "CEdgeVisibility") scene.edgeVisible = value != 0;
  if (name == "CPatternIndex") scene.patternIndex = value;
}
void PaintWidth(Scene& scene, std::string_view name, double width) {
  if (name == "CLineWidth") scene.line.width = width;
  if (name == "CEdgeWidth") scene.edge.width = width;
}
void PaintColour(Scene& scene, std::string_view name, const Rgb& colour) {
  if (name == "CLineColour") scene.line.colour = colour;
  if (name == "CEdgeColour") scene.edge.colour = colour;
  if (name == "CFillColour") scene.fillColour = colour;
  if (name == "CTextColour") scene.textColour = colour;
}

// Attributes of one 16-bit value, one cell or one colour.
template <const char* kName>
int16_t Value(DrawingHandle h, int16_t value) {
  return Entry(h, kName, Place::Picture, [&](Call& call) {
    call.Int(value);
    if (Scene* scene = call.Painting()) PaintValue(*scene, kName, value);
  });
}
template <const char* kName>
int16_t Width(DrawingHandle h, KitCell width) {
  return Entry(h, kName, Place::Picture, [&](Call& call) {
    call.Cell(width);
    if (Scene* scene = call.Painting()) PaintWidth(*scene, kName, CellValue(width));
  });
}
template <const char* kName>
int16_t Colour(DrawingHandle h, const KitColour* colour) {
  return Entry(h, kName, Place::Picture, [&](Call& call) {
    if (!call.NotNull(colour)) return;
    call.Colour(*colour);
    if (Scene* scene = call.Painting()) PaintColour(*scene, kName, call.Resolve(*colour));
  });
}
constexpr char kLineTypeEntry[] = "CLineType";
constexpr char kLineWidthEntry[] = "CLineWidth";
constexpr char kLineColourEntry[] = "CLineColour";
constexpr char kLineCapEntry[] = "CLineCap";
constexpr char kLineJoinEntry[] = "CLineJoin";
constexpr char kEdgeVisibilityEntry[] = "CEdgeVisibility";
constexpr char kEdgeTypeEntry[] = "CEdgeType";
constexpr char kEdgeWidthEntry[] = "CEdgeWidth";
constexpr char kEdgeColourEntry[] = "CEdgeColour";
constexpr char kEdgeJoinEntry[] = "CEdgeJoin";
constexpr char kFillColourEntry[] = "CFillColour";
constexpr char kAuxiliaryColourEntry[] = "CAuxiliaryColour";
constexpr char kTransparencyEntry[] = "CTransparency";
constexpr char kHatchIndexEntry[] = "CHatchIndex";
constexpr char kPatternIndexEntry[] = "CPatternIndex";
constexpr char kEntry210Entry[] = "CEntry210";
constexpr char kTextPathEntry[] = "CTextPath";
constexpr char kTextColourEntry[] = "CTextColour";

int16_t InteriorStyle(DrawingHandle h, int32_t style) {
  return Entry(h, "CInteriorStyle", Place::Picture, [&](Call& call) {
    call.Int(style);
    if (Scene* scene = call.Painting()) scene->interior = style;
  });
}

int16_t FillReferencePoint(DrawingHandle h, const KitPoint* point) {
  return Entry(h, "CFillReferencePoint", Place::Picture, [&](Call& call) {
    if (!call.NotNull(point)) return;
    call.Point(*point);
    if (Scene* scene = call.Painting()) {
      scene->referenceX = CellValue(point->x);
      scene->referenceY = CellValue(point->y);
    }
  });
}

int16_t HatchStyleDefinition(DrawingHandle h, int32_t index, int32_t count, const KitPoint* directions,
                             const KitCell* periods, const int32_t* offsets, int32_t count2, const int32_t* flags,
                             const uint8_t* layers) {
  return Entry(h, "CHatchStyleDefinition", Place::Picture, [&](Call& call) {
    call.Int(index).Int(count).Int(count2);
    if (!call.CountIn(count, 0, 10) || !call.NotNull(directions) || !call.NotNull(periods) || !call.NotNull(offsets) ||
        !call.NotNull(flags) || !call.NotNull(layers))
      return;
    call.Require(count2 == count, kKitBadArgument, "the two layer counts differ");
    for (int i = 0; i < count; ++i) {
      const uint8_t* layer = layers + 48 * i;
      KitColour colour;
      std::memcpy(colour.bytes, layer + 12, sizeof colour.bytes);
      call.Word("| direction").Point(directions[i]).Word("period").Cell(periods[i]).Word("offset").Int(offsets[i]);
      call.Word("flag").Int(flags[i]).Word("spacing").Int(int32_t(lm::LoadLE32(layer)));
      call.Word("thickness").Int(int32_t(lm::LoadLE32(layer + 4))).Word("type").Int(int32_t(lm::LoadLE32(layer + 8)));
      call.Colour(colour);
    }
  });
}

int16_t PatternRepresentation(DrawingHandle h, int16_t index, int32_t width, int32_t height, int16_t precision,
                              const uint8_t* pixels) {
  return Entry(h, "CPatternRepresentation", Place::Picture, [&](Call& call) {
    call.Int(index).Word(std::to_string(width) + "x" + std::to_string(height)).Word("precision").Int(precision);
    if (!call.CountIn(width, 1, kMostPoints) || !call.CountIn(height, 1, kMostPoints) || !call.NotNull(pixels)) return;
    const size_t size = size_t(width) * size_t(height) * 3;
    call.Digest(pixels, size);
    if (Scene* scene = call.Painting()) {
      // Objects sharing a fill define the same pattern again before each
      // one; keeping the definition they share keeps its cells once in the file.
      std::shared_ptr<const ScenePattern>& slot = scene->patterns[index];
      if (!slot || slot->columns != width || slot->rows != height ||
          !std::equal(slot->cells.begin(), slot->cells.end(), pixels))
        slot = std::make_shared<const ScenePattern>(ScenePattern{width, height, {pixels, pixels + size}});
    }
  });
}

int16_t PatternSize(DrawingHandle h, const KitCell* cells) {
  return Entry(h, "CPatternSize", Place::Picture, [&](Call& call) {
    if (!call.NotNull(cells)) return;
    for (int i = 0; i < 4; ++i) call.Cell(cells[i]);
    // The cells are two vectors: (0, height) and (width, 0).
    if (Scene* scene = call.Painting()) {
      scene->patternHeight = std::fabs(CellValue(cells[1]));
      scene->patternWidth = std::fabs(CellValue(cells[2]));
    }
  });
}

void ColourList(Call& call, int count, const KitColour* colours) {
  for (int i = 0; i < count; ++i) call.Colour(colours[i]);
}

int16_t InterpolatedInterior(DrawingHandle h, const KitPoint* direction, int16_t count, const KitColour* colours,
                             int16_t gradientClass) {
  return Entry(h, "CInterpolatedInterior", Place::Picture, [&](Call& call) {
    if (!call.NotNull(direction)) return;
    call.Points(direction, 2).Word("class").Int(gradientClass).Word("colours").Int(count);
    if (!call.CountIn(count, 1, kMostListEntries) || !call.NotNull(colours)) return;
    ColourList(call, count, colours);
    // A gradient paints as the colour half way along it.
    if (Scene* scene = call.Painting()) scene->fillColour = call.Resolve(colours[count / 2]);
  });
}

int16_t GradientType(DrawingHandle h, int32_t type, double ratio) {
  return Entry(h, "CGradientType", Place::Picture, [&](Call& call) { call.Int(type).Real(ratio); });
}

int16_t GradientStages(DrawingHandle h, int16_t flags, int32_t count, const double* stages, const KitColour* colours) {
  return Entry(h, "CGradientStages", Place::Picture, [&](Call& call) {
    call.Int(flags).Int(count);
    if (!call.CountIn(count, 0, kMostListEntries - 1) || (count > 0 && !call.NotNull(stages)) || !call.NotNull(colours))
      return;
    for (int i = 0; i < count; ++i) call.Real(stages[i]);
    call.Word("colours");
    ColourList(call, count + 1, colours);
    if (Scene* scene = call.Painting()) scene->fillColour = call.Resolve(colours[(count + 1) / 2]);
  });
}

int16_t GradientAngle(DrawingHandle h, int32_t angle) {
  return Entry(h, "CGradientAngle", Place::Picture, [&](Call& call) { call.Int(angle); });
}

int16_t GradientCentre(DrawingHandle h, int32_t x, int32_t y, int32_t flag) {
  return Entry(h, "CGradientCentre", Place::Picture, [&](Call& call) { call.Int(x).Int(y).Int(flag); });
}

int16_t FontName(DrawingHandle h, const uint8_t* record) {
  return Entry(h, "CFontName", Place::Picture, [&](Call& call) {
    if (!call.NotNull(record)) return;
    const uint16_t length = lm::LoadLE16(record);
    if (!call.CountIn(length, 0, 255)) return;
    const std::string name(reinterpret_cast<const char*>(record + 2), length);
    call.Text(name.c_str());
    if (Scene* scene = call.Painting()) scene->font = name;
  });
}

template <const char* kName>
int16_t Real(DrawingHandle h, double value) {
  return Entry(h, kName, Place::Picture, [&](Call& call) {
    call.Real(value);
    if (Scene* scene = call.Painting(); scene != nullptr && std::string_view(kName) == "CCharacterHeight")
      scene->textHeight = value;
  });
}
constexpr char kCharacterHeightEntry[] = "CCharacterHeight";
constexpr char kCharacterExpansionEntry[] = "CCharacterExpansion";
constexpr char kCharacterSpacingEntry[] = "CCharacterSpacing";

int16_t CharacterOrientation(DrawingHandle h, const KitPoint* vectors) {
  return Entry(h, "CCharacterOrientation", Place::Picture, [&](Call& call) {
    if (!call.NotNull(vectors)) return;
    call.Word("up").Point(vectors[0]).Word("base").Point(vectors[1]);
    const double bx = CellValue(vectors[1].x), by = CellValue(vectors[1].y);
    if (Scene* scene = call.Painting(); scene != nullptr && (bx != 0 || by != 0)) scene->textAngle = std::atan2(by, bx);
  });
}

int16_t TextAlignment(DrawingHandle h, uint16_t horizontal, uint16_t vertical, double continuousHorizontal,
                      double continuousVertical) {
  return Entry(h, "CTextAlignment", Place::Picture, [&](Call& call) {
    call.Int(horizontal).Int(vertical).Real(continuousHorizontal).Real(continuousVertical);
  });
}

int16_t TextStyleBit2(DrawingHandle h, int16_t on, const KitColour* colour) {
  return Entry(h, "CTextStyleBit2", Place::Picture, [&](Call& call) {
    call.Int(on);
    if (call.NotNull(colour)) call.Colour(*colour);
  });
}

int16_t TextStyleBit3(DrawingHandle h, int16_t on, int16_t value, const KitColour* colour) {
  return Entry(h, "CTextStyleBit3", Place::Picture, [&](Call& call) {
    call.Int(on).Int(value);
    if (call.NotNull(colour)) call.Colour(*colour);
  });
}

int16_t TextStyleBit4(DrawingHandle h, int16_t on, const KitColour* colour, const KitPoint* offset) {
  return Entry(h, "CTextStyleBit4", Place::Picture, [&](Call& call) {
    call.Int(on);
    if (call.NotNull(colour) && call.NotNull(offset)) call.Colour(*colour).Point(*offset);
  });
}

}  // namespace

void FillElementEntries(ExportTable& table) {
  table.CLine = &PointList<kLineEntry, false>;
  table.CPolygon = &PointList<kPolygonEntry, true>;
  table.C_PolyBezier = &PolyBezier;
  table.CRectangle = &Rectangle;
  table.CRoundRectangle = &RoundRectangle;
  table.CCircle = &Circle;
  table.CEllipse = &Ellipse;
  table.CText = &Text;
  table.CBeginCellArray = &BeginCellArray;
  table.CCellArrayRows = &CellArrayRows;
  table.CEndCellArray = &EndCellArray;
  table.CLineType = &Value<kLineTypeEntry>;
  table.CLineWidth = &Width<kLineWidthEntry>;
  table.CLineColour = &Colour<kLineColourEntry>;
  table.CLineCap = &Value<kLineCapEntry>;
  table.CLineJoin = &Value<kLineJoinEntry>;
  table.CEdgeVisibility = &Value<kEdgeVisibilityEntry>;
  table.CEdgeType = &Value<kEdgeTypeEntry>;
  table.CEdgeWidth = &Width<kEdgeWidthEntry>;
  table.CEdgeColour = &Colour<kEdgeColourEntry>;
  table.CEdgeJoin = &Value<kEdgeJoinEntry>;
  table.CInteriorStyle = &InteriorStyle;
  table.CFillColour = &Colour<kFillColourEntry>;
  table.CAuxiliaryColour = &Colour<kAuxiliaryColourEntry>;
  table.CTransparency = &Value<kTransparencyEntry>;
  table.CFillReferencePoint = &FillReferencePoint;
  table.CHatchIndex = &Value<kHatchIndexEntry>;
  table.CHatchStyleDefinition = &HatchStyleDefinition;
  table.CPatternRepresentation = &PatternRepresentation;
  table.CPatternSize = &PatternSize;
  table.CPatternIndex = &Value<kPatternIndexEntry>;
  table.CInterpolatedInterior = &InterpolatedInterior;
  table.CGradientType = &GradientType;
  table.CGradientStages = &GradientStages;
  table.CGradientAngle = &GradientAngle;
  table.CGradientCentre = &GradientCentre;
  table.CEntry210 = &Value<kEntry210Entry>;
  table.CFontName = &FontName;
  table.CCharacterHeight = &Real<kCharacterHeightEntry>;
  table.CCharacterExpansion = &Real<kCharacterExpansionEntry>;
  table.CCharacterSpacing = &Real<kCharacterSpacingEntry>;
  table.CCharacterOrientation = &CharacterOrientation;
  table.CTextPath = &Value<kTextPathEntry>;
  table.CTextAlignment = &TextAlignment;
  table.CTextColour = &Colour<kTextColourEntry>;
  table.CTextStyleBit2 = &TextStyleBit2;
  table.CTextStyleBit3 = &TextStyleBit3;
  table.CTextStyleBit4 = &TextStyleBit4;
}

}  // namespace filterkit::detail
