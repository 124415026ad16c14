// Dimensions as recorded action steps: the descriptor read back into the
// same record, the linear tools' steps played on the undone document, the
// tools that record nothing, and the descriptors a replay refuses.
#include <cstring>
#include <string>

#include "dimension_action.h"
#include "dimension_object.h"
#include "host/actions.h"
#include "host/undo.h"
#include "sdk/messages.h"
#include "sdk/services/object_service.h"
#include "tool_play_fixture.h"

namespace lm::calipers::testing {
namespace {

class DimensionActionTest : public ToolPlayTest {
 protected:
  host::Actions& actions() { return host_.host().actions(); }

  // A record with every recorded field set apart from its default.
  static DimensionRecord FullRecord(int16_t kind) {
    DimensionRecord r = DefaultDimensionRecord();
    r.kind = kind;
    for (int32_t n = 0; n < kDimensionPointSlots; ++n) r.points[n] = {Fract(n * 1000 + 1), Fract(-n * 77 - 5)};
    r.fontNumber = 3, r.fontStyle = 1, r.fontSize = 14;
    r.textSpec = {1, 2, 3, 4, F(1.5), 5, 0, F(2.5), F(-3.25), 9, 'a', 'b', 123456};
    r.format.arrowsInside = 2, r.format.precision = 4, r.format.toleranceUpper = F(0.125);
    r.format.unitSuffix[0] = 3;
    std::memcpy(r.format.unitSuffix + 1, "in.", 3);
    r.format.customScaleTo = F(7);
    r.standard.centerLength = F(18), r.standard.units = 3;
    std::strcpy(r.standard.name, "Own");
    const std::string font = "Sans";
    r.fontName[0] = uint8_t(font.size());
    std::memcpy(r.fontName + 1, font.data(), font.size());
    r.linkedObject1 = 41, r.linkedObject2 = -7;
    r.frame = {F(10), F(20), F(30), F(40)};
    return r;
  }

  // Written and read back; the descriptor's kind code in `code`.
  DimensionRecord RoundTrip(const DimensionRecord& in, uint32_t* code = nullptr, FixedRect frame = {0, 0, F(5), F(5)}) {
    ActionDescriptor* d = nullptr;
    EXPECT_EQ(BuildDimensionDescriptor(frame, in, &d), 0);
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return in;
    EXPECT_EQ(d->items.size(), 72u);
    if (code != nullptr && d->items.size() > 2) std::memcpy(code, d->items[2].value.data(), 4);
    DimensionRecord out = DefaultDimensionRecord();
    FixedRect back{};
    EXPECT_EQ(ReadDimensionDescriptor(d, back, out), 0);
    EXPECT_EQ(std::memcmp(&back, &frame, sizeof frame), 0);
    delete d;
    return out;
  }

  int32_t Play(uint32_t actionId, ActionDescriptor* descriptor, int32_t context) {
    ActionPlayRecord record{context, actionId, &descriptor, 99};
    EXPECT_EQ(host_.Send(tool_, TM_ACTION_PLAY, &record), 1);
    delete descriptor;  // the step's, as the host keeps it
    return record.result;
  }

  // A descriptor of the stamp and `frame` only.
  ActionDescriptor* StampAndFrame(const FixedRect& frame) {
    ActionService& a = *host_.host().services().action;
    ActionWriter* writer = a.NewWriter();
    a.PutInteger(writer, 25116, 8000010);
    ActionDescriptor* d = nullptr;
    EXPECT_EQ(a.CloseWriter(a.PutRect(writer, 27601, &frame), writer, &d), 0);
    return d;
  }
};

TEST_F(DimensionActionTest, EveryFieldComesBackAndKindsOutsideTheToolsAsOne) {
  const DimensionRecord full = FullRecord(kDimObliqueChain);
  const DimensionRecord back = RoundTrip(full);
  EXPECT_EQ(std::memcmp(&back, &full, sizeof full), 0);
  const struct {
    int16_t kind;
    uint32_t code;
    int16_t comesBack;
  } kinds[] = {{1, 27672, 1}, {0, 27672, 1}, {18, 27672, 1}, {2, 27673, 2}, {17, 27688, 17}, {-3, 27672, 1}};
  for (const auto& k : kinds) {
    uint32_t code = 0;
    EXPECT_EQ(RoundTrip(FullRecord(k.kind), &code).kind, k.comesBack) << k.kind;
    EXPECT_EQ(code, k.code) << k.kind;
  }
}

TEST_F(DimensionActionTest, FontNamesKeepSixtyThreeCharactersAndARebuiltLength) {
  DimensionRecord r = FullRecord(1);
  const std::string longest(63, 'x');
  r.fontName[0] = 63;
  std::memcpy(r.fontName + 1, longest.data(), 63);
  DimensionRecord back = RoundTrip(r);
  EXPECT_EQ(back.fontName[0], 63);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.fontName + 1), 63), longest);
  // A length byte past the record's room is cut to it; the next fields stay.
  r.fontName[0] = 250;
  back = RoundTrip(r);
  EXPECT_EQ(back.fontName[0], 63);
  EXPECT_EQ(back.linkedObject1, r.linkedObject1);
  // A length byte shorter than the characters is what the text keeps.
  r.fontName[0] = 2;
  back = RoundTrip(r);
  EXPECT_EQ(back.fontName[0], 2);
  EXPECT_EQ(back.fontName[3], 0);
}

TEST_F(DimensionActionTest, LinearToolsRecordEachDimensionAndTheStepsMakeThemAgain) {
  const int32_t before = Objects();
  actions().StartRecording();
  Choose(kDimHorizontal);
  Click(50, 100);
  Place(150, 100, 100, 60);
  Choose(kDimHorizontalChain);
  Click(50, 200);
  Place(150, 200, 100, 160);
  Place(250, 200, 200, 160);
  Click(250, 200);
  actions().StopRecording();
  ASSERT_EQ(Objects(), before + 2);
  // The single dimension and the chain's two members, in that order.
  ASSERT_EQ(actions().steps().size(), 3u);
  for (const host::RecordedStep& step : actions().steps()) {
    EXPECT_EQ(step.ownerCode, kDimensionOwner);
    EXPECT_EQ(step.actionId, kActionRecordedDimension);
  }
  const ObjectRef group = Top();
  ASSERT_EQ(procs().GetObjectKind(group), kObjectGroup);
  const ObjectRef single = pages().GetObjectByIndex(pages().GetCurrentLayer(), Objects() - 1);
  const ObjectRef made[3] = {single, procs().GetMemberObject(group, 0), procs().GetMemberObject(group, 1)};
  DimensionRecord recorded[3];
  FixedRect frames[3];
  for (int n = 0; n < 3; ++n) {
    recorded[n] = Record(made[n]);
    host_.host().services().object->GetObjectRect(made[n], &frames[n]);
    EXPECT_EQ(actions().steps()[size_t(n)].object, reinterpret_cast<void*>(intptr_t(made[n])));
  }
  while (Objects() > before) ASSERT_EQ(host_.host().undo().UndoStep(), 0);

  ASSERT_EQ(actions().Play(), 0);
  ASSERT_EQ(Objects(), before + 3);
  for (int n = 0; n < 3; ++n) {
    const ObjectRef again = pages().GetObjectByIndex(pages().GetCurrentLayer(), before + 1 + n);
    EXPECT_EQ(std::memcmp(&Record(again), &recorded[n], sizeof recorded[n]), 0) << n;
    FixedRect frame{};
    host_.host().services().object->GetObjectRect(again, &frame);
    EXPECT_EQ(std::memcmp(&frame, &frames[n], sizeof frame), 0) << n;
  }
  // The last one made is the selection.
  const ObjectRef last = Top();
  EXPECT_NE(docs().IsSelected(last), 0);
  EXPECT_EQ(docs().IsSelected(pages().GetObjectByIndex(pages().GetCurrentLayer(), before + 1)), 0);
}

TEST_F(DimensionActionTest, TheOtherToolsRecordNothing) {
  Shape(kObjectRect, {Page(0, 100).v, Page(100, 0).h, Page(0, 200).v, Page(200, 0).h});
  Shape(kObjectOval, {Page(0, 100).v, Page(300, 0).h, Page(0, 200).v, Page(400, 0).h});
  const int32_t before = Objects();
  actions().StartRecording();
  Choose(kDimAngular);
  Click(150, 100);
  Later({Action(Kind::kPointerMove, 80, 80), Action(Kind::kPointerDown, 80, 80), Action(Kind::kPointerUp, 80, 80)});
  Click(100, 150);
  Choose(kDimRadial);
  Place(350, 150, 430, 120);
  actions().StopRecording();
  EXPECT_EQ(Objects(), before + 2);
  EXPECT_TRUE(actions().steps().empty());
  // A radius replayed from a descriptor of its record is the same dimension.
  const DimensionRecord radius = Record(Top());
  EXPECT_EQ(radius.kind, kDimRadial);
  FixedRect frame{};
  host_.host().services().object->GetObjectRect(Top(), &frame);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(BuildDimensionDescriptor(frame, radius, &descriptor), 0);
  EXPECT_EQ(Play(kActionRecordedDimension, descriptor, kReplayNoDialogs), 0);
  ASSERT_EQ(Objects(), before + 3);
  EXPECT_EQ(std::memcmp(&Record(Top()), &radius, sizeof radius), 0);
}

TEST_F(DimensionActionTest, RefusedDescriptorsMakeNothing) {
  const int32_t before = Objects();
  // Only the stamp and the frame: refused, except in the lenient context,
  // where the dimension has the constructed settings.
  EXPECT_NE(Play(kActionRecordedDimension, StampAndFrame({F(10), F(10), F(50), F(90)}), kReplayNoDialogs), 0);
  EXPECT_EQ(Objects(), before);
  EXPECT_EQ(Play(kActionRecordedDimension, StampAndFrame({F(10), F(10), F(50), F(90)}), kReplayContextLenient), 0);
  ASSERT_EQ(Objects(), before + 1);
  const DimensionRecord defaults = DefaultDimensionRecord();
  EXPECT_EQ(std::memcmp(&Record(Top()).format, &defaults.format, sizeof defaults.format), 0);
  EXPECT_EQ(std::memcmp(&Record(Top()).standard, &defaults.standard, sizeof defaults.standard), 0);
  EXPECT_NE(docs().IsSelected(Top()), 0);

  // An empty frame fails with -1 in any context.
  for (const FixedRect empty : {FixedRect{F(10), F(10), F(10), F(90)}, FixedRect{F(10), F(40), F(50), F(40)}}) {
    ActionDescriptor* d = nullptr;
    ASSERT_EQ(BuildDimensionDescriptor(empty, FullRecord(1), &d), 0);
    EXPECT_EQ(Play(kActionRecordedDimension, d, kReplayContextLenient), -1);
    EXPECT_EQ(Objects(), before + 1);
  }
  // A descriptor that does not start with the stamp, or holds a foreign key.
  ActionService& a = *host_.host().services().action;
  for (const uint32_t first : {27601u, 12345u}) {
    ActionDescriptor* good = nullptr;
    ASSERT_EQ(BuildDimensionDescriptor({F(10), F(10), F(50), F(90)}, FullRecord(1), &good), 0);
    ActionWriter* writer = a.NewWriter();
    a.PutInteger(writer, first, 8000010);
    ActionDescriptor* bad = nullptr;
    a.CloseWriter(0, writer, &bad);
    bad->items.insert(bad->items.end(), good->items.begin() + 1, good->items.end());
    delete good;
    EXPECT_EQ(Play(kActionRecordedDimension, bad, kReplayNoDialogs), -1) << first;
  }
  EXPECT_EQ(Objects(), before + 1);
  // The quiet step does nothing; other ids are not the module's.
  EXPECT_EQ(Play(kActionQuietDimension, nullptr, kReplayNoDialogs), 0);
  EXPECT_EQ(Play(26313, nullptr, kReplayNoDialogs), -1);
  EXPECT_EQ(Objects(), before + 1);
}

}  // namespace
}  // namespace lm::calipers::testing
