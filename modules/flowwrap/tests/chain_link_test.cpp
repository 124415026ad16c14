// Linking two texts: each becomes a flow text quietly, the first one's text
// goes on into the second, which starts with a space and a return before its
// own text; a frame of a longer chain links from its head; undo takes the
// separator out and gives each text back its own characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chain_link.h"
#include "flow_chain.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/alerts.h"
#include "host/undo.h"
#include "object_links.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_tool_messages.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

class ChainLink : public FlowHost {
 protected:
  ~ChainLink() override { host_.host().undo().Clear(); }
  // Unlinked texts, one per entry, 60 points high.
  void OpenPlain(const std::vector<std::string>& texts) {
    std::vector<Frame> frames;
    double top = 72;
    for (const std::string& t : texts) {
      frames.push_back({t, top});
      top += 100;
    }
    json document = ChainDocument(frames);
    for (json& object : document["pages"][0]["layers"][0]["objects"]) {
      object["content"].erase("shape");
      object["content"]["flags"] = 0;
    }
    Open(document);
    host_.host().undo().Clear();
  }
  std::string CharsOf(lm::ObjectRef object) {
    if (text().editRecord() != nullptr) text().UpdateEditObject();
    return host_.host().documents().FindObject(object)->extras().text.chars;
  }
  lm::TextLinkData Links(lm::ObjectRef frame) {
    lm::TextLinkData link{};
    GetLinkDataOf(frame, &link);
    return link;
  }
  std::string Story(lm::ObjectRef head) {
    std::string all;
    int frames = 0;
    for (lm::ObjectRef f = head; f > 0 && ++frames < 50; f = Links(f).next) all += CharsOf(f);
    return all;
  }
  bool LinkInOneStep(const std::vector<lm::ObjectRef>& objects) {
    lm::UndoService& undo = *host_.host().services().undo;
    EXPECT_EQ(undo.BeginUndoGroup(), 0);
    const bool made = LinkObjectList(objects, true);
    undo.EndUndoGroup(made ? 0 : -1);
    return made;
  }
};

TEST_F(ChainLink, TwoPlainTextsBecomeOneStoryAndUndoGivesEachItsTextBack) {
  OpenPlain({"Alpha's words.", "Beta's words."});
  const lm::ObjectRef a = FrameAt(0), b = FrameAt(1);
  ASSERT_TRUE(LinkInOneStep({a, b}));
  EXPECT_EQ(Story(a), "Alpha's words. \rBeta's words.");
  EXPECT_EQ(Links(a).next, b);
  EXPECT_EQ(Links(b).previous, a);
  EXPECT_GT(LinkedObjectOf(a), 0) << "the story's holder";
  EXPECT_EQ(LinkedObjectOf(b), lm::kNoObject);
  const lm::AttachmentRef chain = FindTextAttachment(a, kChainAttachmentKey);
  ASSERT_NE(chain, -1);
  EXPECT_NE(procs().IsAttachmentMember(b, chain), 0);
  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);

  host_.host().undo().UndoStep();
  EXPECT_EQ(CharsOf(a), "Alpha's words.");
  EXPECT_EQ(CharsOf(b), "Beta's words.") << "the space and return are gone";
  lm::TextLinkData link{};
  EXPECT_FALSE(GetLinkDataOf(a, &link));
  EXPECT_FALSE(GetLinkDataOf(b, &link));

  host_.host().undo().RedoStep();
  EXPECT_EQ(Story(a), "Alpha's words. \rBeta's words.");
}

TEST_F(ChainLink, AFrameOfALongerChainLinksFromItsHead) {
  Open(ChainDocument({{"Head words. ", 72}, {"Middle.", 150}}));
  const lm::ObjectRef head = FrameAt(0), middle = FrameAt(1);
  lm::ObjectRef picked = middle;
  ASSERT_TRUE(ResolveLinkable(&picked, 0));
  EXPECT_EQ(picked, head);
  lm::ObjectRef none = lm::kNoObject;
  EXPECT_FALSE(ResolveLinkable(&none, 0));
}

// The message's list: every text after the first goes on the first one's
// chain in order, in one undo step; a list naming a text twice links nothing.
TEST_F(ChainLink, ARequestedListBecomesOneStoryInOneStepAndATextListedTwiceBeeps) {
  OpenPlain({"One.", "Two.", "Three."});
  const lm::ObjectRef a = FrameAt(0), b = FrameAt(1), c = FrameAt(2);
  lm::HostProcs& host = procs();
  const auto send = [&](const std::vector<lm::ObjectRef>& objects) {
    void* block = host.AllocMemBlock(uint32_t(objects.size() * sizeof(lm::ObjectRef)), lm::kMemFlagsZeroedTracked);
    std::memcpy(block, objects.data(), objects.size() * sizeof(lm::ObjectRef));
    lm::LinkTextObjectsRequest request{block};
    host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_LINK_TEXT_OBJECTS, &request);
    host.FreeMemBlock(block);
  };
  send({a, b, a});
  EXPECT_EQ(host_.host().alerts().beepCount(), 1u);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 0u);
  lm::TextLinkData link{};
  EXPECT_FALSE(GetLinkDataOf(a, &link)) << "nothing linked";

  send({a, b, c});
  EXPECT_EQ(Story(a), "One. \rTwo. \rThree.");
  EXPECT_EQ(Links(b).next, c);
  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Text Link");
  host_.host().undo().UndoStep();
  EXPECT_EQ(CharsOf(a), "One.");
  EXPECT_EQ(CharsOf(b), "Two.");
  EXPECT_EQ(CharsOf(c), "Three.");
}

}  // namespace
