// Per-document tool and click state, the tracking draw hook, the record
// lookup and the finishing click.
#include <cstring>

#include "calipers_fixture.h"
#include "click_state.h"
#include "dim_settings.h"
#include "platform/messages.h"
#include "sdk/draw_port.h"
#include "tool_state.h"
#include "trackkit/tracking_hook.h"

namespace lm::calipers::testing {
namespace {

TEST_F(CalipersTest, EachDocumentHasItsOwnStateThatFollowsTheCurrentOne) {
  EXPECT_EQ(GetDimToolState(), nullptr);
  const DocumentRef a = procs().NewDocumentOfKind(kDocumentIllustration);
  DimToolState* stateA = GetDimToolState();
  ASSERT_NE(stateA, nullptr);
  EXPECT_EQ(stateA->object, -1);
  const DocumentRef b = procs().NewDocumentOfKind(kDocumentIllustration);
  DimToolState* stateB = GetDimToolState();
  ASSERT_NE(stateB, nullptr);
  EXPECT_NE(stateA, stateB);
  host_.host().services().document->SetCurrentDocument(a);
  EXPECT_EQ(GetDimToolState(), stateA);

  // A document that comes back is reset in its own block.
  stateA->object = 42;
  stateA->measuredAngle = F(30);
  stateA->toolNumber = 5;
  stateA->chainFirst = 1;
  stateA->chainPoint = {F(1), F(2)};
  DocumentRef ref = a;
  host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_OPENED, &ref);
  EXPECT_EQ(GetDimToolState(), stateA);
  EXPECT_EQ(stateA->object, -1);
  EXPECT_EQ(stateA->measuredAngle, 0);
  EXPECT_EQ(stateA->toolNumber, 5);
  EXPECT_EQ(stateA->chainFirst, 1);
  EXPECT_EQ(stateA->chainPoint, (FixedPoint{F(1), F(2)}));

  // A drag in A while B is current makes A current again.
  host_.host().services().document->SetCurrentDocument(b);
  GetDimToolData()->workDocument = uint32_t(a);
  EXPECT_EQ(GetDimToolState(), stateA);
  DocumentRef current = kNoRef;
  host_.host().services().document->GetCurrentDocument(&current);
  EXPECT_EQ(current, a);
  GetDimToolData()->workDocument = 0;

  // Closing empties the slot of the closed document.
  host_.host().services().document->SetCurrentDocument(b);
  procs().CloseDocument(b);
  host_.host().services().document->SetCurrentDocument(a);
  EXPECT_EQ(GetDimToolState(), stateA);
  procs().CloseDocument(a);
  EXPECT_EQ(GetDimToolState(), nullptr);
  EXPECT_FALSE(InitDimToolState(nullptr));
}

TEST_F(CalipersTest, ClosingADocumentThatCannotBeMadeCurrentLeavesTheCurrentOnesState) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  DimToolState* state = GetDimToolState();
  DimClickState* click = GetDimClickState();
  ASSERT_NE(state, nullptr);
  ASSERT_NE(click, nullptr);
  state->toolNumber = 7;
  DocumentRef unknown = 0x7FFF0000;
  host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CLOSING, &unknown);
  EXPECT_EQ(GetDimToolState(), state);
  EXPECT_EQ(GetDimClickState(), click);
  EXPECT_EQ(state->toolNumber, 7);
  ASSERT_NE(click->promptText, nullptr);
  EXPECT_STREQ(click->promptText, "Click 1st Point");
}

TEST_F(CalipersTest, ClickStateResetsWithItsPrompt) {
  ResetDimClickState(nullptr);  // without a document: only the tool data
  EXPECT_EQ(GetDimClickState(), nullptr);
  GetDimToolData()->currentTool = 9;
  ResetDimClickState(nullptr);
  EXPECT_EQ(GetDimToolData()->currentTool, 1);

  const DocumentRef doc = procs().NewDocumentOfKind(kDocumentIllustration);
  DimClickState* state = GetDimClickState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->document, uint32_t(doc));
  EXPECT_EQ(state->clickStep, -1);
  EXPECT_EQ(state->promptEnabled, 1);
  ASSERT_NE(state->promptText, nullptr);
  EXPECT_STREQ(state->promptText, "Click 1st Point");
  SetClickPrompt(20158);
  EXPECT_STREQ(state->promptText, "Click 2nd Line");
  SetClickPrompt(29999);  // no such string
  EXPECT_EQ(state->promptText, nullptr);
  EXPECT_EQ(state->promptShown, 1);
  ShowStatusPrompt(20161, nullptr);
}

TEST_F(CalipersTest, TrackingHookForcesTheInvertingPenMode) {
  HostContext& context = *host_.host().globals().hostContext;
  DrawState& state = *context.drawState;
  state.penMode = kPenCopy;
  state.penStateFlags = state.fillStateFlags = 0;
  const int16_t kept = trackkit::SetDrawMode(kPenXor);
  EXPECT_EQ(kept, kPenCopy);
  EXPECT_EQ(state.penMode, kPenXor);
  const trackkit::PenModeProc real = trackkit::HookDrawProc();
  for (int32_t mode : {0, 8, 10, 3}) {
    context.drawPort->SetPenMode(mode);
    EXPECT_EQ(state.penMode, kPenXor) << mode;
  }
  EXPECT_EQ(trackkit::HookDrawProc(), &trackkit::TrackingPenModeProc);
  trackkit::RestoreDrawProc(real);
  EXPECT_EQ(trackkit::SetDrawMode(kept), kPenXor);
  EXPECT_EQ(state.penMode, kPenCopy);
  EXPECT_EQ(state.penStateFlags & kDrawStatePenModeChanged, kDrawStatePenModeChanged);
  EXPECT_EQ(state.fillStateFlags & kDrawStatePenModeChanged, kDrawStatePenModeChanged);
  context.drawPort->SetPenMode(kPenXor);
  EXPECT_EQ(state.penMode, kPenXor);  // the real procedure is back
}

TEST_F(CalipersTest, DimensionRecordsOnlyOfDimensionObjects) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  const ObjectRef dimension = Dimension(kDimOblique, {0, 0, F(10), F(10)});
  EXPECT_NE(GetDimRecord(dimension), nullptr);
  procs().SetObjectField(dimension, int32_t(FourCC("OLnk")), kFieldOwner);
  EXPECT_EQ(GetDimRecord(dimension), nullptr);  // another owner
  procs().SetObjectField(dimension, int32_t(kDimensionOwner), kFieldOwner);
  procs().GetObjectHeader(dimension)->kind = int8_t(0x98);  // 152 as a signed byte
  EXPECT_EQ(GetDimRecord(dimension), nullptr);
  procs().GetObjectHeader(dimension)->kind = kObjectPlugin;
  procs().SetObjectRecordSize(dimension, 419);
  EXPECT_EQ(GetDimRecord(dimension), nullptr);  // a record of another size
}

TEST_F(CalipersTest, FinishingClickDropsMovesAndOtherButtons) {
  using namespace platform;
  PostMessageA(nullptr, WM_MOUSEMOVE, 0, 0);
  PostMessageA(nullptr, WM_RBUTTONDOWN, 0, 0);
  PostMessageA(nullptr, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(WaitForFinishingClick(), 1);
  MSG left{};
  EXPECT_FALSE(PeekMessageA(&left, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
  PostMessageA(nullptr, WM_LBUTTONDOWN, 0, 0);
  const int16_t first = WaitForFinishingClick();
  PostMessageA(nullptr, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(WaitForFinishingClick(), 2);  // at once, at the same point: a double click
}

}  // namespace
}  // namespace lm::calipers::testing
