// The blend engine's undo records: building a blend and undoing it gives the
// document back byte for byte, redo gives the blend back, and an ungrouped
// blend group's attachments come back to life with undo.
#include <gtest/gtest.h>

#include <string>

#include "blend_palette.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/undo.h"
#include "module_state.h"
#include "morphsteps_fixture.h"
#include "sdk/services/group_service.h"

namespace {

using namespace lm::morphsteps;

class BlendUndoTest : public morphsteps_test::EngineTest {
 protected:
  BlendUndoTest() {
    a_ = Rect(100, 100, 160, 160);
    b_ = Oval(100, 400, 160, 460);
    Fill(a_, morphsteps_test::Rgb(65535, 0, 0), "Red");
    Fill(b_, morphsteps_test::Rgb(0, 0, 65535), "Blue");
    host_.host().undo().Clear();
  }
  std::string Saved() { return lm::host::SaveDocumentText(host_.host(), host_.host().documents().current()->ref); }
  void Run(uint32_t flags) {
    Select({a_, b_});
    BlendCommand command = ToolData()->command;
    command.settings.shapeCount = 6;
    command.settings.flags = flags;
    RunBlend(command);
  }
  lm::ObjectRef a_ = lm::kNoObject;
  lm::ObjectRef b_ = lm::kNoObject;
};

TEST_F(BlendUndoTest, LiveBlendUndoesToTheSameBytesAndRedoes) {
  const std::string before = Saved();
  Run(kBlendFlagDynamic);
  const std::string built = Saved();
  ASSERT_NE(built, before);
  ASSERT_EQ(BlendAttachmentsOf(a_).size(), 1u);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(BlendAttachmentsOf(a_).empty());
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(Saved(), built);
  // The pair's attachment holds its keys around its steps again.
  const std::vector<lm::AttachmentRef> pair = BlendAttachmentsOf(a_);
  ASSERT_EQ(pair.size(), 1u);
  const lm::AttachmentRecord* record = lm::Host().GetAttachmentRecord(pair[0]);
  ASSERT_EQ(record->memberCount, 6);
  EXPECT_EQ(record->members[0], a_);
  EXPECT_EQ(record->members[5], b_);
}

TEST_F(BlendUndoTest, StaticBlendUndoesToTheSameBytesAndReselects) {
  const std::string before = Saved();
  Run(0);
  const std::string built = Saved();
  ASSERT_NE(built, before);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(lm::Services().selection->IsObjectSelected(a_), 1);
  EXPECT_EQ(lm::Services().selection->IsObjectSelected(b_), 1);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(Saved(), built);
}

TEST_F(BlendUndoTest, UngroupingFreezesThePairsUntilUndo) {
  Run(kBlendFlagDynamic);
  const lm::ObjectRef group = lm::Host().GetLinkedObject(a_, lm::kFieldGroup);
  ASSERT_EQ(IsBlendGroup(group), 1);
  const lm::AttachmentRef pair = BlendAttachmentsOf(a_).at(0);
  EXPECT_EQ(lm::Host().IsAttachmentActive(pair), 1);
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Services().group->DissolveGroup(group), 0);
  undo.EndUndoGroup(0);
  EXPECT_EQ(lm::Host().IsAttachmentActive(pair), 0);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(lm::Host().IsAttachmentActive(pair), 1);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(lm::Host().IsAttachmentActive(pair), 0);
}

}  // namespace
