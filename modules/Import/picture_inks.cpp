// Pens, dashes, fills, patterns and gradient inks from the picture's
// bundles.
#include <cmath>
#include <cstring>

#include "import_errors.h"
#include "picture.h"
#include "sdk/byte_order.h"
#include "sdk/gradient_records.h"
#include "sdk/services/object_service.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {

namespace {

constexpr double kMinimumMiterLimit = 5.0;

const uint8_t kStandardPatterns[8][8] = {
    {0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00}, {0x08, 0x00, 0x80, 0x00, 0x08, 0x00, 0x80, 0x00},
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, {0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88, 0x00},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}, {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},
};

// Gradient stops in one host block, freed with the holder.
class StopBlock {
 public:
  explicit StopBlock(int32_t count) {
    const uint64_t size = uint64_t(count) * sizeof(GradientStop);
    if (count <= 0 || size > UINT32_MAX || Host().NewMemBlock(&block_, uint32_t(size)) != 0 || block_ == nullptr) {
      throw LmBadAllocException();
    }
    std::memset(block_, 0, size_t(size));
  }
  ~StopBlock() { Host().FreeMemBlock(block_); }
  StopBlock(const StopBlock&) = delete;
  StopBlock& operator=(const StopBlock&) = delete;
  GradientStop* stops() const { return static_cast<GradientStop*>(block_); }

 private:
  MemBlock block_ = nullptr;
};

void SetStop(GradientStop& stop, int32_t position, const CColorDef& colour) {
  stop.position = position;
  colour.ToColorRecord(stop.color);
}

void GeometryToFixed(const DRect& points, Fixed out[4]) {
  out[0] = TruncToFixed(points.left);
  out[1] = TruncToFixed(points.top);
  out[2] = TruncToFixed(points.right);
  out[3] = TruncToFixed(points.bottom);
}

// The flattened form of `object` behind a tile header; null when the host
// cannot flatten it or memory runs out.
MemBlock MakeTile(ObjectRef object, Fixed value, Fixed length, uint8_t optionByte) {
  ObjectSuite* objects = Suites().object;
  void* flattened = nullptr;
  if (objects == nullptr || objects->FlattenObject == nullptr || objects->FlattenObject(&flattened, object, 1) != 0 ||
      flattened == nullptr) {
    return nullptr;
  }
  HostProcs& host = Host();
  const uint32_t size = host.GetBlockSize(flattened);
  MemBlock tile = nullptr;
  if (size > UINT32_MAX - kPatternTileHeaderSize || host.NewMemBlock(&tile, kPatternTileHeaderSize + size) != 0 ||
      tile == nullptr) {
    host.FreeMemBlock(flattened);
    return nullptr;
  }
  auto* bytes = static_cast<uint8_t*>(tile);
  std::memset(bytes, 0, kPatternTileHeaderSize);
  StoreLE32(bytes + 8, uint32_t(value));
  StoreLE32(bytes + 12, uint32_t(length));
  StoreLE32(bytes + 16, uint32_t(100 << 16));
  StoreLE32(bytes + 20, size);
  StoreLE32(bytes + 28, 1);
  bytes[32] = optionByte;
  host.MoveBytes(flattened, bytes + kPatternTileHeaderSize, size);
  host.FreeMemBlock(flattened);
  return tile;
}

}  // namespace

DashRecord MakeDashRecord(int32_t lineType) {
  DashRecord dash{};
  dash.scale = 0x10000;
  auto set = [&dash](std::initializer_list<int32_t> lengths) {
    dash.count = int32_t(lengths.size());
    int32_t i = 0;
    for (int32_t length : lengths) dash.lengths[i++] = length * 0x10000;
  };
  switch (lineType) {
    case 2: set({6, 4}); break;
    case 3: set({2, 4}); break;
    case 4: set({6, 4, 2, 4}); break;
    case 5: set({6, 4, 2, 4, 2, 4}); break;
    case -1: set({2, 4, 2, 8}); break;
    case -2: set({8, 2}); break;
    case -3: set({6, 4, 6, 4, 2, 4}); break;
    default: break;
  }
  return dash;
}

const uint8_t* GetStandardPattern(int32_t patternIndex) {
  return patternIndex >= 1 && patternIndex <= 8 ? kStandardPatterns[patternIndex - 1] : nullptr;
}

DRect GradientGeometry(const GradientDescription& gradient) {
  const int32_t theta = (540 - gradient.angle / 10) % 360;
  const DPoint centre(gradient.centreX / 50.0 - 0.5, gradient.centreY / 50.0 - 0.5);
  DRect r;
  switch (gradient.kind) {
    case 1: {
      const double phi = (180 + theta) * kPi / 180.0;
      r.left = centre.x;
      r.top = centre.y;
      r.right = centre.x - std::sin(phi);
      r.bottom = centre.y + std::cos(phi);
      break;
    }
    case 2: {
      const double phi = theta * kPi / 180.0;
      const double s = std::sin(phi), c = std::cos(phi);
      // (0, 0.5) turned by phi about the origin.
      r.left = 0.5;
      r.top = 0.5;
      r.right = 0.5 + (c * 0.0 - s * 0.5);
      r.bottom = 0.5 + (s * 0.0 + c * 0.5);
      break;
    }
    case 4:
    case 5:
      r.left = r.right = centre.x;
      r.top = r.bottom = centre.y;
      break;
    default:
      r.left = 0.0;
      r.top = 0.5;
      r.right = 1.0;
      r.bottom = 0.5;
      break;
  }
  return r;
}

StrokeRecord CPicture::MakeStrokeRecord(double width) const {
  StrokeRecord stroke{};
  stroke.width = width == 0.0 ? 1 : TruncToFixed(width);
  stroke.height = stroke.width;
  stroke.miterLimit = TruncToFixed(miterLimit < kMinimumMiterLimit ? kMinimumMiterLimit : miterLimit);
  const int32_t cap = capJoinWords[1], join = capJoinWords[3];
  stroke.cap = cap == 0 ? kCapButt : (cap == 2 ? kCapSquare : kCapRound);
  stroke.join = join == 1 ? kJoinRound : (join == 2 ? kJoinBevel : kJoinMiter);
  return stroke;
}

void CPicture::ApplyAttributes(obj::CObjBase& builder, int32_t kind) {
  switch (kind) {
    case kApplyLine: ApplyPen(builder, lineBundles[0]); break;
    case kApplyEdge: ApplyEdge(builder, edgeBundles[0]); break;
    case kApplyFill: ApplyFill(builder, fillBundles[0]); break;
    case kApplyEdgeAndFill: ApplyEdgeAndFill(builder, edgeBundles[0], fillBundles[0]); break;
    case kApplyText: LayoutText(textDef); break;  // its colours came with its runs
    default: break;
  }
}

void CPicture::ApplyPen(obj::CObjBase& builder, const LineBundle& bundle) {
  ColorRecord colour{};
  bundle.colour.ToColorRecord(colour);
  builder.SetPenInkData(kInkSolid, &colour, sizeof colour, "");
  const StrokeRecord stroke = MakeStrokeRecord(bundle.width);
  builder.SetStrokeData(kStrokePlain, &stroke, sizeof stroke);
  if (bundle.type != 1) {
    const DashRecord dash = MakeDashRecord(bundle.type);
    if (dash.count > 0) builder.SetDash(&dash);
  }
}

void CPicture::ApplyEdge(obj::CObjBase& builder, const EdgeBundle& bundle) {
  if (bundle.visibility != 0) ApplyPen(builder, LineBundle{bundle.type, bundle.width, bundle.colour});
}

void CPicture::ApplyEdgeAndFill(obj::CObjBase& builder, const EdgeBundle& edge, const FillBundle& fill) {
  if (fill.interiorStyle != kInteriorHollow) ApplyEdge(builder, edge);
  ApplyFill(builder, fill);
}

void CPicture::ApplyFill(obj::CObjBase& builder, const FillBundle& fill) {
  switch (fill.interiorStyle) {
    case kInteriorHollow: {
      LineBundle outline = lineBundles[0];
      outline.type = 1;
      outline.colour = fill.colour;
      ApplyPen(builder, outline);
      builder.SetFillInkData(0, nullptr, 0, "");
      break;
    }
    case kInteriorSolid: {
      ColorRecord colour{};
      fill.colour.ToColorRecord(colour);
      builder.SetFillInkData(kInkSolid, &colour, sizeof colour, "");
      break;
    }
    case kInteriorPattern: {
      if (MemBlock tile = MakeBitmapPatternTile(fill)) {
        builder.SetFillInkData(kInkTextureRender, tile, Host().GetBlockSize(tile), "");
        Host().FreeMemBlock(tile);
        break;
      }
      const uint8_t* rows = GetStandardPattern(fill.patternIndex);
      if (rows == nullptr) break;
      const RGBColor16 fore = fill.colour.ToRGBColor16();
      const RGBColor16 back = colourTable.FindOrAdd(0).ToRGBColor16();
      Host().SetObjectBitPattern(builder.object, rows, 8, 8, &fore, &back, 8, 1, 1);
      break;
    }
    case kInteriorEmpty: builder.SetFillInkData(0, nullptr, 0, ""); break;
    case kInteriorSegmentPattern:
      if (MemBlock tile = MakeSegmentPatternTile(fill)) {
        if (const uint32_t kind = SegmentPatternInkKind(fill)) {
          builder.SetFillInkData(kind, tile, Host().GetBlockSize(tile), "");
        }
        Host().FreeMemBlock(tile);
      }
      break;
    case kInteriorInterpolated: {
      FixedRect bounds{};
      builder.GetBounds(&bounds);
      builder.SetFillInk(MakeInterpolatedInk(DRect(bounds), interpolated));
      break;
    }
    case kInteriorGradient: builder.SetFillInk(MakeGradientInk(gradient)); break;
    default: break;  // hatches: nothing
  }
}

InkRef CPicture::MakeGradientInk(const GradientDescription& description) const {
  GradientSuite* suite = Suites().gradient;
  if (suite == nullptr || suite->NewGradientInk == nullptr) return 0;
  Fixed geometry[4];
  GeometryToFixed(GradientGeometry(description), geometry);
  const int32_t n = std::max(description.stopCount, 0) + 1;
  StopBlock entries(n);
  const CColorDef black;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t position = i == 0 ? 0
                                    : (size_t(i - 1) < description.stopPositions.size()
                                           ? int32_t(description.stopPositions[size_t(i - 1)] * 100.0)
                                           : 100);
    SetStop(entries.stops()[i], position,
            size_t(i) < description.stopColours.size() ? description.stopColours[size_t(i)] : black);
  }
  return suite->NewGradientInk(entries.stops(), n, description.kind, geometry, uint32_t(description.variant));
}

InkRef CPicture::MakeInterpolatedInk(const DRect& bounds, const InterpolatedInterior& interior) const {
  GradientSuite* suite = Suites().gradient;
  if (suite == nullptr || suite->NewGradientInk == nullptr) return 0;
  DRect points;
  if (interior.kind == 2) {
    points.left = interior.first.x;
    points.top = interior.first.y;
    points.right = interior.second.x;
    points.bottom = interior.second.y;
  } else {
    const double w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    points.left = points.right = w != 0.0 ? (interior.first.x - bounds.left) / w : 0.0;
    points.top = points.bottom = h != 0.0 ? (interior.first.y - bounds.top) / h : 0.0;
  }
  Fixed geometry[4];
  GeometryToFixed(points, geometry);
  StopBlock entries(2);
  const CColorDef black;
  SetStop(entries.stops()[0], 0, interior.colours.size() > 0 ? interior.colours[0] : black);
  SetStop(entries.stops()[1], 100, interior.colours.size() > 1 ? interior.colours[1] : black);
  return suite->NewGradientInk(entries.stops(), 2, interior.kind, geometry, 0);
}

const SegmentEntry* CPicture::PatternSegment(const FillBundle& fill) const {
  const auto definition = patternDefinitions.find(fill.patternIndex);
  if (definition == patternDefinitions.end() || segmentMap == nullptr) return nullptr;
  const auto segment = segmentMap->find(definition->second.segmentId);
  return segment == segmentMap->end() || segment->second.builder.object == -1 ? nullptr : &segment->second;
}

MemBlock CPicture::MakeBitmapPatternTile(const FillBundle& fill) {
  const auto entry = patternTable.find(fill.patternIndex);
  if (entry == patternTable.end()) return nullptr;
  const PatternEntry& pattern = entry->second;
  const DPoint p(0, 0);
  DPoint r(pattern.columns, 0), q(pattern.columns, pattern.rows);
  if (!(fill.heightVector == DPoint()) && !(fill.widthVector == DPoint())) {
    r = p + fill.widthVector;
    q = r + fill.heightVector;
  }
  CImageCellArray cells(p, q, r, AxisRecord{});
  cells.Init(pattern.rows, pattern.columns, 3, pattern.precision, 1, 1);
  try {
    cells.CreateImage(colourTable, auxiliaryColour, fill.colour, true);
    cells.WritePixels(pattern.cells.data(), pattern.cells.size());
  } catch (...) {
    cells.paint.Release(true);
    throw;
  }
  cells.ApplyTransform();
  if (cells.paint.object == -1) return nullptr;
  MemBlock tile = MakeTile(cells.paint.object, 0, 0, 0);
  cells.paint.Release(true);
  return tile;
}

MemBlock CPicture::MakeSegmentPatternTile(const FillBundle& fill) {
  const SegmentEntry* segment = PatternSegment(fill);
  GroupSuite* groups = Suites().group;
  if (segment == nullptr || groups == nullptr) return nullptr;
  DRect rect = segment->rect;
  if (rect.right < rect.left) std::swap(rect.left, rect.right);
  if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
  FixedRect frame{};
  rect.ToFixed(frame);
  // The segment's drawing on a background of colour 0, clipped to its rectangle.
  obj::CObjBase background(&frame), clip(&frame);
  obj::CObjBase drawing = obj::WrapObject(Host().DuplicateObject(segment->builder.object));
  ColorRecord colour{};
  colourTable.FindOrAdd(0).ToColorRecord(colour);
  background.SetFillInkData(kInkSolid, &colour, sizeof colour, "");
  obj::CObjBase tileGroup = obj::WrapObject(groups->NewGroup());
  if (tileGroup.object == -1 || drawing.object == -1) {
    for (obj::CObjBase* part : {&background, &clip, &drawing, &tileGroup}) part->Release(true);
    return nullptr;
  }
  for (const obj::CObjBase* part : {&clip, &background, &drawing})
    groups->InsertChild(tileGroup.object, part->object, -1);
  Host().SetObjectFlags(tileGroup.object, kObjectClipGroup, 1);
  tileGroup.RecalcBounds(false);

  const double dx = mapping[2], dy = -mapping[3];
  const DPoint width(dx * fill.widthVector.x, dy * fill.widthVector.y);
  const DPoint height(dx * fill.heightVector.x, dy * fill.heightVector.y);
  const DPoint p = fill.referencePoint, r = p + width, q = r + height;
  const gdp::CParallelogram cell(p, q, r, AxisRecord{});
  DRect cellRect = cell;
  if (cellRect.right < cellRect.left) std::swap(cellRect.left, cellRect.right);
  if (cellRect.bottom < cellRect.top) std::swap(cellRect.top, cellRect.bottom);
  FixedRect cellFrame{};
  cellRect.ToFixed(cellFrame);
  if (Suites().object != nullptr) Suites().object->SetObjectBoundsRect(tileGroup.object, &cellFrame);
  FixedPoint origin{};
  fill.referencePoint.ToFixed(origin);
  tileGroup.SetTransform(origin, origin, cell.rotationSine, cell.rotationCosine, cell.ShearFactor(), 0.0, false);

  MemBlock tile = MakeTile(tileGroup.object, TruncToFixed(patternFillOptions.optionValue),
                           TruncToFixed(patternFillOptions.optionDouble), uint8_t(patternFillOptions.optionByte));
  tileGroup.Release(true);
  return tile;
}

uint32_t CPicture::SegmentPatternInkKind(const FillBundle& fill) const {
  const SegmentEntry* segment = PatternSegment(fill);
  if (segment == nullptr) return 0;
  const obj::CObjBase& builder = segment->builder;
  uint32_t kind = kInkVectorFill;
  if (builder.GetChildCount() == -1) {
    int32_t isPaint = 0;
    PaintObjectSuite* paint = Suites().paintObject;
    if (paint != nullptr && paint->IsPaintObject(builder.object, &isPaint) == 0 && isPaint != 0) kind = kInkTexture;
  }
  return CToolGate().FindTool(kind) == -1 ? 0 : kind;
}

void CPicture::FillFigure() {
  obj::CObjBase& result = figure.result;
  ApplyAttributes(result, kApplyFill);
  if (fillBundles[0].interiorStyle == kInteriorHollow && figure.pieces.object != -1) figure.pieces.Release(true);
}

void CPicture::AddFigure(obj::CObjBase& group, bool fill) {
  if (fill) FillFigure();
  if (figure.pieces.object != -1) group.AddChild(figure.pieces, -1);
  if (figure.result.object != -1) group.AddChild(figure.result, -1);
}

}  // namespace lm::import
