#include "picture.h"

#include <algorithm>
#include <cmath>

#include "import_errors.h"
#include "import_ids.h"
#include "import_status.h"
#include "sdk/services/object_attribute_service.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {

namespace {

// Widths below this are hairlines; a drawing format's become 0.25 points.
constexpr double kHairline = 0.02;
constexpr double kCadHairlineWidth = 0.25;

[[noreturn]] void ThrowLayerFailure() { throw CToolErrException(-1, kMessageNoMemory); }

PageSuite& PicturePages() {
  if (Suites().page == nullptr) ThrowLayerFailure();
  return *Suites().page;
}

// An unplaced clip group: `path` first, clipping `target`.
ObjectRef MakeClipGroup(ObjectRef path, ObjectRef target) {
  GroupSuite* groups = Suites().group;
  if (groups == nullptr) return -1;
  const ObjectRef group = groups->NewGroup();
  if (group == -1) return -1;
  if (groups->InsertChild(group, path, -1) != 0 || groups->InsertChild(group, target, -1) != 0) {
    groups->DissolveGroup(group);
    return -1;
  }
  Host().SetObjectFlags(group, kObjectClipGroup, 1);
  return group;
}

// Where an object draws: a text object's bounds are its frame, which holds
// only its first baseline's top, so its laid-out lines are taken, widened
// by half a line for glyphs that reach past their advances (an italic's
// overhang); a group's members are taken each.
FixedRect DrawnBounds(ObjectRef object) {
  HostProcs& host = Host();
  FixedRect bounds{};
  const int32_t kind = host.GetObjectKind(object);
  if (kind == kObjectText && host.GetTextObjectBounds(object, &bounds) == 0) {
    const Fixed reach = (bounds.bottom - bounds.top) / 2;
    return {bounds.top - reach, bounds.left - reach, bounds.bottom + reach, bounds.right + reach};
  }
  host.GetObjectBoundsRect(&bounds, object);
  if (kind != kObjectGroup) return bounds;
  const int32_t count = host.CountMemberObjects(object);
  for (int32_t i = 0; i < count; ++i) {
    const FixedRect member = DrawnBounds(host.GetMemberObject(object, i));
    bounds = {std::min(bounds.top, member.top), std::min(bounds.left, member.left),
              std::max(bounds.bottom, member.bottom), std::max(bounds.right, member.right)};
  }
  return bounds;
}

}  // namespace

CPicture::CPicture(SegmentMap* segments) : segmentMap(segments) { colourTable[0] = RgbColor(255, 255, 255); }

CPicture::CPicture(const CPicture& parent)
    : CPictureDesc(parent),
      CControlAtt(parent),
      CAttributes(parent),
      segmentMap(parent.segmentMap),
      textDef(parent.textDef) {
  std::copy(std::begin(parent.mapping), std::end(parent.mapping), std::begin(mapping));
}

CPicture::~CPicture() {
  for (auto& [id, region] : clipRegions) region->figure.Reset(region->keep == 0);
}

double CPicture::ScaledWidth(double width, bool cadMinimum) const {
  double scaled = width * std::min(mapping[0], mapping[1]);
  if (cadMinimum && scaled < kHairline && IsCadImport()) scaled = kCadHairlineWidth;
  return scaled;
}

void CPicture::SetLineAttribute(const LineBundle& value, int32_t code, int32_t index) {
  lineBundles[index];
  LineBundle& b = lineBundles[0];
  switch (code) {
    case kAttrLineIndex: lineIndex = index; break;
    case kAttrLineType: b.type = value.type; break;
    case kAttrLineWidth: b.width = ScaledWidth(value.width, true); break;
    case kAttrLineColour: b.colour = value.colour; break;
    case kAttrAll: b = value; break;
    default: break;
  }
}

void CPicture::SetMarkerAttribute(const MarkerBundle& value, int32_t code, int32_t index) {
  markerBundles[index];
  MarkerBundle& b = markerBundles[0];
  switch (code) {
    case kAttrLineIndex: markerIndex = index; break;
    case kAttrMarkerType: b.type = value.type; break;
    case kAttrMarkerSize: b.size = ScaledWidth(value.size, false); break;
    case kAttrMarkerColour: b.colour = value.colour; break;
    case kAttrAll: b = value; break;
    default: break;
  }
}

void CPicture::SetEdgeAttribute(const EdgeBundle& value, int32_t code, int32_t index) {
  edgeBundles[index];
  EdgeBundle& b = edgeBundles[0];
  switch (code) {
    case kAttrLineIndex: edgeIndex = index; break;
    case kAttrEdgeType: b.type = value.type; break;
    case kAttrEdgeWidth: b.width = ScaledWidth(value.width, true); break;
    case kAttrEdgeColour: b.colour = value.colour; break;
    case kAttrEdgeVisibility: b.visibility = value.visibility; break;
    case kAttrAll: b = value; break;
    default: break;
  }
}

void CPicture::SetFillAttribute(const FillBundle& value, int32_t code, int32_t index) {
  fillBundles[index];
  FillBundle& b = fillBundles[0];
  switch (code) {
    case kAttrLineIndex: fillIndex = index; break;
    case kAttrInteriorStyle: b.interiorStyle = value.interiorStyle; break;
    case kAttrFillColour: b.colour = value.colour; break;
    case kAttrHatchIndex: b.hatchIndex = value.hatchIndex; break;
    case kAttrPatternIndex: b.patternIndex = value.patternIndex; break;
    case kAttrReferencePoint: b.referencePoint = value.referencePoint; break;
    case kAttrAll: b = value; break;
    default: break;
  }
}

void CPicture::SetTextAttribute(const TextBundle& value, int32_t code, int32_t index) {
  textBundles[index];
  TextBundle& b = textBundles[0];
  switch (code) {
    case kAttrLineIndex: textIndex = index; break;
    case kAttrFontIndex: b.fontIndex = value.fontIndex; break;
    case kAttrTextPrecision: b.precision = value.precision; break;
    case kAttrCharacterSpacing: b.spacing = value.spacing; break;
    case kAttrCharacterExpansion: b.expansion = value.expansion; break;
    case kAttrTextColour: b.colour = value.colour; break;
    case kAttrAll: b = value; break;
    default: break;
  }
}

// The first layer of a picture never takes over a layer that holds the
// user's objects: an empty top layer of the page is used, otherwise a new
// layer goes on top. Later layers are found by id or added on top.
void CPicture::BeginLayer(int32_t layerId, const char* name, bool guideLayer) {
  PageSuite& pages = PicturePages();
  const PageRef page = pages.GetCurrentPage();
  const bool named = name != nullptr && name[0] != '\0';
  LayerBuilder* builder = nullptr;
  LayerRef layer = -1;
  if (auto found = layerMap.find(layerId); found != layerMap.end()) {
    builder = found->second.get();
    layer = pages.GetLayerByIndex(page, builder->index);
    if (layer == -1) ThrowLayerFailure();
  } else {
    const int32_t n = pages.GetLayerCount(page);
    if (n < 0) ThrowLayerFailure();
    auto made = std::make_unique<LayerBuilder>();
    if (guideLayer) {
      for (int32_t i = 1; i <= n && layer == -1; ++i) {
        const LayerRef candidate = pages.GetLayerByIndex(page, i);
        if (pages.IsLayerSpecial(candidate) == 1) {
          layer = candidate;
          made->index = i;
        }
      }
    } else if (layerCount == 0 && n > 0 && pages.GetObjectCount(layer = pages.GetLayerByIndex(page, n)) == 0) {
      made->index = n;
    } else {
      layer = pages.InsertLayer(named ? name : "", n + 1);
      made->index = n + 1;
    }
    ++layerCount;
    if (layer == -1) ThrowLayerFailure();
    builder = made.get();
    layerMap[layerId] = std::move(made);
  }
  if (pages.SetCurrentLayer(layer) != 0) ThrowLayerFailure();
  layerStack.push_back(builder);
  if (named && pages.SetLayerName(layer, name) != 0) ThrowLayerFailure();
}

void CPicture::EndLayer() {
  if (layerStack.empty()) return;
  layerStack.pop_back();
  if (layerStack.empty() || Suites().page == nullptr) return;
  PageSuite& pages = *Suites().page;
  const LayerRef layer = pages.GetLayerByIndex(pages.GetCurrentPage(), layerStack.back()->index);
  if (layer != -1) pages.SetCurrentLayer(layer);
}

void CPicture::SetLayerOptions(uint32_t bits) {
  if (layerStack.empty() || layerStack.back() == nullptr || Suites().page == nullptr) return;
  PageSuite& pages = *Suites().page;
  const PageRef page = pages.GetCurrentPage();
  const int32_t index = layerStack.back()->index;
  if (index == 0 || index > pages.GetLayerCount(page)) return;
  const LayerRef layer = pages.GetLayerByIndex(page, index);
  pages.SetLayerVisible(page, layer, int32_t(bits & 1));
  pages.SetLayerLocked(layer, int32_t(bits & 2));
}

void CPicture::PlaceOnLayer(LayerBuilder& layer, obj::CObjBase& object) {
  PageSuite& pages = PicturePages();
  const LayerRef hostLayer = pages.GetLayerByIndex(pages.GetCurrentPage(), layer.index);
  const ObjectPosition top{hostLayer, 0, 0};
  if (hostLayer == -1 || pages.PlaceObjectAt(&top, object.object) != 0) ThrowLayerFailure();
  ++layer.objectCount;
}

void CPicture::AddObject(obj::CObjBase& builder) {
  if (builder.object == -1) return;
  if (evenOdd) FillEvenOdd(builder.object);
  builder.RecalcBounds(true);
  uint8_t flag = 0;
  obj::CObjBase placed = ClipToRegions(builder, flag);
  if (!OwnOpacity(builder)) SeeThrough(placed);
  if (guideLayerFlag) {
    // The guide layer is current: the object goes there as it is.
    if (Suites().page != nullptr) {
      const ObjectPosition top{0, 0, 0};
      Suites().page->PlaceObjectAt(&top, placed.object);
    }
    return;
  }
  if (!groupStack.empty()) {
    groupStack.back().builder.AddChild(placed, -1);
    return;
  }
  if (collector != nullptr) {
    collector->AddChild(placed, -1);
    return;
  }
  if (layerCount == 0 || layerStack.empty()) BeginLayer(1, nullptr, false);
  PlaceOnLayer(*layerStack.back(), placed);
}

bool CPicture::OwnOpacity(const obj::CObjBase& builder) const {
  PaintObjectSuite* paint = Suites().paintObject;
  ObjectTransparencySuite* transparency = Suites().objectTransparency;
  int32_t isPaint = 0;
  return opacity != 255 && paint != nullptr && transparency != nullptr && builder.object != -1 &&
         paint->IsPaintObject(builder.object, &isPaint) == 0 && isPaint != 0 &&
         transparency->SetOpacity(builder.object, opacity) == 0;
}

// The closed paths of the object, a group's at any depth, fill by the
// even-odd rule.
void CPicture::FillEvenOdd(ObjectRef object) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) == kObjectGroup) {
    const int32_t count = host.CountMemberObjects(object);
    for (int32_t i = 0; i < count; ++i) FillEvenOdd(host.GetMemberObject(object, i));
    return;
  }
  host.SetObjectFlags(object, kObjectEvenOdd, 1);
}

void CPicture::SeeThrough(const obj::CObjBase& builder) {
  ObjectAttributeSuite* attributes = Suites().objectAttribute;
  if (opacity == 255 || attributes == nullptr || builder.object == -1) return;
  const FixedRect bounds = DrawnBounds(builder.object);
  const double pen = std::max(lineBundles[0].width, edgeBundles[0].width) * std::fabs(mapping[0]);
  const Fixed margin = TruncToFixed(std::min(pen, 1000.0) + 2.0);
  FixedRect box{bounds.top - margin, bounds.left - margin, bounds.bottom + margin, bounds.right + margin};
  obj::CObjBase mask(&box);
  ColorRecord grey{};
  const uint16_t level = uint16_t(opacity * 257);
  const RGBColor16 rgb{level, level, level};
  Host().SetColorRGB(&rgb, &grey);
  ObjectRef previous = -1;
  if (!mask.SetFillInkData(kInkSolid, &grey, sizeof grey, "") ||
      attributes->SetAttributeObject(builder.object, mask.object, &previous, 0, 0, 0) != 0)
    mask.Release(true);
}

// A region that holds the object whole leaves it as it is, but the regions
// after it still clip: clips nest (a path's bounding box is often set as a
// clip before the path itself), and an object inside the outer one may
// cross the inner one. Only a rectangle holds what lies inside its bounds:
// a circle's corners are outside it.
obj::CObjBase CPicture::ClipToRegions(obj::CObjBase& builder, uint8_t& flag) {
  obj::CObjBase result;
  result.AddChild(builder, -1);
  HostProcs& host = Host();
  bool held = false, clipped = false;
  for (auto& [id, region] : clipRegions) {
    const ObjectRef clip = region->figure.result.object;
    if (clip == -1 || region->mode != 2) continue;
    FixedRect inner{};
    result.GetBounds(&inner);
    obj::CObjBase copy = obj::WrapObject(host.DuplicateObject(clip));
    if (copy.object == -1) continue;
    copy.RecalcBounds(false);
    FixedRect outer{};
    copy.GetBounds(&outer);
    if (host.GetObjectKind(copy.object) == kObjectRect && outer.left < inner.left && outer.top < inner.top &&
        outer.right > inner.right && outer.bottom > inner.bottom) {
      // The copy only served the test.
      copy.Release(false);
      held = true;
      continue;
    }
    const ObjectRef group = MakeClipGroup(copy.object, result.object);
    if (group == -1) {
      copy.Release(false);
      continue;
    }
    result.object = group;
    result.childCount = 1;
    clipped = true;
  }
  flag = held && !clipped ? 0 : 1;
  return result;
}

}  // namespace lm::import
