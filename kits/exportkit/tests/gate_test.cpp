// The drawing-call gate as a writer built on the framework sees it: the
// page's paths, clips, text runs and images in drawing order with their paint
// modes and transformations, and the host's port as it was afterwards, also
// when the writer fails halfway through the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "export_probe_messages.h"
#include "host/documents.h"
#include "host/drawing.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
constexpr lm::Fixed GateF(int v) { return v << 16; }

lm::ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b) {
  return lm::ColorRecord{0, {}, 65535, {r, g, b, 0}, lm::FourCC("rgb ")};
}

std::vector<std::string> Split(const char* calls) {
  std::vector<std::string> out;
  std::stringstream in(calls);
  for (std::string item; std::getline(in, item, ';');) out.push_back(item);
  return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A 200 x 100 page: a framed rectangle, a turned oval, an open bezier path, a
// group of a rectangle and a triangle, a clip group (a rectangle clipping an
// oval), a text run and an image.
class GateTest : public ::testing::Test {
 protected:
  GateTest() {
    modules.Start({"exportprobe"});
    probe = modules.tools().Find(exportprobe::kCode);
    typeId = host().files().LookUp(lm::kFileTypeExport, "prb");
    script.structureMarks = 0;
    modules.Send(probe, exportprobe::kScript, &script);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::PageRef page = pages().GetCurrentPage();
    host().documents().FindPage(page)->rect = {0, 0, GateF(100), GateF(200)};
    const lm::ColorRecord red = Rgb(65535, 0, 0), blue = Rgb(0, 0, 65535), black = Rgb(0, 0, 0);
    red_ = procs().AddInk(lm::kInkSolid, &red, sizeof red, "red");
    blue_ = procs().AddInk(lm::kInkSolid, &blue, sizeof blue, "blue");
    black_ = procs().AddInk(lm::kInkSolid, &black, sizeof black, "black");
    const lm::StrokeRecord thick{GateF(4), GateF(4), 0, 0, GateF(10), lm::kCapSquare, lm::kJoinRound, 0};
    stroke_ = procs().AddStroke(&thick);

    Shape(lm::kObjectRect, {GateF(10), GateF(10), GateF(50), GateF(70)}, red_, black_);
    const ObjectRef oval = Shape(lm::kObjectOval, {GateF(-15), GateF(-30), GateF(15), GateF(30)}, blue_, lm::kNoInk);
    lm::Matrix turn = lm::kIdentityMatrix;  // a quarter turn, then to (150, 40)
    turn.m[0] = 0, turn.m[1] = 1, turn.m[3] = -1, turn.m[4] = 0, turn.m[6] = 150, turn.m[7] = 40;
    host().services().transform->SetObjectTransform(oval, &turn);
    const ObjectRef curve = Shape(lm::kObjectBezier, {GateF(0), GateF(0), GateF(20), GateF(30)}, lm::kNoInk, black_);
    const lm::FixedPoint c[4] = {
        {GateF(20), GateF(0)}, {GateF(0), GateF(10)}, {GateF(0), GateF(20)}, {GateF(20), GateF(30)}};
    procs().SetObjectPoints(curve, c, 4);

    const ObjectRef inner =
        Shape(lm::kObjectRect, {GateF(60), GateF(10), GateF(70), GateF(20)}, blue_, lm::kNoInk, false);
    const ObjectRef tri =
        Shape(lm::kObjectPolygon, {GateF(60), GateF(30), GateF(70), GateF(40)}, blue_, lm::kNoInk, false);
    const lm::FixedPoint t[4] = {
        {GateF(70), GateF(30)}, {GateF(60), GateF(35)}, {GateF(70), GateF(40)}, {GateF(70), GateF(30)}};
    procs().SetObjectPoints(tri, t, 4);
    procs().SetObjectFlags(tri, lm::kObjectClosed, 1);
    Group({inner, tri}, false);

    const ObjectRef clip =
        Shape(lm::kObjectRect, {GateF(0), GateF(100), GateF(50), GateF(150)}, lm::kNoInk, black_, false);
    const ObjectRef clipped =
        Shape(lm::kObjectOval, {GateF(10), GateF(90), GateF(60), GateF(160)}, red_, lm::kNoInk, false);
    Group({clip, clipped}, true);

    const ObjectRef text = Shape(lm::kObjectText, {GateF(20), GateF(80), GateF(40), GateF(140)}, black_, lm::kNoInk);
    procs().SetObjectData(text, "Hi", 2);

    Image({GateF(60), GateF(150), GateF(80), GateF(180)});
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PageService& pages() { return *host().services().page; }

  ObjectRef Shape(int kind, FixedRect frame, lm::InkRef fill, lm::InkRef pen, bool place = true) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    if (fill) procs().SetObjectFillInk(object, fill);
    if (pen) {
      procs().SetObjectPenInk(object, pen);
      procs().SetObjectStroke(object, stroke_);
    }
    if (place) {
      EXPECT_EQ(pages().PlaceObjectAt(nullptr, object), 0);
    }
    return object;
  }

  void Group(std::vector<ObjectRef> members, bool clips) {
    const ObjectRef group = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectGroup, group);
    for (ObjectRef m : members) procs().AppendChildObject(group, m);
    if (clips) procs().SetObjectFlags(group, lm::kObjectClipGroup, 1);
    pages().PlaceObjectAt(nullptr, group);
  }

  // A 3 x 2 RGB image placed into `frame`.
  void Image(FixedRect frame) {
    lm::ImageDoc* image = nullptr;
    ASSERT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeRGB, 2, 3, &image), 0);
    const ObjectRef paint = Shape(lm::kObjectPaint, frame, lm::kNoInk, lm::kNoInk);
    procs().SetObjectData(paint, &image, sizeof image);
  }

  lm::host::FileOperationResult Export() { return host().files().ExportFile(out.string(), typeId); }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  std::filesystem::path out = folder.path() / "out.prb";
  exportprobe::Script script;
  int16_t probe = -1;
  uint32_t typeId = 0;
  lm::InkRef red_ = 0, blue_ = 0, black_ = 0;
  lm::StrokeRef stroke_ = 0;
};

// The entries of `calls` that begin a drawing element.
std::vector<std::string> Elements(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (StartsWith(c, "path") || StartsWith(c, "text") || StartsWith(c, "image") || StartsWith(c, "save") ||
        StartsWith(c, "restore") || StartsWith(c, "clip"))
      out.push_back(c);
  return out;
}

// The calls from the `n`-th path call (from 0) to its paint, both included.
std::vector<std::string> PathCalls(const std::vector<std::string>& calls, int n) {
  std::vector<std::string> out;
  int seen = -1;
  for (const std::string& c : calls) {
    if (StartsWith(c, "path")) ++seen;
    if (seen == n && !StartsWith(c, "color")) out.push_back(c);
    if (seen == n && (StartsWith(c, "paint") || StartsWith(c, "restore") || StartsWith(c, "save"))) break;
  }
  return out;
}

TEST_F(GateTest, TheWriterReceivesThePageInDrawingOrder) {
  const lm::DrawPortProcs portBefore = host().drawing().port();
  const lm::ViewProcs viewBefore = host().drawing().viewProcs();
  const lm::host::FileOperationResult result = Export();
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> calls = Split(script.calls);
  const std::vector<std::string> expected{"path poly 2",  "path poly 5",  // the rectangle: fill, then stroke
                                          "path curve 2",                 // the oval
                                          "path curve 5",                 // the open curve is only stroked
                                          "path poly 2",  "path poly 2",  // the group's members
                                          "save",         "path poly 7",
                                          "clip 0",       "path curve 2",
                                          "restore",  // the clip group
                                          "text Hi 2",    "image 3x2 at 150 60 scale 10"};
  EXPECT_EQ(Elements(calls), expected);

  // Paint bits: winding fill, stroke; the rectangle's corners untransformed.
  const std::vector<std::string> fill{"path poly 2", "M 10 10", "L 70 10", "L 70 50", "L 10 50", "L 10 10", "paint 2"};
  EXPECT_EQ(PathCalls(calls, 0), fill);
  EXPECT_EQ(PathCalls(calls, 1).back(), "paint 1");
  // Colours go before the paint: the fill's red, the stroke's black pen.
  EXPECT_NE(std::string(script.calls).find("path poly 2;color 1 fill 65535;M 10 10"), std::string::npos);
  EXPECT_NE(std::string(script.calls).find("path poly 5;color 1 pen 0;M 10 10"), std::string::npos);

  // The oval reaches the writer turned and moved: 60 wide across, 30 high.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const std::string& c : PathCalls(calls, 2)) {
    std::stringstream in(c);
    std::string verb;
    in >> verb;
    if (verb != "M" && verb != "C") continue;
    for (double x, y; in >> x >> y;) {
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  EXPECT_NEAR(minX, 135, 0.5);
  EXPECT_NEAR(maxX, 165, 0.5);
  EXPECT_NEAR(minY, 10, 0.5);
  EXPECT_NEAR(maxY, 70, 0.5);
  // The open curve: one segment, its three further points as one CurveTo.
  const std::vector<std::string> curve{"path curve 5", "M 0 20", "C 10 0 20 0 30 20", "paint 1"};
  EXPECT_EQ(PathCalls(calls, 3), curve);
  // The clip outline is collected, not painted, until the port's clip call closes it.
  const std::vector<std::string> clip{"path poly 7", "M 100 0", "L 150 0", "L 150 50", "L 100 50", "L 100 0", "clip 0"};
  std::vector<std::string> clipCalls = PathCalls(calls, 6);
  clipCalls.resize(std::min<size_t>(clipCalls.size(), clip.size()));
  EXPECT_EQ(clipCalls, clip);

  // The hooks were in the host's port during the pass, and nothing of them is left.
  EXPECT_NE(script.hookedPolyPath, reinterpret_cast<uintptr_t>(portBefore.DrawPolyPath));
  EXPECT_NE(script.hookedBeginObject, reinterpret_cast<uintptr_t>(viewBefore.BeginObjectDraw));
  EXPECT_EQ(std::memcmp(&host().drawing().port(), &portBefore, sizeof portBefore), 0);
  EXPECT_EQ(std::memcmp(&host().drawing().viewProcs(), &viewBefore, sizeof viewBefore), 0);
}

TEST_F(GateTest, AWriterThatFailsHalfwayLeavesThePortAsItWasAndNoFile) {
  const lm::DrawPortProcs portBefore = host().drawing().port();
  const lm::ViewProcs viewBefore = host().drawing().viewProcs();
  script.failAtPath = 3;
  const lm::host::FileOperationResult result = Export();
  EXPECT_NE(result.status, 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  // The host went on drawing after the failed call; the writer still saw the rest.
  EXPECT_NE(std::string(script.calls).find("text Hi"), std::string::npos);
  EXPECT_EQ(std::memcmp(&host().drawing().port(), &portBefore, sizeof portBefore), 0);
  EXPECT_EQ(std::memcmp(&host().drawing().viewProcs(), &viewBefore, sizeof viewBefore), 0);
  // A second export with the same module works with the restored port.
  script.failAtPath = 0;
  script.calls[0] = '\0';
  EXPECT_EQ(Export().status, 0);
  EXPECT_EQ(Elements(Split(script.calls)).size(), 13u);
  EXPECT_EQ(std::memcmp(&host().drawing().port(), &portBefore, sizeof portBefore), 0);
}

TEST_F(GateTest, TextTheWriterLeavesToTheHostIsNotHandedOver) {
  script.takeText = 0;
  EXPECT_EQ(Export().status, 0);
  EXPECT_EQ(std::string(script.calls).find("text Hi"), std::string::npos);
}

TEST_F(GateTest, AShapesFillAndStrokeReachTheWriterAsOnePathWhenItAsks) {
  const lm::DrawPortProcs portBefore = host().drawing().port();
  script.shapeMerge = 1;
  EXPECT_EQ(Export().status, 0);
  const std::vector<std::string> calls = Split(script.calls);
  // The framed rectangle: one path with fill and stroke; the other shapes as before.
  const std::vector<std::string> expected{
      "path poly 4", "path curve 2", "path curve 5", "path poly 2", "path poly 2", "save",
      "path poly 7", "clip 0",       "path curve 2", "restore",     "text Hi 2",   "image 3x2 at 150 60 scale 10"};
  EXPECT_EQ(Elements(calls), expected);
  const std::vector<std::string> merged{"path poly 4", "M 10 10", "L 70 10", "L 70 50",
                                        "L 10 50",     "L 10 10", "paint 3"};
  EXPECT_EQ(PathCalls(calls, 0), merged);
  EXPECT_EQ(std::memcmp(&host().drawing().port(), &portBefore, sizeof portBefore), 0);
}

TEST_F(GateTest, UnloadingTheModuleWithItsGateOpenPutsTheHostsProceduresBack) {
  const lm::DrawPortProcs portBefore = host().drawing().port();
  const lm::ViewProcs viewBefore = host().drawing().viewProcs();
  script.shapeMerge = 1;
  ASSERT_EQ(modules.Send(probe, exportprobe::kOpenGate), 0);
  ASSERT_NE(std::memcmp(&host().drawing().port(), &portBefore, sizeof portBefore), 0);
  ASSERT_NE(std::memcmp(&host().drawing().viewProcs(), &viewBefore, sizeof viewBefore), 0);
  modules.tools().QuitAll();
  EXPECT_EQ(std::memcmp(&host().drawing().port(), &portBefore, sizeof portBefore), 0);
  EXPECT_EQ(std::memcmp(&host().drawing().viewProcs(), &viewBefore, sizeof viewBefore), 0);
}

}  // namespace
