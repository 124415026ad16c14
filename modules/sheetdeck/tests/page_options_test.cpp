#include "page_options.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "layout_tool_data.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/transition_records.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

// Transitions 5 "Plain" and 2 "Fancy": their own settings are speed 40 + the
// kind, delay 3, direction 2; a speed the host cannot play for kind 7.
int32_t OfferedTransition(ProcRecord* record, int32_t, uint32_t code, void*) {
  auto* data = static_cast<TransitionRecord*>(ModuleHostProcs->GetProcRecordData(record));
  if (code != kTransitionFillDefaults) return 1;
  data->speed = data->number == 7 ? int16_t(500) : int16_t(40 + data->number);
  data->delay = 3;
  data->direction = 2;
  return 1;
}

class PageOptionsTest : public SheetdeckTest {
 protected:
  PageOptionsTest() { LoadSample(); }
  // A pages document whose pages pair up into spreads: Intro and Body,
  // then End alone.
  void MakeFacingPages() {
    docs().current()->setup.layoutType = kLayoutPages;
    docs().current()->setup.animation = 0;
    ASSERT_EQ(host_.host().services().document->SetFacingPages(2), 0);
  }
  std::string Name(PageRef of) {
    char name[kPageNameSize] = {};
    pages().GetPageName(of, name, sizeof name);
    return name;
  }
  bool OwnLayersLocked(PageRef of) { return AreAllLayersLocked(of); }
  bool HasPassword(PageRef of) {
    int32_t has = 0;
    return GetPagePassword(of, &has) && has == 1;
  }
};

TEST_F(PageOptionsTest, ASpreadShowsBothNamesFromEitherSideAndRenamesOnlyWhatChanged) {
  MakeFacingPages();
  PageRef first = 0, second = 0;
  ASSERT_EQ(pages().GetSpreadPages(page[2], &first, &second), 0);
  ASSERT_EQ(first, page[1]);
  for (const PageRef side : {page[1], page[2]}) {
    const PageOptionsRecord record = ReadPageOptions(side);
    EXPECT_STREQ(record.name, "Intro") << side;
    EXPECT_STREQ(record.rightName, "Body") << side;
    ASSERT_EQ(ApplyPageOptions(side, record), 0);
    EXPECT_EQ(Name(page[1]), "Intro");
    EXPECT_EQ(Name(page[2]), "Body");
  }
  PageOptionsRecord record = ReadPageOptions(page[2]);
  std::snprintf(record.name, sizeof record.name, "Left");
  std::snprintf(record.rightName, sizeof record.rightName, "Right");
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_EQ(Name(page[1]), "Left");
  EXPECT_EQ(Name(page[2]), "Right");
  // A page without a partner: only its own side's name, and only it renamed.
  PageOptionsRecord lone = ReadPageOptions(page[3]);
  EXPECT_STREQ(lone.name, "End");
  EXPECT_STREQ(lone.rightName, "");
  std::snprintf(lone.rightName, sizeof lone.rightName, "Nobody");
  ASSERT_EQ(ApplyPageOptions(page[3], lone), 0);
  EXPECT_EQ(Name(page[2]), "Right");
  EXPECT_EQ(PageOptionsDialogId(), kSpreadOptionsDialogId);
}

TEST_F(PageOptionsTest, LockAndPasswordFollowTheRecordOnlyWhenThePageHasOnePasswordState) {
  PageOptionsRecord record = ReadPageOptions(page[2]);
  ASSERT_EQ(record.passwordUniform, 1);
  record.locked = 1;
  record.hasPassword = 1;
  std::snprintf(record.password, sizeof record.password, "Abc9");
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_TRUE(OwnLayersLocked(page[2]));
  EXPECT_EQ(pages().VerifyPagePassword(page[2], "Abc9"), 1);
  // An empty field with the box ticked keeps the password.
  record = ReadPageOptions(page[2]);
  EXPECT_EQ(record.hasPassword, 1);
  EXPECT_STREQ(record.password, "");
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_EQ(pages().VerifyPagePassword(page[2], "Abc9"), 1);
  // Unlocking takes the password away and unlocks every own layer.
  record.locked = 0;
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_FALSE(HasPassword(page[2]));
  EXPECT_EQ(CountOwnLayers(page[2]), 2);
  for (int32_t k = 1; k <= 2; ++k) EXPECT_EQ(pages().GetLayerLocked(GetOwnLayerAt(page[2], k)), 0) << k;
  // Differing passwords: neither lock nor password changes.
  ASSERT_EQ(pages().ChangeLayerPassword(GetOwnLayerAt(page[2], 1), "Xyz1"), 0);
  record = ReadPageOptions(page[2]);
  EXPECT_EQ(record.passwordUniform, 0);
  record.locked = 1;
  record.hasPassword = 0;
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  EXPECT_EQ(pages().VerifyLayerPassword(GetOwnLayerAt(page[2], 1), "Xyz1"), 1);
  EXPECT_EQ(pages().GetLayerLocked(GetOwnLayerAt(page[2], 2)), 0);
}

TEST_F(PageOptionsTest, TheRecordedStepHoldsWhetherThereIsAPasswordButNeverItsText) {
  PageOptionsRecord record = ReadPageOptions(page[2]);
  record.locked = 1;
  record.hasPassword = 1;
  std::snprintf(record.password, sizeof record.password, "Qw7e");
  record.frameDuration = 32767;
  SetPageOptionsAction action(record);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(action.WriteParameters(&descriptor), 0);
  ActionService& actions = *Services().action;
  std::vector<uint32_t> keys;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  uint32_t key = 0, type = 0;
  while (reader != nullptr && actions.GetNextKey(reader, &key, &type) != 0) {
    keys.push_back(key);
    if (type == kTypeText) {
      char text[256] = {};
      actions.ReadText(reader, 255, text);
      EXPECT_EQ(std::string(text).find("Qw7e"), std::string::npos) << key;
    }
  }
  if (reader != nullptr) actions.CloseReader(0, reader);
  EXPECT_EQ(keys, (std::vector<uint32_t>{kKeyStandard, 29807, 29808, 29809, 29810, 29812, 29813, 29814}));
  SetPageOptionsAction read;
  EXPECT_EQ(read.ReadParameters(descriptor), 0);
  EXPECT_EQ(read.options.hasPassword, 1);
  EXPECT_STREQ(read.options.password, "");
  EXPECT_EQ(read.options.frameDuration, 32767);
  EXPECT_EQ(read.options.locked, 1);
  actions.DisposeDescriptor(descriptor);
}

class SlideTransitionsTest : public PageOptionsTest {
 protected:
  SlideTransitionsTest() {
    docs().current()->setup.layoutType = kLayoutSlides;
    docs().current()->setup.animation = 0;
    ToolData()->showToolLoaded = 1;
    for (const auto& [kind, name] :
         std::vector<std::pair<int32_t, std::string>>{{5, "Plain"}, {2, "Fancy"}, {7, "Wild"}}) {
      std::vector<uint8_t> text(1, uint8_t(name.size()));
      text.insert(text.end(), name.begin(), name.end());
      procs().RegisterTransition(procs().NewListenerWithHandler(&OfferedTransition, sizeof(TransitionRecord)), kind,
                                 text.data(), 0);
    }
    pages().GoToPage(page[2]);
  }
  static bool Same(const PageTransition& a, const PageTransition& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  PageTransition On(PageRef of) {
    PageTransition transition{};
    pages().GetPageTransition(of, &transition);
    return transition;
  }
  // Runs the dialog on page 2 with the script's answers; the record after it.
  PageOptionsRecord Run(const PageTransition& start, const std::function<void(host::UserScript&)>& answer,
                        uint8_t* accepted) {
    pages().SetPageTransition(page[2], &start);
    PageOptionsRecord record = ReadPageOptions(page[2]);
    answer(ui().script());
    *accepted = RunPageOptionsDialog(&record);
    return record;
  }
  const host::ItemSnapshot* Opened(int16_t item) {
    return ui().shownDialogs().empty() ? nullptr : ui().shownDialogs().back().OpenedItem(item);
  }
};

TEST_F(SlideTransitionsTest, ThePopupOffersTheHostsTransitionsAndNamesAnUnknownKind) {
  struct Case {
    PageTransition start;
    const char* shown;
    double entry;  // the fourth entry follows the host's three
    bool boxTicked;
  };
  const Case cases[] = {
      {{2, {9, 1, 1}, {0, 0}}, "Fancy", 2, true},
      {{99, {10, 0, 1}, {0, 0}}, "Unknown", 4, true},
      {{0, {0, 0, 0}, {0, 0}}, "Plain", 1, false},
  };
  for (const Case& c : cases) {
    uint8_t accepted = 0;
    const PageOptionsRecord record = Run(
        c.start, [](host::UserScript& s) { s.PressItem(1); }, &accepted);
    const host::ItemSnapshot* popup = Opened(380);
    ASSERT_NE(popup, nullptr) << c.shown;
    EXPECT_EQ(popup->value, c.entry) << c.shown;
    EXPECT_EQ(Opened(370)->value != 0.0, c.boxTicked) << c.shown;
    EXPECT_EQ(Opened(380)->enabled, c.boxTicked) << c.shown;
    EXPECT_EQ(record.transitionCount, 3);
    // OK on what was shown keeps the slide's own transition, a slide
    // without one included.
    EXPECT_EQ(accepted, 1) << c.shown;
    EXPECT_TRUE(Same(record.transition, c.start)) << c.shown;
  }
}

TEST_F(SlideTransitionsTest, AChosenKindTakesItsOwnSettingsAndTheSlideGetsItOnlyAtOkAsOneStep) {
  const PageTransition start{5, {9, 1, 1}, {0, 0}};
  uint8_t accepted = 0;
  PageOptionsRecord record = Run(
      start, [](host::UserScript& s) { s.TypeText(380, "Fancy").PressItem(2); }, &accepted);
  EXPECT_EQ(accepted, 0);
  EXPECT_TRUE(Same(On(page[2]), start)) << "Cancel puts the old transition back";
  record = Run(
      start, [](host::UserScript& s) { s.TypeText(380, "Fancy").PressItem(1); }, &accepted);
  ASSERT_EQ(accepted, 1);
  const PageTransition fancy{2, {42, 3, 2}, {0, 0}};
  EXPECT_TRUE(Same(record.transition, fancy));
  EXPECT_TRUE(Same(On(page[2]), start)) << "nothing changed before the step";
  UndoService& undo = *host_.host().services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(ApplyPageOptions(page[2], record), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  EXPECT_TRUE(Same(On(page[2]), fancy));
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_TRUE(Same(On(page[2]), start)) << "undo gives the slide its transition back";
  // A kind whose own settings the host cannot play is not taken.
  record = Run(
      start, [](host::UserScript& s) { s.TypeText(380, "Wild").PressItem(1); }, &accepted);
  EXPECT_EQ(record.transition.kind, 5);
  // The recorded step names the transition by the host's name.
  record.transition = fancy;
  SetPageOptionsAction action(record);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(action.WriteParameters(&descriptor), 0);
  ActionService& actions = *Services().action;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  uint32_t key = 0, type = 0;
  std::string name = "none";
  while (reader != nullptr && actions.GetNextKey(reader, &key, &type) != 0) {
    char text[256] = {};
    if (key == 29812 && actions.ReadText(reader, 255, text) == 0) name = text;
  }
  if (reader != nullptr) actions.CloseReader(0, reader);
  EXPECT_EQ(name, "Fancy");
  actions.DisposeDescriptor(descriptor);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
