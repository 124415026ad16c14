// Repairing chains after frames were copied: copies of a whole chain link
// among themselves, a copy that lost the frame after it gets an off-page
// frame, a lone copy leaves the chain, and copies whose links go round are
// cut into one chain. The originals never change.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chain_repair.h"
#include "flow_chain.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

class ChainRepair : public FlowHost {
 protected:
  void SetUp() override {
    Open(ChainDocument({{"The first frame's words.", 72, 42}, {"", 200, 42}, {"", 300, 42}}));
    for (int i = 0; i < 3; ++i) originals_.push_back(Links(FrameAt(i)));
  }
  // Copies of the frames, placed on the current layer as a paste would.
  std::vector<lm::ObjectRef> Copy(const std::vector<int>& frames) {
    std::vector<lm::ObjectRef> copies;
    for (int frame : frames) {
      const lm::ObjectRef copy = procs().DuplicateObject(FrameAt(frame));
      EXPECT_NE(copy, lm::kNoObject);
      const lm::ObjectPosition top{0, 0, 0};
      EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, copy), 0);
      copies.push_back(copy);
    }
    return copies;
  }
  void CheckAll() { host_.Send(host_.tools().Find(lm::FourCC("TexU")), lm::TM_CHECK_TEXT_CHAINS, nullptr, 0); }
  lm::TextLinkData Links(lm::ObjectRef frame) {
    lm::TextLinkData link{};
    EXPECT_TRUE(GetLinkDataOf(frame, &link)) << frame;
    return link;
  }
  bool Linked(lm::ObjectRef frame) {
    lm::TextLinkData link{};
    return GetLinkDataOf(frame, &link);
  }
  // The originals keep every byte of their link data.
  void ExpectOriginalsUntouched() {
    for (int i = 0; i < 3; ++i) {
      const lm::TextLinkData now = Links(FrameAt(i));
      EXPECT_EQ(std::memcmp(&now, &originals_[size_t(i)], sizeof now), 0) << "original " << i;
    }
  }
  std::vector<lm::TextLinkData> originals_;
};

TEST_F(ChainRepair, CopiesOfAWholeChainLinkAmongThemselves) {
  const std::vector<lm::ObjectRef> c = Copy({0, 1, 2});
  CheckAll();
  for (int i = 0; i < 3; ++i) {
    const lm::TextLinkData link = Links(c[size_t(i)]);
    EXPECT_EQ(link.self, c[size_t(i)]) << i;
    EXPECT_EQ(link.previous, i > 0 ? c[size_t(i - 1)] : 0) << i;
    EXPECT_EQ(link.next, i < 2 ? c[size_t(i + 1)] : 0) << i;
  }
  const lm::AttachmentRef chain = FindTextAttachment(c[0], kChainAttachmentKey);
  ASSERT_NE(chain, -1);
  EXPECT_EQ(procs().CountAttachmentMembers(chain), 3);
  for (lm::ObjectRef copy : c) {
    EXPECT_NE(procs().IsAttachmentMember(copy, chain), 0);
    EXPECT_EQ(uint32_t(procs().GetObjectField(copy, lm::kFieldOwner)), kTextUtilitiesCode);
  }
  EXPECT_EQ(procs().IsAttachmentMember(FrameAt(0), chain), 0);
  ExpectOriginalsUntouched();
}

TEST_F(ChainRepair, ACopyThatLostTheFrameAfterItGetsAnOffPageFrame) {
  const std::vector<lm::ObjectRef> c = Copy({0, 1});
  CheckAll();
  const lm::TextLinkData second = Links(c[1]);
  EXPECT_EQ(second.previous, c[0]);
  ASSERT_GT(second.next, 0);
  EXPECT_NE(second.next, FrameAt(2)) << "never the original's frame";
  const lm::TextLinkData added = Links(second.next);
  EXPECT_EQ(added.previous, c[1]);
  EXPECT_EQ(added.next, 0);
  EXPECT_EQ(added.capacity, 30000);
  lm::FixedRect bounds{};
  procs().GetObjectBoundsRect(&bounds, second.next);
  EXPECT_EQ(bounds.top, lm::IntToFixed(-1000));
  EXPECT_EQ(bounds.left, lm::IntToFixed(-1000));
  EXPECT_EQ(bounds.bottom - bounds.top, lm::IntToFixed(200));
  EXPECT_EQ(bounds.right - bounds.left, lm::IntToFixed(200));
  EXPECT_EQ(Links(c[0]).next, c[1]);
  ExpectOriginalsUntouched();
}

TEST_F(ChainRepair, ALoneCopyOfAFrameLeavesTheChain) {
  for (int frame : {0, 1, 2}) {
    const lm::ObjectRef copy = Copy({frame})[0];
    CheckAll();
    EXPECT_FALSE(Linked(copy)) << frame;
    EXPECT_EQ(procs().GetObjectField(copy, lm::kFieldOwner), 0) << frame;
    EXPECT_EQ(FindTextAttachment(copy, kChainAttachmentKey), -1) << frame;
  }
  EXPECT_EQ(Chars(3), "The first frame's words.") << "the copy keeps its text";
  ExpectOriginalsUntouched();
}

// A frame that took the place of another (the host reports it as a
// replaced member of kind 1) knows itself, and its neighbours name it; the
// other kinds, or a replacement that is no linked frame, change no link.
TEST_F(ChainRepair, AReplacedFrameIsNamedByItsNeighbours) {
  const lm::ObjectRef copy = Copy({1})[0];
  const int16_t tool = host_.tools().Find(lm::FourCC("TexU"));
  const lm::AttachmentRef chain = FindTextAttachment(FrameAt(1), kChainAttachmentKey);
  for (lm::AttachmentReplaceEvent ignored :
       {lm::AttachmentReplaceEvent{chain, 0, copy, FrameAt(1)}, lm::AttachmentReplaceEvent{chain, 2, copy, FrameAt(1)},
        lm::AttachmentReplaceEvent{chain, 1, lm::kNoObject, FrameAt(1)}})
    host_.Send(tool, lm::TM_ATTACHMENT_REPLACED, &ignored, 0);
  ExpectOriginalsUntouched();
  EXPECT_EQ(Links(copy).self, FrameAt(1)) << "a copy knows itself by its original until it replaces it";
  lm::AttachmentReplaceEvent replaced{chain, 1, copy, FrameAt(1)};
  host_.Send(tool, lm::TM_ATTACHMENT_REPLACED, &replaced, 0);
  EXPECT_EQ(Links(copy).self, copy);
  EXPECT_EQ(Links(copy).previous, FrameAt(0));
  EXPECT_EQ(Links(copy).next, FrameAt(2));
  EXPECT_EQ(Links(FrameAt(0)).next, copy);
  EXPECT_EQ(Links(FrameAt(2)).previous, copy);
}

// Copies whose links go round (the last one names the first) become one
// chain that ends at the last copy; no walk goes on for ever.
TEST_F(ChainRepair, CopiesWhoseLinksGoRoundAreCutIntoOneChain) {
  const std::vector<lm::ObjectRef> c = Copy({0, 1, 2});
  auto linkOf = [&](lm::ObjectRef frame) {
    return reinterpret_cast<lm::TextLinkData*>(
        host_.host().documents().FindObject(frame)->editExtras().text.shapeBlock.data() + sizeof(lm::TextShapeHeader));
  };
  linkOf(c[2])->next = FrameAt(0);
  linkOf(c[0])->previous = FrameAt(2);
  CheckAll();
  const lm::ObjectRef head = ChainHead(c[1]);
  std::vector<lm::ObjectRef> walked{head};
  for (lm::TextLinkData link = Links(head); link.next > 0 && walked.size() < 5; link = Links(link.next))
    walked.push_back(link.next);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(Links(walked[0]).previous, 0);
  EXPECT_EQ(Links(walked[2]).next, 0);
  for (lm::ObjectRef frame : walked) EXPECT_TRUE(frame == c[0] || frame == c[1] || frame == c[2]) << frame;
  ExpectOriginalsUntouched();
}

// A change the host reports (the shadow effect's) queues the object; its
// chains are repaired later, once, with every object queued meanwhile.
TEST_F(ChainRepair, ChangedObjectsHaveTheirChainsCheckedLaterOnce) {
  const std::vector<lm::ObjectRef> c = Copy({0, 1, 2});
  const int16_t tool = host_.tools().Find(lm::FourCC("TexU"));
  for (lm::ObjectRef changed : {lm::ObjectRef(-1), c[0], c[1], c[2], c[0]})
    host_.Send(tool, lm::TM_OBJECT_CHANGED, reinterpret_cast<void*>(intptr_t(changed)), 0);
  EXPECT_EQ(Links(c[1]).previous, FrameAt(0)) << "nothing is repaired before the host is idle";
  Settle();
  for (int i = 0; i < 3; ++i) {
    const lm::TextLinkData link = Links(c[size_t(i)]);
    EXPECT_EQ(link.self, c[size_t(i)]) << i;
    EXPECT_EQ(link.previous, i > 0 ? c[size_t(i - 1)] : 0) << i;
    EXPECT_EQ(link.next, i < 2 ? c[size_t(i + 1)] : 0) << i;
  }
  ExpectOriginalsUntouched();
  // A queued object deleted before the check is passed over.
  const lm::ObjectRef lone = Copy({1})[0];
  host_.Send(tool, lm::TM_OBJECT_CHANGED, reinterpret_cast<void*>(intptr_t(lone)), 0);
  procs().DisposeObject(lone);
  Settle();
  ExpectOriginalsUntouched();
}

}  // namespace
