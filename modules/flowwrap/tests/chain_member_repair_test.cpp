// Deleting a frame of a chain: its text moves on into the frame after it,
// the frames on either side are linked to each other, and undo gives back
// the three frames with their links and their own text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_cut.h"
#include "flow_chain.h"
#include "flowwrap_fixture.h"
#include "host/undo.h"
#include "sdk/services/object_service.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

class ChainMemberRepair : public FlowHost {
 protected:
  ~ChainMemberRepair() override { host_.host().undo().Clear(); }
  void SetUp() override {
    Open(ChainDocument({{"First words. ", 72, 200}, {"Middle words. ", 200, 200}, {"Last words.", 300, 200}}));
    // The document keeps no chain attachment: reading it gives the chain one.
    for (int i = 0; i < 3; ++i) frames_.push_back(FrameAt(i));
  }
  // Previous and next of a frame, as the frame keeps them.
  std::pair<lm::ObjectRef, lm::ObjectRef> Links(lm::ObjectRef frame) {
    const lm::TextLinkData* link = StoredFrameLink(frame);
    return link != nullptr ? std::pair{link->previous, link->next} : std::pair{-1, -1};
  }
  std::string CharsOf(lm::ObjectRef frame) {
    if (text().editRecord() != nullptr) text().UpdateEditObject();
    return host_.host().documents().FindObject(frame)->extras().text.chars;
  }
  int32_t Delete(int frame) {
    lm::host::Undo& undo = host_.host().undo();
    undo.BeginGroup();
    const int32_t status = lm::Services().object->DeleteObject(frames_[size_t(frame)]);
    undo.EndGroup(status);
    Settle();
    return status;
  }
  std::vector<lm::ObjectRef> frames_;
};

TEST_F(ChainMemberRepair, DeletingTheMiddleFrameJoinsTheOthersAndUndoBringsItBack) {
  const size_t steps = host_.host().undo().UndoStepCount();
  ASSERT_EQ(Delete(1), 0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1) << "the text settles inside the deletion's step";
  EXPECT_EQ(Links(frames_[0]), (std::pair<lm::ObjectRef, lm::ObjectRef>{0, frames_[2]}));
  EXPECT_EQ(Links(frames_[2]), (std::pair<lm::ObjectRef, lm::ObjectRef>{frames_[0], 0}));
  EXPECT_EQ(CharsOf(frames_[0]) + CharsOf(frames_[2]), "First words. Middle words. Last words.")
      << "the deleted frame's text goes on";

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Links(frames_[0]), (std::pair<lm::ObjectRef, lm::ObjectRef>{0, frames_[1]}));
  EXPECT_EQ(Links(frames_[1]), (std::pair<lm::ObjectRef, lm::ObjectRef>{frames_[0], frames_[2]}));
  EXPECT_EQ(Links(frames_[2]), (std::pair<lm::ObjectRef, lm::ObjectRef>{frames_[1], 0}));
  EXPECT_EQ(CharsOf(frames_[1]), "Middle words. ");
  EXPECT_EQ(CharsOf(frames_[0]) + CharsOf(frames_[1]) + CharsOf(frames_[2]), "First words. Middle words. Last words.");
}

// The chain of a file that kept no attachment gets one when the file is
// read: one attachment over its three frames, which the user cannot undo.
TEST_F(ChainMemberRepair, AChainReadWithoutItsAttachmentIsGivenOne) {
  const lm::AttachmentRef chain = FindTextAttachment(frames_[0], kChainAttachmentKey);
  ASSERT_NE(chain, lm::AttachmentRef(-1));
  for (lm::ObjectRef frame : frames_) EXPECT_EQ(FindTextAttachment(frame, kChainAttachmentKey), chain);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 0u);
}

// The first frame gone, the second starts the chain with the text of both;
// the last gone, the one before it ends the chain.
TEST_F(ChainMemberRepair, DeletingAnEndFrameLeavesAShorterChain) {
  ASSERT_EQ(Delete(0), 0);
  EXPECT_EQ(Links(frames_[1]), (std::pair<lm::ObjectRef, lm::ObjectRef>{0, frames_[2]}));
  EXPECT_EQ(CharsOf(frames_[1]) + CharsOf(frames_[2]), "First words. Middle words. Last words.");
  ASSERT_EQ(Delete(2), 0);
  EXPECT_EQ(Links(frames_[1]), (std::pair<lm::ObjectRef, lm::ObjectRef>{0, 0}));
}

}  // namespace
