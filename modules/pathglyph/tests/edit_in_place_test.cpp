// Editing a bound text in place: the user's road through the Path Text
// tool played on the host (keys, clicks, the Edit menu, undo and redo), and
// the undo records, the clipboard and the failure paths through the
// module's own functions on the same host.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "curve_text_clipboard.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_hook.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "host/alerts.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "move_undo.h"
#include "path_visibility.h"
#include "pathglyph_fixture.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/services/clipboard_text.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"

namespace lm::pathglyph::testing {
namespace {

constexpr char kOriginal[] = "Lumaro sample drawing ";
// A press right of the "g" that ends the text, by its trailing blank.
constexpr char kPressAtEnd[] = R"({"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]})";
constexpr char kUndo[] = R"({"menu": ["Edit", "Undo"]})";
constexpr char kRedo[] = R"({"menu": ["Edit", "Redo"]})";
constexpr char kEscape[] = R"({"key": "Escape"})";

class EditInPlaceTest : public PathglyphTest {
 protected:
  EditInPlaceTest() {
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
    circle_ = Object(1);
  }
  ~EditInPlaceTest() override {
    // An edit of the module's own functions ends while the host is there.
    if (EditSession() != nullptr) EndEditSession(true, false);
  }

  static std::string Keys(const char* key, int times) {
    std::string list;
    for (int i = 0; i < times; ++i) list += std::string(", {\"key\": \"") + key + "\"}";
    return list;
  }
  std::string TextOf(const CurveTextRecord* record, int32_t count = -1) {
    std::string text;
    if (record == nullptr) return text;
    if (count < 0) count = record->numOfCharacters;
    for (int32_t i = 0; i < count; ++i) {
      const CurveTextChar& c = CharTable(const_cast<CurveTextRecord*>(record))[i];
      text.append(reinterpret_cast<const char*>(c.txt), size_t(c.count));
    }
    return text;
  }
  std::string Text() { return TextOf(static_cast<const CurveTextRecord*>(procs().GetObjectRecord(text_))); }
  // The working copy of an edit of the module's own functions, without its closing blank.
  std::string Working() { return TextOf(WorkingRecord(), RealCharCount()); }
  bool Editing() { return host_.host().ui().IsHookActive(); }
  size_t Alerts() { return host_.host().alerts().shown().size(); }

  // An edit of the module's own functions with the caret at `index`.
  void StartOwnEdit(int32_t index) {
    ASSERT_TRUE(StartEditing(text_, F(201.5), F(243.0)));
    PlaceCaret(index, false);
  }
  void Select(int32_t first, int32_t end) {
    PlaceCaret(first, false);
    ExtendSelection(end);
  }
  int32_t Key(uint8_t code, int16_t modifiers = 0) {
    ToolKeyRecord key{modifiers, code, 0, 0};
    return EditHook(TM_HOOK_KEY_DOWN, &key);
  }
  Clipboard* NewClipboard() { return host_.host().services().clipboard->GetClipboard(); }
  // A clipboard holding a scrap of `runs` (style, characters).
  Clipboard* ScrapClipboard(const std::vector<std::pair<TextStyle, std::string>>& runs) {
    std::string chars;
    TextScrapHeader header{};
    header.styleCount = header.runCount = uint32_t(runs.size());
    header.runsOffset = uint32_t(sizeof header + runs.size() * sizeof(TextScrapStyle));
    header.charsOffset = header.runsOffset + uint32_t(runs.size() * sizeof(TextRun));
    std::vector<std::byte> bytes(header.charsOffset);
    for (size_t i = 0; i < runs.size(); ++i) {
      TextScrapStyle style{};
      style.style = runs[i].first;
      std::memcpy(bytes.data() + sizeof header + i * sizeof style, &style, sizeof style);
      const TextRun run{int32_t(chars.size()), int16_t(i), 0};
      std::memcpy(bytes.data() + header.runsOffset + i * sizeof run, &run, sizeof run);
      chars += runs[i].second;
    }
    header.length = uint32_t(chars.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.resize(bytes.size() + chars.size());
    std::memcpy(bytes.data() + header.charsOffset, chars.data(), chars.size());
    Clipboard* clipboard = NewClipboard();
    MemBlock block = procs().AllocMemBlock(uint32_t(bytes.size()), 0);
    std::memcpy(block, bytes.data(), bytes.size());
    ClipboardService& service = *host_.host().services().clipboard;
    const ClipFormat format{0, kTextClipTag, service.RegisterClipboardFormat(kTextClipFormatName, 0), kClipItemBlock};
    const ClipItem item{kClipItemBlock, block, uint32_t(bytes.size())};
    EXPECT_EQ(service.PutClipboardData(clipboard, &format, &item, 0), 0);
    return clipboard;
  }
  TextStyle StyleOfChar(int32_t index) {
    return CurveTextStyleAt(WorkingRecord(), CharTable(WorkingRecord())[index].styleIndex)->style;
  }

  ObjectRef text_ = -1, circle_ = -1;
};

TEST_F(EditInPlaceTest, KeysAndClicksEditTheText) {
  struct Case {
    const char* what;
    std::string actions;
    std::string text;
  };
  const Case cases[] = {
      {"typing at the end goes before the trailing blank", R"({"type": "Hi"})", "Lumaro sample drawingHi "},
      {"typing into an emptied text goes before the closing blank",
       R"({"key": "End"})" + Keys("Backspace", 22) + R"(, {"type": "Q"})", "Q"},
      {"backspace at the start of the first member does nothing", R"({"key": "Home"}, {"key": "Backspace"})",
       kOriginal},
      {"a tab is stored as a blank", R"({"key": "Tab"})", "Lumaro sample drawing  "},
      {"delete before the trailing blank takes it", R"({"key": "Delete"})", "Lumaro sample drawing"},
      {"a shifted arrow selects what typing replaces", R"({"key": "Left", "modifiers": ["shift"]}, {"type": "G"})",
       "Lumaro sample drawinG "},
      {"home and end move the caret", R"({"key": "Home"}, {"type": "<"}, {"key": "End"}, {"type": ">"})",
       "<Lumaro sample drawing >"},
      {"a double click in the middle word of three selects it without blanks",
       R"({"double-click": [156.0, 302.6]}, {"type": "X"})", "Lumaro X drawing "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
    ASSERT_EQ(Play(std::string(kPressAtEnd) + ", " + c.actions + ", " + kEscape), "");
    EXPECT_EQ(Text(), c.text);
    EXPECT_FALSE(Editing());
  }
}

TEST_F(EditInPlaceTest, APressOnAPlainPathStartsANewTextOnIt) {
  host::LoadDocumentFile(host_.host(), kData + "drawing.json");
  const ObjectRef circle = Object(kCircle);
  ASSERT_EQ(CurveTextOfPath(circle), -1);
  ASSERT_EQ(Play(R"({"tool": "LmTe"}, {"press": [256, 200]}, {"release": [256, 200]}, {"type": "Hi"}, )" +
                 std::string(kEscape)),
            "");
  const ObjectRef made = CurveTextOfPath(circle);
  ASSERT_NE(made, -1);
  EXPECT_EQ(TextOf(CurveTextRecordOf(made)), "Hi");
  EXPECT_NE(CharTable(CurveTextRecordOf(made))[0].angle, kNotPlaced);
}

TEST_F(EditInPlaceTest, TypingIsUndoneAndRedoneWithItsCaret) {
  ASSERT_EQ(Play(std::string(kPressAtEnd) + R"(, {"type": "abc"})"), "");
  // The keys, then the press that started the edit.
  ASSERT_EQ(Play(std::string(kUndo) + ", " + kUndo + ", " + kUndo + ", " + kUndo), "");
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Text(), kOriginal);
  // The redone press brings the edit back; the redone keys bring the caret
  // back after what they typed.
  ASSERT_EQ(Play(std::string(kRedo) + ", " + kRedo + ", " + kRedo + ", " + kRedo + R"(, {"type": "Z"}, )" + kEscape),
            "");
  EXPECT_EQ(Text(), "Lumaro sample drawingabcZ ");
}

TEST_F(EditInPlaceTest, EndingTheHostsEditsWritesWhatWasTypedIntoTheObject) {
  ASSERT_EQ(Play(std::string(kPressAtEnd) + R"(, {"type": "Hi"})"), "");
  ASSERT_TRUE(Editing());
  // The typing lives in the working copy until the edit ends.
  EXPECT_EQ(Text(), kOriginal);
  host_.host().ui().EndEdits();
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Text(), "Lumaro sample drawingHi ");
}

TEST_F(EditInPlaceTest, UndoOfTypingPutsBackTheRecordAndTheEditState) {
  StartOwnEdit(21);
  const std::vector<std::byte> before(reinterpret_cast<std::byte*>(WorkingRecord()),
                                      reinterpret_cast<std::byte*>(WorkingRecord()) + 1024);
  const CurveTextEditSession state = *EditSession();
  for (uint8_t c : {'a', 'b', 'c'}) ASSERT_EQ(Key(c), 1);
  host::Undo& undo = host_.host().undo();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Working(), kOriginal);
  EXPECT_EQ(std::memcmp(WorkingRecord(), before.data(), before.size()), 0);
  EXPECT_EQ(std::memcmp(EditSession(), &state, 48), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Working(), "Lumaro sample drawingabc ");
  EXPECT_EQ(EditSession()->anchor, 24);
  EXPECT_EQ(EditSession()->selEnd, -1);
}

TEST_F(EditInPlaceTest, AnEmptiedTextLeavesUntilTheHistoryLetsItGo) {
  ASSERT_EQ(Play(std::string(kPressAtEnd) + R"(, {"key": "End"})" + Keys("Backspace", 22) + ", " + kEscape), "");
  EXPECT_EQ(procs().GetObjectFlags(text_) & 0x18020, 0x18020u);
  EXPECT_EQ(FindCurveTextAttachment(circle_), -1);
  ASSERT_EQ(Play(kUndo), "");
  EXPECT_EQ(procs().GetObjectFlags(text_) & 0x18020, 0u);
  EXPECT_NE(FindCurveTextAttachment(circle_), -1);
  EXPECT_TRUE(Editing());
  ASSERT_EQ(Play(kRedo), "");
  EXPECT_EQ(procs().GetObjectFlags(text_) & 0x18020, 0x18020u);
  EXPECT_FALSE(Editing());
  host_.host().undo().Clear();
  EXPECT_EQ(procs().GetObjectKind(text_), -1);
}

TEST_F(EditInPlaceTest, CutThenUndoBringsBackTheCharactersAndTheSelection) {
  ASSERT_EQ(Play(std::string(kPressAtEnd) + R"(, {"key": "Left", "modifiers": ["shift"]}, )" +
                 R"({"key": "Left", "modifiers": ["shift"]}, {"menu": ["Edit", "Cut"]})"),
            "");
  ASSERT_EQ(Play(kUndo), "");
  // The selection is back: what is typed replaces it.
  ASSERT_EQ(Play(std::string(R"({"type": "Q"}, )") + kEscape), "");
  EXPECT_EQ(Text(), "Lumaro sample drawiQ ");
}

TEST_F(EditInPlaceTest, ALockedTextShowsTheHostsAlertOnly) {
  procs().SetObjectFlags(text_, kObjectLocked, 1);
  procs().SetObjectFlags(circle_, kObjectLocked, 1);
  const size_t before = Alerts();
  ASSERT_EQ(Play(kPressAtEnd), "");
  EXPECT_EQ(Alerts(), before + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("locked"), std::string::npos);
  EXPECT_FALSE(Editing());
}

TEST_F(EditInPlaceTest, KeysTheHookLeavesToTheHost) {
  StartOwnEdit(21);
  EXPECT_EQ(Key('a', 0x100), 0);
  EXPECT_EQ(Key(0), 0);
  EXPECT_EQ(Key('a'), 1);
  EXPECT_EQ(Working(), "Lumaro sample drawinga ");
}

TEST_F(EditInPlaceTest, VerticalTextHitBoxesAreUpright) {
  CurveTextRecord* record = CurveTextRecordOf(text_);
  ASSERT_NE(record, nullptr);
  CurveTextChar entry{};
  entry.angle = F(90);
  entry.center = {F(0), F(0)};
  entry.encBox = {F(-10), F(-2), F(0), F(2)};  // tall and narrow
  const FixedPoint above{record->refOrigin.v - F(8), record->refOrigin.h};
  record->flags |= kFlagVertical;
  EXPECT_TRUE(PointInCurveTextChar(*record, entry, above));
  record->flags &= ~kFlagVertical;
  EXPECT_FALSE(PointInCurveTextChar(*record, entry, above));
  entry.angle = kNotPlaced;
  record->flags |= kFlagVertical;
  EXPECT_FALSE(PointInCurveTextChar(*record, entry, above));
}

TEST_F(EditInPlaceTest, UndoRecordsOfTheBindingThePathAndTheBand) {
  host::Undo& undo = host_.host().undo();
  // The pair's binding.
  undo.BeginGroup();
  ASSERT_TRUE(PostBindPairUndo(text_, circle_));
  undo.EndGroup(0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(FindCurveTextAttachment(circle_), -1);
  ASSERT_EQ(undo.RedoStep(), 0);
  const AttachmentRef binding = FindCurveTextAttachment(circle_);
  ASSERT_NE(binding, -1);
  EXPECT_EQ(procs().GetAttachmentRecord(binding)->eventMask, 0x0611078Fu);

  // Hiding the path keeps its stacking place for the showing.
  ObjectPosition place{};
  ASSERT_EQ(host_.host().services().page->GetObjectPosition(circle_, &place), 0);
  undo.BeginGroup();
  CurveTextRecordOf(text_)->pathVisible = 0;
  ASSERT_TRUE(HidePathFor(text_, kHidePath));
  ASSERT_TRUE(PostPathVisibilityUndo(text_));
  undo.EndGroup(0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(CurveTextRecordOf(text_)->pathVisible, 1);
  EXPECT_EQ(procs().GetObjectFlags(circle_) & kObjectHidden, 0u);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(CurveTextRecordOf(text_)->pathVisible, 0);
  EXPECT_NE(procs().GetObjectFlags(circle_) & kObjectHidden, 0u);
  EXPECT_EQ(CurveTextRecordOf(text_)->savedPathOrder, place.index);

  // The band flag.
  const uint32_t flags = CurveTextRecordOf(text_)->flags;
  undo.BeginGroup();
  CurveTextRecordOf(text_)->flags ^= kFlagBand;
  ASSERT_TRUE(PostBandFlagUndo(text_));
  undo.EndGroup(0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(CurveTextRecordOf(text_)->flags, flags);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(CurveTextRecordOf(text_)->flags, flags ^ kFlagBand);
}

TEST_F(EditInPlaceTest, MovedObjectsGoBackByWhatTheyMovedAndTheirTextFollows) {
  host::Undo& undo = host_.host().undo();
  RelayoutObject(text_);
  const FixedRect textBefore = CurveTextRecordOf(text_)->objRect;
  const FixedRect circleBefore = procs().GetObjectHeader(circle_)->frame;
  undo.BeginGroup();
  ASSERT_TRUE(PostMoveObjectsUndo({circle_, text_}));
  {
    // The module's own moves are its record's to take back.
    UnrecordedChanges unrecorded;
    ASSERT_EQ(procs().MoveObjectBy(circle_, F(20), F(10)), 0);
    RelayoutObject(text_);
  }
  undo.EndGroup(0);
  const FixedRect textMoved = CurveTextRecordOf(text_)->objRect;
  EXPECT_NEAR(FixedToDouble(textMoved.left - textBefore.left), 20.0, 0.01);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(procs().GetObjectHeader(circle_)->frame.left, circleBefore.left);
  EXPECT_EQ(procs().GetObjectHeader(circle_)->frame.top, circleBefore.top);
  EXPECT_NEAR(FixedToDouble(CurveTextRecordOf(text_)->objRect.top - textBefore.top), 0.0, 0.01);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(procs().GetObjectHeader(circle_)->frame.left, circleBefore.left + F(20));
  EXPECT_NEAR(FixedToDouble(CurveTextRecordOf(text_)->objRect.left - textMoved.left), 0.0, 0.01);
}

TEST_F(EditInPlaceTest, PerpendicularFootOnASegment) {
  struct Case {
    FixedPoint p, q;
    Fixed v, h;
    FixedPoint foot;
  };
  const Case cases[] = {
      {{F(0), F(5)}, {F(10), F(5)}, F(3), F(9), {F(3), F(5)}},    // an upright segment
      {{F(4), F(0)}, {F(4), F(10)}, F(9), F(6), {F(4), F(6)}},    // a level one
      {{F(0), F(0)}, {F(10), F(10)}, F(0), F(10), {F(5), F(5)}},  // a diagonal
  };
  for (const Case& c : cases) {
    const FixedPoint foot = PerpendicularFoot(c.p, c.q, c.v, c.h);
    EXPECT_NEAR(FixedToDouble(foot.v), FixedToDouble(c.foot.v), 0.001);
    EXPECT_NEAR(FixedToDouble(foot.h), FixedToDouble(c.foot.h), 0.001);
  }
}

TEST_F(EditInPlaceTest, ARefusedPostTakesNoReferences) {
  StartOwnEdit(21);
  // A style of the working copy names an ink: a posted copy would hold it.
  const InkRef ink = procs().GetObjectFillInk(text_);
  ASSERT_NE(ink, kNoInk);
  StyleTable(WorkingRecord())[0].style.ink = uint32_t(ink);
  const int32_t before = host_.host().documents().FindInk(ink)->moduleRefs;
  const auto post = procs().PostUndoRecord;
  procs().PostUndoRecord = [](UndoRecord*, uint32_t) -> int32_t { return -1; };
  EXPECT_FALSE(PostEditStateUndo());
  EXPECT_FALSE(PostEditSessionUndo(text_, {}));
  EXPECT_EQ(host_.host().documents().FindInk(ink)->moduleRefs, before);
  // The change is made all the same, without undo.
  EXPECT_EQ(Key('x'), 1);
  EXPECT_EQ(Working(), "Lumaro sample drawingx ");
  procs().PostUndoRecord = post;
}

TEST_F(EditInPlaceTest, TheWrittenTextIsTheTextShownWhenTheCopyCannotGrow) {
  StartOwnEdit(21);
  const auto resize = procs().ResizeMemBlock;
  procs().ResizeMemBlock = [](MemBlock*, uint32_t) -> int16_t { return -108; };
  // A record of 2048 bytes holds 22 + 1 characters with room for a few more only.
  for (int i = 0; i < 40; ++i) Key('w');
  const std::string shown = Working();
  EXPECT_LT(shown.size(), 22u + 40u);
  procs().ResizeMemBlock = resize;
  EndEditSession(false, false);
  EXPECT_EQ(Text(), shown);
}

TEST_F(EditInPlaceTest, ADoubleByteCharacterTypedOrPastedIsOneCharacter) {
  // Font 15 is the host's double-byte font.
  StartOwnEdit(21);
  TextStyle wide = StyleOfChar(0);
  wide.font = 15;
  ASSERT_EQ(PasteCurveText(ScrapClipboard({{wide, "\x82\xA0x"}})), 1);
  EXPECT_EQ(Working(), "Lumaro sample drawing\x82\xA0x ");
  EXPECT_EQ(CharTable(WorkingRecord())[21].count, 2);
  EXPECT_EQ(RealCharCount(), 24);
  // Typed, the lead byte waits for its trail byte.
  const uint8_t saved = ModuleHostGlobals->doubleByteText;
  ModuleHostGlobals->doubleByteText = 1;
  PlaceCaret(22, false);
  ASSERT_EQ(Key(0x82), 1);
  EXPECT_EQ(RealCharCount(), 24);
  ASSERT_EQ(Key(0xA2), 1);
  ModuleHostGlobals->doubleByteText = saved;
  EXPECT_EQ(RealCharCount(), 25);
  EXPECT_EQ(CharTable(WorkingRecord())[22].count, 2);
  EXPECT_EQ(Working(), "Lumaro sample drawing\x82\xA0\x82\xA2x ");
}

TEST_F(EditInPlaceTest, CopyingADoubleByteCharacterCopiesBothBytes) {
  StartOwnEdit(0);
  CurveTextChar& c = CharTable(WorkingRecord())[1];
  c.txt[0] = 0x82;
  c.txt[1] = 0xA0;
  c.count = 2;
  Select(0, 3);
  Clipboard* clipboard = NewClipboard();
  ASSERT_EQ(CopyCurveText(clipboard), 1);
  ClipboardService& service = *host_.host().services().clipboard;
  const ClipFormat format{0, kTextClipTag, service.RegisterClipboardFormat(kTextClipFormatName, 0), kClipItemBlock};
  ClipItem item{};
  ASSERT_EQ(service.GetClipboardItem(clipboard, &format, &item), 0);
  TextScrapHeader header{};
  std::memcpy(&header, item.data, sizeof header);
  ASSERT_EQ(header.length, 4u);
  EXPECT_EQ(std::string(static_cast<const char*>(item.data) + header.charsOffset, 4), "L\x82\xA0m");
}

TEST_F(EditInPlaceTest, PastedRunsShareEqualStyles) {
  StartOwnEdit(21);
  const int16_t styles = WorkingRecord()->numOfStyles;
  TextStyle own = StyleOfChar(0), bigger = own, underlined = own;
  bigger.size = int16_t(own.size + 6);
  underlined.face = uint8_t(own.face ^ kFaceUnderline);
  ASSERT_EQ(PasteCurveText(ScrapClipboard({{bigger, "ab"}, {own, "cd"}, {underlined, "ef"}})), 1);
  EXPECT_EQ(Working(), "Lumaro sample drawingabcdef ");
  EXPECT_EQ(WorkingRecord()->numOfStyles, styles + 2);
  EXPECT_EQ(CharTable(WorkingRecord())[23].styleIndex, CharTable(WorkingRecord())[0].styleIndex);
  EXPECT_NE(CharTable(WorkingRecord())[21].styleIndex, CharTable(WorkingRecord())[25].styleIndex);
  EXPECT_EQ(StyleOfChar(21).size, own.size + 6);
  EXPECT_EQ(StyleOfChar(25).face, underlined.face);
}

TEST_F(EditInPlaceTest, RefusedPastesChangeNothing) {
  StartOwnEdit(21);
  TextStyle own = StyleOfChar(0);
  struct Case {
    const char* what;
    std::vector<std::pair<TextStyle, std::string>> runs;
  };
  const Case cases[] = {
      {"an empty text", {{own, ""}}},
      {"more than a record holds", {{own, std::string(size_t(kMaxCurveTextChars), 'x')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t alerts = Alerts();
    const size_t steps = host_.host().undo().UndoStepCount();
    EXPECT_EQ(PasteCurveText(ScrapClipboard(c.runs)), 1);
    EXPECT_EQ(Working(), kOriginal);
    ASSERT_EQ(Alerts(), alerts + 1);
    EXPECT_EQ(host_.host().alerts().shown().back().error, -108);
    EXPECT_NE(host_.host().alerts().shown().back().message.find("paste"), std::string::npos);
    EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  }
}

TEST_F(EditInPlaceTest, APasteIsWholeOrNotAtAll) {
  StartOwnEdit(21);
  const TextStyle own = StyleOfChar(0);
  Clipboard* clipboard = ScrapClipboard({{own, "abc"}, {own, std::string(200, 'y')}});
  const auto resize = procs().ResizeMemBlock;
  procs().ResizeMemBlock = [](MemBlock*, uint32_t) -> int16_t { return -108; };
  const size_t alerts = Alerts();
  const size_t steps = host_.host().undo().UndoStepCount();
  EXPECT_EQ(PasteCurveText(clipboard), 1);
  procs().ResizeMemBlock = resize;
  EXPECT_EQ(Working(), kOriginal);
  ASSERT_EQ(Alerts(), alerts + 1);
  EXPECT_EQ(host_.host().alerts().shown().back().error, -108);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
}

TEST_F(EditInPlaceTest, APasteBeyondThePathsEndInsertsNothing) {
  StartOwnEdit(21);
  CharTable(WorkingRecord())[21].angle = kNotPlaced;
  EXPECT_EQ(PasteCurveText(ScrapClipboard({{StyleOfChar(0), "abc"}})), 1);
  EXPECT_EQ(Working(), kOriginal);
}

TEST_F(EditInPlaceTest, TheCaretBlinksOnTheHostsClock) {
  StartOwnEdit(21);
  const int32_t phase = EditSession()->caretPhase;
  host_.host().messages().Spend(100);
  CaretBlink();
  EXPECT_EQ(EditSession()->caretPhase, phase);
  host_.host().messages().Spend(600);
  CaretBlink();
  EXPECT_EQ(EditSession()->caretPhase, phase ^ 1);
  host_.host().messages().Spend(600);
  CaretBlink();
  EXPECT_EQ(EditSession()->caretPhase, phase);
}

TEST_F(EditInPlaceTest, TypingLaysOutOnlyFromTheChangedCharacterAsAWholeLayoutWould) {
  // After every key the working copy equals the same copy laid out whole:
  // the characters before the change keep exactly their places and the
  // bounds take them in. The sample is right-aligned, which moves every
  // character at each key; left-aligned, only the changed stretch moves.
  struct Case {
    const char* what;
    int32_t align;
    int32_t caret;
    int32_t selectionEnd;  // -1: a caret
    std::vector<uint8_t> keys;
  };
  const Case cases[] = {
      {"typing in the middle", kAlignLeft, 6, -1, {'x', 'y', ' ', 'z'}},
      {"typing at the end", kAlignLeft, 22, -1, {'a', 'b', 'c'}},
      {"backspace and delete in the middle", kAlignLeft, 10, -1, {8, 8, 127, 127}},
      {"a selection replaced", kAlignLeft, 3, 9, {'Q', 'R'}},
      {"typing into right-aligned text", kAlignRight, 6, -1, {'x', 8, 'y'}},
  };
  auto startLaidOut = [this](int32_t align, int32_t caret) {
    StartOwnEdit(caret);
    WorkingRecord()->textAlign = align;
    RelayWorkingCopy(0);
    PlaceCaret(caret, false);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startLaidOut(c.align, c.caret);
    if (c.selectionEnd != -1) Select(c.caret, c.selectionEnd);
    for (const uint8_t key : c.keys) {
      ASSERT_EQ(Key(key), 1);
      const uint32_t size = procs().GetBlockSize(WorkingRecord());
      const std::vector<std::byte> typed(reinterpret_cast<std::byte*>(WorkingRecord()),
                                         reinterpret_cast<std::byte*>(WorkingRecord()) + size);
      RelayWorkingCopy(0);
      ASSERT_EQ(procs().GetBlockSize(WorkingRecord()), size);
      EXPECT_EQ(std::memcmp(typed.data(), WorkingRecord(), size), 0) << "after key " << int(key);
    }
    EndEditSession(true, false);
  }
  // The characters before the caret are not walked again: a place that no
  // layout would give survives typing after it, and goes with a whole layout.
  startLaidOut(kAlignLeft, 22);
  const FixedPoint marked{F(-7777), F(-7777)};
  CharTable(WorkingRecord())[2].center = marked;
  ASSERT_EQ(Key('k'), 1);
  EXPECT_EQ(CharTable(WorkingRecord())[2].center, marked);
  RelayWorkingCopy(0);
  EXPECT_NE(CharTable(WorkingRecord())[2].center, marked);
}

TEST_F(EditInPlaceTest, AThousandKeysAllGoIn) {
  // The sample's title bound to a line long enough for all that is typed.
  host::LoadDocumentFile(host_.host(), kData + "drawing.json");
  const ObjectRef line = Polygon({{F(500), F(0)}, {F(500), F(4500)}, {F(500), F(9000)}});
  BindTextToPathRequest request{Object(kText), line, -7};
  ASSERT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
  ASSERT_NE(request.result, -1);
  ASSERT_TRUE(StartEditing(request.result, F(500), F(0)));
  // Left-aligned, each key lays out only what follows the caret.
  WorkingRecord()->textAlign = kAlignLeft;
  RelayWorkingCopy(0);
  PlaceCaret(RealCharCount(), false);
  // How long each half of the keys takes is printed, not asserted: on a
  // shared machine the figures depend on the load more than on the code.
  using Clock = std::chrono::steady_clock;
  Clock::duration halves[2]{};
  for (auto& half : halves) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 500; ++i) ASSERT_EQ(Key('a'), 1);
    half = Clock::now() - start;
  }
  std::printf("1000 keys: %.3f s, then %.3f s\n", std::chrono::duration<double>(halves[0]).count(),
              std::chrono::duration<double>(halves[1]).count());
  EXPECT_EQ(RealCharCount(), 22 + 1000);
  EXPECT_EQ(EditSession()->anchor, 22 + 1000);
  EndEditSession(false, false);
  EXPECT_EQ(TextOf(CurveTextRecordOf(request.result)).size(), 22u + 1000u);
}

}  // namespace
}  // namespace lm::pathglyph::testing
