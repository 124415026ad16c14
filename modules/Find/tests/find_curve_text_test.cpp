// Find and Change over curve-text objects: their characters are read from
// the object's record, the match is selected and replaced through the
// curve-text module's suite, and without the suite they are passed over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "find_host.h"
#include "find_ids.h"
#include "sdk/suites/curve_flow.h"

namespace lm::find {
namespace {

// A curve-text record as the curve-text module keeps it: a 176-byte header
// with the character count at +96 and the style-element count at +106, the
// 72-byte style elements, then a 60-byte record per character whose byte
// is at +2.
std::vector<uint8_t> CurveRecord(const std::string& chars, int16_t styles = 1, int16_t countShown = -1) {
  std::vector<uint8_t> bytes(176 + 72 * size_t(styles) + 60 * chars.size(), 0);
  const int16_t count = countShown >= 0 ? countShown : int16_t(chars.size());
  std::memcpy(bytes.data() + 96, &count, 2);
  std::memcpy(bytes.data() + 106, &styles, 2);
  for (size_t i = 0; i < chars.size(); ++i) bytes[176 + 72 * size_t(styles) + 60 * i + 2] = uint8_t(chars[i]);
  return bytes;
}

std::string CurveChars(const std::vector<uint8_t>& bytes) {
  int16_t count = 0;
  int16_t styles = 0;
  std::memcpy(&count, bytes.data() + 96, 2);
  std::memcpy(&styles, bytes.data() + 106, 2);
  std::string chars;
  for (int32_t i = 0; i < count; ++i) chars += char(bytes[176 + 72 * size_t(styles) + 60 * size_t(i) + 2]);
  return chars;
}

// What the suite was asked, and the host it changes records in.
struct SuiteLog {
  HostProcs* procs = nullptr;
  std::vector<std::array<int32_t, 3>> selected;
  std::vector<std::string> replacements;
};
SuiteLog gSuiteLog;

int32_t RecordSelection(ObjectRef object, int32_t first, int32_t count) {
  gSuiteLog.selected.push_back({object, first, count});
  return 0;
}

// Replaces the characters in the object's record, as the curve-text module does.
int32_t ReplaceInRecord(ObjectRef object, const char* text, int32_t first, int32_t count) {
  HostProcs& procs = *gSuiteLog.procs;
  const auto* data = static_cast<const uint8_t*>(procs.GetObjectRecord(object));
  std::string chars = CurveChars(std::vector<uint8_t>(data, data + procs.GetPluginObjectDataSize(object)));
  chars.replace(size_t(first), size_t(count), text);
  const std::vector<uint8_t> bytes = CurveRecord(chars);
  gSuiteLog.replacements.push_back(chars);
  return procs.SetObjectData(object, bytes.data(), uint32_t(bytes.size()));
}

class FindCurveText : public FindHost {
 protected:
  void SetUp() override {
    FindHost::SetUp();
    gSuiteLog = SuiteLog{&P(), {}, {}};
  }
  // A page with a text object, then a curve text holding `chars`.
  ObjectRef OpenWithCurveText(const std::string& chars, const std::vector<uint8_t>* record = nullptr) {
    json curve = {{"kind", 52},
                  {"owner", "LmTe"},
                  {"plugin", ""},
                  {"frame", {300, 72, 340, 172}},
                  {"bounds", {300, 72, 340, 172}}};
    Open(Document({{Plain("plain words"), curve}}));
    const ObjectRef object = ObjectAt(1, 2);
    const std::vector<uint8_t> bytes = record != nullptr ? *record : CurveRecord(chars);
    EXPECT_EQ(P().SetObjectData(object, bytes.data(), uint32_t(bytes.size())), 0);
    return object;
  }
  void Publish(bool withEntries) {
    suite_ = CurveFlowSuite{};
    if (withEntries) {
      suite_.SelectTextRange = &RecordSelection;
      suite_.ReplaceTextRange = &ReplaceInRecord;
    }
    ASSERT_EQ(P().PublishSuite(kCurveTextOwner, kCurveFlowSuiteName, kCurveFlowSuiteVersion, 1, &suite_, 44, nullptr),
              0);
  }
  void Criteria(const std::string& find, const std::string& change) {
    FindTextSpec& spec = Spec();
    std::strcpy(spec.findText, find.c_str());
    std::strcpy(spec.changeText, change.c_str());
    Prefs().restartSearch = 1;
  }
  std::string CurveText(ObjectRef object) {
    const auto* data = static_cast<const uint8_t*>(P().GetObjectRecord(object));
    return CurveChars(std::vector<uint8_t>(data, data + P().GetPluginObjectDataSize(object)));
  }

  CurveFlowSuite suite_{};
};

TEST_F(FindCurveText, WithoutTheSuiteCurveTextIsPassedOver) {
  const ObjectRef curve = OpenWithCurveText("a colour band");
  Criteria("colour", "color");
  Find();
  EXPECT_EQ(Completes(), 1u) << "the only match lies in the curve text";
  Perform(26337, Spec());
  EXPECT_EQ(CurveText(curve), "a colour band");
}

TEST_F(FindCurveText, FindNextSelectsTheMatchAndChangeReplacesIt) {
  const ObjectRef curve = OpenWithCurveText("a colour band");
  Publish(true);
  Criteria("COLOUR", "color");
  Find();
  ASSERT_EQ(gSuiteLog.selected.size(), 1u);
  EXPECT_EQ(gSuiteLog.selected[0], (std::array<int32_t, 3>{curve, 2, 6}));
  EXPECT_EQ(Completes(), 0u);
  Perform(26336, Spec());
  EXPECT_EQ(CurveText(curve), "a color band");
  Perform(26336, Spec());
  EXPECT_EQ(gSuiteLog.replacements.size(), 1u) << "a second Change has no match selected";
}

TEST_F(FindCurveText, ChangeAllReplacesEveryMatchAndEndsWhenTheChangeHoldsTheFindText) {
  struct Case {
    const char* chars;
    const char* find;
    const char* change;
    const char* expected;
  } cases[] = {
      {"colour, colour", "colour", "color", "color, color"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"ab ab", "ab", "", "ab ab"},  // an empty change text changes nothing in curve text
  };
  for (const Case& c : cases) {
    const ObjectRef curve = OpenWithCurveText(c.chars);
    if (suite_.ReplaceTextRange == nullptr) Publish(true);
    Criteria(c.find, c.change);
    Perform(26337, Spec());
    EXPECT_EQ(CurveText(curve), c.expected) << c.chars;
  }
}

TEST_F(FindCurveText, AWithdrawnSuiteOrARecordPastItsDataChangesNothing) {
  const ObjectRef curve = OpenWithCurveText("a colour band");
  Publish(false);
  Criteria("colour", "color");
  Find();
  EXPECT_EQ(Completes(), 0u) << "the match is counted";
  Perform(26337, Spec());
  EXPECT_EQ(CurveText(curve), "a colour band") << "but neither shown nor changed";

  const std::vector<uint8_t> overlong = CurveRecord("colour", 1, 400);
  OpenWithCurveText("", &overlong);
  Criteria("colour", "color");
  const size_t before = Completes();
  Find();
  EXPECT_EQ(Completes(), before + 1) << "a count past the record's data reads nothing";
}

}  // namespace
}  // namespace lm::find
