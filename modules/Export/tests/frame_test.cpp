// The frame: one filter object per message, the export run's status, the
// off-screen view and the stack of open groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "export_dispatch.h"
#include "export_test_support.h"
#include "host/ui.h"
#include "insofilt.h"
#include "message_filter.h"
#include "options.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/view_draw_service.h"

namespace lm::exporter::testing {
namespace {

// A writer whose export answers as the test says and whose group calls are
// written down.
class RecordingFilter : public ShapeFilter {
 public:
  InsoExportOptions* GetExportOptions() override { return &options; }
  int32_t Export(FileRecord*, const uint8_t* block) override {
    sawBlock = block;
    return answer;
  }
  int32_t BeginGroup(int32_t value) override {
    calls.push_back("begin " + std::to_string(value));
    return 1;
  }
  int32_t EndGroup(int32_t value) override {
    calls.push_back("end " + std::to_string(value));
    return 1;
  }
  InsoExportOptions options;
  int32_t answer = 1;
  const uint8_t* sawBlock = nullptr;
  std::vector<std::string> calls;
};

using FrameTest = EngineTest;

TEST_F(FrameTest, EachMessageGetsItsOwnObjectThatIsGoneWhenItIsAnswered) {
  params.messageCode = 0x12345678;  // a code the frame does not know
  EXPECT_EQ(ExportDispatch(), 0);
  EXPECT_EQ(params.toolData, 0u) << "the object was destroyed";
  EXPECT_EQ(MessageFilterStack::CurrentFilter(), nullptr);

  params.messageCode = TM_QUIT;
  EXPECT_EQ(ExportDispatch(), 0) << "quit with nothing open";

  // Options a writer set in one message are gone in the next one.
  auto* first = static_cast<CExInsoFilt*>(GetOrCreateFilter());
  first->options.resolution = 4;
  params.messageCode = TM_QUIT;
  EXPECT_EQ(ExportDispatch(), 0);
  EXPECT_EQ(params.toolData, 0u) << "quit destroys what toolData still holds";
  auto* second = static_cast<CExInsoFilt*>(GetOrCreateFilter());
  EXPECT_EQ(second->options.resolution, 1);
  DestroyFilter();
  EXPECT_EQ(MessageFilterStack::CurrentFilter(), nullptr);
}

TEST_F(FrameTest, ANestedMessageLeavesTheOuterMessagesFilterCurrent) {
  RecordingFilter outer;
  MessageFilterStack::MakeCurrent(&outer);
  {
    RecordingFilter inner;
    MessageFilterStack::MakeCurrent(&inner);
    EXPECT_EQ(MessageFilterStack::CurrentFilter(), &inner);
  }
  EXPECT_EQ(MessageFilterStack::CurrentFilter(), &outer);
}

TEST_F(FrameTest, TheRunsStatusFollowsTheWriter) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  struct Case {
    int32_t answer;
    int32_t result;
    int32_t status;
  };
  for (const Case c : {Case{1, 0, kFileDone}, Case{0, -2, kFileFailed}}) {
    RecordingFilter filter;
    filter.answer = c.answer;
    FileRecord record{};
    std::strcpy(record.text, "left over");
    const uint8_t block[kOptionBlockSize] = {};
    EXPECT_EQ(filter.RunExport(&record, block), c.result);
    EXPECT_EQ(record.status, c.status);
    EXPECT_EQ(filter.sawBlock, block) << "the option block is handed on";
    if (c.answer == 0) {
      EXPECT_STREQ(record.text, "") << "a failed run empties the message";
    }
  }
  const auto& events = host().ui().status().progressEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, host::ProgressEvent::Kind::kEnd) << "the progress display is closed";
}

int32_t gViewKind = -1, gViewDpi = -1;
int32_t RecordNewView(View** view, int32_t kind, int32_t dpi) {
  gViewKind = kind;
  gViewDpi = dpi;
  *view = nullptr;
  return 0;
}

TEST_F(FrameTest, TheViewBufferTakesTheOptionsResolutionAndTransparency) {
  ViewDrawService& views = *host().services().viewDraw;
  const auto made = views.NewView;
  views.NewView = &RecordNewView;
  struct Case {
    uint16_t resolution;
    int32_t ignoreTransparency;
    int32_t dpi;
    int32_t kind;
  };
  for (const Case c : {Case{1, 0, 72, 0}, Case{3, 0, 300, 0}, Case{4, 1, 600, 4}}) {
    RecordingFilter filter;
    filter.options.resolution = c.resolution;
    filter.options.ignoreTransparency = c.ignoreTransparency;
    View* view = nullptr;
    ASSERT_EQ(filter.CreateViewBuffer(&view), 1);
    EXPECT_EQ(gViewDpi, c.dpi);
    EXPECT_EQ(gViewKind, c.kind);
  }
  views.NewView = made;
}

class GroupStackTest : public EngineTest {
 protected:
  GroupStackTest() { procs().NewDocumentOfKind(kDocumentIllustration); }
  ObjectRef Rect() {
    const ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(kObjectRect, object);
    return object;
  }
  ObjectRef Group(std::vector<ObjectRef> members) {
    const ObjectRef group = procs().NewObject();
    procs().MakeObjectOfKind(kObjectGroup, group);
    for (ObjectRef m : members) procs().AppendChildObject(group, m);
    return group;
  }
  RecordingFilter filter;
};

TEST_F(GroupStackTest, OnlyTheGroupsHoldingTheObjectStayOpen) {
  // top {a, middle {b, inner {c}}}, d at the top level.
  const ObjectRef a = Rect(), b = Rect(), c = Rect(), d = Rect();
  const ObjectRef inner = Group({c});
  const ObjectRef middle = Group({b, inner});
  const ObjectRef top = Group({a, middle});
  pages().PlaceObjectAt(nullptr, top);
  pages().PlaceObjectAt(nullptr, d);

  filter.BeginGroupStack();
  filter.SyncGroupStack(c);
  EXPECT_EQ(filter.calls, (std::vector<std::string>{"begin 0", "begin 0", "begin 0"})) << "outer groups first";
  EXPECT_EQ(filter.groupDepth(), 3);
  filter.calls.clear();
  filter.SyncGroupStack(a);
  EXPECT_EQ(filter.calls, (std::vector<std::string>{"end 0", "end 0"})) << "two levels below close exactly two";
  EXPECT_EQ(filter.groupDepth(), 1);
  filter.calls.clear();
  filter.SyncGroupStack(d);
  EXPECT_EQ(filter.calls, (std::vector<std::string>{"end 0"})) << "the top level closes every group";
  filter.SyncGroupStack(b);
  filter.calls.clear();
  filter.EndGroupStack();
  EXPECT_EQ(filter.calls, (std::vector<std::string>{"end 0", "end 0"})) << "the page's end closes what is open";
  EXPECT_EQ(filter.groupDepth(), 0);
}

TEST(ResolutionTest, IndexAndDotsPerInchConvertBothWays) {
  for (const auto& [index, dpi] : {std::pair{1, 72}, {2, 150}, {3, 300}, {4, 600}, {0, 0}, {5, 0}})
    EXPECT_EQ(ResolutionToDpi(index), dpi) << index;
  for (const auto& [dpi, index] : {std::pair{72, 1}, {96, 1}, {150, 2}, {300, 3}, {600, 4}, {0, 1}})
    EXPECT_EQ(DpiToResolution(dpi), index) << dpi;
}

}  // namespace
}  // namespace lm::exporter::testing
