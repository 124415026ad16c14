// A lock on a layer or a page reaches the frames of the linked texts on it:
// each frame of a chain but its last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "host/messages.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/page_service.h"

namespace {

using namespace flowwrap_test;

class LinkedFrameLocks : public FlowHost {
 protected:
  void SetUp() override {
    // A chain of three frames and a plain text after it.
    json document = ChainDocument({{"Words of the story.", 72, 42}, {"", 200, 42}, {"", 300, 42}});
    json& objects = document["pages"][0]["layers"][0]["objects"];
    json lone = objects[0];
    lone["id"] = 3;
    lone["content"].erase("shape");
    lone["content"]["flags"] = 0;
    objects.push_back(lone);
    Open(document);
  }
  // Which of the four objects are locked, "L" or ".".
  std::string Locks() {
    std::string out;
    for (int i = 0; i < 4; ++i) out += (procs().GetObjectFlags(FrameAt(i)) & lm::kObjectLocked) != 0 ? "L" : ".";
    return out;
  }
  lm::PageService& pages() { return *lm::Services().page; }
};

TEST_F(LinkedFrameLocks, ALockedLayerLocksEveryFrameOfAChainButTheLast) {
  const lm::LayerRef layer = pages().GetCurrentLayer();
  ASSERT_EQ(pages().ChangeLayerLocked(layer, 1), 0);
  EXPECT_EQ(Locks(), "LL..");
  ASSERT_EQ(pages().ChangeLayerLocked(layer, 0), 0);
  EXPECT_EQ(Locks(), "....");
}

// A page's lock reaches the chains of its layers; the state of one layer on
// one page is not a lock and changes nothing.
TEST_F(LinkedFrameLocks, APageLockReachesItsChainsAndALayerInstanceStateDoesNot) {
  struct Case {
    lm::LayerStateNotice notice;
    const char* locks;
  };
  const lm::PageRef page = pages().GetCurrentPage();
  const lm::LayerRef layer = pages().GetCurrentLayer();
  for (const Case& c : std::vector<Case>{{{page, layer, 1}, "...."}, {{page, 0, 1}, "LL.."}, {{page, 0, 0}, "...."}}) {
    lm::LayerStateNotice notice = c.notice;
    host_.host().messages().Broadcast(lm::TM_NOTIFY_LAYER_STATE_CHANGED, &notice);
    EXPECT_EQ(Locks(), c.locks) << notice.page << " " << notice.layer << " " << notice.value;
  }
}

}  // namespace
