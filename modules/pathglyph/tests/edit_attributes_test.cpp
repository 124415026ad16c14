// Type and ink changes while a bound text is edited in place: through the
// host as the type palette and the ink palette send them, onto the
// selected characters or the typing style, undone as one step.
#include <cstring>
#include <string>
#include <vector>

#include "edit_hook.h"
#include "edit_session.h"
#include "host/ui.h"
#include "host/undo.h"
#include "pathglyph_fixture.h"
#include "sdk/procs/ui_types.h"
#include "sdk/text_records.h"

namespace lm::pathglyph::testing {
namespace {

class EditAttributesTest : public PathglyphTest {
 protected:
  EditAttributesTest() {
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
  }
  ~EditAttributesTest() override {
    if (EditSession() != nullptr) EndEditSession(true, false);
  }
  void StartAt(int32_t index) {
    ASSERT_TRUE(StartEditing(text_, F(201.5), F(243.0)));
    PlaceCaret(index, false);
  }
  // The type palette's road with no host text in edit: the style staged in
  // the host's globals, then TM_APPLY_TEXT_STYLE to the host.
  int32_t SendStyle(uint32_t mask, const TextStyle& style) {
    ModuleHostGlobals->pendingTextStyle = style;
    ModuleHostGlobals->pendingStyleMask = mask;
    ApplyTextStyleMessage message{0, kApplyPendingStyle, 0, {}};
    return procs().SendHostMessage(TM_APPLY_TEXT_STYLE, &message);
  }
  const TextStyle& StyleOf(int32_t i) {
    CurveTextRecord* working = WorkingRecord();
    return CurveTextStyleAt(working, CharTable(working)[i].styleIndex)->style;
  }
  // A field of the style of every character of the text's stored record.
  std::vector<uint32_t> StoredStyles(uint32_t TextStyle::*field) {
    auto* record = static_cast<CurveTextRecord*>(procs().GetObjectRecord(text_));
    std::vector<uint32_t> list;
    for (int32_t i = 0; record != nullptr && i < record->numOfCharacters; ++i)
      list.push_back(CurveTextStyleAt(record, CharTable(record)[i].styleIndex)->style.*field);
    return list;
  }
  // Where two lists of the same length differ.
  static std::vector<size_t> Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
    EXPECT_EQ(after.size(), before.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
      if (after[i] != before[i]) changed.push_back(i);
    return changed;
  }
  // The edit started at the text's end and its last two characters selected.
  static constexpr char kSelectLastTwo[] =
      R"({"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]},
         {"key": "Left", "modifiers": ["shift"]}, {"key": "Left", "modifiers": ["shift"]})";

  ObjectRef text_ = -1;
};

TEST_F(EditAttributesTest, ASizeGoesToTheSelectedCharactersAndUndoPutsThemBack) {
  StartAt(0);
  ExtendSelection(6);  // "Lumaro"
  const int16_t size = StyleOf(0).size;
  const Fixed width = CharTable(WorkingRecord())[0].charLen;
  const Fixed afterWidth = CharTable(WorkingRecord())[7].charLen;
  TextStyle bigger{};
  bigger.size = int16_t(size * 2);
  ASSERT_EQ(SendStyle(kSelectSize, bigger), 1) << "the edit took the change";
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(StyleOf(i).size, size * 2) << i;
  EXPECT_EQ(StyleOf(6).size, size) << "the blank after the selection";
  EXPECT_GT(CharTable(WorkingRecord())[0].charLen, width) << "measured again";
  EXPECT_EQ(CharTable(WorkingRecord())[7].charLen, afterWidth);
  EXPECT_EQ(EditSession()->anchor, 0);
  EXPECT_EQ(EditSession()->selEnd, 6) << "the selection stays";
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  ASSERT_NE(EditSession(), nullptr);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(StyleOf(i).size, size) << i;
  EXPECT_EQ(CharTable(WorkingRecord())[0].charLen, width);
}

TEST_F(EditAttributesTest, WithACaretAloneTheNextTypedCharacterTakesTheChange) {
  StartAt(3);
  TextStyle slanted{};
  ASSERT_EQ(StyleOf(0).face & kFaceItalic, 0) << "the fixture's text is upright";
  slanted.face = kFaceItalic;
  ASSERT_EQ(SendStyle(kSelectFace, slanted), 1);
  for (int32_t i = 0; i < RealCharCount(); ++i) EXPECT_EQ(StyleOf(i).face & kFaceItalic, 0) << i;
  TypeCharacter('x', 0);
  EXPECT_EQ(CharTable(WorkingRecord())[3].txt[0], 'x');
  EXPECT_NE(StyleOf(3).face & kFaceItalic, 0);
  EXPECT_EQ(StyleOf(4).face & kFaceItalic, 0);
  // The alignment is the record's: the text is centred on its path.
  ApplyTextStyleMessage centre{0, kApplyJustification, 0, {}};
  const int16_t code = 2;
  std::memcpy(reinterpret_cast<std::byte*>(&centre) + kApplyJustificationOffset, &code, sizeof code);
  ASSERT_EQ(procs().SendHostMessage(TM_APPLY_TEXT_STYLE, &centre), 1);
  EXPECT_EQ(WorkingRecord()->textAlign, 1);
}

// A chosen ink paints the selected characters (the last two); the written
// record names it and the ink lives on with it.
TEST_F(EditAttributesTest, AnInkOfThePaletteFillsTheSelectedCharacters) {
  const std::vector<uint32_t> before = StoredStyles(&TextStyle::ink);
  ASSERT_EQ(Play(std::string(kSelectLastTwo) + R"(, {"ink": 1}, {"key": "Escape"})"), "");
  const std::vector<uint32_t> after = StoredStyles(&TextStyle::ink);
  const std::vector<size_t> changed = Changed(before, after);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1], changed[0] + 1);
  EXPECT_EQ(after[changed[0]], after[changed[1]]);
  EXPECT_NE(procs().GetInkType(InkRef(after[changed[0]])), 0u);
}

// A stroke of the document chosen while editing outlines the selected
// characters (the last two) with a pen of its width; undoing the edit's
// end and the stroke takes it away again.
TEST_F(EditAttributesTest, AStrokeOfTheDocumentOutlinesTheSelectedCharacters) {
  StrokeRecord thick{};
  thick.width = thick.height = F(3);
  thick.cap = kCapRound;
  thick.join = kJoinRound;
  const StrokeRef made = procs().AddStroke(&thick);
  host::Documents& documents = host_.host().documents();
  const std::vector<const host::Stroke*> list = documents.StrokesOf(*documents.current());
  size_t entry = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->ref == made) entry = i + 1;
  ASSERT_NE(entry, 0u);
  const std::vector<uint32_t> before = StoredStyles(&TextStyle::frameStroke);
  ASSERT_EQ(Play(std::string(kSelectLastTwo) + R"(, {"stroke": )" + std::to_string(entry) + R"(}, {"key": "Escape"})"),
            "");
  const std::vector<uint32_t> after = StoredStyles(&TextStyle::frameStroke);
  const std::vector<size_t> changed = Changed(before, after);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1], changed[0] + 1);
  EXPECT_EQ(changed[1] + 2, after.size()) << "the two before the closing blank";
  const StrokeRef given = StrokeRef(after[changed[0]]);
  EXPECT_EQ(after[changed[1]], uint32_t(given));
  ASSERT_EQ(procs().GetStrokeDataSize(given), sizeof(StrokeRecord));
  const auto* pen = static_cast<const StrokeRecord*>(procs().GetStrokeData(given));
  EXPECT_EQ(pen->width, F(3));
  EXPECT_EQ(pen->join, kJoinRound);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]}, {"menu": ["Edit", "Undo"]}, {"key": "Escape"})"), "");
  EXPECT_EQ(StoredStyles(&TextStyle::frameStroke), before);
}

}  // namespace
}  // namespace lm::pathglyph::testing
