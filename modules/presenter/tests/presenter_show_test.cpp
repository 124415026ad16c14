// The Slide Show as the user works it: the command and its key, the panel,
// and the player moved on by keys and the clock. Every picture the player
// shows is a frame of the snapshot folder; slides are told apart by their
// frames' bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/cursors.h"
#include "platform/windows.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"

namespace {

using lm::host::UserAction;
using lm::testing::ModuleHost;

constexpr uint32_t kOwner = lm::FourCC("SlSh");
constexpr const char* kCommand = "Slide Show...\tF12";

enum Item : int32_t { kFit = 201, kLoop = 203, kAdvance = 206, kSeconds = 207, kPlay = 208, kBuild = 221 };

class SlideShow : public testing::Test {
 protected:
  SlideShow() {
    platform::SetScreenSize(1024, 768);
    lm::host::CommandLineDialogSettings().snapshotFolder = frames_.path();
    lm::host::CommandLineDialogSettings().snapshots.clear();
    host_.Start({"presenter"});
    lm::host::LoadDocumentFile(host_.host(), LUMARO_SOURCE_DIR "/samples/slides.json");
    saved_ = DocumentText();
  }
  ~SlideShow() override {
    lm::host::CommandLineDialogSettings() = {};
    platform::SetScreenSize(0, 0);
  }

  lm::host::Ui& ui() { return host_.host().ui(); }
  lm::host::UserScript& script() { return ui().script(); }
  lm::PageService& pages() { return *host_.host().services().page; }
  std::string DocumentText() {
    return lm::host::SaveDocumentText(host_.host(), host_.host().documents().current()->ref);
  }

  // Opens the panel with the command, presses the panel's items in order
  // (check boxes toggle), and Play: the player takes what is queued after.
  void Play(std::vector<int32_t> items) {
    bool chosen = false;
    ui().ChooseMenuItem(1142, kCommand, &chosen);
    ASSERT_TRUE(chosen);
    lm::DialogWindow* panel = host_.host().procs().FindPalette(kOwner, 55);
    ASSERT_NE(panel, nullptr);
    std::vector<UserAction> queued;
    while (!script().empty()) queued.push_back(script().Take());
    for (int32_t item : items) script().PressItem(item);
    script().PressItem(kPlay);
    for (const UserAction& action : queued) {
      if (action.kind == UserAction::Kind::kPressKey) {
        script().PressKey(action.key, action.modifiers);
      } else {
        script().AdvanceClock(action.milliseconds);
      }
    }
    script().UseScriptedClock();
    ui().AnswerInPalette(panel);
    EXPECT_TRUE(script().empty());
  }

  // The frames shown so far, as their bytes.
  std::vector<std::string> Frames() {
    std::vector<std::string> frames;
    for (const auto& path : lm::host::CommandLineDialogSettings().snapshots) {
      if (path.filename().string().find("-frame") != std::string::npos) frames.push_back(lm::testing::ReadText(path));
    }
    return frames;
  }

  lm::testing::TempFolder frames_;
  ModuleHost host_;
  std::string saved_;
};

TEST_F(SlideShow, CommandIsInTheSlidesMenuOnlyEnabledInASlideDocumentAndF12ChoosesIt) {
  EXPECT_EQ(ui().MenuTexts(1142), std::vector<std::string>{kCommand});
  // F12 outside dialogs chooses the command: the panel opens.
  UserAction f12(UserAction::Kind::kPressKey);
  f12.key = lm::host::kKeyF1 + 11;
  EXPECT_EQ(ui().Play(f12), "");
  EXPECT_NE(host_.host().procs().FindPalette(kOwner, 55), nullptr);

  // The panel follows the document: outside a slide document it is hidden
  // and its buttons are off.
  lm::DialogWindow* panel = host_.host().procs().FindPalette(kOwner, 55);
  EXPECT_EQ(host_.host().procs().IsDialogItemEnabled(panel, kPlay), 1);
  host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(host_.host().procs().IsDialogItemEnabled(panel, kPlay), 0);
  EXPECT_EQ(host_.host().procs().IsDialogItemVisible(panel, 0), 0);
  bool chosen = true;
  ui().ChooseMenuItem(1142, kCommand, &chosen);
  EXPECT_FALSE(chosen);
}

TEST_F(SlideShow, KeysMoveThroughTheSlidesAndOtherKeysDoNothing) {
  script().PressKey(lm::host::kKeyRight);   // 2
  script().PressKey(lm::host::kKeySpace);   // 3
  script().PressKey(lm::host::kKeyHome);    // not a key of the player: no new frame
  script().PressKey(lm::host::kKeyPageUp);  // 2
  script().PressKey(lm::kKeyEscape);        // ends
  Play({});
  const std::vector<std::string> frames = Frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
  EXPECT_EQ(frames[3], frames[1]);
  EXPECT_EQ(host_.host().procs().FindPalette(kOwner, 55) != nullptr, true);
  // The document is as it was, its current page included.
  EXPECT_TRUE(DocumentText() == saved_) << "the show changed the document";
}

TEST_F(SlideShow, APlayedScriptDrivesTheShowAndAClickAdvances) {
  // The road of `lumaro play`: F12, the panel's Play, then the steps after it.
  const auto steps = lm::host::ParsePlayScript(nlohmann::json::parse(R"([
    {"key": "F12"}, {"dialog": [208]},
    {"press": [20, 20]}, {"release": [20, 20]},
    {"key": "Down"}, {"key": "Escape"}
  ])"));
  lm::host::PlayScript(host_.host(), steps);
  const std::vector<std::string> frames = Frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NE(frames[1], frames[0]);
  EXPECT_NE(frames[2], frames[1]);
  EXPECT_TRUE(DocumentText() == saved_) << "the show changed the document";
}

// The cursor at each clock tick of the show: its id and whether it is the
// module's own, with its image.
struct SeenCursor {
  platform::UINT id;
  bool modules;
  int width;
};
std::vector<SeenCursor> gSeenCursors;

int32_t NoteCursor(lm::ProcRecord*, int32_t, uint32_t, void*) {
  platform::CursorInfo info{};
  const bool known = platform::DescribeCursor(platform::GetCursor(), &info);
  gSeenCursors.push_back(
      {platform::CurrentCursorId(), known && info.instance != nullptr && info.andPlane != nullptr, info.width});
  return 0;
}

TEST_F(SlideShow, TheChosenPointerIsTheShowsCursorOnlyWithShowPointer) {
  lm::Listener* listener = host_.host().procs().NewListenerWithHandler(&NoteCursor, 0);
  ASSERT_NE(listener, nullptr);
  host_.host().procs().ListenForMessage(lm::TM_TICK, listener);
  struct Case {
    const char* steps;
    platform::UINT during;
    bool modules;
  };
  const Case cases[] = {
      // Show pointer on, the pop-up's button 305: pointer 5.
      {R"([{"key": "F12"}, {"dialog": [202]}, {"dialog": [218]}, {"dialog": [305]}, {"dialog": [208]},
           {"clock": 100}, {"key": "Escape"}])",
       505, true},
      // Show pointer off again: the player leaves the arrow.
      {R"([{"key": "F12"}, {"dialog": [202]}, {"dialog": [208]}, {"clock": 100}, {"key": "Escape"}])",
       platform::IDC_ARROW, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    gSeenCursors.clear();
    lm::host::PlayScript(host_.host(), lm::host::ParsePlayScript(nlohmann::json::parse(c.steps)));
    ASSERT_FALSE(gSeenCursors.empty());
    EXPECT_EQ(gSeenCursors.front().id, c.during);
    EXPECT_EQ(gSeenCursors.front().modules, c.modules);
    if (c.modules) {
      EXPECT_EQ(gSeenCursors.front().width, 32);
    }
    // After the show the arrow is back.
    EXPECT_EQ(platform::CurrentCursorId(), platform::IDC_ARROW);
  }
  host_.host().procs().StopListeningForMessage(lm::TM_TICK, listener);
  host_.host().procs().DisposeProcRecord(listener);
}

TEST_F(SlideShow, AdvanceEveryZeroSecondsMovesOnAtTheFirstTickAndTheLastSlideEndsWithoutLoop) {
  for (int i = 0; i < 6; ++i) script().AdvanceClock(100);
  Play({kAdvance});
  const std::vector<std::string> frames = Frames();
  // Four slides, one a tick; the fifth tick ends the show, the sixth finds none.
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]);
  EXPECT_TRUE(DocumentText() == saved_) << "the show changed the document";
}

TEST_F(SlideShow, LoopShowsTheFirstSlideAfterTheLast) {
  for (int i = 0; i < 4; ++i) script().PressKey(lm::host::kKeyDown);
  script().PressKey(lm::host::kKeyLeft);  // from slide 1 back to the last
  script().PressKey(lm::kKeyReturn);
  Play({kLoop});
  const std::vector<std::string> frames = Frames();
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[4], frames[0]);
  EXPECT_EQ(frames[5], frames[3]);
}

TEST_F(SlideShow, ProgressiveBuildRevealsOneLayerAStepAndPutsTheLayersBack) {
  // Slide 1: a background and three build layers, then slide 2.
  for (int i = 0; i < 4; ++i) script().PressKey(lm::host::kKeyRight);
  script().PressKey(lm::kKeyEscape);
  Play({kBuild});
  const std::vector<std::string> frames = Frames();
  ASSERT_EQ(frames.size(), 5u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]);
  EXPECT_TRUE(DocumentText() == saved_) << "the show changed the document";
}

TEST_F(SlideShow, FitToScreenStretchesAPageThatIsOtherwiseScaledWithItsProportions) {
  lm::DocumentService& document = *host_.host().services().document;
  ASSERT_EQ(document.SetPageSize(lm::IntToFixed(2048), lm::IntToFixed(1024)), 0);
  lm::FixedRect rect{};
  ASSERT_EQ(pages().GetPageRect(pages().GetPageByIndex(1), &rect), 0);
  ASSERT_EQ(rect.right - rect.left, lm::IntToFixed(2048));
  script().PressKey(lm::kKeyEscape);
  Play({});
  script().PressKey(lm::kKeyEscape);
  Play({kFit});
  const std::vector<std::string> frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_NE(frames[0], frames[1]);
}

// The two host-context fields a transition's handler changes: the change
// count grows by 2 for an accepted options dialog only, and a preview keeps
// it and has the views out of drawing only while it plays.
lm::HostContext* gContext = nullptr;
int16_t gViewsWhileDrawn = -1;
int16_t gPlayingWhileDrawn = -1;
lm::HostGlobals* gGlobals = nullptr;
decltype(lm::HostProcs::RenderToPixelMap) gRender = nullptr;
int32_t RenderNoting(lm::PageRef page, lm::PixelMap* image, lm::PixelMap* mask, int32_t antialias, lm::Fixed scale) {
  gViewsWhileDrawn = gContext->viewsDrawing;
  gPlayingWhileDrawn = gGlobals->showPlaying;
  return gRender(page, image, mask, antialias, scale);
}

// While a show plays, the host's playing byte is set and the document's
// views are out of drawing (the immediate redraw draws none); both come
// back after it.
TEST_F(SlideShow, AShowMarksTheHostAsPlayingAndHasTheViewsOutWhileItPlays) {
  gContext = host_.host().globals().hostContext;
  gGlobals = &host_.host().globals();
  gRender = host_.host().procs().RenderToPixelMap;
  host_.host().procs().RenderToPixelMap = &RenderNoting;
  script().PressKey(lm::kKeyEscape);
  Play({});
  host_.host().procs().RenderToPixelMap = gRender;
  EXPECT_EQ(gPlayingWhileDrawn, 1);
  EXPECT_EQ(gViewsWhileDrawn, 0);
  EXPECT_EQ(gGlobals->showPlaying, 0);
  EXPECT_EQ(gContext->viewsDrawing, 1);
  // The document's view is drawn by the immediate redraw only while the
  // views take part in drawing.
  const size_t shown = lm::host::CommandLineDialogSettings().snapshots.size();
  gContext->viewsDrawing = 0;
  host_.host().procs().RedrawNow();
  EXPECT_EQ(lm::host::CommandLineDialogSettings().snapshots.size(), shown);
  gContext->viewsDrawing = 1;
  host_.host().procs().RedrawNow();
  EXPECT_EQ(lm::host::CommandLineDialogSettings().snapshots.size(), shown + 1);
}

TEST_F(SlideShow, TheOptionsDialogCountsAcceptedChangesAndAPreviewLeavesTheViewsOutWhileItPlays) {
  gContext = host_.host().globals().hostContext;
  ASSERT_NE(gContext, nullptr);
  gContext->transitionChanges = 5;
  script().PressItem(2);  // Cancel
  EXPECT_EQ(ui().ChooseSlideTransition("Slides"), "");
  EXPECT_EQ(gContext->transitionChanges, 5);
  script().PressItem(2499);  // OK
  EXPECT_EQ(ui().ChooseSlideTransition("Slides"), "");
  EXPECT_EQ(gContext->transitionChanges, 7);

  gGlobals = &host_.host().globals();
  gRender = host_.host().procs().RenderToPixelMap;
  host_.host().procs().RenderToPixelMap = &RenderNoting;
  script().UseScriptedClock();
  for (int i = 0; i < 2; ++i) script().PressKey(lm::host::kKeyRight);
  EXPECT_EQ(ui().ChooseSlideTransition("Preview"), "");
  host_.host().procs().RenderToPixelMap = gRender;
  EXPECT_EQ(gViewsWhileDrawn, 0) << "the preview's slides are drawn with the views out";
  EXPECT_EQ(gContext->viewsDrawing, 1);
  EXPECT_EQ(gContext->transitionChanges, 7);
}

}  // namespace
