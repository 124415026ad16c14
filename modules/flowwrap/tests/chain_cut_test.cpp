// Cutting a chain after a frame: the first part keeps every character,
// with a new holder off the page; the frames after the cut are an empty
// chain of their own; undo joins the two again and redo cuts once more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_cut.h"
#include "flow_chain.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/undo.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

class ChainCut : public FlowHost {
 protected:
  ~ChainCut() override { host_.host().undo().Clear(); }
  void SetUp() override {
    Open(ChainDocument({{"First frame. ", 72}, {"Second frame. ", 150}, {"Third frame. ", 230}, {"Fourth.", 310}}));
    host_.host().undo().Clear();
    for (int i = 0; i < 4; ++i) frames_.push_back(FrameAt(i));
  }
  lm::TextLinkData Links(lm::ObjectRef frame) {
    lm::TextLinkData link{};
    EXPECT_TRUE(GetLinkDataOf(frame, &link)) << frame;
    return link;
  }
  std::string CharsOf(lm::ObjectRef object) {
    if (text().editRecord() != nullptr) text().UpdateEditObject();
    return host_.host().documents().FindObject(object)->extras().text.chars;
  }
  // The characters of the chain from `head`, frame by frame.
  std::string Story(lm::ObjectRef head, std::vector<lm::ObjectRef>* walked = nullptr) {
    std::string all;
    for (lm::ObjectRef f = head; f > 0 && all.size() < 1000; f = Links(f).next) {
      all += CharsOf(f);
      if (walked != nullptr) walked->push_back(f);
    }
    return all;
  }
  const std::string story_ = "First frame. Second frame. Third frame. Fourth.";
  std::vector<lm::ObjectRef> frames_;
};

TEST_F(ChainCut, TheFirstPartKeepsAllTextAndTheRestBecomesAnEmptyChain) {
  EXPECT_FALSE(CanUnlink(frames_[2])) << "its next frame ends the chain";
  EXPECT_FALSE(CanUnlink(frames_[3]));
  ASSERT_TRUE(CanUnlink(frames_[1]));
  ASSERT_EQ(UnlinkAfter(frames_[1]), 0);
  std::vector<lm::ObjectRef> first;
  EXPECT_EQ(Story(frames_[0], &first), story_);
  ASSERT_EQ(first.size(), 3u);
  const lm::ObjectRef holder = first[2];
  lm::FixedRect bounds{};
  procs().GetObjectBoundsRect(&bounds, holder);
  EXPECT_EQ(bounds.top, lm::IntToFixed(-20000));
  EXPECT_EQ(bounds.left, lm::IntToFixed(-20000));
  EXPECT_EQ(procs().GetLinkedObject(frames_[1], lm::kFieldLink), holder);
  EXPECT_EQ(Links(frames_[2]).previous, 0);
  EXPECT_EQ(Links(frames_[2]).next, frames_[3]);
  EXPECT_EQ(CharsOf(frames_[2]) + CharsOf(frames_[3]), "");
  const lm::AttachmentRef a = FindTextAttachment(frames_[0], kChainAttachmentKey);
  const lm::AttachmentRef b = FindTextAttachment(frames_[2], kChainAttachmentKey);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  EXPECT_NE(a, b);
  EXPECT_EQ(procs().CountAttachmentMembers(a), 3);
  EXPECT_EQ(procs().CountAttachmentMembers(b), 2);

  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);
  host_.host().undo().UndoStep();
  std::vector<lm::ObjectRef> joined;
  EXPECT_EQ(Story(frames_[0], &joined), story_);
  EXPECT_EQ(joined, frames_) << "the four frames are one chain again";
  EXPECT_EQ(procs().GetObjectKind(holder), kRemovedTextKind);

  host_.host().undo().RedoStep();
  EXPECT_EQ(Story(frames_[0]), story_);
  EXPECT_EQ(Links(frames_[1]).next, holder);
  EXPECT_EQ(Links(frames_[2]).previous, 0);
  EXPECT_EQ(CharsOf(frames_[2]) + CharsOf(frames_[3]), "");
}

}  // namespace
