// The drawing state of one page or segment of a graphics stream: the
// picture description and controls, the attribute bundles, colour and
// pattern tables, gradients, the coordinate mapping, the layers the import
// opens, clip regions, figure and group stacks and the image being
// assembled. Finished objects get their pen and fill from the bundles and
// are placed through AddObject.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "color_def.h"
#include "figure.h"
#include "geometry.h"
#include "host_objects.h"
#include "image_cell_array.h"
#include "sdk/draw_port.h"
#include "sdk/text_records.h"
#include "text_def.h"

namespace lm::import {

struct CPictureDesc {
  int32_t colourSelectionMode = -1;
  int32_t lineWidthMode = 1;
  int32_t markerSizeMode = 1;
  int32_t edgeWidthMode = 1;
  DRect frame;
  DRect secondRect;
  int32_t unitKind = -1;
  double unitSize = 0.0;
  int32_t viewportMapping[3] = {-1, -1, -1};
};

struct CControlAtt {
  CColorDef auxiliaryColour;
  uint8_t transparency = 0;
  uint8_t opacity = 255;  // of the objects drawn next: 255 opaque
  int16_t blendMode = 1;  // of the images drawn next: a paint object's blend mode
  bool evenOdd = false;   // the areas filled next are filled by the even-odd rule
  int32_t clipFlag = 1;
  double miterLimit = 0.0;
};

struct LineBundle {
  int32_t type = 1;
  double width = 0.0;
  CColorDef colour;
};

struct MarkerBundle {
  int32_t type = -1;
  double size = 0.0;
  CColorDef colour;
};

struct EdgeBundle {
  int32_t type = 1;
  double width = 0.0;
  CColorDef colour;
  uint8_t visibility = 0;
  uint8_t second = 0;
};

enum InteriorStyle : int32_t {
  kInteriorHollow = 0,
  kInteriorSolid = 1,
  kInteriorPattern = 2,
  kInteriorHatch = 3,
  kInteriorEmpty = 4,
  kInteriorSegmentPattern = 5,
  kInteriorInterpolated = 6,
  kInteriorGradient = 7,
};

struct FillBundle {
  int32_t interiorStyle = kInteriorHollow;
  CColorDef colour;
  int32_t hatchIndex = -1;
  int32_t patternIndex = 0;
  DPoint widthVector;
  DPoint heightVector;
  DPoint referencePoint;
};

struct TextBundle {
  int32_t fontIndex = 0;
  int32_t precision = -1;
  double spacing = 0.0;
  double expansion = 0.0;
  CColorDef colour;
};

// Attribute codes of the setters.
enum AttributeCode : int32_t {
  kAttrLineIndex = 0,
  kAttrLineType = 1,
  kAttrLineWidth = 2,
  kAttrLineColour = 3,
  kAttrEdgeType = 4,
  kAttrEdgeWidth = 5,
  kAttrEdgeColour = 6,
  kAttrEdgeVisibility = 7,
  kAttrMarkerType = 8,
  kAttrMarkerSize = 9,
  kAttrMarkerColour = 10,
  kAttrInteriorStyle = 11,
  kAttrFillColour = 12,
  kAttrHatchIndex = 13,
  kAttrPatternIndex = 14,
  kAttrReferencePoint = 15,
  kAttrFontIndex = 16,
  kAttrTextPrecision = 17,
  kAttrCharacterSpacing = 18,
  kAttrCharacterExpansion = 19,
  kAttrTextColour = 20,
  kAttrAll = 21,
};

// A segment pattern: the segment that draws it and two points.
struct PatternDefinition {
  int32_t segmentId = 0;
  DPoint first;
  DPoint second;
};

// A bitmap pattern: its cells, rows of PaddedRowBytes(columns, precision).
struct PatternEntry {
  uint32_t rows = 0;
  uint32_t columns = 0;
  int32_t precision = 1;
  std::vector<uint8_t> cells;
};

struct PatternFillOptions {
  int32_t optionByte = 0;
  int32_t optionValue = 0;
  uint8_t firstFlag = 0;
  uint8_t secondFlag = 0;
  int32_t optionWord = 0;
  double optionDouble = 0.0;
  double firstLength = 0.0;
  double secondLength = 0.0;
};

struct GradientDescription {
  int32_t centreFlag = 0;
  int32_t centreX = 50;
  int32_t centreY = 50;
  int32_t value = 0;
  int32_t angle = 0;  // tenths of a degree
  int32_t stopHeader = 0;
  int32_t stopCount = 0;
  std::vector<double> stopPositions;
  std::vector<CColorDef> stopColours;
  int32_t kind = 0;
  int32_t parameters[2] = {0, 0};
  int32_t variant = 0;
};

struct InterpolatedInterior {
  DPoint first;
  DPoint second;
  int32_t kind = 0;
  std::vector<CColorDef> colours = std::vector<CColorDef>(2);
};

struct CAttributes {
  std::map<int32_t, LineBundle> lineBundles;
  int32_t lineIndex = 0;
  std::map<int32_t, MarkerBundle> markerBundles;
  int32_t markerIndex = 0;
  std::map<int32_t, EdgeBundle> edgeBundles;
  int32_t edgeIndex = 0;
  std::map<int32_t, FillBundle> fillBundles;
  int32_t fillIndex = 0;
  int32_t textIndex = 0;
  std::map<int32_t, TextBundle> textBundles;
  PictureTextState textState;
  std::map<int32_t, PatternDefinition> patternDefinitions;
  PatternFillOptions patternFillOptions;
  std::map<int32_t, PatternEntry> patternTable;
  ColorTable colourTable;
  // The second is the line cap and the fourth the line join, the eighth the
  // edge join; -1 until set.
  int32_t capJoinWords[10] = {0, -1, 0, -1, 0, 0, 0, -1, 0, 0};
  GradientDescription gradient;
  InterpolatedInterior interpolated;
};

// A segment the stream has defined: whether it was begun inside a picture,
// the object it built, its name and its rectangle (two mapped corners).
// The host objects it collected go only when the stream reader drops it.
struct SegmentEntry {
  int32_t nested = 0;
  obj::CObjBase builder;
  std::string name;
  DRect rect;
};
using SegmentMap = std::map<int32_t, SegmentEntry>;

struct LayerBuilder {
  obj::CObjBase group;  // unused by this host: objects go onto the layer itself
  int32_t index = 0;    // the host layer's index on the page, from 1
  int32_t objectCount = 0;
};

struct ClipRegion {
  CFigure figure{false, true};
  int32_t mode = 0;
  uint8_t keep = 0;
};

class CGroupDef {
 public:
  virtual ~CGroupDef() = default;
  obj::CObjBase& GetBuilder() { return builder; }
  obj::CObjBase builder;
  DRect rect;
};

// Attribute kinds with which a finished object is handed over.
enum AttributeKind : int32_t {
  kApplyNone = 0,
  kApplyLine = 1,
  kApplyEdge = 2,
  kApplyFill = 3,
  kApplyEdgeAndFill = 4,
  kApplyText = 5,
  kApplyImage = 6,
};

class CPicture : public CPictureDesc, public CControlAtt, public CAttributes {
 public:
  explicit CPicture(SegmentMap* segments = nullptr);
  // A nested picture: the parent's description, controls, attributes,
  // mapping and segment map; no layers, regions, groups or image.
  CPicture(const CPicture& parent);
  CPicture& operator=(const CPicture&) = delete;
  virtual ~CPicture();

  void SetLineAttribute(const LineBundle& value, int32_t code, int32_t index);
  void SetMarkerAttribute(const MarkerBundle& value, int32_t code, int32_t index);
  void SetEdgeAttribute(const EdgeBundle& value, int32_t code, int32_t index);
  void SetFillAttribute(const FillBundle& value, int32_t code, int32_t index);
  void SetTextAttribute(const TextBundle& value, int32_t code, int32_t index);
  void GetLineBundle(LineBundle& out) { out = lineBundles[0]; }
  void GetEdgeBundle(EdgeBundle& out) { out = edgeBundles[0]; }
  void GetFillBundle(FillBundle& out) { out = fillBundles[0]; }
  void GetTextBundle(TextBundle& out) { out = textBundles[0]; }
  void SetPatternDefinition(const PatternDefinition& definition, int32_t key) { patternDefinitions[key] = definition; }

  void BeginLayer(int32_t layerId, const char* name, bool guideLayer);
  void EndLayer();
  void SetLayerOptions(uint32_t bits);

  void AddObject(obj::CObjBase& builder);
  void FillEvenOdd(ObjectRef object);
  // Gives a placed-to-be object that is not opaque a transparency object of
  // its opacity's grey over its bounds (its stroke included).
  void SeeThrough(const obj::CObjBase& builder);
  // An image that is not opaque takes the opacity as its paint object's own,
  // which its blend mode and mask compose with; false for other objects.
  bool OwnOpacity(const obj::CObjBase& builder) const;
  // The object itself, or a clip group of it and copies of the regions
  // that do not hold it (only a rectangle region holds what lies inside
  // its bounds); `flag` 0 when a region holds it whole and none clips it.
  obj::CObjBase ClipToRegions(obj::CObjBase& builder, uint8_t& flag);

  // Pens, fills and inks from the bundles (entry 0 of each).
  void ApplyAttributes(obj::CObjBase& builder, int32_t kind);
  void ApplyPen(obj::CObjBase& builder, const LineBundle& bundle);
  void ApplyEdge(obj::CObjBase& builder, const EdgeBundle& bundle);
  void ApplyEdgeAndFill(obj::CObjBase& builder, const EdgeBundle& edge, const FillBundle& fill);
  void ApplyFill(obj::CObjBase& builder, const FillBundle& fill);
  StrokeRecord MakeStrokeRecord(double width) const;
  InkRef MakeGradientInk(const GradientDescription& gradient) const;
  InkRef MakeInterpolatedInk(const DRect& bounds, const InterpolatedInterior& interior) const;
  // Pattern tiles: a 36-byte header and the flattened object that draws the
  // pattern, in a host block the caller frees; null when there is none.
  MemBlock MakeBitmapPatternTile(const FillBundle& fill);
  MemBlock MakeSegmentPatternTile(const FillBundle& fill);
  // The ink kind of a segment pattern's tile, 0 when none can draw it.
  uint32_t SegmentPatternInkKind(const FillBundle& fill) const;
  // The text output (text_style.cpp): the 60-byte style of the next run
  // and the paragraph record of the next paragraph; the bullet of the
  // current paragraph (1 when one was inserted); the layout and placement
  // of the finished text object, whole or framed.
  TextStyle MakeTextStyle(const TextBundle& bundle, CTextDef& text);
  ParagraphFormat MakeParagraphRecord(const CTextDef& text) const;
  uint8_t InsertBullet(obj::CTextObj& builder, const TextBundle& bundle, CTextDef& text);
  void LayoutText(CTextDef& text);
  void LayoutFramedText(CTextDef& text);
  void FillFigure();
  void AddFigure(obj::CObjBase& group, bool fill);

  // Scale x, scale y, direction x, direction y, origin x, origin y.
  double mapping[6] = {1.0, 1.0, 1.0, 1.0, 0.0, 32767.0};
  SegmentMap* segmentMap = nullptr;
  int32_t layerCount = 0;
  std::map<int32_t, std::unique_ptr<LayerBuilder>> layerMap;
  std::deque<LayerBuilder*> layerStack;
  std::deque<int32_t> clipRegionStack;
  std::map<int32_t, std::unique_ptr<ClipRegion>> clipRegions;
  CFigure figure{true, true};
  std::deque<CGroupDef> groupStack;
  uint8_t guideLayerFlag = 0;
  // When set, what the picture would place on a layer joins this object
  // instead, and no layer is made.
  obj::CObjBase* collector = nullptr;
  std::unique_ptr<CImageCellArray> currentImage;
  // The opacity of the next image's cells, a byte each, when one was given.
  struct Transparency {
    int32_t columns = 0, rows = 0;
    std::vector<uint8_t> opacity;
  } nextImageTransparency;
  CTextDef textDef;

 private:
  double ScaledWidth(double width, bool cadMinimum) const;
  const SegmentEntry* PatternSegment(const FillBundle& fill) const;
  void PlaceOnLayer(LayerBuilder& layer, obj::CObjBase& object);
};

// A dash for a line type: 1.0, the count, then the lengths; count 0 for a
// solid type.
DashRecord MakeDashRecord(int32_t lineType);
// The 8 x 8 rows of a standard pattern (index 1 to 8), null for others.
const uint8_t* GetStandardPattern(int32_t patternIndex);
// The tile header before a flattened pattern object.
inline constexpr uint32_t kPatternTileHeaderSize = 36;

// The two points of a gradient in the object's unit square.
DRect GradientGeometry(const GradientDescription& gradient);

}  // namespace lm::import
