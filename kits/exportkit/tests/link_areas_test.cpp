// The link areas of a page: outlines of linked objects with their texts, the
// overlap marks that decide which areas the combining tool separates, the cut
// to an image's rectangle and the joining of one link's rectangles.
#include "exportkit/link_areas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/tools.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/path_records.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/url_engine.h"
#include "shell/module_globals.h"
#include "test_shapes.h"

namespace lm::exportkit {
namespace {

constexpr Fixed Pt(double v) { return Fixed(v * 65536.0); }

class LinkAreasTest : public ::testing::Test {
 protected:
  LinkAreasTest() {
    modules.Start({"linkmarks"});
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
    procs().NewDocumentOfKind(kDocumentIllustration);
    SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(kUrlEngineSuiteName, 1, &table), 0);
    urls = static_cast<PictUrlEngSuite*>(table);
  }
  ~LinkAreasTest() override {
    paths.RemoveAll();
    texts.RemoveAllUnique();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  host::Host& host() { return modules.host(); }
  HostProcs& procs() { return host().procs(); }
  PageRef page() { return host().services().page->GetCurrentPage(); }

  ObjectRef Shape(int8_t kind, FixedRect frame, const char* link = nullptr, ObjectRef group = kNoObject) {
    const ObjectRef object = MakeTestShape(host(), kind, frame, group);
    if (link != nullptr) Link(object, link);
    return object;
  }
  void Link(ObjectRef object, const char* link) {
    int32_t number = 0;
    ASSERT_EQ(urls->NewUrlEntry(&number, link), 0);
    ASSERT_EQ(urls->SetObjectUrlIndex(object, number), 0);
  }
  ObjectRef Group() {
    const ObjectRef group = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectGroup, group), 0);
    return group;
  }
  void Place(ObjectRef object, const char* link) {
    procs().RecalcObjectBounds(object, 0);
    ASSERT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    if (link != nullptr) Link(object, link);
  }
  FixedRect Bounds(uint32_t i) {
    FixedRect r{};
    EXPECT_EQ(procs().CalcBezierBounds(paths.GetValueAt(i), &r), 0);
    return r;
  }
  std::string Text(uint32_t i) {
    const auto* text = static_cast<const char*>(texts.GetValueAt(i));
    return text ? text : "(none)";
  }
  lm::MemBlock NewText(const char* text) {
    lm::MemBlock block = nullptr;
    EXPECT_EQ(procs().NewMemBlock(&block, uint32_t(std::strlen(text) + 1)), 0);
    std::memcpy(block, text, std::strlen(text) + 1);
    return block;
  }

  testing::ModuleHost modules;
  PictUrlEngSuite* urls = nullptr;
  BlockArray paths{10, 10};
  BlockArray texts{10, 10};
};

TEST_F(LinkAreasTest, OneLinkedRectangleIsOneAreaInScreenPixels) {
  Shape(kObjectRect, {Pt(30), Pt(15), Pt(60), Pt(75)}, "http://a.example/");
  Shape(kObjectRect, {Pt(100), Pt(100), Pt(120), Pt(120)});  // unlinked, apart
  host().globals().screenResolution = 96;
  RecordArray rects(sizeof(FixedRect), 10, 10);
  ASSERT_EQ(CollectPageAnchors(page(), nullptr, nullptr, paths, texts, &rects), 1);
  ASSERT_EQ(paths.count(), 1u);
  ASSERT_EQ(texts.count(), 1u);
  EXPECT_EQ(Text(0), "http://a.example/");
  const FixedRect r = *static_cast<FixedRect*>(rects.GetAt(0));
  EXPECT_NEAR(r.top / 65536.0, 40.0, 0.001);
  EXPECT_NEAR(r.left / 65536.0, 20.0, 0.001);
  EXPECT_NEAR(r.bottom / 65536.0, 80.0, 0.001);
  EXPECT_NEAR(r.right / 65536.0, 100.0, 0.001);
}

TEST_F(LinkAreasTest, MarksStaySetAcrossUnrelatedRecordsAndReachAGroupsLastMember) {
  lm::MemBlock link = reinterpret_cast<lm::MemBlock>(&paths);  // any non-null text: marks only look at presence
  const ObjectRef a = Shape(kObjectRect, {Pt(0), Pt(0), Pt(50), Pt(50)});
  const ObjectRef apart = Shape(kObjectRect, {Pt(200), Pt(200), Pt(210), Pt(210)});
  const ObjectRef b = Shape(kObjectRect, {Pt(40), Pt(40), Pt(80), Pt(80)});
  const ObjectRef far = Shape(kObjectRect, {Pt(500), Pt(0), Pt(510), Pt(10)});
  // A group whose box covers `far` but whose only member there is the last.
  const ObjectRef group = Group();
  Shape(kObjectRect, {Pt(300), Pt(300), Pt(310), Pt(310)}, nullptr, group);
  Shape(kObjectRect, {Pt(505), Pt(5), Pt(520), Pt(20)}, nullptr, group);
  Place(group, nullptr);
  const ObjectRef beside = Shape(kObjectRect, {Pt(400), Pt(0), Pt(410), Pt(10)});  // in the group's box only
  RecordArray records(sizeof(AnchorRecord), 10, 10);
  for (AnchorRecord r : {AnchorRecord{a, 9, link}, AnchorRecord{apart, 9, link}, AnchorRecord{b, 9, link},
                         AnchorRecord{far, 9, link}, AnchorRecord{group, 9, nullptr}, AnchorRecord{beside, 9, link}})
    records.Add(&r);
  MarkOverlappingAnchors(records);
  std::vector<uint32_t> marks;
  for (uint32_t i = 0; i < records.count(); ++i)
    marks.push_back(static_cast<AnchorRecord*>(records.GetAt(i))->overlaps);
  EXPECT_EQ(marks, (std::vector<uint32_t>{1, 0, 1, 1, 1, 0}));
}

TEST_F(LinkAreasTest, AnUnlinkedObjectAboveALinkedOneCutsItsAreaOneBelowDoesNot) {
  Shape(kObjectRect, {Pt(0), Pt(0), Pt(100), Pt(30)});                        // below, unlinked
  Shape(kObjectRect, {Pt(0), Pt(0), Pt(100), Pt(100)}, "http://l.example/");  // linked
  Shape(kObjectRect, {Pt(0), Pt(50), Pt(100), Pt(100)});                      // above, unlinked
  Shape(kObjectRect, {Pt(300), Pt(300), Pt(310), Pt(310)}, "http://own.example/");
  RecordArray rects(sizeof(FixedRect), 10, 10);
  ASSERT_EQ(CollectPageAnchors(page(), nullptr, nullptr, paths, texts, &rects), 1);
  ASSERT_EQ(paths.count(), 2u);
  // The overlapping areas come first, as the tool gave them.
  EXPECT_EQ(Text(0), "http://l.example/");
  EXPECT_EQ(Bounds(0).left, Pt(0));
  EXPECT_EQ(Bounds(0).right, Pt(50));
  EXPECT_EQ(Bounds(0).bottom, Pt(100));
  EXPECT_EQ(Text(1), "http://own.example/");
}

TEST_F(LinkAreasTest, OverlappingLinksArePiecesThatDoNotOverlapInCollectionOrder) {
  Shape(kObjectRect, {Pt(0), Pt(0), Pt(100), Pt(100)}, "http://below.example/");
  Shape(kObjectRect, {Pt(50), Pt(50), Pt(150), Pt(150)}, "http://above.example/");
  RecordArray rects(sizeof(FixedRect), 10, 10);
  ASSERT_EQ(CollectPageAnchors(page(), nullptr, nullptr, paths, texts, &rects), 1);
  // The lower link keeps the L around the upper one (six corners); the
  // upper one all of its square, as one area.
  ASSERT_EQ(paths.count(), 2u);
  EXPECT_EQ(Text(0), "http://below.example/");
  EXPECT_EQ(PointBlockCount(paths.GetValueAt(0)), 6 * 4);
  EXPECT_EQ(Bounds(0).right, Pt(100));
  EXPECT_EQ(Text(1), "http://above.example/");
  EXPECT_EQ(PointBlockCount(paths.GetValueAt(1)), 4 * 4);
  const FixedRect above = Bounds(1);
  EXPECT_EQ(above.left, Pt(50));
  EXPECT_EQ(above.top, Pt(50));
  EXPECT_EQ(above.right, Pt(150));
  EXPECT_EQ(above.bottom, Pt(150));
  EXPECT_EQ(PathsTouch(paths.GetValueAt(0), paths.GetValueAt(1)), 0);
}

TEST_F(LinkAreasTest, AreasAreCutToARectangleAndNotAskedForWhenNoneMeetsIt) {
  Shape(kObjectRect, {Pt(0), Pt(0), Pt(100), Pt(100)}, "http://a.example/");
  RecordArray rects(sizeof(FixedRect), 10, 10);
  ASSERT_EQ(CollectPageAnchors(page(), nullptr, nullptr, paths, texts, &rects), 1);
  BlockArray outPaths(10, 10), outTexts(10, 10);
  ASSERT_EQ(ClipAnchorsToRect({Pt(200), Pt(200), Pt(300), Pt(300)}, paths, texts, outPaths, outTexts, &rects), 1);
  EXPECT_EQ(outPaths.count(), 0u);
  ASSERT_EQ(ClipAnchorsToRect({Pt(50), Pt(-20), Pt(150), Pt(20)}, paths, texts, outPaths, outTexts, &rects), 1);
  ASSERT_EQ(outPaths.count(), 1u);
  EXPECT_EQ(outTexts.GetValueAt(0), texts.GetValueAt(0));  // the page list's own text
  FixedRect r{};
  ASSERT_EQ(procs().CalcBezierBounds(outPaths.GetValueAt(0), &r), 0);
  EXPECT_EQ(r.top, Pt(50));
  EXPECT_EQ(r.left, Pt(0));
  EXPECT_EQ(r.bottom, Pt(100));
  EXPECT_EQ(r.right, Pt(20));
  outTexts.FreeStorage();
}

TEST_F(LinkAreasTest, OneLinksRectanglesOnALineAreJoinedAndRoundedOutward) {
  struct Case {
    std::vector<FixedRect> in;
    std::vector<const char*> links;
    std::vector<FixedRect> out;
  } cases[] = {
      {{{0, 0, Pt(10), Pt(100)}, {0, Pt(100.5), Pt(10), Pt(150)}}, {"a", "a"}, {{0, 0, Pt(10), Pt(150)}, {}}},
      {{{0, 0, Pt(10), Pt(100)}, {0, Pt(10), Pt(10), Pt(20)}}, {"a", "a"}, {{0, 0, Pt(10), Pt(100)}, {}}},
      {{{0, Pt(101), Pt(10), Pt(150)}, {0, 0, Pt(10), Pt(100)}},
       {"a", "a"},
       {{0, Pt(101), Pt(10), Pt(150)}, {0, 0, Pt(10), Pt(100)}}},
      {{{0, 0, Pt(10), Pt(100)}, {0, Pt(100), Pt(10), Pt(150)}},
       {"a", "b"},
       {{0, 0, Pt(10), Pt(100)}, {0, Pt(100), Pt(10), Pt(150)}}},
      {{{0, 0, Pt(10), Pt(100)}, {Pt(1), Pt(100), Pt(10), Pt(150)}},
       {"a", "a"},
       {{0, 0, Pt(10), Pt(100)}, {Pt(1), Pt(100), Pt(10), Pt(150)}}},
      {{{Pt(0.25), Pt(0.25), Pt(10.5), Pt(10.5)}, {Pt(50), 0, Pt(60), Pt(1)}},
       {"a", "b"},
       {{0, 0, Pt(11), Pt(11)}, {Pt(50), 0, Pt(60), Pt(1)}}},
  };
  for (const Case& c : cases) {
    RecordArray rects(sizeof(FixedRect), 10, 10);
    BlockArray linkTexts(10, 10);
    for (size_t i = 0; i < c.in.size(); ++i) {
      rects.Add(&c.in[i]);
      linkTexts.AddBlock(NewText(c.links[i]));
    }
    MergeAdjacentAnchors(rects, linkTexts);
    for (size_t i = 0; i < c.out.size(); ++i) {
      const FixedRect& r = *static_cast<FixedRect*>(rects.GetAt(uint32_t(i)));
      EXPECT_EQ(r.top, c.out[i].top) << i;
      EXPECT_EQ(r.left, c.out[i].left) << i;
      EXPECT_EQ(r.bottom, c.out[i].bottom) << i;
      EXPECT_EQ(r.right, c.out[i].right) << i;
    }
    // The joined entry's text is emptied.
    if (c.out.back().right == 0) {
      EXPECT_EQ(*static_cast<char*>(linkTexts.GetValueAt(1)), '\0');
    }
  }
  EXPECT_EQ(RectsIntersect({0, 0, Pt(10), Pt(10)}, {0, Pt(10), Pt(10), Pt(20)}), 0);
  EXPECT_EQ(RectsIntersect({0, 0, Pt(10), Pt(10)}, {Pt(10), 0, Pt(20), Pt(10)}), 0);
  EXPECT_EQ(RectsIntersect({0, 0, Pt(10), Pt(10)}, {Pt(9), Pt(9), Pt(20), Pt(20)}), 1);
}

// The area of a linked group of two overlapping circles is their union; an
// independent geometry library computes the same union from the host's own
// flattened outlines of the two circles.
TEST_F(LinkAreasTest, AGroupOfOverlappingCirclesIsTheirUnion) {
  const ObjectRef group = Group();
  const ObjectRef c1 = Shape(kObjectOval, {Pt(0), Pt(0), Pt(100), Pt(100)}, nullptr, group);
  const ObjectRef c2 = Shape(kObjectOval, {Pt(20), Pt(60), Pt(120), Pt(160)}, nullptr, group);
  Place(group, "http://circles.example/");
  ASSERT_EQ(CollectPageAnchors(page(), nullptr, nullptr, paths, texts, nullptr), 1);
  ASSERT_EQ(paths.count(), 1u);
  EXPECT_EQ(Text(0), "http://circles.example/");
  testing::TempFolder folder;
  std::ofstream out(folder.path() / "shapes.txt");
  auto write = [&out](const char* name, lm::MemBlock block) {
    out << name;
    const FixedPoint* p = PointBlockPoints(block);
    for (int32_t i = 0; i < PointBlockCount(block); ++i) out << ' ' << p[i].h / 65536.0 << ' ' << p[i].v / 65536.0;
    out << '\n';
  };
  write("union", paths.GetValueAt(0));
  for (ObjectRef c : {c1, c2}) {
    lm::MemBlock flat = procs().FlattenObjectToPoints(c, 1, 0.01);
    ASSERT_NE(flat, nullptr);
    write("circle", flat);
    procs().FreeMemBlock(flat);
  }
  out.close();
  const std::string script = R"(
import sys
from shapely.geometry import Polygon
from shapely.ops import unary_union
union, circles = None, []
for line in open(sys.argv[1]):
    name, *v = line.split()
    pts = list(zip(map(float, v[0::2]), map(float, v[1::2])))
    if name == 'union':
        union = Polygon(pts[::4]).buffer(0)
    else:
        circles.append(Polygon(pts).buffer(0))
expected = unary_union(circles)
print('%.4f %.4f' % (union.hausdorff_distance(expected), union.symmetric_difference(expected).area))
)";
  std::ofstream(folder.path() / "check.py") << script;
  int status = 0;
  const std::string answer =
      testing::RunCommand(std::string(LUMARO_PYTHON) + " " + (folder.path() / "check.py").string() + " " +
                              (folder.path() / "shapes.txt").string(),
                          &status);
  ASSERT_EQ(status, 0) << answer;
  double distance = 99, difference = 99;
  ASSERT_EQ(std::sscanf(answer.c_str(), "%lf %lf", &distance, &difference), 2) << answer;
  EXPECT_LT(distance, 0.5) << answer;
  EXPECT_LT(difference, 20.0) << answer;  // a sliver along 600 pt of outline
}

// A stand-in URL engine that gives every object the same linked runs: two
// areas (rectangles) with their texts, or a count its blocks do not hold.
struct RunAreasEngine {
  int32_t count = 2;
  int32_t asked = 0;
  Fixed scaleSeen = 0;
};
RunAreasEngine* gRunAreas = nullptr;

int32_t AnswerRunAreas(uint32_t code, void* data, uintptr_t) {
  if (code != TM_GET_OBJECT_URL || gRunAreas == nullptr) return 0;
  ++gRunAreas->asked;
  gRunAreas->scaleSeen = ModuleHostGlobals->hostContext->drawState->textScaleH;
  auto& r = *static_cast<ObjectUrlRequest*>(data);
  HostProcs& procs = *ModuleHostProcs;
  const char texts[] = "http://one/\0http://two/";
  procs.NewMemBlock(&r.text, sizeof texts);
  std::memcpy(r.text, texts, sizeof texts);
  lm::MemBlock a = RectToPathBlock({Pt(0), Pt(0), Pt(10), Pt(20)}),
               b = RectToPathBlock({Pt(30), Pt(0), Pt(40), Pt(50)});
  const uint32_t size = procs.GetBlockSize(a);
  procs.NewMemBlock(&r.areas, 2 * size);
  std::memcpy(r.areas, a, size);
  std::memcpy(static_cast<char*>(r.areas) + size, b, size);
  procs.FreeMemBlock(a);
  procs.FreeMemBlock(b);
  procs.NewMemBlock(&r.runData, 0);
  r.kindOrCount = gRunAreas->count;
  return 0;
}

int32_t AcceptText(ObjectRef, const FixedRect*) { return 1; }
int32_t RejectText(ObjectRef, const FixedRect*) { return 0; }

TEST(LinkAreasOfText, LinkedRunsGiveOneAreaEachUnlessTheTextIsLeftToThePicture) {
  testing::ModuleHost modules;
  ModuleHostProcs = &modules.host().procs();
  ModuleHostGlobals = &modules.host().globals();
  modules.host().procs().NewDocumentOfKind(kDocumentIllustration);
  MakeTestShape(modules.host(), kObjectText, {Pt(100), Pt(100), Pt(140), Pt(300)});
  RunAreasEngine engine;
  gRunAreas = &engine;
  modules.host().tools().RegisterHostTool(kUrlEngineToolCode, &AnswerRunAreas);
  DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  state.textScaleH = 0x8000;
  const PageRef page = modules.host().services().page->GetCurrentPage();
  struct Case {
    AnchorTextPredicate predicate;
    int32_t count;
    std::vector<std::string> texts;
    int32_t asked;
  } cases[] = {
      {&AcceptText, 2, {"http://one/", "http://two/"}, 1},
      {nullptr, 2, {"http://one/", "http://two/"}, 1},
      {&RejectText, 2, {}, 0},
      {&AcceptText, 3, {}, 1},  // more areas than the blocks hold: none
  };
  for (const Case& c : cases) {
    engine = {c.count, 0, 0};
    BlockArray paths(10, 10), texts(10, 10);
    RecordArray rects(sizeof(FixedRect), 10, 10);
    ASSERT_EQ(CollectPageAnchors(page, nullptr, c.predicate, paths, texts, &rects), 1);
    std::vector<std::string> got;
    for (uint32_t i = 0; i < texts.count(); ++i) got.push_back(static_cast<const char*>(texts.GetValueAt(i)));
    EXPECT_EQ(got, c.texts) << c.count;
    EXPECT_EQ(engine.asked, c.asked);
    if (c.asked != 0) {
      EXPECT_EQ(engine.scaleSeen, 0x10000);  // the run areas are asked unscaled
    }
    EXPECT_EQ(state.textScaleH, 0x8000);
    if (got.size() == 2) {
      EXPECT_EQ(static_cast<FixedRect*>(rects.GetAt(1))->right, Pt(50));
    }
    paths.RemoveAll();
    texts.RemoveAllUnique();
  }
  gRunAreas = nullptr;
  ModuleHostProcs = nullptr;
  ModuleHostGlobals = nullptr;
}

}  // namespace
}  // namespace lm::exportkit
