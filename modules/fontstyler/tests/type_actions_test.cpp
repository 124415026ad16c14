// The type steps as recorded actions: what a recording holds, what a
// recorded descriptor must hold to be read, and what a replay changes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "fine_kerning.h"
#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "host/actions.h"
#include "host/ui.h"
#include "host/undo.h"
#include "ink_actions.h"
#include "read_attributes.h"
#include "sdk/action_replay.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "settings_actions.h"
#include "style_sheet_entries.h"
#include "style_steps.h"
#include "text_inks.h"
#include "type_step_actions.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;
using Writer = std::function<void(lm::ActionService&, lm::ActionWriter*)>;

constexpr const char* kStepText = "/pages/0/layers/0/objects/0";

class TypeActions : public EngineTest {
 protected:
  TypeActions() { lm::ModuleInstance = &lumaro_module_resources; }
  lm::ActionService& actions() { return *host_.host().globals().hostServices->action; }
  lm::host::Actions& recorder() { return host_.host().actions(); }

  // A descriptor of the items `write` puts; owned by the test.
  lm::ActionDescriptor* Descriptor(const Writer& write) {
    lm::ActionWriter* writer = actions().NewWriter();
    write(actions(), writer);
    lm::ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(actions().CloseWriter(0, writer, &descriptor), 0);
    owned_.emplace_back(descriptor);
    return descriptor;
  }
  static void Stamp(lm::ActionService& a, lm::ActionWriter* w) { a.PutInteger(w, kKeyStamp, kStampValue); }

  // Records what `make` hands to the host and gives back the step.
  lm::host::RecordedStep& Record(const std::function<void()>& make) {
    recorder().ClearSteps();
    recorder().StartRecording();
    make();
    recorder().StopRecording();
    EXPECT_EQ(recorder().steps().size(), 1u);
    return recorder().steps().back();
  }
  static std::vector<uint32_t> Keys(const lm::ActionDescriptor& descriptor) {
    std::vector<uint32_t> keys;
    for (const lm::DescriptorItem& item : descriptor.items) keys.push_back(item.key);
    return keys;
  }

  TypeAttributes Selection() {
    TypeAttributes record = DefaultTypeAttributes();
    ReadTypeAttributes(record, false);
    return record;
  }

  std::vector<std::unique_ptr<lm::ActionDescriptor>> owned_;
};

TEST_F(TypeActions, BoldOnIsRecordedAsTheStampAndOneBoolean) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  lm::host::RecordedStep& step = Record([] { DoTypeStep(kActionBold, 1, lm::kActionContextRecordOnly); });
  EXPECT_EQ(step.ownerCode, kTypeOwner);
  EXPECT_EQ(step.actionId, kActionBold);
  ASSERT_NE(step.descriptor, nullptr);
  ASSERT_EQ(step.descriptor->items.size(), 2u);
  const lm::DescriptorItem& stamp = step.descriptor->items[0];
  EXPECT_EQ(stamp.key, kKeyStamp);
  EXPECT_EQ(stamp.type, lm::kTypeInteger);
  int32_t value = 0;
  ASSERT_EQ(stamp.value.size(), sizeof value);
  std::memcpy(&value, stamp.value.data(), sizeof value);
  EXPECT_EQ(value, kStampValue);
  EXPECT_EQ(step.descriptor->items[1].key, 29901u);
  EXPECT_EQ(step.descriptor->items[1].type, lm::kTypeBoolean);
  EXPECT_EQ(step.descriptor->items[1].value, std::vector<uint8_t>{1});
}

TEST_F(TypeActions, ADescriptorIsReadOnlyWithTheStampFirstAndTheStepsOwnKeys) {
  struct Case {
    const char* name;
    uint32_t action;
    Writer write;
    int32_t status;
    double value;  // the value read, or the one kept
  };
  const std::vector<Case> cases = {
      {"bold on", kActionBold, [](auto& a, auto* w) { Stamp(a, w), a.PutBoolean(w, 29901, 1); }, 0, 1},
      {"bold without its key", kActionBold, [](auto& a, auto* w) { Stamp(a, w); }, -1, 7},
      {"stamp second", kActionBold,
       [](auto& a, auto* w) { a.PutBoolean(w, 29901, 1), a.PutInteger(w, kKeyStamp, kStampValue); }, -1, 7},
      {"another step's key", kActionBold,
       [](auto& a, auto* w) { Stamp(a, w), a.PutBoolean(w, 29901, 1), a.PutBoolean(w, 29902, 1); }, -1, 7},
      {"kerning", kActionKerning, [](auto& a, auto* w) { Stamp(a, w), a.PutDouble(w, 29916, -2.5); }, 0, -2.5},
      {"kerning of the wrong type", kActionKerning, [](auto& a, auto* w) { Stamp(a, w), a.PutInteger(w, 29916, 2); },
       -1, 7},
      {"fine step 0.5", kActionFineKerning, [](auto& a, auto* w) { Stamp(a, w), a.PutDouble(w, 29981, 0.5); }, 0,
       0x8000},
      {"fine step -0.3 cut toward zero", kActionFineKerning,
       [](auto& a, auto* w) { Stamp(a, w), a.PutDouble(w, 29981, -0.3); }, 0, -19660},
      {"fine step beyond 16.16", kActionFineKerning,
       [](auto& a, auto* w) { Stamp(a, w), a.PutDouble(w, 29981, 40000.0); }, -1, 7},
  };
  for (const Case& c : cases) {
    TypeStepAction action(c.action, 7);
    EXPECT_EQ(action.ReadParameters(Descriptor(c.write)), c.status) << c.name;
    EXPECT_EQ(action.value(), c.value) << c.name;
  }
  // Nothing to read: the step keeps its values.
  TypeStepAction action(kActionBold, 7);
  EXPECT_EQ(action.ReadParameters(nullptr), 0);
  EXPECT_EQ(action.value(), 7);
}

TEST_F(TypeActions, AnUnreadableStepReplayedWithoutDialogsFailsAndChangesNothing) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  Select({kStepText});
  lm::ActionDescriptor* noStamp = Descriptor([](auto& a, auto* w) { a.PutBoolean(w, 29901, 1); });
  EXPECT_EQ(ReplayTypeStep(kActionBold, &noStamp, lm::kReplayNoDialogs), -1);
  EXPECT_EQ(Selection().bold, 0);
  lm::ActionDescriptor* bold = Descriptor([](auto& a, auto* w) { Stamp(a, w), a.PutBoolean(w, 29901, 1); });
  EXPECT_EQ(ReplayTypeStep(kActionBold, &bold, lm::kReplayNoDialogs), 0);
  EXPECT_EQ(Selection().bold, 1);
}

TEST_F(TypeActions, OnlyTheFineKerningStepsMayAlwaysBePerformed) {
  for (uint32_t id : {kActionTighten, kActionLoosen, kActionFineKerning})
    EXPECT_EQ(TypeStepAction(id).CanRun(), 1) << id;
  EXPECT_EQ(TypeStepAction(kActionBold).CanRun(), 0);  // no document
  EXPECT_EQ(ApplyTypeSettingsAction(DefaultTypeAttributes()).CanRun(), 0);
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  EXPECT_EQ(TypeStepAction(kActionBold).CanRun(), 1);
}

TEST_F(TypeActions, ARecordedStepReplaysAFineKerningStepIntoTheMenuTexts) {
  lm::ActionDescriptor* half = Descriptor([](auto& a, auto* w) { Stamp(a, w), a.PutDouble(w, 29981, 0.5); });
  EXPECT_EQ(ReplayTypeStep(kActionFineKerning, &half, lm::kReplayNoDialogs), 0);
  EXPECT_EQ(GetFineKerningStep(), 0x8000);
  // Recorded back as points.
  lm::host::RecordedStep& step = Record([] { DoTypeStep(kActionFineKerning, 0x8000, lm::kActionContextRecordOnly); });
  ASSERT_NE(step.descriptor, nullptr);
  EXPECT_EQ(Keys(*step.descriptor), (std::vector<uint32_t>{kKeyStamp, 29981}));
  double points = 0;
  std::memcpy(&points, step.descriptor->items[1].value.data(), sizeof points);
  EXPECT_EQ(points, 0.5);
}

TEST_F(TypeActions, TheFineKerningStepsDialogConfirmsOrCancels) {
  // Cancelled: -72 and the step as it was.
  host_.host().ui().script().SetValue(kItemKerningAmount, 1.5).PressItem(2);
  TypeStepAction cancelled(kActionFineKerning, 0x8000);
  EXPECT_EQ(cancelled.RunDialog(), lm::kActionDialogNothingDone);
  EXPECT_EQ(cancelled.value(), 0x8000);
  EXPECT_EQ(GetFineKerningStep(), kDefaultFineKerningStep);
  // Confirmed: the step chosen and kept.
  host_.host().ui().script().SetValue(kItemKerningAmount, 1.5).PressItem(1);
  TypeStepAction confirmed(kActionFineKerning, 0x8000);
  EXPECT_EQ(confirmed.RunDialog(), 0);
  EXPECT_EQ(confirmed.value(), 0x18000);
  EXPECT_EQ(GetFineKerningStep(), 0x18000);
  EXPECT_TRUE(host_.host().ui().script().empty());
}

TEST_F(TypeActions, TypeSettingsRoundTripThroughTheirDescriptor) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  Select({kStepText});
  TypeAttributes record = Selection();
  std::strcpy(record.fontName, "DejaVu Serif");
  record.size = 30;
  record.bold = 1;
  record.outline = 1;
  record.kerning = 2;
  record.justification = 4;
  record.dropCapLines = 2;
  record.leadingMode = 2;
  record.leading = record.fixedLeading = 14;
  record.charChanged = kCharFont | kCharSize | kCharBold | kCharOutline | kCharKerning;
  record.paraChangedA = kParaAJustify | kParaALeading;
  record.charStyleId = 1;  // "Emphasis"
  record.styleChanged = kStyleChar;
  lm::host::RecordedStep& step = Record([&] { DoApplyTypeSettings(record, lm::kActionContextRecordOnly); });
  ASSERT_NE(step.descriptor, nullptr);
  const std::vector<uint32_t> keys = Keys(*step.descriptor);
  ASSERT_EQ(keys.size(), 58u);  // the stamp, 56 fields, the character style's name
  EXPECT_EQ(keys[0], kKeyStamp);
  EXPECT_EQ(keys[12], 29931u);
  EXPECT_EQ(keys[13], 29980u);  // outline between underline and shadow
  EXPECT_EQ(keys[14], 29932u);
  EXPECT_EQ(keys[56], 29974u);
  EXPECT_EQ(keys[57], kKeyCharStyleName);

  ApplyTypeSettingsAction read(DefaultTypeAttributes());
  read.ResetParameters();
  ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
  const TypeAttributes& back = read.attributes();
  EXPECT_STREQ(back.fontName, "DejaVu Serif");
  EXPECT_EQ(back.size, 30);
  EXPECT_EQ(back.outline, 1);
  EXPECT_EQ(back.kerning, 2);
  EXPECT_EQ(back.justification, 4);
  EXPECT_EQ(back.dropCapLines, 2);
  EXPECT_EQ(back.leading, 14);
  EXPECT_EQ(back.charChanged, record.charChanged);
  EXPECT_EQ(back.paraChangedA, record.paraChangedA);
  EXPECT_EQ(back.charStyleId, 1);

  // Replayed onto the text: the whole record applies.
  lm::ActionDescriptor* descriptor = step.descriptor.get();
  ASSERT_EQ(ReplayApplyTypeSettings(&descriptor, lm::kReplayNoDialogs), 0);
  const TypeAttributes applied = Selection();
  EXPECT_EQ(applied.size, 30);
  EXPECT_EQ(applied.bold, 1);
  EXPECT_EQ(applied.kerning, 2);
  EXPECT_STREQ(applied.fontName, "DejaVu Serif");
}

TEST_F(TypeActions, RecordedTypeSettingsAreCheckedAsTheUsersWouldBe) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  TypeAttributes record = DefaultTypeAttributes();
  record.outline = 1;
  record.charStyleId = 1;
  record.styleChanged = kStyleChar;
  lm::host::RecordedStep& step = Record([&] { DoApplyTypeSettings(record, lm::kActionContextRecordOnly); });
  ASSERT_NE(step.descriptor, nullptr);
  auto& items = step.descriptor->items;
  const auto put = [&](uint32_t key, double value) {
    for (lm::DescriptorItem& item : items) {
      if (item.key == key) std::memcpy(item.value.data(), &value, sizeof value);
    }
  };
  // Outline moved to the end is still read; a size, kerning and leading
  // out of their ranges are not applied.
  std::rotate(items.begin() + 13, items.begin() + 14, items.end());
  ASSERT_EQ(items.back().key, 29980u);
  put(29927, 20000);  // size
  put(29937, 5000);   // kerning
  put(29945, 1500);   // leading
  for (lm::DescriptorItem& item : items) {
    if (item.key == 29944) {
      const int32_t fixed = 2;
      std::memcpy(item.value.data(), &fixed, sizeof fixed);
    }
    if (item.key == 29920) {
      const uint32_t changed = kCharSize | kCharKerning;
      std::memcpy(item.value.data(), &changed, sizeof changed);
    }
    if (item.key == 29921) {
      const uint32_t changed = kParaALeading;
      std::memcpy(item.value.data(), &changed, sizeof changed);
    }
  }
  // The character style was deleted since: its id reads as 0.
  procs().LockStyleEntries();
  procs().GetStyleEntry(1)->flags |= lm::kStyleHidden;
  procs().UnlockStyleEntries();

  ApplyTypeSettingsAction read(DefaultTypeAttributes());
  read.ResetParameters();
  ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
  const TypeAttributes defaults = DefaultTypeAttributes();
  EXPECT_EQ(read.attributes().outline, 1);
  EXPECT_EQ(read.attributes().charStyleId, 0);
  EXPECT_EQ(read.attributes().size, defaults.size);
  EXPECT_EQ(read.attributes().kerning, defaults.kerning);
  EXPECT_EQ(read.attributes().leadingMode, defaults.leadingMode);
  EXPECT_EQ(read.attributes().charChanged, 0u);
  EXPECT_EQ(read.attributes().paraChangedA, 0u);

  // Without one of the fixed items the record is not read.
  items.erase(items.begin() + 5);
  EXPECT_EQ(ApplyTypeSettingsAction(DefaultTypeAttributes()).ReadParameters(step.descriptor.get()), -1);
}

TEST_F(TypeActions, ATypeStyleIsRecordedByNameAndFoundByNameOnReplay) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  struct Case {
    int32_t paragraph, character;
    const char* name;
    bool isParagraph, isCharacter;
  };
  for (const Case& c : {Case{1, 0, "Table", true, false}, Case{0, 70000, "Strong Emphasis", false, true},
                        Case{1, 1, "Table", true, true}, Case{5, 1, "", true, true}}) {
    lm::host::RecordedStep& step =
        Record([&] { DoSetTypeStyle(c.paragraph, c.character, lm::kActionContextRecordOnly); });
    ASSERT_NE(step.descriptor, nullptr);
    SetTypeStyleAction read("", false, false);
    ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
    EXPECT_STREQ(read.styleName(), c.name) << c.paragraph << " " << c.character;
    EXPECT_EQ(read.isParagraphStyle(), c.isParagraph);
    EXPECT_EQ(read.isCharacterStyle(), c.isCharacter);
  }
  recorder().ClearSteps();
  recorder().StartRecording();
  DoSetTypeStyle(0, 0, lm::kActionContextRecordOnly);
  EXPECT_TRUE(recorder().steps().empty());
  recorder().StopRecording();

  // Replayed: the character style of that name is given to the text.
  Select({kStepText});
  lm::host::RecordedStep& step = Record([] { DoSetTypeStyle(0, 1, lm::kActionContextRecordOnly); });
  lm::ActionDescriptor* descriptor = step.descriptor.get();
  ASSERT_EQ(ReplaySetTypeStyle(&descriptor, lm::kReplayNoDialogs), 0);
  TypeAttributes applied = Selection();
  EXPECT_EQ(applied.charStyleId, 1);
}

TEST_F(TypeActions, MadeAndDeletedStylesAreRecordedByNameAndReplayedIntoTheDocument) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  TypeAttributes record = DefaultTypeAttributes();
  record.size = 18;
  record.charChanged = kCharSize;
  StyleOptions options;
  options.makeCharacter = 1;
  options.charBasedOn = 1;  // "Emphasis"
  std::strcpy(options.name, "Loud");
  lm::host::RecordedStep& made = Record([&] { DoMakeTypeStyle(record, options, lm::kActionContextRecordOnly); });
  ASSERT_NE(made.descriptor, nullptr);
  EXPECT_EQ(FindCharacterStyleByName("Loud"), 0);  // recording makes nothing
  MakeTypeStyleAction read(DefaultTypeAttributes(), StyleOptions{});
  ASSERT_EQ(read.ReadParameters(made.descriptor.get()), 0);
  EXPECT_STREQ(read.options().name, "Loud");
  EXPECT_EQ(read.options().makeCharacter, 1);
  EXPECT_EQ(read.options().makeParagraph, 0);
  EXPECT_STREQ(read.charBasedOn(), "Emphasis");
  EXPECT_STREQ(read.paraBasedOn(), "");
  EXPECT_EQ(read.record().size, 18);

  // Played twice: made once with its parent found by name, then redefined.
  for (int pass = 0; pass < 2; ++pass) {
    lm::ActionDescriptor* descriptor = made.descriptor.get();
    ASSERT_EQ(ReplayMakeTypeStyle(&descriptor, lm::kReplayNoDialogs), 0);
  }
  int32_t count = 0;
  for (int32_t id = FirstVisibleCharacterStyle(); id != 0; id = NextVisibleCharacterStyle(id))
    count += std::strcmp(procs().GetStyleEntry(id)->name, "Loud") == 0;
  EXPECT_EQ(count, 1);
  const int32_t loud = FindCharacterStyleByName("Loud");
  ASSERT_NE(loud, 0);
  EXPECT_EQ(procs().GetStyleEntry(loud)->basedOn, 1);
  EXPECT_EQ(procs().GetStyleEntry(loud)->style.size, 18);

  lm::host::RecordedStep& deleted =
      Record([] { DoDeleteTypeStyle("Loud", false, true, lm::kActionContextRecordOnly); });
  ASSERT_NE(deleted.descriptor, nullptr);
  EXPECT_EQ(FindCharacterStyleByName("Loud"), loud);
  lm::ActionDescriptor* descriptor = deleted.descriptor.get();
  ASSERT_EQ(ReplayDeleteTypeStyle(&descriptor, lm::kReplayNoDialogs), 0);
  EXPECT_EQ(FindCharacterStyleByName("Loud"), 0);
  EXPECT_NE(FindCharacterStyleByName("Emphasis"), 0);

  // A step named as the dialog would refuse makes nothing; one without
  // its parents' names is not read.
  std::strcpy(options.name, "+Loud");
  lm::host::RecordedStep& refused = Record([&] { DoMakeTypeStyle(record, options, lm::kActionContextRecordOnly); });
  descriptor = refused.descriptor.get();
  ASSERT_EQ(ReplayMakeTypeStyle(&descriptor, lm::kReplayNoDialogs), 0);
  EXPECT_EQ(FindCharacterStyleByName("+Loud"), 0);
  auto& items = refused.descriptor->items;
  std::erase_if(items, [](const lm::DescriptorItem& item) { return item.key == kKeyCharBasedOn; });
  EXPECT_EQ(MakeTypeStyleAction(DefaultTypeAttributes(), StyleOptions{}).ReadParameters(refused.descriptor.get()), -1);
  // The style undo records are let go while the module is still there.
  host_.host().undo().Clear();
}

class TextInks : public TypeActions {
 protected:
  lm::InkRef Red() {
    lm::ColorRecord red{};
    red.model = lm::FourCC("rgb ");
    red.tint = 65535;
    red.components[0] = 65535;
    return procs().AddInk(lm::kInkSolid, &red, sizeof red, "Red");
  }
  // The fill ink of every character of the text object.
  std::vector<lm::InkRef> Fills(const std::string& path) {
    std::vector<lm::InkRef> inks;
    lm::TextRunTable* table = procs().GetTextObjectRuns(At(path));
    if (table == nullptr) return inks;
    for (int32_t i = 0; i < table->runCount; ++i)
      inks.push_back(lm::InkRef(lm::RunStylesOf(table)[lm::RunsOf(table)[i].style].ink));
    procs().FreeTextRuns(table);
    return inks;
  }
};

TEST_F(TextInks, AFillInkStepIsRecordedWithItsInkAndGivesItBackOnReplay) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  const lm::InkRef red = Red();
  ASSERT_NE(red, 0);
  lm::host::RecordedStep& step = Record([&] { DoTextInkStep(kActionFillInk, red, lm::kActionContextRecordOnly); });
  ASSERT_NE(step.descriptor, nullptr);
  EXPECT_EQ(Keys(*step.descriptor), (std::vector<uint32_t>{kKeyStamp, 29911}));
  EXPECT_EQ(step.descriptor->items[1].type, lm::kTypeInk);

  Select({kStepText});
  lm::ActionDescriptor* descriptor = step.descriptor.get();
  ASSERT_EQ(ReplayTextInkStep(kActionFillInk, &descriptor, lm::kReplayNoDialogs), 0);
  EXPECT_EQ(Fills(kStepText), std::vector<lm::InkRef>{red});  // the equal ink, not a copy
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Apply Color Attributes");

  // No choice and an unchanged choice record nothing.
  recorder().ClearSteps();
  recorder().StartRecording();
  DoTextInkStep(kActionFillInk, 0, lm::kActionContextRecordOnly);
  DoTextInkStep(kActionFrameInk, -1, lm::kActionContextRecordOnly);
  recorder().StopRecording();
  EXPECT_TRUE(recorder().steps().empty());
}

TEST_F(TextInks, AnInkStepWithoutItsInkIsReadButGivesNothing) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  Select({kStepText});
  const std::vector<lm::InkRef> before = Fills(kStepText);
  const size_t steps = host_.host().undo().UndoStepCount();
  TextInkAction action(kActionFillInk, 0);
  EXPECT_EQ(action.ReadParameters(Descriptor([](auto& a, auto* w) { Stamp(a, w); })), 0);
  EXPECT_EQ(action.ink(), 0);
  lm::ActionDescriptor* stampOnly = Descriptor([](auto& a, auto* w) { Stamp(a, w); });
  EXPECT_EQ(ReplayTextInkStep(kActionFillInk, &stampOnly, lm::kReplayNoDialogs), 0);
  EXPECT_EQ(Fills(kStepText), before);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  // The background step's key in a fill step is not the step's.
  EXPECT_EQ(action.ReadParameters(Descriptor([](auto& a, auto* w) { Stamp(a, w), a.PutBoolean(w, 29913, 1); })), -1);
}

TEST_F(TextInks, AGroupWithAHiddenMemberIsLeftAloneAsAWhole) {
  json hidden = Rectangle(200);
  hidden["flags"] = json::array({"closed", "hidden"});
  Open(DocumentOf({Group({TextObject(72, "Hello", {{0, false}}), hidden}), TextObject(150, "World", {{0, false}})}));
  const lm::InkRef red = Red();
  Select({"/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"});
  const std::vector<lm::InkRef> inGroup = Fills("/pages/0/layers/0/objects/0/members/0");
  ASSERT_FALSE(inGroup.empty());
  const size_t steps = host_.host().undo().UndoStepCount();
  // Nothing of the group changes; the text selected beside it does.
  ApplyTextInkStep(red, TextInk::kFill);
  EXPECT_EQ(Fills("/pages/0/layers/0/objects/0/members/0"), inGroup);
  EXPECT_EQ(Fills("/pages/0/layers/0/objects/1"), std::vector<lm::InkRef>{red});
  EXPECT_EQ(host_.host().undo().GroupDepth(), 0u);
  EXPECT_LE(host_.host().undo().UndoStepCount(), steps + 1);

  // Only the group selected, without its hidden member: each text member changes.
  Open(DocumentOf({Group({TextObject(72, "Hello", {{0, false}}), Rectangle(200)})}));
  const lm::InkRef again = Red();
  Select({"/pages/0/layers/0/objects/0"});
  ApplyTextInkStep(again, TextInk::kFill);
  EXPECT_EQ(Fills("/pages/0/layers/0/objects/0/members/0"), std::vector<lm::InkRef>{again});
  host_.host().undo().UndoStep();
  EXPECT_NE(Fills("/pages/0/layers/0/objects/0/members/0"), std::vector<lm::InkRef>{again});
}

TEST_F(TextInks, BoxColoursGoToTheBoxAndWithNothingSelectedToTheDefaults) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  const lm::InkRef red = Red();
  Select({kStepText});
  ApplyTextInkStep(red, TextInk::kBackground);
  ApplyTextInkStep(red, TextInk::kFrame);
  EXPECT_NE(procs().GetObjectFillInk(At(kStepText)), 0);
  EXPECT_NE(procs().GetObjectPenInk(At(kStepText)), 0);
  EXPECT_EQ(procs().GetInkType(procs().GetObjectPenInk(At(kStepText))), lm::kInkSolid);

  host_.host().documents().ClearSelection();
  ApplyTextInkStep(red, TextInk::kFill);
  lm::TextStyle defaults{};
  procs().GetDefaultTextStyle(&defaults);
  EXPECT_EQ(lm::InkRef(defaults.ink), red);
  ApplyTextInkStep(red, TextInk::kBackground);
  EXPECT_EQ(procs().GetDefaultTextBoxInk(), red);
}

// A curve text's characters are drawn with its fill: the fill and the
// background colour both go there, the frame colour to its pen.
TEST_F(TextInks, ACurveTextTakesTheBackgroundColourAsItsFill) {
  const json curve = {
      {"kind", 52}, {"owner", "LmTe"}, {"plugin", ""}, {"frame", {300, 72, 340, 172}}, {"bounds", {300, 72, 340, 172}}};
  Open(DocumentOf({curve}));
  const lm::InkRef red = Red();
  Select({kStepText});
  ASSERT_EQ(procs().GetObjectFillInk(At(kStepText)), 0);
  ApplyTextInkStep(red, TextInk::kBackground);
  const lm::InkRef fill = procs().GetObjectFillInk(At(kStepText));
  ASSERT_NE(fill, 0);
  EXPECT_EQ(procs().GetInkType(fill), lm::kInkSolid);
  EXPECT_EQ(procs().GetObjectPenInk(At(kStepText)), 0);
  ApplyTextInkStep(red, TextInk::kFrame);
  EXPECT_NE(procs().GetObjectPenInk(At(kStepText)), 0);
  // Another kind of plug-in object takes nothing.
  json other = curve;
  other["owner"] = "tprb";
  Open(DocumentOf({other}));
  const lm::InkRef again = Red();
  Select({kStepText});
  ApplyTextInkStep(again, TextInk::kBackground);
  EXPECT_EQ(procs().GetObjectFillInk(At(kStepText)), 0);
}

// In edit, the fill goes to the selected characters only, as one undo step.
TEST_F(TextInks, TheFillOfTextInEditGoesToItsSelectedCharacters) {
  Open(DocumentOf({TextObject(72, "Hello", {{0, false}})}));
  const lm::InkRef red = Red();
  const std::vector<lm::InkRef> before = Fills(kStepText);
  ASSERT_EQ(before.size(), 1u);
  Edit(kStepText, 1, 3);
  const size_t steps = host_.host().undo().UndoStepCount();
  ApplyTextInkStep(red, TextInk::kFill);
  host_.host().text().EndEdit();
  EXPECT_EQ(Fills(kStepText), (std::vector<lm::InkRef>{before[0], red, before[0]}));
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  host_.host().undo().UndoStep();
  EXPECT_EQ(Fills(kStepText), before);
}

}  // namespace
