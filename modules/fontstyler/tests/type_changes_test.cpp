// The checked setters and the one apply path of type changes: ranges,
// automatic leading, the undo step's texts and a locked selection.
#include <gtest/gtest.h>

#include <vector>

#include "fontstyler_fixture.h"
#include "host/undo.h"
#include "read_attributes.h"
#include "sdk/fixed.h"
#include "type_changes.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kTextObject = "/pages/0/layers/0/objects/0";

class TypeChanges : public EngineTest {
 protected:
  TypeChanges() { lm::ModuleInstance = &lumaro_module_resources; }
  std::vector<lm::Fixed> Kerning(const std::string& path) {
    std::vector<lm::Fixed> kerning;
    lm::TextRunTable* table = procs().GetTextObjectRuns(At(path));
    if (table == nullptr) return kerning;
    for (int32_t i = 0; i < table->runCount; ++i)
      kerning.push_back(lm::RunStylesOf(table)[lm::RunsOf(table)[i].style].kerning);
    procs().FreeTextRuns(table);
    return kerning;
  }
};

TEST_F(TypeChanges, KerningAndLeadingOutsideTheirRangesLeaveTheRecord) {
  struct Case {
    double size, kerning;
    bool accepted;
  };
  for (const Case& c : {Case{24, -12, true}, Case{24, -12.01, false}, Case{24, 999.5, true}, Case{24, 1000, false},
                        Case{10, -5, true}, Case{10, -6, false}}) {
    TypeAttributes record = DefaultTypeAttributes();
    record.size = c.size;
    record.kerning = 3;
    EXPECT_EQ(SetKerning(record, c.kerning), c.accepted) << c.size << " " << c.kerning;
    EXPECT_EQ(record.kerning, c.accepted ? c.kerning : 3);
    EXPECT_EQ((record.charChanged & kCharKerning) != 0, c.accepted);
  }

  TypeAttributes record = DefaultTypeAttributes();
  record.size = 10;
  record.leadingMode = 1;
  record.leading = 120;
  record.leadingRatio = 55;
  for (double refused : {-1.0, 1000.0}) {
    EXPECT_FALSE(SetLeading(record, refused));
    EXPECT_EQ(record.leading, 120);
    EXPECT_EQ(record.paraChangedA, 0u);
  }
  // From percentage leading the ratio is taken from the text (none selected: 0).
  ASSERT_TRUE(SetLeading(record, 14));
  EXPECT_EQ(record.leadingMode, 2);
  EXPECT_EQ(record.leading, 14);
  EXPECT_EQ(record.fixedLeading, 14);
  EXPECT_EQ(record.leadingRatio, 0);
  EXPECT_NE(record.paraChangedA & kParaALeading, 0u);
  ASSERT_TRUE(SetLeading(record, 0));  // automatic
  EXPECT_EQ(record.leadingMode, 1);
  EXPECT_EQ(record.leading, 100);
  EXPECT_EQ(record.fixedLeading, 0);
  EXPECT_DOUBLE_EQ(ComputeAutoLeading(record), 11.25);  // nothing selected: 1.125 x 10 pt
}

TEST_F(TypeChanges, TheLineOfTheTextInEditGivesTheAutomaticLeading) {
  Open(DocumentOf({TextObject(72, "Two\rlines", {{0, false}})}));
  Edit(kTextObject, 5, 5);
  lm::TextRecord* text = globals().hostContext->activeText;
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->lineHeights, nullptr);
  const int32_t line = procs().GetTextLineIndex(&globals().hostContext->activeText, 5, 0);
  ASSERT_EQ(line, 1);
  const auto* entry = static_cast<const int32_t*>(text->lineHeights) + 8 * line;
  TypeAttributes record = DefaultTypeAttributes();
  record.size = 40;  // not what the line says
  const double height = ComputeAutoLeading(record);
  EXPECT_DOUBLE_EQ(height, lm::FixedToDouble(entry[0]));
  EXPECT_GT(height, 12);  // the 12 pt line with its leading
  EXPECT_LT(height, 20);
  EXPECT_DOUBLE_EQ(record.leadingRatio, lm::FixedToDouble(entry[1]) / lm::FixedToDouble(entry[0]) * -100);
}

TEST_F(TypeChanges, AChangeIsOneNamedUndoStepAndALockedSelectionGetsNothing) {
  json document = DocumentOf({TextObject(72, "Hello", {{0, false}}), TextObject(150, "World", {{0, false}})});
  Open(document);
  Select({kTextObject});
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  ASSERT_TRUE(SetKerning(record, 2));
  ASSERT_TRUE(SubmitTypeChange(record, false));
  EXPECT_EQ(Kerning(kTextObject), std::vector<lm::Fixed>{lm::DoubleToFixed(2)});
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Apply Type Options");
  host_.host().undo().UndoStep();
  EXPECT_EQ(host_.host().undo().RedoText(), "Redo Apply Type Options");
  EXPECT_EQ(Kerning(kTextObject), std::vector<lm::Fixed>{0});

  // One locked object among the selected ones: the alert, and neither changes.
  document["pages"][0]["layers"][0]["objects"][1]["flags"] = json::array({"locked"});
  Open(document);
  Select({kTextObject, "/pages/0/layers/0/objects/1"});
  record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  ASSERT_TRUE(SetKerning(record, 4));
  const size_t alerts = host_.host().alerts().shown().size();
  EXPECT_FALSE(SubmitTypeChange(record, false));
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(host_.host().alerts().shown().back().message, "The selection contains locked objects.");
  EXPECT_EQ(Kerning(kTextObject), std::vector<lm::Fixed>{0});
  EXPECT_EQ(Kerning("/pages/0/layers/0/objects/1"), std::vector<lm::Fixed>{0});
}

}  // namespace

namespace {

TEST(TypeSetters, FacesCasesAndShifts) {
  TypeAttributes record = DefaultTypeAttributes();
  record.size = 24;
  SetFace(record, Face::kBold, 1);
  SetFace(record, Face::kShadow, 1);
  EXPECT_EQ(record.bold, 1);
  EXPECT_EQ(record.charChanged, kCharBold | kCharShadow);
  EXPECT_FALSE(IsPlain(record));
  SetFace(record, Face::kBold, 2);  // mixed: nothing to apply for bold
  EXPECT_EQ(record.charChanged, uint32_t(kCharShadow));

  struct Shift {
    double size;
    bool super;
    double expected;
  };
  for (const Shift& c : {Shift{24, true, -8}, Shift{24, false, 8}, Shift{600, true, -200}, Shift{601.5, true, -4},
                         Shift{601.5, false, 4}, Shift{0, false, 4}}) {
    TypeAttributes r = DefaultTypeAttributes();
    r.size = c.size;
    c.super ? SetSuperscript(r, true) : SetSubscript(r, true);
    EXPECT_DOUBLE_EQ(r.baselineShift, c.expected) << c.size;
    EXPECT_EQ(r.charChanged, uint32_t(kCharShift));
    c.super ? SetSuperscript(r, false) : SetSubscript(r, false);
    EXPECT_EQ(r.baselineShift, 0);
  }

  SetUppercase(record, true);
  EXPECT_EQ(record.textCase, 2);
  SetSmallCaps(record, true);
  EXPECT_EQ(record.textCase, 5);
  SetSmallCaps(record, false);
  EXPECT_EQ(record.textCase, 1);

  record.baselineShift = -8;
  record.textCase = 2;
  record.charChanged = 0;
  SetPlain(record);
  EXPECT_TRUE(IsPlain(record));
  EXPECT_EQ(record.textCase, 1);
  EXPECT_EQ(record.baselineShift, 0);
  EXPECT_EQ(record.charChanged, kCharFaces | kCharCase | kCharShift);

  // Raise toggles one point, never on text of a point or less.
  record.charChanged = 0;
  SetRaise(record);
  EXPECT_EQ(record.baselineShift, 1.0);
  EXPECT_EQ(record.charChanged, uint32_t(kCharRaise));
  SetRaise(record);
  EXPECT_EQ(record.baselineShift, 0.0);
  record.size = 1;
  record.charChanged = 0;
  SetRaise(record);
  EXPECT_EQ(record.baselineShift, 0.0);
  EXPECT_EQ(record.charChanged, 0u);
}

}  // namespace
