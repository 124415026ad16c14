// An object's transparency object: attached and removed as undoable
// changes, copied with the object, kept in the document file, and drawn as
// the object's opacity.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"

namespace {

using nlohmann::json;

json Solid(const char* name, int r, int g, int b) {
  return json{
      {"type", "solid"}, {"name", name}, {"color", {{"model", "rgb "}, {"components", {r, g, b, 0}}, {"tint", 65535}}}};
}

json Rect(int fill, json extra = json::object()) {
  json o = {{"kind", lm::kObjectRect},
            {"bounds", {10, 20, 50, 100}},
            {"frame", {10, 20, 50, 100}},
            {"flags", {"closed"}},
            {"fill", fill}};
  o.update(extra);
  return o;
}

class TransparencyObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { modules.Start({}); }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::ObjectAttributeService& attributes() { return *host().services().objectAttribute; }
  // A new document whose first layer holds `objects` (ink 0 is red); its
  // objects in order.
  std::vector<lm::ObjectRef> Open(const json& objects) {
    json file = json::parse(lm::host::SaveDocumentText(host(), procs().NewDocumentOfKind(lm::kDocumentIllustration)));
    procs().CloseDocument(host().documents().currentRef());
    file["inks"] = json::array({Solid("Red", 65535, 0, 0)});
    file["pages"][0]["layers"][0]["objects"] = objects;
    document = lm::host::LoadDocumentText(host(), file.dump());
    return Objects();
  }
  std::vector<lm::ObjectRef> Objects() {
    lm::PageService& pages = *host().services().page;
    std::vector<lm::ObjectRef> out;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) out.push_back(pages.GetObjectByIndex(layer, i));
    return out;
  }
  lm::ObjectRef TransparencyOf(lm::ObjectRef object) {
    lm::ObjectRef t = -7;
    return attributes().GetAttributeObject(object, &t, 0, 0, 0) == 1 ? t : -1;
  }
  // A new unplaced rectangle over the object's frame filled with `ink`.
  lm::ObjectRef NewMask(lm::InkRef ink) {
    const lm::FixedRect frame{10 << 16, 20 << 16, 50 << 16, 100 << 16};
    lm::ObjectRef made = -1;
    EXPECT_EQ(host().services().object->NewPluginObject(&made, lm::kObjectRect, &frame, 0, nullptr, 0), 0);
    EXPECT_EQ(procs().SetObjectFillInk(made, ink), 0);
    return made;
  }
  // A solid ink of red, white, black or mid grey (0 to 3).
  lm::InkRef InkAt(int index) {
    static const uint16_t levels[4][3] = {{65535, 0, 0}, {65535, 65535, 65535}, {0, 0, 0}, {32768, 32768, 32768}};
    const uint16_t* l = levels[index];
    const lm::ColorRecord color{0, {}, 65535, {l[0], l[1], l[2], 0}, lm::FourCC("rgb ")};
    return procs().AddInk(lm::kInkSolid, &color, sizeof color, "");
  }
  std::unique_ptr<lm::host::RasterTarget> Drawn() {
    const lm::PageRef page = host().documents().current()->pages[0];
    auto raster = std::make_unique<lm::host::RasterTarget>(host().documents().FindPage(page)->rect, 72);
    host().drawing().SetRaster(raster.get());
    EXPECT_EQ(host().drawing().DrawPage(page, nullptr), 0);
    host().drawing().SetRaster(nullptr);
    return raster;
  }

  lm::testing::ModuleHost modules;
  lm::DocumentRef document = 0;
};

TEST_F(TransparencyObjectTest, AttachedUndoablyCopiedAndKeptInTheFile) {
  const std::vector<lm::ObjectRef> objects = Open(json::array({Rect(0), Rect(0)}));
  int32_t kind = -5;
  EXPECT_EQ(attributes().HasObjectAttribute(objects[0], &kind), 0);
  EXPECT_EQ(kind, -5);
  EXPECT_EQ(TransparencyOf(objects[0]), -1);
  const lm::InkRef grey = InkAt(3);
  const lm::ObjectRef mask = NewMask(grey);
  // A placed object, the object itself or no object cannot be attached.
  lm::ObjectRef previous = 0;
  EXPECT_EQ(attributes().SetAttributeObject(objects[0], objects[1], &previous, 0, 0, 0), lm::kResultRefused);
  EXPECT_EQ(attributes().SetAttributeObject(objects[0], objects[0], nullptr, 0, 0, 0), lm::kResultRefused);
  EXPECT_EQ(attributes().SetAttributeObject(-4, mask, nullptr, 0, 0, 0), lm::kResultRefused);
  EXPECT_EQ(attributes().SetAttributeObject(objects[0], -4, nullptr, 0, 0, 0), lm::kResultRefused);
  const size_t steps = host().undo().UndoStepCount();
  ASSERT_EQ(attributes().SetAttributeObject(objects[0], mask, &previous, 0, 0, 0), 0);
  EXPECT_EQ(previous, lm::kNoObject);
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(attributes().HasObjectAttribute(objects[0], &kind), 1);
  EXPECT_EQ(kind, lm::kAttributeTransparency);
  EXPECT_EQ(TransparencyOf(objects[0]), mask);
  EXPECT_EQ(attributes().HasObjectAttribute(objects[1], nullptr), 0);
  // Undone and redone.
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(TransparencyOf(objects[0]), -1);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(TransparencyOf(objects[0]), mask);

  // A copy carries a transparency object of its own with the same fill.
  lm::ObjectRef copy = -1;
  ASSERT_EQ(host().services().object->CopyObject(objects[0], &copy), 0);
  const lm::ObjectRef copied = TransparencyOf(copy);
  ASSERT_NE(copied, -1);
  EXPECT_NE(copied, mask);
  EXPECT_EQ(procs().GetObjectFillInk(copied), grey);
  host().services().object->DisposeObject(copy);

  // Through the file: the transparency object and its ink come back, and
  // the file says the version that keeps them.
  const json saved = json::parse(lm::host::SaveDocumentText(host(), document));
  EXPECT_GE(saved["version"].get<int>(), 6);
  const json& first = saved["pages"][0]["layers"][0]["objects"][0];
  ASSERT_TRUE(first.contains("transparencyObject")) << first;
  EXPECT_EQ(first["transparencyObject"]["kind"], lm::kObjectRect);
  EXPECT_FALSE(saved["pages"][0]["layers"][0]["objects"][1].contains("transparencyObject"));
  document = lm::host::LoadDocumentText(host(), saved.dump());
  const std::vector<lm::ObjectRef> read = Objects();
  const lm::ObjectRef readMask = TransparencyOf(read[0]);
  ASSERT_NE(readMask, -1);
  const lm::InkRef readInk = procs().GetObjectFillInk(readMask);
  EXPECT_EQ(procs().GetInkType(readInk), lm::kInkSolid);
  EXPECT_EQ(json::parse(lm::host::SaveDocumentText(host(), document)), saved);

  // Removed as one step; removing what is not there is no change.
  ASSERT_EQ(attributes().RemoveObjectAttribute(read[0], lm::kAttributeTransparency), 0);
  EXPECT_EQ(TransparencyOf(read[0]), -1);
  EXPECT_EQ(attributes().RemoveObjectAttribute(read[0], lm::kAttributeTransparency), 0);
  EXPECT_EQ(attributes().RemoveObjectAttribute(-4, lm::kAttributeTransparency), lm::kResultRefused);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(TransparencyOf(read[0]), readMask);
}

// A file older than the version that keeps transparency objects holds
// none: one that claims to is refused, not half read.
TEST_F(TransparencyObjectTest, AnOlderFileWithATransparencyObjectIsRefused) {
  Open(json::array({Rect(0)}));
  json file = json::parse(lm::host::SaveDocumentText(host(), document));
  file["pages"][0]["layers"][0]["objects"][0]["transparencyObject"] = Rect(3);
  file["version"] = 5;
  EXPECT_THROW(lm::host::LoadDocumentText(host(), file.dump()), std::exception);
  file["version"] = 6;
  file["pages"][0]["layers"][0]["objects"][0]["transparencyObject"]["transparencyObject"] = Rect(3);
  EXPECT_THROW(lm::host::LoadDocumentText(host(), file.dump()), std::exception);
}

// A red rectangle over white paper through a white, a black and a grey
// transparency object: opaque, gone, and half way to the paper.
TEST_F(TransparencyObjectTest, TheGreyLevelsAreTheObjectsOpacity) {
  struct Case {
    int ink;
    int green;  // the drawn green and blue: the paper's share
  };
  for (const Case& c : {Case{1, 0}, Case{2, 255}, Case{3, 127}}) {
    SCOPED_TRACE(c.ink);
    const std::vector<lm::ObjectRef> objects = Open(json::array({Rect(0)}));
    ASSERT_EQ(attributes().SetAttributeObject(objects[0], NewMask(InkAt(c.ink)), nullptr, 0, 0, 0), 0);
    const auto raster = Drawn();
    const lm::host::RgbPixel inside = raster->Rgb(60, 30);
    EXPECT_EQ(inside.r, 255);
    EXPECT_NEAR(inside.g, c.green, 1);
    EXPECT_NEAR(inside.b, c.green, 1);
    const lm::host::RgbPixel outside = raster->Rgb(150, 30);
    EXPECT_EQ(outside.g, 255);
  }
}

}  // namespace
