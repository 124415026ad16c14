// The area and perimeter tools: the label's wording in the document's units
// for each precision, the text object it makes at the press, and presses
// that make nothing.
#include <cstring>
#include <string>

#include "area_dimension.h"
#include "host/undo.h"
#include "sdk/document_settings.h"
#include "sdk/services/document_service.h"
#include "sdk/services/group_service.h"
#include "tool_play_fixture.h"

namespace lm::calipers::testing {
namespace {

class AreaToolTest : public ToolPlayTest {
 protected:
  AreaToolTest() {
    // One ruler step of 72 points is 1 unit, "in.".
    DocumentService& documents = *host_.host().services().document;
    DocumentSettings settings{};
    EXPECT_EQ(documents.GetDocumentSettings(&settings), 0);
    settings.rulerUnitLength = F(72);
    settings.rulerSubdivisions = 1;
    settings.unitText[0] = 3;
    std::memcpy(settings.unitText + 1, "in.", 3);
    EXPECT_EQ(documents.SetDocumentSettings(&settings), 0);
    square_ = Shape(kObjectRect, {Page(0, 100).v, Page(100, 0).h, Page(0, 172).v, Page(172, 0).h});
  }
  void Precision(uint16_t precision) { GetDimToolData()->formats[kFamilyObjectInfo].precision = precision; }
  std::string Text(ObjectRef object) { return docs().FindObject(object)->extras().text.chars; }

  ObjectRef square_ = 0;
};

TEST_F(AreaToolTest, LabelsReadTheMeasureInTheDocumentUnits) {
  const DimToolData& data = *GetDimToolData();
  const ObjectRef line = Line(Page(300, 100), Page(400, 100));
  const struct {
    uint16_t precision;  // 3: two decimals; 6: the host's decimal form
    ObjectRef object;
    MeasureKind kind;
    const char* text;
  } cases[] = {
      {3, square_, kMeasureArea, "Area = 1.00 sq. in."},      {3, square_, kMeasurePerimeter, "Perimeter = 4.00 in. "},
      {1, square_, kMeasurePerimeter, "Perimeter = 4 in. "},  {6, square_, kMeasureArea, "Area =  1  sq. in."},
      {6, square_, kMeasurePerimeter, "Perimeter =  4 in. "}, {3, line, kMeasureArea, "Area = N.A."},
      {3, line, kMeasurePerimeter, "Perimeter = 1.39 in. "},
  };
  for (const auto& c : cases) {
    Precision(c.precision);
    EXPECT_EQ(BuildMeasureText(data, c.object, c.kind), c.text) << c.precision << " " << c.kind;
  }
  // Half a square inch in the fraction setting: the host's decimal form.
  Shape(kObjectRect, {Page(0, 300).v, Page(100, 0).h, Page(0, 336).v, Page(172, 0).h});
  Precision(6);
  EXPECT_EQ(BuildMeasureText(data, Top(), kMeasureArea), "Area =  0.5  sq. in.");
}

TEST_F(AreaToolTest, APressMakesATextLabelAtThePointAsOneUndoStep) {
  Precision(3);
  const int32_t before = Objects();
  Choose(kDimArea);
  Click(136, 136);
  ASSERT_EQ(Objects(), before + 1);
  const ObjectRef label = Top();
  EXPECT_EQ(procs().GetObjectKind(label), kObjectText);
  EXPECT_EQ(Text(label), "Area = 1.00 sq. in.");
  FixedRect frame{};
  procs().GetObjectFrame(label, &frame);
  const FixedPoint at = Page(136, 136);
  EXPECT_EQ(frame.top, at.v);
  EXPECT_EQ(frame.left, at.h);
  EXPECT_EQ(frame.bottom - frame.top, F(64));
  EXPECT_EQ(frame.right - frame.left, F(128));
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo add dimension");
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Objects(), before);

  Choose(kDimPerimeter);
  Click(100, 136);  // on the left side
  ASSERT_EQ(Objects(), before + 1);
  const ObjectRef perimeter = Top();
  EXPECT_EQ(Text(perimeter), "Perimeter = 4.00 in. ");
  // A plain text: changing the square later leaves it as it was.
  const FixedRect bigger{Page(0, 100).v, Page(100, 0).h, Page(0, 244).v, Page(244, 0).h};
  procs().SetObjectFrame(square_, &bigger);
  EXPECT_EQ(Text(perimeter), "Perimeter = 4.00 in. ");
}

TEST_F(AreaToolTest, AGroupsAreaIsThatOfItsMembersTogether) {
  Precision(3);
  const ObjectRef half = Shape(kObjectRect, {Page(0, 100).v, Page(300, 0).h, Page(0, 136).v, Page(372, 0).h});
  const ObjectRef group = host_.host().services().group->NewGroup();
  for (ObjectRef member : {square_, half}) {
    ObjectPosition position{};
    ASSERT_NE(pages().FindObjectLayer(0, member, &position), 0);
    ASSERT_EQ(pages().RemoveObjectAt(&position), 0);
    ASSERT_EQ(host_.host().services().group->InsertChild(group, member, -1), 0);
  }
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(pages().PlaceObjectAt(&top, group), 0);
  const int32_t before = Objects();
  Choose(kDimArea);
  Click(136, 136);
  ASSERT_EQ(Objects(), before + 1);
  EXPECT_EQ(Text(Top()), "Area = 1.50 sq. in.");
}

TEST_F(AreaToolTest, APressOnNothingBeepsAndMakesNothing) {
  const int32_t before = Objects();
  Choose(kDimArea);
  const size_t beeps = Beeps();
  Click(400, 250);
  EXPECT_GT(Beeps(), beeps);
  EXPECT_EQ(Objects(), before);
}

}  // namespace
}  // namespace lm::calipers::testing
