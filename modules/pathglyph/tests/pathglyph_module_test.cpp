// The module through its messages: start-up and shutdown, the object
// messages, the Bind Text command with its pick, the binding request of
// other modules, and the undo of a binding.
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "host/draw_recording.h"
#include "host/memory.h"
#include "host/object_dump.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/undo.h"
#include "muted_changes.h"
#include "path_visibility.h"
#include "pathglyph_fixture.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_tool_messages.h"

namespace lm::pathglyph::testing {
namespace {

constexpr int32_t kModifyMenu = 1185;
constexpr char kBindText[] = "&Bind Text";

class ModuleTest : public PathglyphTest {
 protected:
  ModuleTest() : text_(Object(kText)), circle_(Object(kCircle)) {}

  host::Ui& Ui() { return host_.host().ui(); }
  void Select(ObjectRef a, ObjectRef b) {
    host_.host().documents().SelectOnly(a);
    host_.host().documents().Select(b);
  }
  bool ChooseBindText() {
    bool chosen = false;
    Ui().ChooseMenuItem(kModifyMenu, kBindText, &chosen);
    return chosen;
  }
  void PressEscape() {
    ToolKeyRecord key{0, 27, 0, 0};
    EXPECT_EQ(Ui().SendHookEvent(TM_HOOK_KEY_DOWN, &key), 1);
  }
  ObjectRef BindByRequest(ObjectRef text, ObjectRef path) {
    BindTextToPathRequest request{text, path, -7};
    EXPECT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
    return request.result;
  }
  const CurveTextRecord& RecordOf(ObjectRef object) {
    return *static_cast<const CurveTextRecord*>(procs().GetObjectRecord(object));
  }
  // A placed copy of the text.
  ObjectRef CopyOfText() {
    const ObjectRef copy = procs().DuplicateObject(text_);
    ObjectPosition where{};
    if (host_.host().services().page->GetObjectPosition(copy, &where) != 0 || where.layer == 0) {
      const ObjectPosition top{0, 0, 0};
      EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, copy), 0);
    }
    return copy;
  }
  // A stroke of the effect owner 'ltub', whose data only it reads.
  StrokeRef EffectStroke() {
    MemBlock data = procs().AllocMemBlock(16, kMemFlagsZeroedTracked);
    const StrokeRef stroke = procs().AddPen(FourCC("ltub"), data, 16, nullptr, 0, 0, 0, 0);
    procs().FreeMemBlock(data);
    return stroke;
  }
  // An open path running right to left.
  ObjectRef LeftwardPath() { return Polygon({{F(500), F(400)}, {F(450), F(300)}, {F(500), F(200)}}); }

  ObjectRef text_, circle_;
};

TEST_F(ModuleTest, StartRegistersTheCommandTheToolAndTheToolState) {
  const host::HostMenu* menu = Ui().FindHostMenu(kModifyMenu);
  ASSERT_NE(menu, nullptr);
  bool found = false;
  for (const auto* item : menu->items) found = found || (item->text == kBindText && item->owner == FourCC("LmTe"));
  EXPECT_TRUE(found);
  EXPECT_NE(Ui().FindTool(FourCC("LmTe")), nullptr);
  const CurveTextToolState* state = ToolState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->settings[1], 4);
  EXPECT_EQ(state->settings[6], 1);
  EXPECT_EQ(state->text, -1);
  EXPECT_EQ(state->path, -1);
  EXPECT_EQ(state->edited, -1);
  EXPECT_EQ(state->menuObject, -1);
}

TEST_F(ModuleTest, ObjectMessagesOfAnyObject) {
  ObjectKindNameRecord name{};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_KIND_NAME, &name), 1);
  EXPECT_STREQ(name.name, "Bound Text");
  EXPECT_EQ(name.given, 1);
  int32_t word = 5;
  EXPECT_EQ(host_.Send(tool_, 0x1D000008, &word), 0);
  EXPECT_EQ(host_.Send(tool_, 0x12345678, &word), 0);
  EXPECT_EQ(word, 5);
  MenuCommandRecord help{nullptr, 77};
  EXPECT_EQ(host_.Send(tool_, TM_MENU_HELP, &help), 0);
  EXPECT_EQ(Ui().status().field(1), "Path Text tool");
  // The hit test says the object was tested even where no character lies.
  ObjectHitTestRecord hit{{F(-500), F(-500)}, circle_, 0, 7};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_HIT_TEST, &hit), 0);
  EXPECT_EQ(hit.hit, 1);
  EXPECT_EQ(hit.hitAlso, 7);
}

TEST_F(ModuleTest, BindTextNeedsATextAndAPath) {
  Select(text_, CopyOfText());
  EXPECT_FALSE(ChooseBindText());
  Select(circle_, text_);
  EXPECT_TRUE(ChooseBindText());
}

TEST_F(ModuleTest, BindingThroughTheMenuPutsTheTextOnTheCircle) {
  Select(text_, circle_);
  ASSERT_TRUE(ChooseBindText());
  PressEscape();
  const ObjectRef bound = CurveTextOfPath(circle_);
  ASSERT_NE(bound, -1);
  // The text leaves the drawing, kept only for the history's undo.
  ObjectPosition left{};
  EXPECT_NE(host_.host().services().page->GetObjectPosition(text_, &left), 0);
  const AttachmentRecord* binding = procs().GetAttachmentRecord(FindCurveTextAttachment(bound));
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->eventMask, 0x0611078Fu);
  const CurveTextRecord& record = RecordOf(bound);
  EXPECT_EQ(record.numOfCharacters, 22);  // "Lumaro sample drawing" and the closing blank
  EXPECT_EQ(record.reverseDirection, 0);
  EXPECT_EQ(record.pathOffset, 0);
  // Every glyph turns about its centre on the circle's outline as the host
  // draws it (cubic quarters, within 0.03 of the radius 100 about 256, 300).
  MemBlock outline = procs().FlattenObjectToPoints(circle_, 0, 0.0005);
  ASSERT_NE(outline, nullptr);
  host::RecordingPort port;
  procs().DrawObjectInPort(3, bound);
  int turned = 0;
  for (const host::DrawCall& call : port.Of("PushPortMatrix")) {
    const double* m = call.matrix.m;
    // The fixed point of the turn.
    const double a = m[0] - 1, b = m[3], c = m[1], d = m[4] - 1, det = a * d - b * c;
    const double h = (-m[6] * d + b * m[7]) / det, v = (-a * m[7] + c * m[6]) / det;
    const FixedPoint centre{DoubleToFixed(v), DoubleToFixed(h)};
    FixedPoint nearest{};
    procs().FindPathSegmentAt(PointBlockPoints(outline), PointBlockCount(outline), &centre, &nearest, nullptr, nullptr);
    EXPECT_NEAR(std::hypot(h - FixedToDouble(nearest.h), v - FixedToDouble(nearest.v)), 0, 0.01) << turned;
    EXPECT_NEAR(std::hypot(h - 256, v - 300), 100, 0.03) << turned;
    ++turned;
  }
  procs().FreeMemBlock(outline);
  EXPECT_GE(turned, 19);
  host_.host().undo().Clear();
  EXPECT_EQ(procs().GetObjectKind(text_), -1) << "the text lives on in the curve text only";
}

// The characters' own inks and frame stroke are stored as places in the
// file's tables and come back as live references that the object holds:
// in the document read back nothing else uses them.
TEST_F(ModuleTest, TheCharactersInksAndStrokeComeBackFromASavedDocument) {
  const ObjectRef bound = BindByRequest(text_, circle_);
  ASSERT_NE(bound, -1);
  ColorRecord red{}, green{};
  red.components[0] = 0xFFFF, red.model = FourCC("rgb ");
  green.components[1] = 0xFFFF, green.model = FourCC("rgb ");
  const InkRef redInk = procs().AddInk(1, &red, sizeof red, "Character red");
  const InkRef greenInk = procs().AddInk(1, &green, sizeof green, "Frame green");
  StrokeRecord pen{F(3), F(3), 0, 0, F(4), 0, 0, 0};
  const StrokeRef stroke = procs().AddStroke(&pen);
  auto* record = static_cast<CurveTextRecord*>(procs().GetObjectRecord(bound));
  TextStyle& style = StyleTable(record)[0].style;
  style.ink = uint32_t(redInk), style.frameInk = uint32_t(greenInk), style.frameStroke = uint32_t(stroke);
  WalkStyleReferences(record, kWalkTake);
  // Outside a file there are no places to give or take.
  EXPECT_EQ(procs().GetInkDocumentIndex(redInk), -1);
  EXPECT_EQ(procs().StrokeFromDocumentIndex(nullptr, 0, bound), -1);

  host::Documents& docs = host_.host().documents();
  const std::string saved = host::SaveDocumentText(host_.host(), docs.currentRef());
  ASSERT_NE(host::LoadDocumentText(host_.host(), saved), kNoRef);
  const ObjectRef loaded = Object(kText);
  ASSERT_EQ(procs().GetObjectKind(loaded), kObjectPlugin);
  const TextStyle& back = StyleTable(static_cast<CurveTextRecord*>(procs().GetObjectRecord(loaded)))[0].style;
  for (const auto& [ink, name, color] :
       {std::tuple{back.ink, "Character red", red}, {back.frameInk, "Frame green", green}}) {
    ASSERT_NE(docs.FindInk(InkRef(ink)), nullptr) << name;
    EXPECT_NE(InkRef(ink), redInk);  // the new document's own ink
    char label[32] = {};
    procs().GetInkLabel(InkRef(ink), label, sizeof label);
    EXPECT_STREQ(label, name);
    EXPECT_EQ(std::memcmp(procs().GetInkData(InkRef(ink)), &color, sizeof color), 0) << name;
  }
  ASSERT_NE(docs.FindStroke(StrokeRef(back.frameStroke)), nullptr);
  EXPECT_EQ(static_cast<const StrokeRecord*>(procs().GetStrokeData(StrokeRef(back.frameStroke)))->width, F(3));
  // Written again, the stored record is the same.
  EXPECT_EQ(host::SaveDocumentText(host_.host(), docs.currentRef()), saved);
}

// The record dump names every field, then each element and each character.
TEST_F(ModuleTest, TheRecordDumpListsTheHeaderTheElementsAndTheCharacters) {
  const ObjectRef bound = BindByRequest(text_, circle_);
  ASSERT_NE(bound, -1);
  const std::string dump = host::DumpObject(host_.host(), bound);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = dump.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(dump.substr(at, end - at));
  }
  const CurveTextRecord& record = RecordOf(bound);
  ASSERT_EQ(lines.size(), 1 + 12 + 1 + 20u * record.charArrayOffset + 1 + 11u * record.numOfCharacters);
  EXPECT_EQ(lines[0], "*************************Curve Text Data Follows ************** ");
  EXPECT_EQ(lines[1], "   Path is  Visible.");
  EXPECT_EQ(lines[2], "   versionNumber is    :10566");
  EXPECT_EQ(lines[6], "   numOfCharacters is  :22");
  EXPECT_EQ(lines[13], "*************************Curve DEElemet Table ************** ");
  EXPECT_EQ(lines[14], "    ****** Element 0");
  const size_t characters = 14 + 20u * record.charArrayOffset;
  EXPECT_EQ(lines[characters], "*************************Curve Character Table ************** ");
  EXPECT_EQ(lines[characters + 1], "    ****** Character 0");
  EXPECT_EQ(lines[characters + 3], "    txt           L");
  // An object of another kind has nothing to dump.
  EXPECT_EQ(host::DumpObject(host_.host(), circle_), "");
}

// Hiding the path keeps its stacking place; showing it puts it back there.
TEST_F(ModuleTest, HidingAndShowingThePathKeepsItsStackingPlace) {
  const ObjectRef bound = BindByRequest(text_, circle_);
  ASSERT_NE(bound, -1);
  PageService& page = *host_.host().services().page;
  ObjectPosition before{};
  ASSERT_EQ(page.GetObjectPosition(circle_, &before), 0);
  ASSERT_TRUE(HidePathFor(bound, kHidePath));
  EXPECT_EQ(procs().GetObjectFlags(circle_) & 0x18000u, 0x18000u);
  EXPECT_EQ(RecordOf(bound).savedPathOrder, before.index);
  // Meanwhile the path moved to the other end of the layer.
  ASSERT_EQ(page.RemoveObjectAt(&before), 0);
  const ObjectPosition elsewhere{before.layer, before.index == 1 ? 0 : 1, 0};
  ASSERT_EQ(page.PlaceObjectAt(&elsewhere, circle_), 0);
  ObjectPosition after{};
  ASSERT_EQ(page.GetObjectPosition(circle_, &after), 0);
  ASSERT_NE(after.index, before.index);
  ASSERT_TRUE(HidePathFor(bound, kShowPath));
  ASSERT_EQ(page.GetObjectPosition(circle_, &after), 0);
  EXPECT_EQ(after.index, before.index);
  EXPECT_EQ(procs().GetObjectFlags(circle_) & 0x18000u, 0u);
  EXPECT_FALSE(HidePathFor(circle_, kHidePath));  // no curve text
}

TEST_F(ModuleTest, TheRunOfTheTextOnALeftwardPath) {
  const ObjectRef second = CopyOfText();
  const ObjectRef path = LeftwardPath();
  Select(text_, path);
  ASSERT_TRUE(ChooseBindText());
  PressEscape();
  ASSERT_NE(CurveTextOfPath(path), -1);
  EXPECT_EQ(RecordOf(CurveTextOfPath(path)).reverseDirection, 1);
  const ObjectRef other = LeftwardPath();
  const ObjectRef made = BindByRequest(second, other);
  ASSERT_NE(made, -1);
  EXPECT_EQ(RecordOf(made).reverseDirection, 0);
}

TEST_F(ModuleTest, ASecondTextOnAPathBindsToACopyOfThePath) {
  const ObjectRef second = CopyOfText();
  ASSERT_NE(BindByRequest(text_, circle_), -1);
  Select(second, circle_);
  ASSERT_TRUE(ChooseBindText());
  PressEscape();
  int bound = 0, paths = 0;
  PageService& pages = *host_.host().services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) {
    const ObjectRef object = pages.GetObjectByIndex(layer, i);
    if (IsCurveTextObject(object)) {
      ++bound;
      EXPECT_NE(PathOfCurveText(object), -1);
    }
    if (procs().GetObjectKind(object) == kObjectOval) ++paths;
  }
  EXPECT_EQ(bound, 2);
  EXPECT_EQ(paths, 2);
}

TEST_F(ModuleTest, PathOffsetFollowsTheStrokeWidth) {
  host_.Start({"effectprobe"});
  struct Case {
    const char* name;
    StrokeRef stroke;
    double expected;
  };
  StrokeRecord wide{F(4), F(4), 0, 0, F(4), 0, 0, 0}, thin{F(1), F(1), 0, 0, F(4), 0, 0, 0};
  const Case cases[] = {
      {"a 4.0 pen", procs().AddStroke(&wide), -2.0},
      {"a 1.0 pen", procs().AddStroke(&thin), 0.0},
      {"an effect of widths 6 and 8", EffectStroke(), -4.0},
  };
  for (const Case& c : cases) {
    const ObjectRef path = Polygon({{F(400), F(100)}, {F(380), F(200)}, {F(400), F(300)}});
    procs().SetObjectStroke(path, c.stroke);
    const ObjectRef made = BindByRequest(CopyOfText(), path);
    ASSERT_NE(made, -1) << c.name;
    EXPECT_EQ(RecordOf(made).pathOffset, F(c.expected)) << c.name;
  }
}

TEST_F(ModuleTest, TheFlagMessagesSetAndClearTheFlagOfThePath) {
  const ObjectRef bound = BindByRequest(text_, circle_);
  ASSERT_NE(bound, -1);
  ObjectRef object = bound;
  EXPECT_EQ(host_.Send(tool_, 254, &object), 0);
  EXPECT_EQ(procs().GetObjectFlags(circle_) & 1u, 1u);
  EXPECT_EQ(host_.Send(tool_, 255, &object), 0);
  EXPECT_EQ(procs().GetObjectFlags(circle_) & 1u, 0u);
  // An object without a path changes nothing.
  ObjectRef lone = Polygon({{F(1), F(1)}, {F(2), F(2)}, {F(3), F(1)}});
  const uint32_t flags = procs().GetObjectFlags(lone);
  EXPECT_EQ(host_.Send(tool_, 254, &lone), 0);
  EXPECT_EQ(procs().GetObjectFlags(lone), flags);
}

TEST_F(ModuleTest, ASinglePointPolygonBecomesEightPointsOverFiftySixPoints) {
  const ObjectRef dot = Polygon({{F(50), F(60)}});
  MemBlock points = PathPointsOf(dot);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(PointBlockCount(points), 8);
  const FixedPoint* p = PointBlockPoints(points);
  EXPECT_EQ(p[0], (FixedPoint{F(50), F(60)}));
  EXPECT_EQ(p[7], (FixedPoint{F(50), F(116)}));
  procs().FreeMemBlock(points);
}

TEST_F(ModuleTest, UndoOfABindingTakesTheAttachmentAwayAndRedoMakesIt) {
  Select(text_, circle_);
  ASSERT_TRUE(ChooseBindText());
  PressEscape();
  ASSERT_NE(FindCurveTextAttachment(circle_), -1);
  host::Undo& undo = host_.host().undo();
  undo.UndoStep();
  EXPECT_EQ(FindCurveTextAttachment(circle_), -1);
  undo.RedoStep();
  const AttachmentRef again = FindCurveTextAttachment(circle_);
  ASSERT_NE(again, -1);
  EXPECT_EQ(procs().GetAttachmentRecord(again)->eventMask, 0x0611078Fu);
}

// The text a binding replaced waits out of the drawing: undo puts it back
// in its stacking place, selected, and takes the curve text from the
// drawing and from its path; redo puts the curve text back there, bound
// with the binding's mask. When the history lets the step go, the one of
// the two left out of the drawing is disposed of, the other stays.
TEST_F(ModuleTest, UndoOfTheReplacementPutsTheTextBackInItsPlace) {
  PageService& pages = *host_.host().services().page;
  const auto placeOf = [&](ObjectRef object) {
    ObjectPosition place{};
    return pages.GetObjectPosition(object, &place) == 0 ? place.index : -1;
  };
  const int32_t index = placeOf(text_);
  ASSERT_GT(index, 0);
  host::Undo& undo = host_.host().undo();
  for (const bool undone : {true, false}) {
    SCOPED_TRACE(undone ? "freed undone" : "freed done");
    undo.Clear();
    Select(text_, circle_);
    ASSERT_TRUE(ChooseBindText());
    PressEscape();
    const ObjectRef curve = CurveTextOfPath(circle_);
    ASSERT_NE(curve, -1);
    EXPECT_EQ(placeOf(curve), index);
    EXPECT_EQ(placeOf(text_), -1) << "out of the drawing";
    EXPECT_EQ(procs().GetObjectKind(text_), kObjectText) << "alive while the history may bring it back";

    ASSERT_EQ(undo.UndoStep(), 0);
    EXPECT_EQ(placeOf(text_), index);
    EXPECT_NE(host_.host().services().selection->IsObjectSelected(text_), 0);
    EXPECT_EQ(placeOf(curve), -1);
    EXPECT_EQ(FindCurveTextAttachment(circle_), -1);
    EXPECT_EQ(FindCurveTextAttachment(curve), -1);

    ASSERT_EQ(undo.RedoStep(), 0);
    EXPECT_EQ(placeOf(curve), index);
    EXPECT_EQ(placeOf(text_), -1);
    const AttachmentRef binding = FindCurveTextAttachment(curve);
    ASSERT_NE(binding, -1);
    EXPECT_EQ(procs().GetAttachmentRecord(binding)->eventMask, 0x0611078Fu);
    EXPECT_EQ(FindCurveTextAttachment(circle_), binding);

    if (undone) {
      ASSERT_EQ(undo.UndoStep(), 0);
    }
    undo.Clear();
    EXPECT_EQ(procs().GetObjectKind(text_), undone ? kObjectText : -1);
    EXPECT_EQ(procs().GetObjectKind(curve), undone ? -1 : kObjectPlugin);
  }
}

// A curve text whose replacement was undone goes when the history lets it
// go; a path flagged for it alone goes with it, flag cleared, and any other
// path stays.
TEST_F(ModuleTest, AFreedReplacementTakesThePathFlaggedForItAlong) {
  host::Undo& undo = host_.host().undo();
  for (const bool flagged : {true, false}) {
    SCOPED_TRACE(flagged ? "flagged path" : "plain path");
    const ObjectRef path = Polygon({{F(300), F(100)}, {F(300), F(500)}});
    if (flagged) procs().SetObjectFlags(path, kPathFlag, 1);
    undo.Clear();
    Select(text_, path);
    ASSERT_TRUE(ChooseBindText());
    PressEscape();
    const ObjectRef curve = CurveTextOfPath(path);
    ASSERT_NE(curve, -1);
    ASSERT_EQ(undo.UndoStep(), 0);
    ASSERT_EQ(FindCurveTextAttachment(path), -1);
    undo.Clear();
    EXPECT_EQ(procs().GetObjectKind(curve), -1);
    EXPECT_EQ(procs().GetObjectKind(path), flagged ? -1 : kObjectPolygon);
    EXPECT_EQ(procs().GetObjectKind(text_), kObjectText);
  }
}

// Undo while the binding waits for its click gives the wait up and frees
// what it holds; redo waits again, and the click then binds. A wait redone
// after the binding's own step was redone binds nothing a second time.
TEST_F(ModuleTest, UndoAndRedoOfABindingThatWaitsForItsClick) {
  host::Undo& undo = host_.host().undo();
  const auto curveTexts = [&] {
    PageService& pages = *host_.host().services().page;
    const LayerRef layer = pages.GetCurrentLayer();
    int count = 0;
    for (int32_t i = 0; i < pages.GetObjectCount(layer); ++i) count += IsCurveTextObject(Object(i)) ? 1 : 0;
    return count;
  };
  Select(text_, circle_);
  ASSERT_TRUE(ChooseBindText());
  ASSERT_TRUE(Ui().IsHookActive());
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_FALSE(Ui().IsHookActive());
  EXPECT_TRUE(host_.host().memory().Usage(FourCC("LmTe")).empty());
  EXPECT_EQ(procs().GetObjectKind(text_), kObjectText);
  EXPECT_EQ(FindCurveTextAttachment(circle_), -1);

  ASSERT_EQ(undo.RedoStep(), 0);
  ASSERT_TRUE(Ui().IsHookActive());
  PressEscape();
  EXPECT_FALSE(Ui().IsHookActive());
  ASSERT_NE(CurveTextOfPath(circle_), -1);
  ObjectPosition left{};
  EXPECT_NE(host_.host().services().page->GetObjectPosition(text_, &left), 0) << "the text left the drawing";
  EXPECT_EQ(curveTexts(), 1);

  // Both steps back: the text stands as it was, nothing waits.
  ASSERT_EQ(undo.UndoStep(), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(procs().GetObjectKind(text_), kObjectText);
  EXPECT_EQ(curveTexts(), 0);
  EXPECT_FALSE(Ui().IsHookActive());
  // Both again: the wait comes back, then the binding made at the click.
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_TRUE(Ui().IsHookActive());
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(curveTexts(), 1);
  PressEscape();
  EXPECT_EQ(curveTexts(), 1);
  EXPECT_FALSE(Ui().IsHookActive());
  EXPECT_TRUE(host_.host().memory().Usage(FourCC("LmTe")).empty());
}

TEST_F(ModuleTest, QuitReleasesWhatAPendingBindingHolds) {
  Select(text_, circle_);
  ASSERT_TRUE(ChooseBindText());
  EXPECT_FALSE(host_.host().memory().Usage(FourCC("LmTe")).empty());
  host_.Send(tool_, TM_QUIT);
  EXPECT_TRUE(host_.host().memory().Usage(FourCC("LmTe")).empty());
}

TEST_F(ModuleTest, MutedChangesArePutBackWhenTheScopeThrows) {
  const auto begin = procs().BeginObjectChanges;
  const auto select = host_.host().services().selection->SelectObject;
  try {
    MutedObjectChanges muted;
    EXPECT_NE(procs().BeginObjectChanges, begin);
    EXPECT_EQ(host_.host().services().selection->SelectObject(circle_, nullptr, 0, 0), 0);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(procs().BeginObjectChanges, begin);
  EXPECT_EQ(host_.host().services().selection->SelectObject, select);
}

}  // namespace
}  // namespace lm::pathglyph::testing
