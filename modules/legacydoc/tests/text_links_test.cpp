// The import's last step for text: a frame that starts a link gets a
// text-flow attachment of every frame its story reaches, backwards first,
// and names the story's last frame; a story that runs in a circle is
// followed once. The current layer is the same afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host_testing/linked_frames.h"
#include "host_testing/module_host.h"
#include "import/import_state.h"
#include "import/text_links.h"
#include "sdk/services/page_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"

namespace {

using lm::ObjectRef;

class TextLinksTest : public ::testing::Test {
 protected:
  TextLinksTest() {
    modules.Start({});
    lm::ModuleHostProcs = &procs();
    lm::ModuleHostGlobals = &modules.host().globals();
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::legacydoc::ResetImport();
  }
  ~TextLinksTest() override {
    lm::legacydoc::ResetImport();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::HostProcs& procs() { return modules.host().procs(); }
  lm::PageService& pages() { return *modules.host().services().page; }

  ObjectRef Frame() {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    const lm::FixedRect frame{0, 0, 100 << 16, 100 << 16};
    procs().SetObjectBounds(&frame, object);
    EXPECT_EQ(pages().PlaceObjectAt(nullptr, object), 0);
    return object;
  }
  // A link-only shape block naming the frame's neighbours (0: none).
  void Link(ObjectRef object, ObjectRef previous, ObjectRef next) {
    lm::testing::GiveLinkOnlyShape(modules.host(), object, previous, next, lm::kUnlimitedCapacity);
  }
  std::vector<ObjectRef> Members(lm::AttachmentRef attachment) {
    lm::MemBlock block = nullptr;
    int32_t count = 0;
    EXPECT_EQ(procs().GetAttachmentMembers(attachment, &block, &count), 0);
    std::vector<ObjectRef> members(static_cast<size_t>(count));
    if (count > 0) std::memcpy(members.data(), block, members.size() * sizeof(ObjectRef));
    procs().FreeMemBlock(block);
    return members;
  }
  lm::AttachmentRef OnlyAttachment() {
    const auto& all = modules.host().documents().current()->attachments;
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? lm::kNoRef : all.front();
  }

  lm::testing::ModuleHost modules;
};

TEST_F(TextLinksTest, AStoryBecomesOneAttachmentAndItsFirstFrameNamesTheLast) {
  const ObjectRef a = Frame(), b = Frame(), c = Frame();
  Link(a, 0, b);
  Link(b, a, c);
  Link(c, b, 0);
  const lm::LayerRef layer = pages().GetCurrentLayer();
  const lm::LayerRef other = pages().InsertLayer("Other", 0);
  pages().SetCurrentLayer(other);
  lm::legacydoc::Import().textLinks.push_back({b, layer});
  ASSERT_TRUE(lm::legacydoc::LinkTextFrames());
  EXPECT_EQ(Members(OnlyAttachment()), (std::vector<ObjectRef>{b, a, c}));
  for (ObjectRef frame : {a, b, c})
    EXPECT_EQ(uint32_t(procs().GetObjectField(frame, lm::kFieldOwner)), lm::kTextFlowTool) << frame;
  EXPECT_EQ(procs().GetLinkedObject(b, lm::kFieldLink), c);
  EXPECT_EQ(pages().GetCurrentLayer(), other);
}

TEST_F(TextLinksTest, AStoryThatComesBackToItsFrameIsFollowedOnce) {
  const ObjectRef a = Frame(), b = Frame();
  Link(a, b, b);
  Link(b, a, a);
  lm::legacydoc::Import().textLinks.push_back({a, pages().GetCurrentLayer()});
  ASSERT_TRUE(lm::legacydoc::LinkTextFrames());
  EXPECT_EQ(Members(OnlyAttachment()), (std::vector<ObjectRef>{a, b}));
}

}  // namespace
