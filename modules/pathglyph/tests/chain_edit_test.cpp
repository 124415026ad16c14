// Chains of three curve texts: editing that moves between the members, the
// undo of chains made, cut, joined and of members taken out and put in, and
// the spelling marks of a word split between members.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "chain_selection.h"
#include "chain_undo.h"
#include "curve_text_chain.h"
#include "curve_text_clipboard.h"
#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "edit_hook.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "host/broker.h"
#include "host/draw_recording.h"
#include "host/drawing.h"
#include "host/ui.h"
#include "host/undo.h"
#include "overflow_mark.h"
#include "pathglyph_fixture.h"
#include "platform/gdi.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/curve_flow.h"
#include "sdk/suites/speller.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"
#include "spell_check.h"
#include "spell_word.h"
#include "speller_stamp.h"

namespace lm::pathglyph::testing {
namespace {

constexpr uint8_t kBackspace = 8, kLeft = 28, kRight = 29;

class ChainEditTest : public PathglyphTest {
 public:
  // The sample's title on an open path of 60 points flows into a receiver;
  // an empty curve text of its own path stands between the two.
  ChainEditTest() {
    const ObjectRef path = Polygon({{F(500), F(100)}, {F(500), F(130)}, {F(500), F(160)}});
    BindTextToPathRequest request{Object(kText), path, -7};
    EXPECT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
    first_ = request.result;
    const std::vector<ObjectRef> chain = ChainMembers(first_);
    EXPECT_EQ(chain.size(), 2u);
    if (chain.size() == 2) receiver_ = chain[1];
    middle_ = EmptyCurveText(Polygon({{F(600), F(100)}, {F(600), F(400)}}));
    host_.host().undo().Clear();
  }
  ~ChainEditTest() override {
    if (EditSession() != nullptr) EndEditSession(true, false);
  }

  CurveTextRecord* RecordOf(ObjectRef object) { return static_cast<CurveTextRecord*>(procs().GetObjectRecord(object)); }
  // The page point of the centre of the member's character `index`.
  FixedPoint Centre(ObjectRef object, int32_t index) {
    const CurveTextRecord* record = RecordOf(object);
    const CurveTextChar& entry = CharTable(const_cast<CurveTextRecord*>(record))[index];
    return FixedPoint{entry.center.v + record->refOrigin.v, entry.center.h + record->refOrigin.h};
  }
  // A curve text made on the path by typing one letter, then emptied.
  ObjectRef EmptyCurveText(ObjectRef path) {
    EXPECT_TRUE(StartEditing(path, F(600), F(100)));
    TypeCharacter('m', 0);
    EndEditSession(false, false);
    const ObjectRef made = CurveTextOfPath(path);
    EXPECT_NE(made, -1);
    if (made != -1) RemoveCurveTextChars(RecordOf(made), 0, 0);
    return made;
  }
  std::string TextOf(const CurveTextRecord* record, int32_t count = -1) {
    std::string text;
    if (record == nullptr) return text;
    if (count < 0) count = record->numOfCharacters;
    for (int32_t i = 0; i < count; ++i) text += char(CharTable(const_cast<CurveTextRecord*>(record))[i].txt[0]);
    return text;
  }
  std::string Text(ObjectRef object) {
    return object == EditedObject() ? TextOf(WorkingRecord(), RealCharCount()) : TextOf(RecordOf(object));
  }
  int32_t Key(uint8_t code) {
    ToolKeyRecord key{0, code, 0, 0};
    return EditHook(TM_HOOK_KEY_DOWN, &key);
  }
  void EditAt(ObjectRef object, bool atEnd) {
    ASSERT_TRUE(StartEditing(object, 0, 0));
    PlaceCaret(atEnd ? RealCharCount() : 0, false);
  }
  // Back to the chain of the first member and its receiver, the middle one alone.
  void Reset() {
    if (const AttachmentRef chain = ChainOf(first_); chain != -1) procs().DisposeAttachment(chain);
    if (const AttachmentRef chain = ChainOf(middle_); chain != -1) procs().DisposeAttachment(chain);
    for (ObjectRef object : {first_, middle_}) RecordOf(object)->flags &= ~uint32_t(kFlagChained | kFlagReceiver);
    RelinkCurveText(middle_, -1);
    procs().SetObjectFlags(receiver_, kObjectHidden, 0);
    RecordOf(receiver_)->flags = kFlagChained | kFlagReceiver;
    ASSERT_TRUE(NewChainOf(first_, receiver_));
  }
  void Unchain() {
    procs().DisposeAttachment(ChainOf(first_));
    RelinkCurveText(first_, -1);
    RecordOf(first_)->flags &= ~uint32_t(kFlagChained);
    RecordOf(receiver_)->flags &= ~uint32_t(kFlagChained);
  }
  // The chain as its members, their bound flags and the link into the last.
  struct ChainState {
    std::vector<ObjectRef> members;
    std::vector<uint32_t> flags;
    ObjectRef linked;
    bool operator==(const ChainState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ChainState& s) {
      out << "members";
      for (ObjectRef m : s.members) out << ' ' << m;
      out << " flags";
      for (uint32_t f : s.flags) out << ' ' << f;
      return out << " linked " << s.linked;
    }
  };
  ChainState State() {
    ChainState state{ChainMembers(first_), {}, NextLinkedCurveText(first_)};
    for (ObjectRef object : {first_, middle_, receiver_}) state.flags.push_back(RecordOf(object)->flags & 0x7);
    return state;
  }

  ObjectRef first_ = -1, middle_ = -1, receiver_ = -1;
};

TEST_F(ChainEditTest, KeysMoveBetweenTheMembers) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  ASSERT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, middle_, receiver_}));
  const std::string text = Text(first_);
  ASSERT_FALSE(text.empty());

  EditAt(first_, false);
  EXPECT_EQ(Key(kBackspace), 1);
  EXPECT_EQ(EditedObject(), first_) << "backspace at the start of the first member";
  EXPECT_EQ(Text(first_), text);

  PlaceCaret(RealCharCount(), false);
  EXPECT_EQ(Key(kRight), 1);
  EXPECT_EQ(EditedObject(), middle_) << "right at the end goes on into the next member";
  EXPECT_EQ(EditSession()->anchor, 0);
  EXPECT_EQ(Key(kRight), 1);
  EXPECT_EQ(EditedObject(), middle_) << "the next member is the closing receiver";

  EXPECT_EQ(Key(kLeft), 1);
  EXPECT_EQ(EditedObject(), first_) << "left at the start goes back to the end of the previous member";
  EXPECT_EQ(EditSession()->anchor, RealCharCount());

  EndEditSession(false, false);
  EditAt(middle_, false);
  EXPECT_EQ(Key(kBackspace), 1);
  EXPECT_EQ(EditedObject(), first_) << "backspace at the start of a later member";
  EXPECT_EQ(Text(first_), text.substr(0, text.size() - 1));
  EndEditSession(false, false);
  EXPECT_EQ(ChainMembers(first_).size(), 3u);
}

// Typing at the end of a full member goes on in the next one, the caret
// after what was typed; a closing receiver is not gone into.
TEST_F(ChainEditTest, TypingPastTheEndOfAFullMemberGoesOnInTheNext) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  const std::string held = Text(first_);
  EditAt(first_, true);
  int typed = 0;
  while (EditedObject() == first_ && typed < 20) {
    TypeCharacter('x', 0);
    ++typed;
  }
  ASSERT_EQ(EditedObject(), middle_) << "the path of the first member fills up";
  // The last x found no place on the first path: it opens the middle one.
  EXPECT_EQ(Text(first_), held + std::string(size_t(typed - 1), 'x'));
  EXPECT_EQ(EditSession()->anchor, 1);
  TypeCharacter('y', 0);
  EXPECT_EQ(Text(middle_).substr(0, 2), "xy");
  EndEditSession(false, false);
  EXPECT_EQ(Text(middle_).substr(0, 2), "xy");

  Reset();
  EditAt(first_, true);
  for (int i = 0; i < typed; ++i) TypeCharacter('z', 0);
  EXPECT_EQ(EditedObject(), first_) << "the receiver closing the chain is not edited";
}

// Select All takes the whole text, of every member of a chain: what is
// typed then replaces all of it.
TEST_F(ChainEditTest, SelectAllTakesTheTextOfTheWholeChain) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  ASSERT_TRUE(StartEditing(middle_, 0, 0));
  TypeCharacter('m', 0);
  EndEditSession(false, false);
  ASSERT_FALSE(Text(middle_).empty());
  EditAt(first_, false);
  ASSERT_EQ(EditHook(TM_HOOK_SELECT_ALL, nullptr), 1);
  EXPECT_EQ(EditSession()->anchor, 0);
  EXPECT_EQ(EditSession()->selEnd, RealCharCount());
  TypeCharacter('Q', 0);
  EndEditSession(false, false);
  EXPECT_EQ(Text(first_), "Q");
  EXPECT_EQ(Text(middle_), "");
  EXPECT_EQ(Text(receiver_), "");

  Unchain();
  EditAt(first_, true);
  TypeCharacter('R', 0);
  ASSERT_EQ(EditHook(TM_HOOK_SELECT_ALL, nullptr), 1);
  TypeCharacter('S', 0);
  EndEditSession(false, false);
  EXPECT_EQ(Text(first_), "S") << "an unchained text alone";
}

// Typing, deleting and pasting in the empty middle member and about it.
TEST_F(ChainEditTest, EditingAroundAnEmptyMiddleMemberKeepsTheChainSound) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  EditAt(middle_, false);
  for (uint8_t c : std::string("abc")) Key(c);
  EXPECT_EQ(Text(middle_), "abc");
  Key(kBackspace);
  Key(kBackspace);
  Key(kBackspace);
  Key(kBackspace);  // on into the first member
  EXPECT_EQ(EditedObject(), first_);
  Key(kRight);
  EXPECT_EQ(EditedObject(), middle_);
  Clipboard* clipboard = host_.host().services().clipboard->GetClipboard();
  PasteCurveText(clipboard);
  EndEditSession(false, false);
  // The first member's text flows on through the middle one; one letter went.
  EXPECT_EQ(Text(first_).size() + Text(middle_).size() + Text(receiver_).size(), 21u);
  EXPECT_TRUE(IsCurveTextObject(middle_));
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, middle_, receiver_}));
}

// Each change made and posted; undo gives the chain before, redo the one after.
TEST_F(ChainEditTest, UndoAndRedoOfChainChanges) {
  struct Case {
    const char* what;
    void (*arrange)(ChainEditTest&);
    bool (*change)(ChainEditTest&);
    bool (*post)(ChainEditTest&);
  };
  const Case cases[] = {
      {"chain made", [](ChainEditTest& t) { t.Unchain(); },
       [](ChainEditTest& t) { return NewChainOf(t.first_, t.receiver_); },
       [](ChainEditTest& t) { return PostChainBuildUndo(t.first_, t.receiver_); }},
      {"chain link", [](ChainEditTest&) {},
       [](ChainEditTest& t) { return JoinChainBehind(t.first_, t.middle_) == t.receiver_; },
       [](ChainEditTest& t) { return PostChainLinkUndo(t.first_, t.middle_, t.receiver_); }},
      {"member in", [](ChainEditTest&) {}, [](ChainEditTest& t) { return InsertChainMember(t.first_, t.middle_); },
       [](ChainEditTest& t) { return PostChainMemberUndo(t.first_, t.middle_); }},
      {"member out", [](ChainEditTest& t) { ASSERT_TRUE(InsertChainMember(t.first_, t.middle_)); },
       [](ChainEditTest& t) { return RemoveChainMember(t.middle_); },
       [](ChainEditTest& t) { return PostChainInsertUndo(t.first_, t.middle_); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    c.arrange(*this);
    const ChainState before = State();
    procs().BeginUndoStep();
    {
      // The module's record stands for the change.
      UnrecordedChanges unrecorded;
      ASSERT_TRUE(c.change(*this));
    }
    ASSERT_TRUE(c.post(*this));
    procs().EndUndoStep();
    const ChainState after = State();
    EXPECT_FALSE(after == before);
    host_.host().undo().UndoStep();
    EXPECT_EQ(State(), before);
    host_.host().undo().RedoStep();
    EXPECT_EQ(State(), after);
  }
}

// Cut before the middle member, the chain closes with the receiver and the
// middle one stands alone again; the receiver is shown then, hidden when joined.
TEST_F(ChainEditTest, ACutChainClosesWithItsReceiver) {
  ASSERT_EQ(JoinChainBehind(first_, middle_), receiver_);
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, middle_}));
  EXPECT_NE(procs().GetObjectFlags(receiver_) & kObjectHidden, 0u);
  EXPECT_EQ(JoinChainBehind(first_, middle_), -1) << "joined already";
  ASSERT_TRUE(SplitChainBefore(middle_, receiver_));
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, receiver_}));
  EXPECT_EQ(procs().GetObjectFlags(receiver_) & kObjectHidden, 0u);
  EXPECT_EQ(ChainOf(middle_), -1);
  EXPECT_EQ(RecordOf(middle_)->flags & kFlagChained, 0u);
  EXPECT_EQ(NextLinkedCurveText(first_), receiver_);
  EXPECT_FALSE(SplitChainBefore(first_, receiver_)) << "nothing stands before the first member";
}

// The mark after the first member's text: the filled shape while the next
// member closes the chain, the plus sign when a middle member holds text
// on; never in a drawing for output.
TEST_F(ChainEditTest, TheOverflowMarkShowsWhereTheTextGoesOn) {
  struct Marks {
    size_t frames = 0, fills = 0, lines = 0;
    double narrowest = 1e9;
  };
  const auto draw = [&](bool forOutput) {
    host::Drawing& drawing = host_.host().drawing();
    host::RecordingPort recorder;
    drawing.SetDrawingForOutput(forOutput);
    EXPECT_EQ(drawing.DrawPage(host_.host().documents().current()->pages[0], nullptr), 0);
    drawing.SetDrawingForOutput(false);
    Marks marks;
    for (const host::DrawCall& call : recorder.calls()) {
      if (call.object != first_) continue;
      if (call.proc == "DrawRect" && call.flags == kVerbFrame) {
        ++marks.frames;
        marks.narrowest = std::min(marks.narrowest, call.points[1].h - call.points[0].h);
      }
      if (call.proc == "DrawPolygon" && call.flags == kVerbFill) ++marks.fills;
      if (call.proc == "DrawLine") ++marks.lines;
    }
    return marks;
  };
  ASSERT_GT(RecordOf(receiver_)->numOfCharacters, 0);
  // The host draws the object in more than one pass: one mark in each.
  Marks marks = draw(false);
  EXPECT_GE(marks.frames, 1u);
  EXPECT_GE(marks.narrowest, 2.0 * procs().DocumentUnitsToPixels(4 * kFixedOne));
  EXPECT_EQ(marks.fills, marks.frames) << "the next member is the chain's last";
  EXPECT_EQ(marks.lines, 0u);
  EXPECT_EQ(draw(true).frames, 0u) << "for output";

  ASSERT_TRUE(InsertChainMember(first_, middle_));
  const uint32_t size = procs().GetPluginObjectDataSize(middle_);
  auto* middle = static_cast<CurveTextRecord*>(procs().AllocMemBlock(size, kMemFlagsZeroedTracked));
  std::memcpy(middle, RecordOf(middle_), size);
  ASSERT_TRUE(AppendCurveTextChar(&middle, CharTable(RecordOf(first_))[0]));
  ASSERT_EQ(procs().SetObjectData(middle_, middle, procs().GetBlockSize(middle)), 0);
  FreeCurveTextRecord(middle);
  marks = draw(false);
  EXPECT_GE(marks.frames, 1u);
  EXPECT_EQ(marks.fills, 0u);
  EXPECT_EQ(marks.lines, 2 * marks.frames) << "a plus sign";

  FixedRect box{};
  EXPECT_TRUE(OverflowMarkBounds(RecordOf(first_), &box, false, first_));
  EXPECT_GE(box.bottom - box.top, 8 * kFixedOne);
  EXPECT_FALSE(OverflowMarkBounds(RecordOf(receiver_), &box, false, receiver_)) << "nothing follows the last";
}

// A press on the mark hands over to the arrow and the link hook, which a
// press on a plain text's path leaves at once; after a press on the mark
// the next
// click on a curve text continues the chain into it, which takes the
// receiver's characters; undo gives the chain back its receiver.
TEST_F(ChainEditTest, APressOnTheMarkLinksTheChainOnToTheNextClickedText) {
  const std::string before = Text(first_) + Text(receiver_);
  FixedRect box{};
  ASSERT_TRUE(OverflowMarkBounds(RecordOf(first_), &box, false, first_));
  const auto press = [](FixedRect r) {
    const std::string at = "[" + std::to_string(FixedToDouble(r.left + (r.right - r.left) / 2)) + ", " +
                           std::to_string(FixedToDouble(r.top + (r.bottom - r.top) / 2)) + "]";
    return R"({"press": )" + at + R"(}, {"release": )" + at + "}";
  };
  // The second press is on the middle text's path.
  ASSERT_EQ(Play(R"({"tool": "LmTe"}, )" + press(box) + R"(, {"press": [250, 600]}, {"release": [250, 600]})"), "");
  EXPECT_EQ(procs().GetCurrentPaletteTool(), procs().FindPaletteTool(FourCC("ARRW")));
  EXPECT_FALSE(host_.host().ui().IsHookActive());
  const std::vector<ObjectRef> chain = ChainMembers(first_);
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain[1], middle_);
  EXPECT_NE(procs().GetObjectFlags(receiver_) & kObjectHidden, 0u);
  std::string now;
  for (ObjectRef member : chain) now += Text(member);
  EXPECT_EQ(now, before) << "every character still in the chain, in order";

  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, receiver_}));
  EXPECT_EQ(procs().GetObjectFlags(receiver_) & kObjectHidden, 0u);
  EXPECT_EQ(Text(first_) + Text(receiver_), before);
  EXPECT_EQ(Text(middle_), "");

  // Escape gives the hook up: the chain stays.
  ASSERT_EQ(Play(R"({"tool": "LmTe"}, )" + press(box) + R"(, {"key": "Escape"}, {"press": [250, 600]})"), "");
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, receiver_}));
}

// After a press on the mark, a press on a path that carries no text starts
// a new curve text there: it joins the chain behind the first member,
// takes the text that overflowed and is edited.
TEST_F(ChainEditTest, APressOnAPlainPathContinuesTheChainOnANewText) {
  const std::string before = Text(first_) + Text(receiver_);
  const ObjectRef plain = Polygon({{F(700), F(100)}, {F(700), F(250)}, {F(700), F(400)}});
  FixedRect box{};
  ASSERT_TRUE(OverflowMarkBounds(RecordOf(first_), &box, false, first_));
  const std::string at = "[" + std::to_string(FixedToDouble(box.left + (box.right - box.left) / 2)) + ", " +
                         std::to_string(FixedToDouble(box.top + (box.bottom - box.top) / 2)) + "]";
  ASSERT_EQ(Play(R"({"tool": "LmTe"}, {"press": )" + at + R"(}, {"release": )" + at +
                 R"(}, {"press": [120, 700]}, {"release": [120, 700]})"),
            "");
  const ObjectRef made = CurveTextOfPath(plain);
  ASSERT_NE(made, -1);
  const std::vector<ObjectRef> chain = ChainMembers(first_);
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain[1], made);
  // (The script's end finishes the edit begun on the new text.)
  EXPECT_EQ(procs().GetCurrentPaletteTool(), procs().FindPaletteTool(FourCC("LmTe")));
  std::string now;
  for (ObjectRef member : ChainMembers(first_)) now += Text(member);
  EXPECT_EQ(now, before) << "every character still in the chain, in order";
  EXPECT_FALSE(Text(made).empty()) << "the overflowing text went on into the new member";
}

// A drag from the first member onto the middle one selects across both;
// typing over it takes the stretch out of both and goes on in the first.
TEST_F(ChainEditTest, ADragOntoTheNextMemberSelectsAcrossBoth) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  RelayoutObject(middle_);  // it takes the receiver's characters
  const std::string all = Text(first_) + Text(middle_) + Text(receiver_);
  const size_t kept = Text(first_).size();
  ASSERT_GE(kept, 3u);
  ASSERT_GE(Text(middle_).size(), 3u);
  const auto at = [this](ObjectRef object, int32_t index, double left) {
    const CurveTextRecord* record = RecordOf(object);
    const CurveTextChar& entry = CharTable(const_cast<CurveTextRecord*>(record))[index];
    return "[" + std::to_string(FixedToDouble(entry.center.h + record->refOrigin.h) - left) + ", " +
           std::to_string(FixedToDouble(entry.center.v + record->refOrigin.v)) + "]";
  };
  ASSERT_EQ(Play(R"({"tool": "LmTe"}, {"press": )" + at(first_, 1, 1.0) + R"(}, {"move": )" + at(middle_, 1, 0) +
                 R"(}, {"release": )" + at(middle_, 1, 0) + R"(}, {"type": "X"}, {"key": "Escape"})"),
            "");
  std::string now;
  for (ObjectRef member : ChainMembers(first_)) now += Text(member);
  EXPECT_EQ(now, all.substr(0, 1) + "X" + all.substr(kept + 2));

  // The end of the edit, then the typing, undone.
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]}, {"menu": ["Edit", "Undo"]}, {"key": "Escape"})"), "");
  now.clear();
  for (ObjectRef member : ChainMembers(first_)) now += Text(member);
  EXPECT_EQ(now, all);
}

// The stretch of a drag across the chain is shown in the member it reaches
// too, and taken away there when the edit ends.
TEST_F(ChainEditTest, ASelectionAcrossTheChainIsDrawnInEachMember) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  RelayoutObject(middle_);
  ASSERT_GE(Text(middle_).size(), 3u);
  // The boxes inverted in the view by taking the other members' part away.
  const auto invertedByHiding = [] {
    platform::SetRecordingDefault(true);
    platform::ClearRecordedGdiCalls();
    HideChainHighlight();
    int boxes = 0;
    for (const platform::GdiCall& call : platform::RecordedGdiCalls()) boxes += call.name == "InvertRgn";
    platform::SetRecordingDefault(false);
    return boxes;
  };
  const FixedPoint press = Centre(first_, 1);
  ASSERT_TRUE(StartEditing(first_, press.v, press.h));
  PlaceCaret(1, false);
  ASSERT_TRUE(DragAcrossChain(Centre(middle_, 1)));
  EXPECT_EQ(invertedByHiding(), 2) << "the middle member's first two characters were shown selected";
  EXPECT_EQ(invertedByHiding(), 0) << "hidden once, nothing is left to take away";
  ShowChainHighlight();
  EndEditSession(true, false);
  EXPECT_EQ(invertedByHiding(), 0) << "the end of the edit took the stretch away";
}

// A size chosen while the selection runs from one member into the next
// reaches exactly the characters it covers in both, however the bigger
// letters then flow on; one undo puts every size back.
TEST_F(ChainEditTest, ASizeOverASelectionAcrossTheChainChangesEachMembersPart) {
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  RelayoutObject(middle_);
  ASSERT_GE(Text(middle_).size(), 3u);
  // The text of the whole chain and each character's size, in order.
  const auto chain = [this] {
    std::pair<std::string, std::vector<int16_t>> all;
    for (ObjectRef member : ChainMembers(first_)) {
      CurveTextRecord* record = member == EditedObject() ? WorkingRecord() : RecordOf(member);
      const int32_t count = member == EditedObject() ? RealCharCount() : record->numOfCharacters;
      all.first += TextOf(record, count);
      for (int32_t i = 0; i < count; ++i)
        all.second.push_back(CurveTextStyleAt(record, CharTable(record)[i].styleIndex)->style.size);
    }
    return all;
  };
  const auto before = chain();
  const size_t kept = Text(first_).size();
  const FixedPoint press = Centre(first_, 1);
  ASSERT_TRUE(StartEditing(first_, press.v, press.h));
  PlaceCaret(1, false);
  ASSERT_TRUE(DragAcrossChain(Centre(middle_, 1)));
  TextStyle bigger{};
  bigger.size = int16_t(before.second[0] * 2);
  ModuleHostGlobals->pendingTextStyle = bigger;
  ModuleHostGlobals->pendingStyleMask = kSelectSize;
  ApplyTextStyleMessage message{0, kApplyPendingStyle, 0, {}};
  ASSERT_EQ(procs().SendHostMessage(TM_APPLY_TEXT_STYLE, &message), 1);
  const auto after = chain();
  EXPECT_EQ(after.first, before.first);
  ASSERT_EQ(after.second.size(), before.second.size());
  for (size_t i = 0; i < after.second.size(); ++i) {
    const bool covered = i >= 1 && i < kept + 2;
    EXPECT_EQ(after.second[i], covered ? bigger.size : before.second[i]) << i;
  }
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(chain(), before);
}

// The suite as the module publishes it, acquired from the host's broker.
class CurveFlowSuiteTest : public ChainEditTest {
 public:
  const CurveFlowSuite* Acquire() {
    SuiteBroker* broker = nullptr;
    void* table = nullptr;
    if (procs().GetSuiteBroker(&broker) != 0 || broker == nullptr) return nullptr;
    if (broker->AcquireSuite(kCurveFlowSuiteName, kCurveFlowSuiteVersion, &table) != 0) return nullptr;
    broker->ReleaseSuite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
    return static_cast<const CurveFlowSuite*>(table);
  }
};

TEST_F(CurveFlowSuiteTest, ChainLinksOfTheFirstTheLastAndAnUnchainedText) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_NE(suite->GetChainLinks, nullptr);
  CurveChainLinks links{};
  EXPECT_EQ(suite->GetChainLinks(first_, &links) & 0xFFFF, 1);
  EXPECT_EQ(links.previous, 0);
  EXPECT_EQ(links.next, receiver_);
  EXPECT_EQ(links.self, first_);
  EXPECT_EQ(suite->GetChainLinks(receiver_, &links) & 0xFFFF, 1);
  EXPECT_EQ(links.previous, first_);
  EXPECT_EQ(links.next, 0);
  CurveChainLinks untouched{7, 7, 7, 7, 7, 7};
  EXPECT_EQ(suite->GetChainLinks(middle_, &untouched) & 0xFFFF, 0);
  EXPECT_EQ(untouched.previous, 7);
  ObjectRef resolved = receiver_;
  EXPECT_EQ(suite->ResolveCurveText(&resolved) & 0xFFFF, 1);
  EXPECT_EQ(resolved, first_);
  ObjectRef path = PathOfCurveText(first_);
  EXPECT_EQ(suite->ResolveCurveText(&path) & 0xFFFF, 0);
}

TEST_F(CurveFlowSuiteTest, ReplaceTextRangeRemovesInsertsAndReachesIntoTheNextMember) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_NE(suite->ReplaceTextRange, nullptr);
  const std::string all = Text(first_) + Text(receiver_);
  const size_t kept = Text(first_).size();
  ASSERT_GE(kept, 3u);
  // A misspelling mark on the first character's style is not inserted with it.
  CurveTextRecord* record = RecordOf(first_);
  CurveTextStyleAt(record, CharTable(record)[0].styleIndex)->style.flags |= kRunMisspelled;
  struct Case {
    const char* what;
    const char* text;
    int32_t first, count;
    std::string expected;
  };
  const Case cases[] = {
      {"no text: three removed", nullptr, 0, 3, all.substr(3)},
      {"count 0: only inserted", "ab", 1, 0, all.substr(0, 1) + "ab" + all.substr(1)},
      {"past the member's end: the next member loses the rest", "Z", 1, int32_t(kept) + 1,
       all.substr(0, 1) + "Z" + all.substr(kept + 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.host().undo().Clear();
    ASSERT_EQ(suite->ReplaceTextRange(first_, c.text, c.first, c.count), 0);
    EXPECT_EQ(Text(first_) + Text(receiver_), c.expected);
    if (c.text != nullptr) {
      const CurveTextRecord* now = RecordOf(first_);
      const CurveTextChar& typed = CharTable(const_cast<CurveTextRecord*>(now))[c.first];
      EXPECT_EQ(CurveTextStyleAt(const_cast<CurveTextRecord*>(now), typed.styleIndex)->style.flags & kRunMisspelled,
                0u);
    }
    // One step of the host, undone whole.
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    EXPECT_EQ(Text(first_) + Text(receiver_), all);
  }
}

// A chain taken away behind the module's back: without repair only told,
// with repair the first member is unchained and its receiver goes.
TEST_F(CurveFlowSuiteTest, UpdateAfterEditRepairsAMemberLeftWithoutItsChain) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_NE(suite->UpdateAfterEdit, nullptr);
  EXPECT_EQ(suite->UpdateAfterEdit(first_, 1, first_, 0), int32_t(kFlagChained)) << "a sound chain stays";
  EXPECT_EQ(ChainMembers(first_).size(), 2u);
  EXPECT_EQ(suite->UpdateAfterEdit(middle_, 1, middle_, 0), 0) << "an unchained text is left alone";

  procs().DisposeAttachment(ChainOf(first_));
  EXPECT_EQ(suite->UpdateAfterEdit(first_, 0, first_, 0), int32_t(kFlagChained));
  EXPECT_NE(RecordOf(first_)->flags & kFlagChained, 0u) << "no repair asked";
  EXPECT_TRUE(IsCurveTextObject(receiver_));
  EXPECT_EQ(suite->UpdateAfterEdit(first_, 1, first_, 0), 0);
  EXPECT_EQ(RecordOf(first_)->flags & (kFlagChained | kFlagReceiver), 0u);
  EXPECT_EQ(NextLinkedCurveText(first_), -1);
  EXPECT_FALSE(IsCurveTextObject(receiver_)) << "the receiver went";
}

// Copies of the members of a chain make a chain of their own, once; a
// lone copy is no member of any.
TEST_F(CurveFlowSuiteTest, CollectTextObjectsChainsTheCopies) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_NE(suite->CollectTextObjects, nullptr);
  const ObjectRef copyFirst = procs().DuplicateObject(first_);
  const ObjectRef copyReceiver = procs().DuplicateObject(receiver_);
  ASSERT_TRUE(IsCurveTextObject(copyFirst));
  ASSERT_TRUE(IsCurveTextObject(copyReceiver));
  ASSERT_NE(RecordOf(copyFirst)->selfObject, copyFirst) << "a copy still names its original";
  const ObjectRefPair pairs[] = {{receiver_, copyReceiver}, {first_, copyFirst}};
  EXPECT_EQ(suite->CollectTextObjects(first_, copyFirst, pairs, 2), 0);
  EXPECT_EQ(ChainMembers(copyFirst), (std::vector<ObjectRef>{copyFirst, copyReceiver}));
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, receiver_})) << "the originals keep theirs";
  const AttachmentRef made = ChainOf(copyFirst);
  EXPECT_EQ(suite->CollectTextObjects(receiver_, copyReceiver, pairs, 2), 0);
  EXPECT_EQ(ChainOf(copyFirst), made) << "the copies were chained once";

  const ObjectRef alone = procs().DuplicateObject(first_);
  const ObjectRefPair one[] = {{first_, alone}};
  EXPECT_EQ(suite->CollectTextObjects(first_, alone, one, 1), 0);
  EXPECT_EQ(ChainOf(alone), -1) << "the copy still links to the original receiver, which stays where it is";
  EXPECT_EQ(RecordOf(alone)->flags & kFlagChained, 0u);
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, receiver_}));
}

// After a copy the chain names the copies; a member not copied leaves it,
// and a chain left with one member goes.
TEST_F(CurveFlowSuiteTest, RemapReferencesKeepsTheCopiedMembersOnly) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_NE(suite->RemapReferences, nullptr);
  const AttachmentRef chain = ChainOf(first_);
  ASSERT_NE(chain, -1);
  for (ObjectRef member : {first_, receiver_}) RecordOf(member)->selfObject = 0;
  const ObjectRefPair both[] = {{receiver_, receiver_}, {first_, first_}};
  ObjectRefMap map{2, both};
  ObjectsDuplicatedRecord request{chain, 0, &map};
  EXPECT_EQ(suite->RemapReferences(&request), 0);
  EXPECT_EQ(ChainMembers(first_), (std::vector<ObjectRef>{first_, receiver_}));
  EXPECT_EQ(RecordOf(first_)->selfObject, first_) << "each member names itself again";
  EXPECT_EQ(RecordOf(receiver_)->selfObject, receiver_);

  const ObjectRefPair one[] = {{first_, first_}};
  map = ObjectRefMap{1, one};
  EXPECT_EQ(suite->RemapReferences(&request), 0);
  EXPECT_EQ(ChainOf(first_), -1) << "a chain of one goes";
  EXPECT_EQ(RecordOf(first_)->flags & kFlagChained, 0u);
}

// The word under a point, by the spelling check's word characters, runs on
// from the first member into the next and back.
TEST_F(CurveFlowSuiteTest, TheWordUnderAPointGoesOnAcrossTheChain) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_NE(suite->GetTextAtPoint, nullptr);
  CurveTextRecord* one = RecordOf(first_);
  CurveTextRecord* two = RecordOf(receiver_);
  const int32_t kept = one->numOfCharacters;
  ASSERT_GE(kept, 3);
  ASSERT_GE(two->numOfCharacters, 2);
  CharTable(one)[0].txt[0] = '&';
  for (int32_t i = 1; i < kept; ++i) CharTable(one)[i].txt[0] = 'w';
  CharTable(two)[0].txt[0] = 'v';
  CharTable(two)[1].txt[0] = ' ';
  const std::string word = std::string(size_t(kept - 1), 'w') + "v";
  const auto pointOf = [this](ObjectRef object, const CurveTextChar& entry) {
    const CurveTextRecord* record = RecordOf(object);
    const FixedPoint doc{entry.center.v + record->refOrigin.v, entry.center.h + record->refOrigin.h};
    WindowPoint window{};
    procs().DocToWindowPoint(&doc, &window);
    uint32_t packed = 0;
    std::memcpy(&packed, &window, sizeof(packed));
    return packed;
  };
  struct Case {
    const char* what;
    ObjectRef object;
    const CurveTextChar& at;
    std::string word;
    int32_t first;
  };
  const Case cases[] = {
      {"the first member's second character", first_, CharTable(one)[1], word, 1},
      {"the next member's first character", receiver_, CharTable(two)[0], word, 1 - kept},
      {"an ampersand ends a word", first_, CharTable(one)[0], "", 99},
      {"a blank is no word", receiver_, CharTable(two)[1], "", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char out[kMaxSpellWord + 1] = "unchanged";
    int32_t first = 99;
    EXPECT_EQ(suite->GetTextAtPoint(c.object, out, &first, pointOf(c.object, c.at)), int32_t(c.word.size()));
    if (!c.word.empty()) {
      EXPECT_EQ(std::string(out), c.word);
    }
    EXPECT_EQ(first, c.first);
  }
  char out[kMaxSpellWord + 1] = {};
  int32_t first = 99;
  const FixedPoint far{F(5000), F(5000)};
  WindowPoint window{};
  procs().DocToWindowPoint(&far, &window);
  uint32_t packed = 0;
  std::memcpy(&packed, &window, sizeof(packed));
  EXPECT_EQ(suite->GetTextAtPoint(first_, out, &first, packed), 0) << "nothing hit";
}

TEST_F(CurveFlowSuiteTest, MembersAreNullWhileWithdrawnAndWorkWhenRestored) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  host_.Send(tool_, TM_WITHDRAW_SUITES, nullptr);
  suite = Acquire();
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(suite->GetChainLinks, nullptr);
  EXPECT_EQ(suite->ReplaceTextRange, nullptr);
  host_.Send(tool_, TM_RESTORE_SUITES, nullptr);
  suite = Acquire();
  ASSERT_NE(suite->GetChainLinks, nullptr);
  CurveChainLinks links{};
  EXPECT_EQ(suite->GetChainLinks(first_, &links) & 0xFFFF, 1);
}

TEST_F(CurveFlowSuiteTest, RelayoutCutsTheChainAndRebuildChildrenJoinsIt) {
  const CurveFlowSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  ASSERT_TRUE(InsertChainMember(first_, middle_));
  EXPECT_EQ(suite->Relayout(middle_), 0);
  const std::vector<ObjectRef> cut = ChainMembers(first_);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_NE(cut[1], middle_);
  EXPECT_NE(RecordOf(cut[1])->flags & kFlagReceiver, 0u) << "a new receiver closes the first part";
  EXPECT_EQ(suite->RebuildChildren(first_, middle_), 0);
  const std::vector<ObjectRef> joined = ChainMembers(first_);
  ASSERT_GE(joined.size(), 2u);
  EXPECT_EQ(joined[1], middle_);
}

}  // namespace

namespace {

// A speller that takes every word but the one the test names.
std::string gRejectedWord;
int32_t RejectNamedWord(const char* text, int32_t length, MemBlock* list, uint8_t) {
  const int16_t count = std::string(text, size_t(length)) == gRejectedWord ? 1 : 0;
  std::memcpy(*list, &count, sizeof count);
  return 0;
}
SpellerSuite gNamedWordSpeller{&RejectNamedWord, nullptr, nullptr};

}  // namespace

// The word the title is split in between the first member and its receiver
// goes to the speller whole, is marked in both, and once the speller takes
// it a new check clears both.
TEST_F(ChainEditTest, AWordSplitBetweenMembersIsMarkedInBothAndCheckedAgainInBoth) {
  host_.host().broker().PublishHostSuite(kSpellerSuiteName, kSpellerSuiteVersion, &gNamedWordSpeller, 3);
  const std::string head = Text(first_), tail = Text(receiver_);
  ASSERT_FALSE(head.empty());
  ASSERT_FALSE(tail.empty());
  ASSERT_TRUE(head.back() != ' ' && tail.front() != ' ') << head << "|" << tail;
  const size_t from = head.rfind(' ') == std::string::npos ? 0 : head.rfind(' ') + 1;
  gRejectedWord = head.substr(from) + tail.substr(0, tail.find(' '));
  const int32_t last = int32_t(head.size()) - 1;
  const auto marked = [&](ObjectRef object, int32_t index) {
    return IsMarkedMisspelled(RecordOf(object), CharTable(RecordOf(object))[index]);
  };
  EXPECT_EQ(CheckSpellingAt(kCheckWord, 0, last, first_), int32_t(from));
  EXPECT_TRUE(marked(first_, int32_t(from)) && marked(first_, last));
  EXPECT_TRUE(marked(receiver_, 0) && marked(receiver_, int32_t(tail.find(' ')) - 1));
  EXPECT_FALSE(marked(receiver_, int32_t(tail.find(' '))));
  if (from > 0) {
    EXPECT_FALSE(marked(first_, int32_t(from) - 1));
  }

  // The red bars drawn under the first member's characters.
  const auto bars = [&] {
    host::RecordingPort port;
    ObjectDrawRecord draw{};
    draw.object = first_;
    DrawCurveTextObject(draw, true);
    return int32_t(port.Of("DrawRect").size());
  };
  const int32_t fresh = bars();

  // The dictionaries changed and took the word: until the new check runs,
  // the old marks are not shown.
  gRejectedWord.clear();
  RecordOf(first_)->spellStamp = CurrentSpellStamp() - 1;
  EXPECT_EQ(fresh - bars(), last - int32_t(from) + 1);
  RecheckObjectSpelling(first_);
  EXPECT_EQ(RecordOf(first_)->spellStamp, CurrentSpellStamp());
  EXPECT_FALSE(marked(first_, last));
  EXPECT_FALSE(marked(receiver_, 0));
}

}  // namespace lm::pathglyph::testing
