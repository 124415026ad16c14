// The dispatcher's answers, the palette's opening by menu, restore and
// create, the suites it holds, and the replay of its Stop step.
#include <string>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/actions.h"
#include "host/documents.h"
#include "host/keyed_blocks.h"
#include "host/ui.h"
#include "host/ui_play_recording.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sequencer_fixture.h"

namespace lm::sequencer {
namespace {

using SequencerDispatchTest = SequencerTest;

TEST_F(SequencerDispatchTest, AnswersOneForEveryCodeOfItsTableAndZeroOtherwise) {
  const size_t palettes = host_.host().ui().palettes().size();
  const int32_t held = host_.host().broker().HeldCount(kActionManagerSuiteName, 1, kOwner);
  EXPECT_EQ(Send(TM_PUBLISH_SUITES), 0);
  EXPECT_EQ(host_.host().ui().palettes().size(), palettes);
  EXPECT_EQ(host_.host().broker().HeldCount(kActionManagerSuiteName, 1, kOwner), held);
  EXPECT_EQ(suite().CountSets(), 0);

  MenuCommandRecord menu{nullptr, 0};
  ActionPlayRecord play{kReplayNoDialogs, 1, nullptr, 0};
  StepRecordedRecord recorded{nullptr, 0};
  CreatePaletteRecord create{100, nullptr, 0};
  struct {
    uint32_t code;
    void* record;
  } const kListed[] = {
      {TM_RESTORE_PALETTES, nullptr}, {TM_MENU_COMMAND, &menu},      {TM_MENU_ENABLE, &menu},
      {TM_MENU_HELP, &menu},          {TM_ACTION_PLAY, &play},       {TM_STEP_RECORDED, &recorded},
      {TM_PREFS_SIZE, nullptr},       {TM_PREFS_WRITE, nullptr},     {TM_PREFS_READ, nullptr},
      {TM_CREATE_PALETTE, &create},   {TM_WITHDRAW_SUITES, nullptr}, {TM_RESTORE_SUITES, nullptr},
  };
  for (const auto& listed : kListed) EXPECT_EQ(Send(listed.code, listed.record), 1) << std::hex << listed.code;
  EXPECT_EQ(recorded.taken, 0);
  EXPECT_EQ(Send(0x0A000099), 0);
  EXPECT_EQ(Send(TM_FILE_IMPORT), 0);
}

TEST_F(SequencerDispatchTest, MenuItemsOpenThePaletteOnceAndAreGreyWithoutADocument) {
  host::Ui& ui = host_.host().ui();
  bool chosen = true;
  ui.ChooseMenuItem(kCommandsMenu, "Sequences...", &chosen);
  EXPECT_FALSE(chosen);
  EXPECT_EQ(procs().FindPalette(kOwner, kPaletteDialog), nullptr);

  procs().NewDocumentOfKind(kDocumentIllustration);
  ui.ChooseMenuItem(kCommandsMenu, "Sequences...", &chosen);
  EXPECT_TRUE(chosen);
  DialogWindow* palette = procs().FindPalette(kOwner, kPaletteDialog);
  ASSERT_NE(palette, nullptr);
  const size_t open = ui.palettes().size();
  ui.ChooseMenuItem(kPalettesMenu, "Sequences...", &chosen);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(procs().FindPalette(kOwner, kPaletteDialog), palette);
  EXPECT_EQ(ui.palettes().size(), open);

  // TM_CREATE_PALETTE hands the open palette back.
  CreatePaletteRecord create{100, nullptr, 0};
  EXPECT_EQ(Send(TM_CREATE_PALETTE, &create), 1);
  EXPECT_EQ(create.window, palette);
  EXPECT_EQ(create.opened, 1);
  EXPECT_EQ(ui.palettes().size(), open);
}

TEST_F(SequencerDispatchTest, RestoringPalettesOpensOnlyWhatWasOpen) {
  // A state saved with no window open has its open flag clear.
  procs().SaveWindowStateWithData(nullptr, kOwner, kWindowStateId, 0, 0, 0, 0, 0);
  WindowState state{};
  ASSERT_NE(procs().GetWindowState(kOwner, kWindowStateId, &state), 0);
  ASSERT_EQ(state.open, 0);
  EXPECT_EQ(Send(TM_RESTORE_PALETTES), 1);
  EXPECT_EQ(procs().FindPalette(kOwner, kPaletteDialog), nullptr);

  procs().NewDocumentOfKind(kDocumentIllustration);
  host_.host().ui().ChooseMenuItem(kCommandsMenu, "Sequences...");
  DialogWindow* palette = procs().FindPalette(kOwner, kPaletteDialog);
  ASSERT_NE(palette, nullptr);
  // The window layer of a desktop: the palette is open where it was.
  struct OpenLayer : host::WindowLayer {
    std::optional<host::WindowPlacement> Placement(WindowRef) override {
      return host::WindowPlacement{10, 20, 200, 240, true, false};
    }
    void Activate(WindowRef) override {}
  } layer;
  host_.host().keyedBlocks().SetWindowLayer(&layer);
  procs().SaveWindowStateWithData(palette, kOwner, kWindowStateId, 0, 0, 0, 0, 0);
  host_.host().keyedBlocks().SetWindowLayer(nullptr);
  // The host quits: a palette it closes from then on was open (one the user
  // closes before is saved closed).
  host_.host().ui().SavePalettes();
  procs().ClosePalette(palette);
  ASSERT_EQ(procs().FindPalette(kOwner, kPaletteDialog), nullptr);
  Send(TM_RESTORE_PALETTES);
  EXPECT_NE(procs().FindPalette(kOwner, kPaletteDialog), nullptr);
}

TEST_F(SequencerDispatchTest, WithdrawnSuitesAreReleasedAndRestoredOnesTakenAgain) {
  host::Broker& broker = host_.host().broker();
  EXPECT_EQ(broker.HeldCount(kActionManagerSuiteName, 1, kOwner), 1);
  Send(TM_WITHDRAW_SUITES);
  EXPECT_EQ(broker.HeldCount(kActionManagerSuiteName, 1, kOwner), 0);
  // Without the suite a reported step is not taken.
  suite().StartRecording();
  StepRecordedRecord recorded{MakeStep(7), 0};
  Send(TM_STEP_RECORDED, &recorded);
  EXPECT_EQ(recorded.taken, 0);
  Send(TM_RESTORE_SUITES);
  EXPECT_EQ(broker.HeldCount(kActionManagerSuiteName, 1, kOwner), 1);
  suite().StopRecording();
  suite().DisposeStep(recorded.step);
}

// A Stop step's descriptor: the marker, the message and the Continue flag,
// each left out when not given.
ActionDescriptor* StopDescriptor(int32_t marker, const char* text, int withContinue) {
  ActionService& actions = *Services().action;
  ActionWriter* writer = actions.NewWriter();
  actions.PutInteger(writer, kStopMarkerKey, marker);
  if (text != nullptr) actions.PutText(writer, kStopMessageKey, text);
  if (withContinue >= 0) actions.PutBoolean(writer, kStopContinueKey, uint8_t(withContinue));
  ActionDescriptor* descriptor = nullptr;
  actions.CloseWriter(0, writer, &descriptor);
  return descriptor;
}

TEST_F(SequencerDispatchTest, StopStepOffersStopAndContinueAsItsDescriptorSays) {
  struct {
    int32_t marker;
    const char* text;
    int withContinue;
    int32_t context;
    int32_t result;
    std::vector<std::string> buttons;  // empty: no alert
  } const kCases[] = {
      {kStopMarker, "Check the layer", 1, kReplayDialogsAllowed, 0, {"Stop", "Continue", ""}},
      {kStopMarker, "Check the layer", 0, kReplayDialogsAllowed, 0, {"Stop", "", ""}},
      {kStopMarker, "Check the layer", 0, kReplayNoDialogs, 0, {}},
      // Only the marker: the presets (empty text, with Continue).
      {kStopMarker, nullptr, -1, kReplayDialogsAllowed, 0, {"Stop", "Continue", ""}},
      {0x03012001, "Check the layer", 1, kReplayDialogsAllowed, -1, {}},
  };
  for (const auto& c : kCases) {
    ActionDescriptor* descriptor = StopDescriptor(c.marker, c.text, c.withContinue);
    const size_t before = alerts().size();
    ActionPlayRecord record{c.context, kStopActionId, &descriptor, 99};
    EXPECT_EQ(Send(TM_ACTION_PLAY, &record), 1);
    EXPECT_EQ(record.result, c.result);
    if (c.buttons.empty()) {
      EXPECT_EQ(alerts().size(), before);
    } else {
      ASSERT_EQ(alerts().size(), before + 1);
      EXPECT_EQ(alerts().back().buttons, c.buttons);
      EXPECT_EQ(alerts().back().message, c.text != nullptr ? c.text : "");
    }
    Services().action->DisposeDescriptor(descriptor);
  }
}

// The host's replay of a list of steps ends at a Stop step the user lets
// stop, goes on past one answered Continue and stops at one it cannot read.
TEST_F(SequencerDispatchTest, StopStepEndsTheHostsReplayWhenItStops) {
  const auto stopStep = [&](int32_t marker, int32_t dialogMode, const char* text) {
    host::RecordedStep step;
    step.module = tool_;
    step.ownerCode = kOwner;
    step.actionId = kStopActionId;
    step.dialogMode = dialogMode;
    step.descriptor.reset(StopDescriptor(marker, text, 1));
    return step;
  };
  struct {
    std::vector<int> answers;
    std::vector<std::pair<int32_t, int32_t>> steps;  // marker, dialog mode
    int32_t result;
    std::vector<std::string> shown;
  } const kCases[] = {
      // Stop chosen at the first: the second is not played.
      {{1}, {{kStopMarker, kStepDialogShown}, {kStopMarker, kStepDialogShown}}, 0, {"step 1"}},
      // Continue at the first; the second, without its dialog, stops silently.
      {{2},
       {{kStopMarker, kStepDialogShown}, {kStopMarker, kStepDialogNone}, {kStopMarker, kStepDialogShown}},
       0,
       {"step 1"}},
      // An unreadable Stop step is a refused step: the replay stops there.
      {{}, {{0x03012001, kStepDialogShown}, {kStopMarker, kStepDialogShown}}, -1, {}},
  };
  for (const auto& c : kCases) {
    std::vector<host::RecordedStep> steps;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const std::string text = "step " + std::to_string(i + 1);
      steps.push_back(stopStep(c.steps[i].first, c.steps[i].second, text.c_str()));
    }
    const size_t before = alerts().size();
    host_.host().alerts().ForgetAnswers();
    for (int answer : c.answers) host_.host().alerts().Answer({answer});
    EXPECT_EQ(host_.host().actions().PlaySteps(steps, true), c.result);
    std::vector<std::string> shown;
    for (size_t i = before; i < alerts().size(); ++i) shown.push_back(alerts()[i].message);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(SequencerDispatchTest, StopStepMessageIsCutAtItsField) {
  const std::string longText(300, 'm');
  ActionDescriptor* descriptor = StopDescriptor(kStopMarker, longText.c_str(), 0);
  ActionPlayRecord record{kReplayDialogsAllowed, kStopActionId, &descriptor, 99};
  Send(TM_ACTION_PLAY, &record);
  ASSERT_FALSE(alerts().empty());
  EXPECT_EQ(alerts().back().message, std::string(111, 'm'));
  Services().action->DisposeDescriptor(descriptor);
}

}  // namespace
}  // namespace lm::sequencer

namespace lm::sequencer {
namespace {

TEST_F(SequencerDispatchTest, RecordedStepsGoAfterTheLastStepOnceThePaletteIsOpen) {
  host::Actions& actions = host_.host().actions();
  actions.StartRecording();
  // Palette closed, no sequence: the step stays in the run's list only.
  RecordStep(1);
  EXPECT_EQ(suite().CountSets(), 0);
  procs().NewDocumentOfKind(kDocumentIllustration);
  host_.host().ui().ChooseMenuItem(kCommandsMenu, "Sequences...");
  RecordStep(2);
  RecordStep(3);
  actions.StopRecording();
  ASSERT_EQ(suite().CountSets(), 1);
  Set set = suite().GetSetAt(1);
  char name[64] = {};
  suite().GetSetName(set, sizeof name, name);
  EXPECT_STREQ(name, "Set 1");
  Sequence sequence = suite().GetSequenceAt(set, 1);
  ASSERT_EQ(suite().CountSteps(sequence), 2);
  EXPECT_EQ(suite().GetStepActionId(suite().GetStepAt(sequence, 1)), 2u);
  EXPECT_EQ(suite().GetStepActionId(suite().GetStepAt(sequence, 2)), 3u);
  EXPECT_EQ(actions.steps().size(), 3u);
}

}  // namespace
}  // namespace lm::sequencer

namespace lm::sequencer {
namespace {

// The action ids of a recording's text, in its order.
std::vector<uint32_t> WrittenActions(const std::string& text) {
  std::vector<uint32_t> ids;
  for (const nlohmann::json& step : nlohmann::json::parse(text)) ids.push_back(step.at("action").get<uint32_t>());
  return ids;
}

TEST_F(SequencerDispatchTest, TheRunsStepsAreTheVeryStepsOfTheSequenceTheyWentInto) {
  host::Actions& actions = host_.host().actions();
  host::ActionManager& manager = actions.manager();
  actions.StartRecording();
  RecordStep(1);  // no sequence yet: the host's own sequence holds it
  procs().NewDocumentOfKind(kDocumentIllustration);
  host_.host().ui().ChooseMenuItem(kCommandsMenu, "Sequences...");
  RecordStep(2);
  RecordStep(3);
  actions.StopRecording();
  ASSERT_EQ(manager.hostSequence()->steps.size(), 1u);
  const Step hostOnly = manager.hostSequence()->steps[0];
  Sequence sequence = suite().GetSequenceAt(suite().GetSetAt(1), 1);
  ASSERT_EQ(suite().CountSteps(sequence), 2);
  Step second = suite().GetStepAt(sequence, 1);
  Step third = suite().GetStepAt(sequence, 2);

  ASSERT_EQ(actions.steps().size(), 3u);
  EXPECT_EQ(&actions.steps()[0], &hostOnly->step);
  EXPECT_EQ(&actions.steps()[1], &second->step);
  EXPECT_EQ(&actions.steps()[2], &third->step);

  // An edit made through the suite is what the run writes.
  ASSERT_EQ(suite().SetStepDialogMode(third, kStepDialogShown), 0);
  EXPECT_EQ(actions.steps()[2].dialogMode, kStepDialogShown);
  EXPECT_EQ(nlohmann::json::parse(host::RecordingText(host_.host(), actions.steps())).at(2).at("dialog"), "shown");

  // A step deleted from its sequence leaves what --record writes; one moved
  // (taken out and put back) stays.
  ASSERT_EQ(suite().RemoveStepAt(sequence, 1), 0);
  suite().DisposeStep(second);
  EXPECT_EQ(WrittenActions(host::RecordingText(host_.host(), actions.steps())), (std::vector<uint32_t>{1, 3}));
  ASSERT_EQ(suite().RemoveStepAt(sequence, 1), 0);
  ASSERT_EQ(suite().InsertStep(sequence, 0, third), 0);
  EXPECT_EQ(WrittenActions(host::RecordingText(host_.host(), actions.steps())), (std::vector<uint32_t>{1, 3}));

  // Forgetting the run frees the step only the host held and leaves the
  // set's sequence whole.
  actions.ClearSteps();
  EXPECT_TRUE(actions.steps().empty());
  EXPECT_FALSE(manager.Owns(hostOnly));
  EXPECT_TRUE(manager.hostSequence()->steps.empty());
  ASSERT_EQ(suite().CountSteps(sequence), 1);
  EXPECT_EQ(suite().GetStepAt(sequence, 1), third);
}

}  // namespace
}  // namespace lm::sequencer
