// An EPS file turned into drawing objects in place of the EPS object that
// shows it: where the result goes, how big it is, and what stays when the
// request cannot be carried out or the file cannot be read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdsf_script.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/tools.h"
#include "import_test_support.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"

namespace {

using namespace lm;
using lm::import::testing::ProgramFolder;
using lm::testing::ModuleHost;

// A picture of `shapes` rectangles 40 x 20 points from (10, 10) on a 200
// x 100 point page (y growing upwards), optionally inside a layer.
std::string EpsScript(int pictures, int shapes, bool layer = false, bool fail = false) {
  std::string text = "filter impsi2.flt\nquery\nbegin\nrecord BEGIN_METAFILE cstr \"eps\"\n";
  for (int p = 1; p <= pictures; ++p) {
    text += "record BEGIN_PICTURE i32 " + std::to_string(p) + " cstr \"Page\"\n";
    text += "record VDC_EXTENT point 0 0 point 200 100\n";
    text += "record DEVICE_VIEWPORT_SPECIFICATION_MODE i16 1 zeros 6 f64 0.35277777777777778\n";
    text += "record BEGIN_PICTURE_BODY\n";
    if (layer) text += "record BEGIN_LAYER i32 4 i32 0 cstr \"Inks\"\n";
    for (int s = 0; s < shapes; ++s) {
      const int x = 10 + 50 * s;
      text += "record RECTANGLE point " + std::to_string(x) + " 30 point " + std::to_string(x + 40) + " 10\n";
    }
    if (layer) text += "record END_LAYER\n";
    text += "record END_PICTURE\n";
  }
  if (fail) text += "fail\n";
  text += "record END_METAFILE\nend\n";
  const std::vector<uint8_t> bytes = filterkit::testing::CompileScript(text);
  return std::string(bytes.begin(), bytes.end());
}

class EpsFlatTest : public ::testing::Test {
 protected:
  EpsFlatTest() {
    program.UseFor(host.host());
    host.Start({"Import"});
    import = host.tools().Find(FourCC("ioft"));
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    host.host().files().SetFileOperationMode(kFileOperationBatch);
  }
  PageService& Pages() { return *host.host().services().page; }
  LayerRef Layer() { return Pages().GetCurrentLayer(); }
  // A rectangle standing for the EPS object, between two others.
  ObjectRef PlaceTarget(const FixedRect& frame) {
    HostProcs& procs = host.host().procs();
    ObjectRef target = -1;
    for (int i = 0; i < 3; ++i) {
      const ObjectRef o = procs.NewObject();
      procs.MakeObjectOfKind(kObjectRect, o);
      procs.SetObjectFrame(o, &frame);
      const ObjectPosition top{Layer(), 0, 0};
      Pages().PlaceObjectAt(&top, o);
      if (i == 1) target = o;
    }
    return target;
  }
  ImportEpsFlatRecord Convert(ObjectRef object, const std::string& path) {
    ImportEpsFlatRecord record{};
    record.object = object;
    record.status = 12345;
    std::strncpy(record.path, path.c_str(), sizeof record.path - 1);
    std::strcpy(record.text, "untouched");
    host.Send(import, TM_IMPORT_EPS_FLAT, &record);
    return record;
  }
  bool Alive(ObjectRef object) { return host.host().procs().GetObjectKind(object) > 0; }
  FixedRect Bounds(ObjectRef object) {
    FixedRect r{};
    host.host().procs().GetObjectBoundsRect(&r, object);
    return r;
  }

  ProgramFolder program;
  ModuleHost host;
  int16_t import = -1;
  static constexpr FixedRect kTarget{100 << 16, 300 << 16, 150 << 16, 400 << 16};
};

TEST_F(EpsFlatTest, TheDrawingTakesTheEpsObjectsPlaceAndBounds) {
  const ObjectRef target = PlaceTarget(kTarget);
  const int32_t layers = Pages().GetLayerCount(Pages().GetCurrentPage());
  const ImportEpsFlatRecord record = Convert(target, program.Write("two.eps", EpsScript(2, 2, true)));
  EXPECT_EQ(record.status, 0);
  EXPECT_STREQ(record.text, "");
  EXPECT_FALSE(Alive(target)) << "the EPS object goes once the drawing stands in its place";
  EXPECT_EQ(Pages().GetLayerCount(Pages().GetCurrentPage()), layers) << "layer records make no layers";
  EXPECT_EQ(Pages().GetPageCount(), 1) << "two pictures make no page";
  ASSERT_EQ(Pages().GetObjectCount(Layer()), 3);
  const ObjectRef result = Pages().GetObjectByIndex(Layer(), 2);
  EXPECT_EQ(host.host().procs().GetObjectKind(result), kObjectGroup) << "both pictures in one object";
  EXPECT_EQ(host.host().services().group->GetChildCount(result), 4);
  const FixedRect b = Bounds(result);
  EXPECT_EQ(b.left, kTarget.left);
  EXPECT_EQ(b.top, kTarget.top);
  EXPECT_EQ(b.right, kTarget.right);
  EXPECT_EQ(b.bottom, kTarget.bottom);
}

TEST_F(EpsFlatTest, AFlatTargetKeepsTheImportedSizeAndHalfAPointIsAnExtent) {
  struct Case {
    Fixed width;
    bool fitted;
  };
  for (const Case c : {Case{0, false}, Case{1 << 15, true}}) {
    SCOPED_TRACE(c.width);
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    const FixedRect frame{kTarget.top, kTarget.left, kTarget.bottom, kTarget.left + c.width};
    const ObjectRef target = PlaceTarget(frame);
    ASSERT_EQ(Convert(target, program.Write("one.eps", EpsScript(1, 1))).status, 0);
    const ObjectRef result = Pages().GetObjectByIndex(Layer(), 2);
    ASSERT_NE(result, target);
    const FixedRect b = Bounds(result);
    if (c.fitted) {
      EXPECT_EQ(b.left, frame.left);
      EXPECT_EQ(b.right, frame.right);
    } else {
      EXPECT_EQ(b.right - b.left, 40 << 16) << "the rectangle as drawn, 40 points wide";
      EXPECT_EQ(b.bottom - b.top, 20 << 16);
    }
  }
}

// Requests that change nothing, and runs that fail: the EPS object stays,
// and nothing the run made is left.
TEST_F(EpsFlatTest, WhatCannotBeConvertedLeavesTheEpsObject) {
  const ObjectRef target = PlaceTarget(kTarget);
  const std::string good = program.Write("one.eps", EpsScript(1, 1));

  ImportEpsFlatRecord none = Convert(-1, good);
  EXPECT_EQ(none.status, 12345) << "no object: the record is not written";
  EXPECT_STREQ(none.text, "untouched");

  const ImportEpsFlatRecord empty = Convert(target, program.Write("empty.eps", EpsScript(1, 0)));
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(Alive(target)) << "a stream that draws nothing replaces nothing";

  const ImportEpsFlatRecord failed = Convert(target, program.Write("fails.eps", EpsScript(1, 2, false, true)));
  EXPECT_EQ(failed.status, -1);
  EXPECT_NE(std::string(failed.text), "");

  const ImportEpsFlatRecord gone = Convert(target, program.root().string() + "/gone.eps");
  EXPECT_EQ(gone.status, -1);
  EXPECT_NE(std::string(gone.text), "");

  // An object that stands on no layer of the page has no place to give.
  const ObjectRef loose = host.host().procs().NewObject();
  host.host().procs().MakeObjectOfKind(kObjectRect, loose);
  const ImportEpsFlatRecord unplaced = Convert(loose, good);
  EXPECT_EQ(unplaced.status, -1);
  EXPECT_TRUE(Alive(loose));

  EXPECT_TRUE(Alive(target));
  EXPECT_EQ(Pages().GetObjectCount(Layer()), 3) << "nothing of the failed runs is left";
}

}  // namespace
