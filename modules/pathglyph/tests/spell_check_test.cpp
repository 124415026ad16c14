// The spelling check of curve text typed in place, against a speller of the
// test's own published under the speller suite's name: words ended by a
// blank are corrected or marked, and a right click on a marked character
// is taken.
#include <cstring>
#include <string>

#include "edit_hook.h"
#include "edit_session.h"
#include "host/broker.h"
#include "host/host.h"
#include "pathglyph_fixture.h"
#include "sdk/object_context_click.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/suites/speller.h"
#include "sdk/text_records.h"
#include "spell_check.h"

namespace lm::pathglyph::testing {
namespace {

// "zzqx" and "wrold" are misspelled, "teh" is corrected to "the".
int32_t CheckText(const char* text, int32_t length, MemBlock* list, uint8_t) {
  const std::string word(text, size_t(length));
  const int16_t count = word == "zzqx" || word == "wrold" ? 1 : 0;
  std::memcpy(*list, &count, sizeof count);
  return 0;
}
int16_t AutoCorrectWord(char* word, char* out) {
  if (std::strcmp(word, "teh") != 0) return 0;
  std::strcpy(out, "the");
  return 1;
}
SpellerSuite gSpeller{&CheckText, &AutoCorrectWord, nullptr};

class SpellCheckTest : public PathglyphTest {
 protected:
  SpellCheckTest() {
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
  }
  ~SpellCheckTest() override {
    if (EditSession() != nullptr) EndEditSession(true, false);
  }
  void Publish() { host_.host().broker().PublishHostSuite(kSpellerSuiteName, kSpellerSuiteVersion, &gSpeller, 3); }
  void Type(const std::string& text) {
    for (const char c : text) {
      ToolKeyRecord key{0, int16_t(uint8_t(c)), 0, 0};
      ASSERT_EQ(EditHook(TM_HOOK_KEY_DOWN, &key), 1);
    }
  }
  // The working copy's characters, the marked ones in capitals of their own: "[zzqx]".
  std::string Marked() {
    std::string shown;
    bool in = false;
    for (int32_t i = 0; i < RealCharCount(); ++i) {
      const CurveTextChar& c = CharTable(WorkingRecord())[i];
      const bool marked = IsMarkedMisspelled(WorkingRecord(), c);
      if (marked != in) shown += marked ? '[' : ']';
      in = marked;
      shown += char(c.txt[0]);
    }
    return shown + (in ? "]" : "");
  }
  // A right click on the stored text's character, as the host hands it to the loaded module.
  ObjectContextClick ClickOn(int32_t index) {
    auto* record = static_cast<CurveTextRecord*>(const_cast<void*>(procs().GetObjectRecord(text_)));
    const CurveTextChar& c = CharTable(record)[index];
    const FixedPoint at{record->refOrigin.v + c.center.v, record->refOrigin.h + c.center.h};
    ObjectContextClick click{0, {}, 0, text_};
    procs().DocToWindowPoint(&at, &click.window);
    host_.Send(tool_, TM_OBJECT_CONTEXT_CLICK, &click);
    return click;
  }

  ObjectRef text_ = -1;
};

TEST_F(SpellCheckTest, AWordEndedWhileTypingIsCorrectedOrMarked) {
  Publish();
  ASSERT_TRUE(StartEditing(text_, F(201.5), F(243.0)));
  PlaceCaret(21, false);
  Type(" zzqx wro");
  EXPECT_EQ(Marked(), "Lumaro sample drawing [zzqx] wro ");
  // A word being typed is not marked; once it ends it is.
  Type("ld teh ");
  EXPECT_EQ(Marked(), "Lumaro sample drawing [zzqx] [wrold] the  ");
  EXPECT_EQ(EditSession()->anchor, 37) << "the caret after the corrected word's blank";
  // Typing on into a marked word takes its mark away until it ends again.
  PlaceCaret(26, false);
  Type("y");
  EXPECT_EQ(Marked(), "Lumaro sample drawing zzqxy [wrold] the  ");
  // The marks travel with the characters into the object.
  EndEditSession(false, false);
  auto* record = static_cast<CurveTextRecord*>(const_cast<void*>(procs().GetObjectRecord(text_)));
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(IsMarkedMisspelled(record, CharTable(record)[28]));
  EXPECT_FALSE(IsMarkedMisspelled(record, CharTable(record)[22]));
}

TEST_F(SpellCheckTest, WithoutASpellerNothingIsMarked) {
  ASSERT_TRUE(StartEditing(text_, F(201.5), F(243.0)));
  PlaceCaret(21, false);
  Type(" zzqx teh ");
  EXPECT_EQ(Marked(), "Lumaro sample drawing zzqx teh  ");
}

TEST_F(SpellCheckTest, ARightClickOnAMarkedCharacterIsTaken) {
  Publish();
  ASSERT_TRUE(StartEditing(text_, F(201.5), F(243.0)));
  PlaceCaret(21, false);
  Type(" zzqx ");
  EndEditSession(false, false);
  EXPECT_EQ(ClickOn(23).taken, 1);
  EXPECT_EQ(ClickOn(2).taken, 0);
}

}  // namespace
}  // namespace lm::pathglyph::testing
