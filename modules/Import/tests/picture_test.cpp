// The picture's state: attribute tables, layers opened by an import, where
// finished objects go, clip regions and nested pictures.
#include <gtest/gtest.h>

#include <string>

#include "import_builder_support.h"
#include "import_status.h"
#include "picture.h"
#include "sdk/services/page_service.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class PictureTest : public BuilderTest {
 protected:
  ~PictureTest() override { SetCadImport(false); }
  PageService& pages() { return *Suites().page; }
  PageRef page() { return pages().GetCurrentPage(); }
  std::string LayerName(int32_t index) {
    char name[64] = {};
    pages().GetLayerName(pages().GetLayerByIndex(page(), index), name, sizeof name);
    return name;
  }
  obj::CObjBase Rect(int top, int left, int bottom, int right) {
    const FixedRect frame{top << 16, left << 16, bottom << 16, right << 16};
    return obj::CObjBase(&frame);
  }
  // Whether `placed` is a clip group whose last member is `object`.
  bool ClipsObject(const obj::CObjBase& placed, const obj::CObjBase& object) {
    return procs().GetObjectKind(placed.object) == kObjectGroup &&
           (procs().GetObjectFlags(placed.object) & kObjectClipGroup) != 0 &&
           Suites().group->GetChildCount(placed.object) == 2 &&
           Suites().group->GetChild(placed.object, 2) == object.object;
  }
};

TEST_F(PictureTest, WidthsScaleAndCadHairlinesBecomeVisible) {
  for (const bool cad : {false, true}) {
    SetCadImport(cad);
    CPicture picture;
    picture.mapping[0] = 0.5;
    picture.mapping[1] = 0.1;  // the smaller scale applies
    picture.SetLineAttribute(LineBundle{1, 0.1, {}}, kAttrLineWidth, 0);
    EXPECT_DOUBLE_EQ(picture.lineBundles[0].width, cad ? 0.25 : 0.01);
    picture.SetEdgeAttribute(EdgeBundle{1, 0.1, {}, 0, 0}, kAttrEdgeWidth, 0);
    EXPECT_DOUBLE_EQ(picture.edgeBundles[0].width, cad ? 0.25 : 0.01);
    picture.SetMarkerAttribute(MarkerBundle{1, 0.1, {}}, kAttrMarkerSize, 0);
    EXPECT_DOUBLE_EQ(picture.markerBundles[0].size, 0.01);
    picture.SetLineAttribute(LineBundle{3, 0.1, GrayColor(9)}, kAttrAll, 0);  // unscaled
    EXPECT_DOUBLE_EQ(picture.lineBundles[0].width, 0.1);
    EXPECT_EQ(picture.lineBundles[0].type, 3);
  }
}

TEST_F(PictureTest, OnlyEntryZeroOfATableIsEverChanged) {
  CPicture picture;
  picture.SetFillAttribute(FillBundle{}, kAttrLineIndex, 5);
  EXPECT_EQ(picture.fillIndex, 5);
  EXPECT_EQ(picture.fillBundles.count(5), 1u);
  FillBundle value;
  value.interiorStyle = kInteriorSolid;
  picture.SetFillAttribute(value, kAttrInteriorStyle, 5);
  EXPECT_EQ(picture.fillBundles[5].interiorStyle, kInteriorHollow);
  FillBundle applied;
  picture.GetFillBundle(applied);
  EXPECT_EQ(applied.interiorStyle, kInteriorSolid);
  TextBundle text;
  text.fontIndex = 4;
  picture.SetTextAttribute(text, 99, 2);  // no such code: the entry is made, nothing set
  EXPECT_EQ(picture.textBundles.count(2), 1u);
  EXPECT_EQ(picture.textBundles[0].fontIndex, 0);
  EXPECT_TRUE(picture.colourTable[0].IsEqual(RgbColor(255, 255, 255)));
}

TEST_F(PictureTest, NestedPicturesStartFromTheirParentsValues) {
  CPicture parent;
  parent.lineBundles[2] = LineBundle{4, 1.5, RgbColor(1, 2, 3)};
  parent.colourTable[7] = GrayColor(7);
  parent.mapping[0] = 3.0;
  parent.BeginLayer(1, nullptr, false);
  CPicture child(parent);
  EXPECT_EQ(child.lineBundles[2].type, 4);
  EXPECT_TRUE(child.colourTable[7].IsEqual(GrayColor(7)));
  EXPECT_DOUBLE_EQ(child.mapping[0], 3.0);
  EXPECT_EQ(child.layerCount, 0);
  EXPECT_TRUE(child.layerStack.empty());
  child.lineBundles[2].type = 9;
  EXPECT_EQ(parent.lineBundles[2].type, 4);
}

TEST_F(PictureTest, TheFirstLayerNeverRenamesTheUsersLayer) {
  const int32_t layers = pages().GetLayerCount(page());
  ASSERT_GE(layers, 1);
  const std::string userName = LayerName(layers);
  // The user's top layer holds an object: the import adds a layer on top.
  obj::CObjBase users = Rect(0, 0, 5, 5);
  const ObjectPosition top{pages().GetLayerByIndex(page(), layers), 0, 0};
  ASSERT_EQ(pages().PlaceObjectAt(&top, users.object), 0);
  {
    CPicture picture;
    picture.BeginLayer(1, "Imported", false);
    EXPECT_EQ(pages().GetLayerCount(page()), layers + 1);
    EXPECT_EQ(LayerName(layers), userName);
    EXPECT_EQ(LayerName(layers + 1), "Imported");
    EXPECT_EQ(pages().GetCurrentLayer(), pages().GetLayerByIndex(page(), layers + 1));
    picture.SetLayerOptions(3);
    const LayerRef layer = pages().GetLayerByIndex(page(), layers + 1);
    EXPECT_EQ(pages().GetLayerVisible(page(), layer), 1);
    EXPECT_NE(pages().GetLayerLocked(layer), 0);
  }
  // An empty top layer is taken as it is.
  const int32_t now = pages().GetLayerCount(page());
  CPicture second;
  second.BeginLayer(4, "Second", false);
  EXPECT_EQ(pages().GetLayerCount(page()), now);
  EXPECT_EQ(LayerName(now), "Second");
  second.BeginLayer(5, nullptr, false);
  EXPECT_EQ(pages().GetLayerCount(page()), now + 1);
  second.BeginLayer(4, nullptr, false);  // found again by its id
  EXPECT_EQ(pages().GetLayerCount(page()), now + 1);
  EXPECT_EQ(pages().GetCurrentLayer(), pages().GetLayerByIndex(page(), now));
  second.EndLayer();
  EXPECT_EQ(pages().GetCurrentLayer(), pages().GetLayerByIndex(page(), now + 1));
  second.EndLayer();
  second.EndLayer();
  second.EndLayer();  // an empty stack: nothing happens
  EXPECT_TRUE(second.layerStack.empty());
}

TEST_F(PictureTest, ObjectsGoToTheOpenGroupOrTheLayerBegunForThem) {
  CPicture picture;
  obj::CObjBase first = Rect(0, 0, 10, 10);
  picture.AddObject(first);
  EXPECT_EQ(picture.layerCount, 1);
  ASSERT_EQ(picture.layerStack.size(), 1u);
  ObjectPosition where{};
  ASSERT_EQ(pages().GetObjectPosition(first.object, &where), 0);
  EXPECT_EQ(where.layer, pages().GetLayerByIndex(page(), picture.layerStack.back()->index));

  picture.groupStack.emplace_back();
  obj::CObjBase a = Rect(0, 0, 1, 1), b = Rect(2, 2, 3, 3);
  picture.AddObject(a);
  picture.AddObject(b);
  EXPECT_EQ(picture.groupStack.back().GetBuilder().GetChildCount(), 2);
  obj::CObjBase none;
  picture.AddObject(none);  // nothing to place
  EXPECT_EQ(picture.groupStack.back().GetBuilder().GetChildCount(), 2);
}

TEST_F(PictureTest, ClipRegionsClipWhatTheyDoNotHoldWhole) {
  CPicture picture;
  auto region = std::make_unique<ClipRegion>();
  region->mode = 2;
  region->figure.result = Rect(0, 0, 100, 100);
  const ObjectRef clip = region->figure.result.object;
  picture.clipRegions[1] = std::move(region);

  static int duplicates = 0;
  duplicates = 0;
  static auto duplicate = procs().DuplicateObject;
  duplicate = procs().DuplicateObject;
  procs().DuplicateObject = [](ObjectRef o) {
    ++duplicates;
    return duplicate(o);
  };
  static int disposed = 0;
  disposed = 0;
  static auto dispose = procs().DisposeObject;
  dispose = procs().DisposeObject;
  procs().DisposeObject = [](ObjectRef o) {
    ++disposed;
    dispose(o);
  };

  obj::CObjBase inside = Rect(10, 10, 20, 20);
  uint8_t flag = 9;
  obj::CObjBase placed = picture.ClipToRegions(inside, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(placed.object, inside.object);
  EXPECT_EQ(duplicates, 1);
  EXPECT_EQ(disposed, 1);  // the copy made for the test is gone

  obj::CObjBase crossing = Rect(50, 50, 150, 150);
  placed = picture.ClipToRegions(crossing, flag);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(procs().GetObjectKind(placed.object), kObjectGroup);
  EXPECT_NE(procs().GetObjectFlags(placed.object) & kObjectClipGroup, 0u);
  ASSERT_EQ(Suites().group->GetChildCount(placed.object), 2);
  const ObjectRef path = Suites().group->GetChild(placed.object, 1);
  EXPECT_NE(path, clip);
  EXPECT_EQ(procs().GetObjectKind(path), kObjectRect);
  EXPECT_EQ(Suites().group->GetChild(placed.object, 2), crossing.object);

  // A region touching the object's edge does not hold it.
  obj::CObjBase touching = Rect(0, 10, 20, 20);
  placed = picture.ClipToRegions(touching, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(procs().GetObjectKind(placed.object), kObjectGroup);
}

// A clip region of `picture` whose object is `shape`.
void AddClipRegion(CPicture& picture, int32_t id, const obj::CObjBase& shape) {
  auto region = std::make_unique<ClipRegion>();
  region->mode = 2;
  region->figure.result = shape;
  picture.clipRegions[id] = std::move(region);
}

// Clips nest: an object that the outer region holds whole is still clipped
// by an inner region that it crosses. Only a rectangle holds what lies
// inside its bounds: a diamond's bounds hold an object in its corner that
// the diamond itself cuts.
TEST_F(PictureTest, InnerAndUnrectangularClipRegionsClipWhatOuterBoundsHold) {
  CPicture nested;
  AddClipRegion(nested, 1, Rect(0, 0, 100, 100));
  AddClipRegion(nested, 2, Rect(40, 40, 60, 60));
  obj::CObjBase crossingInner = Rect(10, 10, 50, 50);
  uint8_t flag = 9;
  EXPECT_TRUE(ClipsObject(nested.ClipToRegions(crossingInner, flag), crossingInner));
  EXPECT_EQ(flag, 1);
  obj::CObjBase insideBoth = Rect(45, 45, 55, 55);
  EXPECT_EQ(nested.ClipToRegions(insideBoth, flag).object, insideBoth.object);
  EXPECT_EQ(flag, 0);

  CPicture diamond;
  PointList corners = Points({{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}});
  AddClipRegion(diamond, 1, obj::CPolygonObj(corners));
  obj::CObjBase inCorner = Rect(5, 5, 20, 20);
  EXPECT_TRUE(ClipsObject(diamond.ClipToRegions(inCorner, flag), inCorner));
  EXPECT_EQ(flag, 1);
}

}  // namespace
