// Tests of the played user script: reading a JSON script, its errors by the
// action's place, and playing it on a document through the host's routes
// (selection, text at the keyboard, a menu command whose dialog takes the
// answers that follow it, the pointer).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "platform/messages.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/input_method.h"

namespace {

using nlohmann::json;

class UiPlayTest : public ::testing::Test {
 protected:
  UiPlayTest() {
    modules.Start({"textprobe"});
    lm::HostProcs& procs = host().procs();
    procs.NewDocumentOfKind(lm::kDocumentIllustration);
    // Page 0, layer 0: a rectangle at (10, 10)-(50, 50), then a text object over (100, 100)-(140, 300).
    rectangle = Place(lm::kObjectRect, {10 << 16, 10 << 16, 50 << 16, 50 << 16});
    text = Place(lm::kObjectText, {100 << 16, 100 << 16, 140 << 16, 300 << 16});
    procs.SetEditObject(text);
    procs.InsertText("hello", 5, &host().globals().hostContext->activeText);
    procs.EndTextEdit();
  }

  lm::host::Host& host() { return modules.host(); }
  lm::ObjectRef Place(int32_t kind, lm::FixedRect bounds) {
    lm::HostProcs& procs = host().procs();
    const lm::ObjectRef object = procs.NewObject();
    procs.MakeObjectOfKind(kind, object);
    procs.SetObjectBounds(&bounds, object);
    lm::host::Documents& documents = host().documents();
    documents.Place(object, documents.TargetLayer()->ref, 0);
    return object;
  }
  // Plays `script`; "" or the error.
  std::string Play(const char* script) {
    try {
      lm::host::PlayScript(host(), lm::host::ParsePlayScript(json::parse(script)));
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::string Chars() { return host().documents().FindObject(text)->extras().text.chars; }

  lm::testing::ModuleHost modules;
  lm::ObjectRef rectangle = -1;
  lm::ObjectRef text = -1;
};

TEST_F(UiPlayTest, ABadScriptNamesTheActionByItsPlace) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {R"({"type": "x"})", "a script is a list of actions"},
      {R"([{"frobnicate": 1}])", "action 0: unknown action \"frobnicate\""},
      {R"([{"type": "a"}, {"type": "b", "key": "Tab"}])", "action 1 (key): one action an entry, not also \"type\""},
      {R"([{"type": "a", "range": [1, 2]}])", "action 0 (type): this action takes no range"},
      {R"([{"dialog": [1]}])", "action 0 (dialog): a dialog answer follows the action that opens the dialog"},
      {R"([{"key": "Hyper"}])", "action 0 (key): unknown key \"Hyper\""},
      {R"([{"press": [1]}])", "action 0 (press): a point is [X, Y] in page points"},
      {R"([{"tool": "ab"}])", "action 0 (tool): a tool is its four-character code"},
      {R"([{"select": ["pages/0"]}])", "action 0 (select): an object is named by its path in the document file"},
      {R"([{"edit": "/pages/0/layers/0/objects/1", "range": [0, -2]}])",
       "action 0 (edit): the range's end must be a whole number from -1"},
      // Errors of playing name the action too.
      {R"([{"select": []}, {"type": "x"}])", "action 1 (type): no text is being edited"},
      {R"([{"select": ["/pages/0/layers/0/objects/7"]}])",
       "action 0 (select): /pages/0/layers/0/objects/7: not an object"},
      {R"([{"edit": "/pages/0/layers/0/objects/0"}])", "action 0 (edit): not a text object"},
      {R"([{"menu": ["Nowhere", "x"]}])", "action 0 (menu): no host menu \"Nowhere\" (the menus: \"Xtras\", "},
      // Only an item that is there and disabled is said to be not enabled.
      {R"([{"menu": ["Text", "Insert Word..."]}])",
       "action 0 (menu): the menu \"Text\" has no enabled item \"Insert Word...\"$"},
      {R"([{"menu": ["Text", "Insert Words"]}])",
       // The host's own items of the menu come first, then the modules'.
       "action 0 (menu): the menu \"Text\" has no item \"Insert Words\" (its items: \"Convert to Text\", \"Link "
       "Frames\", \"Wrap Around\", \"Flow When Idle\", \"Insert Word...\")$"},
      {R"([{"menu": ["Modify", "x"]}])", "action 0 (menu): the menu \"Modify\" has no item \"x\" (its items: none)$"},
      {R"([{"tool": "none"}])", "action 0 (tool): no tool 'none' in the toolbox"},
      {R"([{"release": [0, 0]}])", "action 0 (release): the pointer is not down"},
      {R"([{"wait": 0}])", "action 0 (wait): the milliseconds must be a whole number from 1 to 30000"},
      {R"([{"wait": 30001}])", "action 0 (wait): the milliseconds must be a whole number from 1 to 30000"},
      {R"([{"type": "a"}, {"dialog": [200, {"press": [1]}]}])",
       "action 1 (dialog): a pointer in an item is {\"press\": [X, Y]} in the item's pixels"},
      {R"([{"type": "a"}, {"dialog": [200, {"press": [1, 2], "button": "middle"}]}])",
       "action 1 (dialog): a pointer's button is \"left\" or \"right\""},
      {R"([{"bitmap-editor": "button.bmp"}])",
       "action 0 (bitmap-editor): \"bitmap-editor\" is {\"in\": \"button.bmp\", \"out\": \"edited.bmp\"}"},
      {R"([{"bitmap-editor": {"in": "b.bmp", "out": ""}}])", "action 0 (bitmap-editor): \"bitmap-editor\" is {"},
      {R"([{"type": "a"}, {"dialog": [110, {"row": 0}]}])", "action 1 (dialog): the row must be a whole number from 1"},
      {R"([{"type": "a"}, {"dialog": [110, {"row": 1, "y": 2}]}])",
       "action 1 (dialog): a list row is {\"row\": N, \"x\": X, \"open\": true, \"modifiers\": [...]}"},
      {R"([{"type": "a"}, {"dialog": [110, {"row": 1, "open": true, "context": ""}]}])",
       "action 1 (dialog): a right click does not open a row"},
      {R"([{"type": "a"}, {"dialog": [110, {"row": 1, "context": 3}]}])",
       "action 1 (dialog): the entry of the row's menu must be text"},
      {R"([{"type": "a"}, {"dialog": [120, {"key": "Hyper"}]}])", "action 1 (dialog): unknown key \"Hyper\""},
      {R"([{"type": "a"}, {"dialog": [110, {"help": 0}]}])",
       "action 1 (dialog): the row asked about must be a whole number from 1"},
      {R"([{"drag": [100, 110, 1, 2, "middle"]}])",
       "action 0 (drag): \"drag\" is [PALETTE, LIST, FROM_ROW, TO_ROW, \"above\" or \"below\"] or"},
      {R"([{"drag": [100, 110, 0, 2, "above"]}])", "action 0 (drag): the row dragged must be a whole number from 1"},
      {R"([{"drag": [100, 110, 1, {"page": [5]}]}])",
       "action 0 (drag): \"drag\" is [PALETTE, LIST, FROM_ROW, TO_ROW, \"above\" or \"below\"] or"},
      {R"([{"type": "a", "modifiers": ["ctrl"]}])", "action 0 (type): this action takes no modifiers"},
      {R"([{"type": "a"}, {"dialog": [7, {"help": true, "x": 3}]}])",
       "action 1 (dialog): \"x\" is a point in the row asked about"},
  };
  for (const auto& c : cases) {
    const std::string error = Play(c.script);
    // A trailing $ asks for the whole error.
    const std::string expected = c.error;
    if (expected.back() == '$') {
      EXPECT_EQ(error, expected.substr(0, expected.size() - 1)) << c.script;
    } else {
      EXPECT_EQ(error.rfind(expected, 0), 0u) << c.script << "\n  gave: " << error;
    }
  }
  EXPECT_EQ(Chars(), "hello") << "nothing was typed";
}

TEST_F(UiPlayTest, ARowDragNamesThePaletteTheRowsAndTheKeysHeld) {
  const std::vector<lm::host::PlayStep> steps = lm::host::ParsePlayScript(
      json::parse(R"([{"drag": [100, 110, 4, 2, "below"], "modifiers": ["ctrl"]}, {"drag": [7, 8, 1, 3, "above"]},
                      {"drag": [100, 110, 2, {"item": 190}]}])"));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[2].listDrag.onItem, 190);
  EXPECT_EQ(steps[2].listDrag.from, 2);
  EXPECT_EQ(steps[0].listDrag.onItem, 0);
  EXPECT_EQ(steps[0].command, lm::host::PlayStep::HostCommand::kDragRows);
  const lm::host::ListRowDrag& first = steps[0].listDrag;
  EXPECT_EQ(first.palette, 100);
  EXPECT_EQ(first.item, 110);
  EXPECT_EQ(first.from, 4);
  EXPECT_EQ(first.to, 2);
  EXPECT_FALSE(first.above);
  EXPECT_EQ(first.modifiers, lm::kModifierControl);
  EXPECT_TRUE(steps[1].listDrag.above);
  EXPECT_EQ(steps[1].listDrag.modifiers, 0u);
}

// A dialog's list answered with a drag of its rows: from one row onto the
// upper or lower half of another (or onto an item), with keys held.
TEST_F(UiPlayTest, AListAnswerDragsRowsOntoARowsHalfWithTheKeysHeld) {
  const std::vector<lm::host::PlayStep> steps = lm::host::ParsePlayScript(json::parse(
      R"([{"type": "a"}, {"dialog": [100, {"drag": [4, 7], "half": "lower", "modifiers": ["alt"], "rest": 1500}]},
          {"dialog": [100, {"drag": [2, 311]}]}])"));
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_EQ(steps[0].answers.size(), 2u);
  const lm::host::UserAction& lower = steps[0].answers[0];
  EXPECT_EQ(lower.kind, lm::host::UserAction::Kind::kDragListRows);
  EXPECT_EQ(lower.item, 100);
  EXPECT_EQ(lower.value, 4);
  EXPECT_EQ(lower.point[0], 7);
  EXPECT_EQ(lower.point[1], 0) << "the lower half";
  EXPECT_EQ(lower.modifiers, lm::kModifierAlt);
  EXPECT_EQ(lower.milliseconds, 1500u) << "the pointer rests over the target";
  const lm::host::UserAction& trash = steps[0].answers[1];
  EXPECT_EQ(trash.point[0], 311);
  EXPECT_EQ(trash.point[1], 1) << "the upper half unless said";
  for (const char* bad : {R"([{"type": "a"}, {"dialog": [100, {"drag": [4, 7], "half": "middle"}]}])",
                          R"([{"type": "a"}, {"dialog": [100, {"drag": [0, 7]}]}])",
                          R"([{"type": "a"}, {"dialog": [100, {"drag": [4, 7], "hold": 1}]}])",
                          R"([{"type": "a"}, {"dialog": [100, {"drag": [4, 7], "rest": 60001}]}])"}) {
    EXPECT_THROW(lm::host::ParsePlayScript(json::parse(bad)), lm::host::PlayScriptError) << bad;
  }
}

// The stand-in input method's steps: composed text (or bytes) with its
// clauses and cursor, the end, and bytes given back; a step outside an edit
// of a tool-event hook is refused when played.
TEST_F(UiPlayTest, ACompositionStepCarriesItsClausesAndNeedsAnEditedText) {
  const std::vector<lm::host::PlayStep> steps = lm::host::ParsePlayScript(json::parse(
      R"([{"compose": {"bytes": [130, 160, 120], "cursor": 2, "clauses": [[0, 2, 3], [2, 1, -2]]}},
          {"compose": "end"}, {"compose": {"reconvert": [4, 1]}}, {"compose": {"text": "ka"}}])"));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].command, lm::host::PlayStep::HostCommand::kCompose);
  EXPECT_EQ(steps[0].action.text, "\x82\xA0x");
  EXPECT_EQ(steps[0].action.value, 2);
  ASSERT_EQ(steps[0].clauses.size(), 2u);
  EXPECT_EQ(steps[0].clauses[1], (std::array<int32_t, 3>{2, 1, -2}));
  EXPECT_EQ(steps[2].action.start, 4);
  EXPECT_EQ(steps[2].action.end, 1);
  EXPECT_EQ(steps[3].action.value, 2) << "the cursor after the composed text unless said";
  EXPECT_NE(steps[0].count, steps[1].count);
  EXPECT_NE(steps[1].count, steps[2].count);
  for (const char* bad :
       {R"([{"compose": {"text": "ka", "bytes": [1]}}])", R"([{"compose": {}}])",
        R"([{"compose": {"text": "ka", "cursor": 3}}])", R"([{"compose": {"text": "ka", "clauses": [[1, 2, 2]]}}])",
        R"([{"compose": {"text": "ka", "clauses": [[0, 1, 7]]}}])", R"([{"compose": {"bytes": [0]}}])",
        R"([{"compose": "start"}])", R"([{"compose": {"reconvert": [1]}}])"}) {
    EXPECT_THROW(lm::host::ParsePlayScript(json::parse(bad)), lm::host::PlayScriptError) << bad;
  }
  EXPECT_NE(Play(R"([{"compose": {"text": "ka"}}])").find("no text is edited by a tool-event hook"), std::string::npos);
}

// An edited text that answers the input method's questions; whether it
// takes the composition in place is the test's to say.
int16_t gTakesInPlace = 1;
std::vector<uint32_t> gImeEvents;
int32_t ComposedTextHook(uint32_t code, void* data) {
  gImeEvents.push_back(code);
  switch (code) {
    case lm::TM_HOOK_INPUT_IN_PLACE: static_cast<lm::InputMethodQuery*>(data)->inPlace = gTakesInPlace; return 1;
    case lm::TM_HOOK_INPUT_FONT: *static_cast<lm::InputFontQuery*>(data) = {1, 1}; return 1;
    case lm::TM_HOOK_COMPOSITION_START: static_cast<lm::CompositionStart*>(data)->offset = 0; return 1;
    case lm::TM_HOOK_INPUT_ATTACH:
    case lm::TM_HOOK_INPUT_DETACH:
    case lm::TM_HOOK_COMPOSITION_UPDATE:
    case lm::TM_HOOK_COMPOSITION_END: return 1;
    default: gImeEvents.pop_back(); return 0;
  }
}

// The stand-in input method asks the text whether it composes in place
// before it starts, takes the text for its own, asks the font before each
// update and gives the text up after the end; a text that composes
// elsewhere hears no composition.
TEST_F(UiPlayTest, TheInputMethodAsksTheEditedTextBeforeItComposes) {
  lm::HostProcs& procs = host().procs();
  ASSERT_EQ(procs.InstallToolEventHook(ComposedTextHook), 1);
  using namespace lm;
  gTakesInPlace = 0;
  gImeEvents.clear();
  EXPECT_NE(Play(R"([{"compose": {"text": "ka"}}])").find("takes no composition in place"), std::string::npos);
  EXPECT_EQ(gImeEvents, (std::vector<uint32_t>{TM_HOOK_INPUT_IN_PLACE}));
  gTakesInPlace = 1;
  gImeEvents.clear();
  EXPECT_EQ(Play(R"([{"compose": {"text": "ka"}}, {"compose": {"text": "kan"}}, {"compose": "end"}])"), "");
  EXPECT_EQ(gImeEvents,
            (std::vector<uint32_t>{TM_HOOK_INPUT_IN_PLACE, TM_HOOK_INPUT_ATTACH, TM_HOOK_COMPOSITION_START,
                                   TM_HOOK_INPUT_FONT, TM_HOOK_COMPOSITION_UPDATE, TM_HOOK_INPUT_FONT,
                                   TM_HOOK_COMPOSITION_UPDATE, TM_HOOK_COMPOSITION_END, TM_HOOK_INPUT_DETACH}));
  procs.RemoveToolEventHook(ComposedTextHook);
}

lm::StrokeRecord gHeardStroke{};
int32_t gStrokeAnswer = 0;
int32_t StrokeHook(uint32_t code, void* data) {
  if (code != lm::TM_HOOK_SET_STROKE) return 0;
  const auto* record = static_cast<const lm::HookStrokeRecord*>(data);
  if (record->kind == lm::kStrokePlain && record->size == sizeof gHeardStroke)
    std::memcpy(&gHeardStroke, record->data, sizeof gHeardStroke);
  return gStrokeAnswer;
}

// A stroke of the document chosen while a hook runs goes to the hook; one
// the hook leaves, or chosen with no hook, strokes the selection as one
// undo step.
TEST_F(UiPlayTest, AChosenStrokeGoesToTheHookOrToTheSelection) {
  lm::HostProcs& procs = host().procs();
  lm::StrokeRecord thick{};
  thick.width = thick.height = 5 << 16;
  thick.join = lm::kJoinRound;
  const lm::StrokeRef made = procs.AddStroke(&thick);
  lm::host::Documents& documents = host().documents();
  const std::vector<const lm::host::Stroke*> strokes = documents.StrokesOf(*documents.current());
  size_t entry = 0;
  for (size_t i = 0; i < strokes.size(); ++i)
    if (strokes[i]->ref == made) entry = i + 1;
  ASSERT_NE(entry, 0u);
  const std::string choose = R"([{"stroke": )" + std::to_string(entry) + "}]";
  const lm::StrokeRef before = documents.FindObject(rectangle)->header.stroke;
  ASSERT_EQ(procs.InstallToolEventHook(StrokeHook), 1);
  gStrokeAnswer = 1;
  ASSERT_EQ(Play(R"([{"select": ["/pages/0/layers/0/objects/0"]}])"), "");
  ASSERT_EQ(Play(choose.c_str()), "");
  EXPECT_EQ(gHeardStroke.width, thick.width);
  EXPECT_EQ(gHeardStroke.join, lm::kJoinRound);
  EXPECT_EQ(documents.FindObject(rectangle)->header.stroke, before) << "the hook took it";
  gStrokeAnswer = 0;
  ASSERT_EQ(Play(choose.c_str()), "");
  const lm::StrokeRef given = documents.FindObject(rectangle)->header.stroke;
  ASSERT_NE(given, before);
  EXPECT_EQ(procs.GetStrokeType(given), lm::kStrokePlain);
  EXPECT_EQ(static_cast<const lm::StrokeRecord*>(procs.GetStrokeData(given))->width, thick.width);
  EXPECT_EQ(host().undo().UndoText(), "Undo Stroke");
  ASSERT_EQ(Play(R"([{"undo": 1}])"), "");
  EXPECT_EQ(documents.FindObject(rectangle)->header.stroke, before);
  procs.RemoveToolEventHook(StrokeHook);
  EXPECT_NE(Play(R"([{"stroke": 99}])").find("the document has no stroke 99"), std::string::npos);
  EXPECT_THROW(lm::host::ParsePlayScript(json::parse(R"([{"stroke": 0}])")), lm::host::PlayScriptError);
  procs.DeselectAllObjects();
  EXPECT_NE(Play(choose.c_str()).find("nothing is selected to take the stroke"), std::string::npos);
}

// An alert's answer may tick its check box: the button and the box go to
// the next alert in that order.
TEST_F(UiPlayTest, AnAlertAnswerCarriesItsCheckBox) {
  const std::vector<lm::host::PlayStep> steps = lm::host::ParsePlayScript(
      json::parse(R"([{"type": "a"}, {"alert": [2, true]}, {"alert": 1}, {"alert": [3, false]}])"));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].alertButtons, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(steps[0].alertChecks, (std::vector<bool>{true, false}));
  for (const char* bad : {R"([{"type": "a"}, {"alert": [2]}])", R"([{"type": "a"}, {"alert": [2, 1]}])",
                          R"([{"type": "a"}, {"alert": [4, true]}])"}) {
    EXPECT_THROW(lm::host::ParsePlayScript(json::parse(bad)), lm::host::PlayScriptError) << bad;
  }
}

TEST_F(UiPlayTest, TheFrontDocumentClosesWhileAnotherStaysAndOnlyAnImportableFileOpens) {
  lm::host::Documents& documents = host().documents();
  const lm::DocumentRef first = documents.currentRef();
  EXPECT_EQ(Play(R"([{"close-document": true}])"), "action 0 (close-document): the only open document stays open");
  EXPECT_EQ(Play(R"([{"close-document": 1}])"), "action 0 (close-document): \"close-document\" is true");
  EXPECT_EQ(Play(R"([{"open-document": ""}])"), "action 0 (open-document): \"open-document\" is a file's path");
  EXPECT_EQ(Play(R"([{"open-document": "/nowhere/photo.png"}])"),
            "action 0 (open-document): /nowhere/photo.png: no such file");
  const std::string text = ::testing::TempDir() + "/play-note.txt";
  { std::ofstream(text) << "words"; }
  EXPECT_EQ(Play((R"([{"open-document": ")" + text + R"("}])").c_str()),
            "action 0 (open-document): " + text + ": no module imports it");
  EXPECT_EQ(documents.documentOrder().size(), 1u) << "a failed open leaves no document behind";

  host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_NE(documents.currentRef(), first);
  EXPECT_EQ(Play(R"([{"close-document": true}])"), "");
  EXPECT_EQ(documents.documentOrder().size(), 1u);
  EXPECT_EQ(documents.currentRef(), first);
  EXPECT_EQ(Chars(), "hello") << "the first document's objects stay";
}

TEST_F(UiPlayTest, ListRowsAndKeysAreAnsweredToTheirItems) {
  const std::vector<lm::host::PlayStep> steps = lm::host::ParsePlayScript(json::parse(
      R"([{"type": "a"}, {"dialog": [110, {"row": 2, "x": 30}]}, {"dialog": [110, {"row": 3, "open": true}]},
          {"dialog": [120, {"key": "Return"}]}, {"dialog": [110, {"help": 4}]}, {"dialog": [7, {"help": true}]},
          {"dialog": [110, {"help": 2, "x": 190}]}, {"dialog": [110, {"row": 5, "x": 20, "context": "Info"}]}])"));
  ASSERT_EQ(steps.size(), 1u);
  const std::vector<lm::host::UserAction>& answers = steps[0].answers;
  ASSERT_EQ(answers.size(), 7u);
  EXPECT_EQ(answers[0].kind, lm::host::UserAction::Kind::kClickRow);
  EXPECT_EQ(answers[0].item, 110);
  EXPECT_EQ(answers[0].value, 2.0);
  EXPECT_EQ(answers[0].rowX, 30);
  EXPECT_EQ(answers[1].kind, lm::host::UserAction::Kind::kOpenRow);
  EXPECT_EQ(answers[1].value, 3.0);
  EXPECT_EQ(answers[1].rowX, -1);
  EXPECT_EQ(answers[2].kind, lm::host::UserAction::Kind::kPressKey);
  EXPECT_EQ(answers[2].item, 120);
  EXPECT_EQ(answers[2].key, lm::kKeyReturn);
  // The pointer resting on a list's row, and on an item.
  EXPECT_EQ(answers[3].kind, lm::host::UserAction::Kind::kAskHelp);
  EXPECT_EQ(answers[3].value, 4.0);
  EXPECT_EQ(answers[4].kind, lm::host::UserAction::Kind::kAskHelp);
  EXPECT_EQ(answers[4].item, 7);
  EXPECT_EQ(answers[4].value, 0.0);
  EXPECT_EQ(answers[3].rowX, -1);
  EXPECT_EQ(answers[5].kind, lm::host::UserAction::Kind::kAskHelp);
  EXPECT_EQ(answers[5].rowX, 190);
  // A right click on a row, and the entry chosen in its menu.
  EXPECT_EQ(answers[6].kind, lm::host::UserAction::Kind::kClickRow);
  EXPECT_EQ(answers[6].value, 5.0);
  EXPECT_EQ(answers[6].rowX, 20);
  EXPECT_EQ(answers[6].button, 1);
  EXPECT_EQ(answers[6].text, "Info");
  EXPECT_EQ(answers[0].button, 0);
}

TEST_F(UiPlayTest, AWaitLetsRealTimePassWhileTheHostIdles) {
  const int64_t idled = host().messages().idleTicks();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Play(R"([{"wait": 120}])"), "");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
  // The host took its tick over and over meanwhile, not once.
  EXPECT_GT(host().messages().idleTicks() - idled, 3);
  EXPECT_EQ(Chars(), "hello");
}

TEST_F(UiPlayTest, PaintColoursAreSetForTheFiltersAndCheckedAsTheyAreRead) {
  const lm::host::Ui& ui = host().ui();
  EXPECT_EQ(std::vector<uint8_t>(ui.foregroundColor(), ui.foregroundColor() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(
      Play(R"([{"paint-color": ["foreground", [200, 30, 90, 4]]}, {"paint-color": ["background", [1, 2, 3, 4]]}])"),
      "");
  EXPECT_EQ(std::vector<uint8_t>(ui.foregroundColor(), ui.foregroundColor() + 4),
            (std::vector<uint8_t>{200, 30, 90, 4}));
  EXPECT_EQ(std::vector<uint8_t>(ui.backgroundColor(), ui.backgroundColor() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
  for (const char* bad :
       {R"([{"paint-color": ["middle", [1, 2, 3, 4]]}])", R"([{"paint-color": ["foreground", [1, 2, 3]]}])",
        R"([{"paint-color": ["background", [1, 2, 3, 256]]}])"})
    EXPECT_NE(Play(bad).find("paint-color"), std::string::npos) << bad;
  EXPECT_EQ(ui.backgroundColor()[3], 4);
}

TEST_F(UiPlayTest, TheScriptEditsTextAndAnswersTheDialogOfAMenuCommand) {
  EXPECT_EQ(Play(R"([
    {"edit": "/pages/0/layers/0/objects/1", "range": [0, 5]},
    {"type": "Hi"},
    {"key": "Home"},
    {"menu": ["Text", "Insert Word..."]},
    {"dialog": [101, "Oh, "]},
    {"dialog": [1]},
    {"key": "End", "modifiers": ["shift"]},
    {"key": "Backspace"},
    {"key": "!"}
  ])"),
            "");
  host().text().EndEdit();
  EXPECT_EQ(Chars(), "Oh, !");
  // An answer no dialog takes, or one the dialog cannot take, is the action that failed.
  EXPECT_EQ(Play(R"([{"edit": "/pages/0/layers/0/objects/1"}, {"type": "x"}, {"dialog": [101, "lost"]}])"),
            "action 2 (dialog): no dialog took the answers from here on: action 1 (type) showed none that takes them");
  const std::string bad = Play(R"([
    {"edit": "/pages/0/layers/0/objects/1"},
    {"menu": ["Text", "Insert Word..."]},
    {"dialog": [101, "Oh"]},
    {"dialog": [9999, 1]},
    {"dialog": [1]}
  ])");
  EXPECT_EQ(bad.rfind("action 3 (dialog): the user could not do item 9999 of dialog ", 0), 0u) << bad;
}

TEST(MenuLabel, TheMnemonicMarkAndTheShortcutAreNotPartOfTheName) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"E&xtrude...", "Extrude..."},
      {"E&nvelope...\tCtrl+Alt+V", "Envelope..."},
      {"Slide Show...\tF12", "Slide Show..."},
      {"Fish && Chips", "Fish & Chips"},
      {"Plain", "Plain"},
      {"&", "&"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lm::host::MenuLabel(c.text), c.label) << c.text;
  EXPECT_TRUE(lm::host::NamesMenuItem("E&xtrude...", "Extrude..."));
  EXPECT_TRUE(lm::host::NamesMenuItem("E&xtrude...", "E&xtrude..."));
  EXPECT_FALSE(lm::host::NamesMenuItem("E&xtrude...", "Extrude"));
}

TEST_F(UiPlayTest, ThePointerSelectsAndDragsAndEndsTheEditing) {
  lm::host::Documents& documents = host().documents();
  ASSERT_EQ(Play(R"([{"edit": "/pages/0/layers/0/objects/1"}, {"press": [20, 20]}])"), "");
  EXPECT_EQ(host().text().editObject(), -1) << "a press elsewhere ends the editing";
  EXPECT_TRUE(documents.IsSelected(rectangle));
  ASSERT_EQ(Play(R"([{"move": [30, 25]}, {"release": [35, 30]}])"), "");
  const lm::FixedRect& moved = documents.FindObject(rectangle)->header.bounds;
  EXPECT_EQ(moved.left, 25 << 16);
  EXPECT_EQ(moved.top, 20 << 16);
  ASSERT_EQ(Play(R"([{"press": [150, 120], "modifiers": ["shift"]}, {"release": [150, 120]}])"), "");
  EXPECT_TRUE(documents.IsSelected(rectangle));
  EXPECT_TRUE(documents.IsSelected(text)) << "shift adds to the selection";
  ASSERT_EQ(Play(R"([{"press": [500, 500]}, {"release": [500, 500]}])"), "");
  EXPECT_FALSE(documents.IsSelected(rectangle)) << "a press on nothing clears it";
  ASSERT_EQ(Play(R"([{"select": ["/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/0"]}])"), "");
  EXPECT_TRUE(documents.IsSelected(rectangle) && documents.IsSelected(text));
  // The drag was one undo step, which the script takes back and does again.
  EXPECT_EQ(host().undo().UndoText(), "Undo Move");
  ASSERT_EQ(Play(R"([{"undo": 1}])"), "");
  EXPECT_EQ(documents.FindObject(rectangle)->header.bounds.left, 10 << 16);
  ASSERT_EQ(Play(R"([{"redo": 1}])"), "");
  EXPECT_EQ(documents.FindObject(rectangle)->header.bounds.left, 25 << 16);
  EXPECT_NE(Play(R"([{"redo": 1}])").find("only 0 steps could be redone"), std::string::npos);
}

std::vector<std::string> gEvents;

// A point of the current page, as the events above write it.
std::string OnThePage(int x, int y) {
  lm::host::Documents& documents = lm::host::CurrentHost().documents();
  const lm::FixedRect page = documents.FindPage(documents.current()->currentPage)->rect;
  return " " + std::to_string(lm::FixedRound(page.left) + x) + "," + std::to_string(lm::FixedRound(page.top) + y);
}

std::string At(const void* data) {
  const lm::FixedPoint& p = static_cast<const lm::ToolMouseEvent*>(data)->point;
  return " " + std::to_string(lm::FixedRound(p.h)) + "," + std::to_string(lm::FixedRound(p.v));
}

int32_t TrackingTool(lm::PaletteTool*, uint32_t code, void* data) {
  if (code == lm::TM_TOOL_SET_CURSOR) gEvents.push_back("tool cursor" + At(data));
  if (code != lm::TM_TOOL_MOUSE_DOWN) return 0;
  gEvents.push_back("tool press" + At(data));
  auto follow = [](lm::MouseState*, const lm::FixedPoint* at, void*) -> int32_t {
    gEvents.push_back("drag " + std::to_string(lm::FixedRound(at->h)) + "," + std::to_string(lm::FixedRound(at->v)));
    return 1;
  };
  lm::host::CurrentHost().procs().TrackMouseDrag(nullptr, follow, nullptr);
  return 0;
}

template <char kName>
int32_t HookEvents(uint32_t code, void* data) {
  if (code == lm::TM_HOOK_MOUSE_DOWN) gEvents.push_back(std::string(1, kName) + " press" + At(data));
  if (code == lm::TM_HOOK_SET_CURSOR) gEvents.push_back(std::string(1, kName) + " cursor" + At(data));
  return 0;
}

template <char kName>
int32_t ToolChoiceEvents(uint32_t code, void* data) {
  if (code != lm::TM_HOOK_TOOL_CHANGED) return 0;
  const uint32_t tool = static_cast<const lm::ToolChangedRecord*>(data)->code;
  gEvents.push_back(std::string(1, kName) + " tool " + std::to_string(tool));
  return 1;  // answered: the others hear it all the same
}

int16_t gHookCaller = -2;
int32_t CallerHook(uint32_t code, void*) {
  if (code == lm::TM_HOOK_FINISH) gHookCaller = lm::host::CurrentHost().tools().caller();
  return 0;
}

// A hook runs as a call of the tool that installed it (what it records is
// that tool's), and one the host installed as the host's own.
TEST_F(UiPlayTest, AHookRunsAsTheToolThatInstalledIt) {
  lm::HostProcs& procs = host().procs();
  const int16_t probe = modules.tools().Find(lm::FourCC("TXTP"));
  ASSERT_GE(probe, 0);
  {
    lm::host::Tools::CallerScope scope(modules.tools(), probe);
    ASSERT_EQ(procs.InstallToolEventHook(CallerHook), 1);
  }
  host().ui().EndEdits();
  EXPECT_EQ(gHookCaller, probe);
  procs.RemoveToolEventHook(CallerHook);
  ASSERT_EQ(procs.InstallToolEventHook(CallerHook), 1);
  host().ui().EndEdits();
  EXPECT_EQ(gHookCaller, -1);
  procs.RemoveToolEventHook(CallerHook);
}

// A chosen tool takes the script's pointer: a press reaches it with the
// drag that follows, then the hooks as theirs, the one installed last first.
TEST_F(UiPlayTest, AChosenToolTakesThePointerAndItsHooksHearIt) {
  lm::HostProcs& procs = host().procs();
  ASSERT_NE(procs.RegisterPaletteTool(0, 0, 5, 18, -1, lm::FourCC("TRAK"), 0, 0, TrackingTool), nullptr);
  ASSERT_EQ(procs.InstallToolEventHook(HookEvents<'A'>), 1);
  ASSERT_EQ(procs.InstallToolEventHook(HookEvents<'B'>), 1);
  gEvents.clear();
  ASSERT_EQ(Play(R"([{"tool": "TRAK"}, {"move": [5, 6]}, {"press": [10, 20]}, {"move": [15, 25]},
                    {"release": [20, 30]}])"),
            "");
  lm::host::Documents& documents = host().documents();
  auto at = OnThePage;
  EXPECT_EQ(gEvents, (std::vector<std::string>{"tool cursor" + at(5, 6), "B cursor" + at(5, 6), "A cursor" + at(5, 6),
                                               "tool press" + at(10, 20), "drag" + at(15, 25), "drag" + at(20, 30),
                                               "B press" + at(10, 20), "A press" + at(10, 20)}));
  EXPECT_FALSE(documents.IsSelected(rectangle)) << "the host's own pointer stays out";
  // A press the script does not release is let go at its end.
  gEvents.clear();
  ASSERT_EQ(Play(R"([{"press": [10, 20]}])"), "");
  EXPECT_EQ(gEvents.size(), 3u);
  EXPECT_NE(Play(R"([{"release": [10, 20]}])").find("the pointer is not down"), std::string::npos);
  EXPECT_NE(Play(R"([{"press": [1, 1]}, {"press": [2, 2]}])").find("the pointer is down already"), std::string::npos);
  procs.RemoveToolEventHook(HookEvents<'A'>);
  procs.RemoveToolEventHook(HookEvents<'B'>);
}

// A tool polling its held button, as a drag loop does: where the pointer is
// and how long since the press.
int32_t PollingTool(lm::PaletteTool*, uint32_t code, void*) {
  if (code != lm::TM_TOOL_MOUSE_DOWN) return 0;
  lm::HostProcs& procs = lm::host::CurrentHost().procs();
  const uint32_t pressed = procs.GetTickCount();
  while (procs.IsMouseButtonDown() != 0) {
    lm::FixedPoint at{};
    procs.GetMousePosition(&at, 0);
    gEvents.push_back(std::to_string(procs.GetTickCount() - pressed) + " ms at " +
                      std::to_string(lm::FixedRound(at.h)) + "," + std::to_string(lm::FixedRound(at.v)));
  }
  return 0;
}

// The clock moving on between a press and its moves is the button held
// still that long; the host's clock follows the script's.
TEST_F(UiPlayTest, TheClockBetweenAPressAndItsMovesHoldsTheButtonStill) {
  lm::HostProcs& procs = host().procs();
  ASSERT_NE(procs.RegisterPaletteTool(0, 0, 5, 18, -1, lm::FourCC("POLL"), 0, 0, PollingTool), nullptr);
  gEvents.clear();
  ASSERT_EQ(Play(R"([{"tool": "POLL"}, {"press": [10, 20]}, {"clock": 250}, {"move": [15, 25]},
                    {"release": [15, 25]}])"),
            "");
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0], "250 ms at" + OnThePage(10, 20));
  EXPECT_NE(gEvents[1].find(" ms at" + OnThePage(15, 25)), std::string::npos) << gEvents[1];
}

// Choosing a tool tells every hook which, whatever an earlier one answered.
TEST_F(UiPlayTest, EveryHookHearsTheChosenTool) {
  lm::HostProcs& procs = host().procs();
  ASSERT_NE(procs.RegisterPaletteTool(0, 0, 5, 18, -1, lm::FourCC("TRAK"), 0, 0, TrackingTool), nullptr);
  ASSERT_EQ(procs.InstallToolEventHook(ToolChoiceEvents<'A'>), 1);
  ASSERT_EQ(procs.InstallToolEventHook(ToolChoiceEvents<'B'>), 1);
  gEvents.clear();
  ASSERT_EQ(Play(R"([{"tool": "TRAK"}])"), "");
  const std::string code = std::to_string(lm::FourCC("TRAK"));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"B tool " + code, "A tool " + code}));
  procs.RemoveToolEventHook(ToolChoiceEvents<'A'>);
  procs.RemoveToolEventHook(ToolChoiceEvents<'B'>);
}

// A choice made with a click takes the user's steps one a poll: the press
// as a left-button message where it was let go, a key as a key-down
// message, the clock spent; once the user has nothing more to do, Esc.
TEST_F(UiPlayTest, AChoicePollHandsOverClicksAndKeysAndEndsWithEsc) {
  lm::HostProcs& procs = host().procs();
  std::vector<lm::host::UserAction> later;
  auto at = [](lm::host::UserAction::Kind kind, double h, double v) {
    lm::host::UserAction step(kind);
    step.point[0] = h, step.point[1] = v;
    return step;
  };
  using Kind = lm::host::UserAction::Kind;
  lm::host::UserAction key(Kind::kPressKey);
  key.text = "x";
  lm::host::UserAction clock(Kind::kAdvanceClock);
  clock.milliseconds = 2000;
  later = {at(Kind::kPointerMove, 30, 40),
           at(Kind::kPointerDown, 30, 40),
           at(Kind::kPointerMove, 35, 45),
           at(Kind::kPointerUp, 35, 45),
           key,
           clock};
  host().ui().SetModalActionSource([&later]() -> std::optional<lm::host::UserAction> {
    if (later.empty()) return std::nullopt;
    lm::host::UserAction next = later.front();
    later.erase(later.begin());
    return next;
  });
  namespace p = ::platform;
  p::MSG message{};
  // Nothing for the pointer or the keys waits.
  const auto none = [&] {
    return !p::PeekMessageA(&message, nullptr, p::WM_MOUSEFIRST, p::WM_MOUSELAST, p::PM_NOREMOVE) &&
           !p::PeekMessageA(&message, nullptr, p::WM_KEYDOWN, p::WM_KEYDOWN, p::PM_NOREMOVE);
  };
  const auto window = [&](double h, double v) {
    const lm::FixedPoint point{lm::DoubleToFixed(v), lm::DoubleToFixed(h)};
    lm::WindowPoint out{};
    procs.DocToWindowPoint(&point, &out);
    return out;
  };
  procs.PollChoiceInput();  // the move
  EXPECT_TRUE(none());
  lm::WindowPoint mouse{};
  procs.GetMouseWindowPoint(&mouse);
  EXPECT_EQ(mouse, window(30, 40));
  procs.PollChoiceInput();  // the press, let go further on
  ASSERT_TRUE(p::PeekMessageA(&message, nullptr, p::WM_LBUTTONDOWN, p::WM_LBUTTONDOWN, p::PM_REMOVE));
  EXPECT_EQ(p::GET_X_LPARAM(message.lParam), window(35, 45).h);
  EXPECT_EQ(p::GET_Y_LPARAM(message.lParam), window(35, 45).v);
  procs.PollChoiceInput();  // the key
  ASSERT_TRUE(p::PeekMessageA(&message, nullptr, p::WM_KEYDOWN, p::WM_KEYDOWN, p::PM_REMOVE));
  EXPECT_EQ(message.wParam, p::WPARAM('X'));
  const double before = procs.GetTimeSeconds();
  procs.PollChoiceInput();  // the clock
  // Two seconds on, and whatever real time passed meanwhile.
  const double passed = procs.GetTimeSeconds() - before;
  EXPECT_GE(passed, 2.0);
  EXPECT_LT(passed, 2.5);
  EXPECT_TRUE(none());
  procs.PollChoiceInput();  // nothing more
  ASSERT_TRUE(p::PeekMessageA(&message, nullptr, p::WM_KEYDOWN, p::WM_KEYDOWN, p::PM_REMOVE));
  EXPECT_EQ(message.wParam, p::VK_ESCAPE);
  host().ui().SetModalActionSource({});
}

}  // namespace

// Delete with nothing being typed takes the selection out as one step; a
// colour let go over an object, with no hook running, fills it.
TEST_F(UiPlayTest, DeleteTakesTheSelectionOutAndALetGoColourFillsTheObjectUnderIt) {
  lm::host::Documents& documents = host().documents();
  lm::HostProcs& procs = host().procs();
  lm::ColorRecord green{};
  green.tint = 65535;
  green.components[1] = 65535;
  green.model = lm::FourCC("rgb ");
  ASSERT_EQ(procs.SetObjectFillInkData(text, lm::kInkSolid, &green, sizeof green, "Green"), 0);
  const lm::InkRef ink = documents.FindObject(text)->header.fillInk;
  const std::vector<const lm::host::Ink*> inks = documents.InksOf(*documents.current());
  size_t entry = 0;
  for (size_t i = 0; i < inks.size(); ++i) {
    if (inks[i]->ref == ink) entry = i + 1;
  }
  ASSERT_NE(entry, 0u);
  const std::string drop = R"([{"ink": [)" + std::to_string(entry) + R"(, [20, 20]]}])";
  ASSERT_EQ(Play(drop.c_str()), "");
  EXPECT_EQ(documents.FindObject(rectangle)->header.fillInk, ink);
  EXPECT_EQ(host().undo().UndoText(), "Undo Fill");
  ASSERT_EQ(Play(R"([{"undo": 1}])"), "");
  EXPECT_NE(documents.FindObject(rectangle)->header.fillInk, ink);
  const std::string nowhere = R"([{"ink": [)" + std::to_string(entry) + R"(, [500, 500]]}])";
  EXPECT_NE(Play(nowhere.c_str()).find("no object lies where the colour was let go"), std::string::npos);

  EXPECT_NE(Play(R"([{"key": "Delete"}])").find("nothing is selected to delete"), std::string::npos);
  // While a text is typed in, Backspace is the text's.
  ASSERT_EQ(Play(R"([{"edit": "/pages/0/layers/0/objects/1", "range": [5, 5]}, {"key": "Backspace"}])"), "");
  host().text().EndEdit();
  EXPECT_EQ(Chars(), "hell");
  ASSERT_EQ(Play(R"([{"select": ["/pages/0/layers/0/objects/0"]}, {"key": "Delete"}])"), "");
  EXPECT_EQ(documents.FindObject(rectangle), nullptr);
  EXPECT_NE(documents.FindObject(text), nullptr);
  EXPECT_EQ(host().undo().UndoText(), "Undo Clear");
  ASSERT_EQ(Play(R"([{"undo": 1}])"), "");
  EXPECT_NE(documents.FindObject(rectangle), nullptr);
}
