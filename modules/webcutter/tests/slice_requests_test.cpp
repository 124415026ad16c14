// What other modules get when they ask the slicer for a page's slices, one
// part's image name and texts, and the Selector's selection.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/memory.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/slice_records.h"
#include "sdk/suites/image_io.h"
#include "slice_image_options.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class RequestsTest : public SlicerTest {
 protected:
  // Draws every slice so each knows how much of it shows.
  void DrawSlices() {
    for (ObjectRef slice : Slices()) host_.host().drawing().DrawObject(slice);
  }
  SliceRequestRecord Send(uint32_t request, void* args, void* reply) {
    SliceRequestRecord record{request, args, reply, 0, 0};
    EXPECT_EQ(host_.Send(tool_, TM_SLICE_REQUEST, &record), 0);
    return record;
  }
  std::vector<SlicePartItem> Parts(SliceRequestRecord* out = nullptr) {
    SlicePartsArgs args{0, 1};
    SliceListReply reply{99, nullptr};
    const SliceRequestRecord record = Send(kSliceRequestParts, &args, &reply);
    if (out != nullptr) *out = record;
    std::vector<SlicePartItem> items(reply.count);
    if (reply.block != nullptr) {
      std::memcpy(items.data(), reply.block, items.size() * sizeof(SlicePartItem));
      procs().FreeMemBlock(reply.block);
    }
    return items;
  }
  static FixedRect RectOf(const SlicePartItem& item) { return FixedRect{item.top, item.left, item.bottom, item.right}; }
};

TEST_F(RequestsTest, APageWithoutSlicesAnswersNoneAndAnUnknownRequestIsNotHandled) {
  SliceRequestRecord record{};
  EXPECT_TRUE(Parts(&record).empty());
  EXPECT_EQ(record.found, 1u);
  EXPECT_EQ(record.failed, 0u);
  SliceListReply reply{};
  const SliceRequestRecord unknown = Send(104, nullptr, &reply);
  EXPECT_EQ(unknown.found, 0u);
  EXPECT_EQ(unknown.failed, 0u);
}

TEST_F(RequestsTest, EachSliceIsListedByTheRectanglesInWhichItShows) {
  const ObjectRef wide = MakeSlice(RectAt(0, 0, 100, 100));
  const ObjectRef hidden = MakeSlice(RectAt(45, 10, 55, 20));
  const ObjectRef band = MakeSlice(RectAt(40, 0, 60, 100));
  const ObjectRef twinBelow = MakeSlice(RectAt(200, 0, 250, 50));
  const ObjectRef twinAbove = MakeSlice(RectAt(200, 0, 250, 50));
  DrawSlices();
  SliceRequestRecord record{};
  const std::vector<SlicePartItem> items = Parts(&record);
  EXPECT_EQ(record.found, 1u);
  EXPECT_EQ(record.failed, 0u);
  ASSERT_EQ(items.size(), 4u);
  // The wide slice shows left and right of the band, numbered from 1.
  EXPECT_EQ(items[0].slice, wide);
  EXPECT_EQ(items[0].part, 1u);
  EXPECT_EQ(items[1].slice, wide);
  EXPECT_EQ(items[1].part, 2u);
  const std::vector<FixedRect> sides = {RectOf(items[0]), RectOf(items[1])};
  EXPECT_NE(std::find(sides.begin(), sides.end(), RectAt(0, 0, 40, 100)), sides.end());
  EXPECT_NE(std::find(sides.begin(), sides.end(), RectAt(60, 0, 100, 100)), sides.end());
  // The slice wholly under the band and the lower twin are left out.
  for (const SlicePartItem& item : items) {
    EXPECT_NE(item.slice, hidden);
    EXPECT_NE(item.slice, twinBelow);
  }
  EXPECT_EQ(items[2].slice, band);
  EXPECT_EQ(items[2].part, 0u);
  EXPECT_EQ(RectOf(items[2]), RectAt(40, 0, 60, 100));
  EXPECT_EQ(items[3].slice, twinAbove);
  EXPECT_EQ(items[3].part, 0u);
}

TEST_F(RequestsTest, AReplyBlockThatCannotBeHadIsAFailureNotAnEmptyPage) {
  for (double left : {0.0, 100.0, 200.0}) MakeSlice(RectAt(left, 0, left + 50, 50));
  DrawSlices();
  host::Memory& memory = host_.host().memory();
  // Room for the slice list (400 bytes of entries and its count) while it
  // is held, not for the 72-byte reply besides.
  memory.SetLimit(memory.liveBytes() + 404 + 71);
  SliceRequestRecord record{};
  const std::vector<SlicePartItem> items = Parts(&record);
  memory.SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(record.found, 1u);
  EXPECT_EQ(record.failed, uint32_t(-1));
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(Parts(&record).size(), 3u);
  EXPECT_EQ(record.failed, 0u);
}

TEST_F(RequestsTest, TenThousandSlicesAreListedWithinASecond) {
  lm::testing::TempFolder folder;
  const std::string path = (folder.path() / "many.json").string();
  int status = 0;
  lm::testing::RunCommand(
      std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/slice_document.py doc ") + path + " --many 10000", &status);
  ASSERT_EQ(status, 0);
  ASSERT_GT(host::LoadDocumentFile(host_.host(), path), 0);
  const auto start = std::chrono::steady_clock::now();
  SliceRequestRecord record{};
  const std::vector<SlicePartItem> items = Parts(&record);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(record.failed, 0u);
  ASSERT_EQ(items.size(), 10000u);
  EXPECT_EQ(items.back().part, 0u);
  EXPECT_LT(seconds, 1.0);
}

TEST_F(RequestsTest, APartGetsItsImageNameTextsAndOptions) {
  const ObjectRef slice = MakeSlice(RectAt(0, 0, 50, 50));
  SliceRecord& record = *GetSliceRecord(slice, true);
  record.SetSliceName("hero");
  std::strcpy(reinterpret_cast<char*>(record.bytes + kFieldAltText), "Our logo");
  std::memset(record.bytes + kFieldImageTitle, 'T', kImageTitleSize);  // no terminator
  WebImageOptions options{};
  SlicePartInfoArgs args{slice, 2, nullptr};
  SlicePartInfo info{};
  info.options = &options;
  const SliceRequestRecord answer = Send(kSliceRequestPartInfo, &args, &info);
  EXPECT_EQ(answer.found, 1u);
  EXPECT_EQ(answer.failed, 0u);
  EXPECT_STREQ(info.imageName, "hero_2");
  EXPECT_STREQ(info.altText, "Our logo");
  EXPECT_EQ(std::string(info.imageTitle), std::string(63, 'T'));
  WebImageOptions resolved{};
  ResolveSliceImageOptions(nullptr, &record, nullptr, resolved, nullptr);
  EXPECT_EQ(std::memcmp(&options, &resolved, sizeof options), 0);
  const WebImageOptions blank{};
  EXPECT_NE(std::memcmp(&options, &blank, sizeof options), 0) << "the options were filled";

  SlicePartInfoArgs notASlice{procs().NewObject(), 0, nullptr};
  SlicePartInfo untouched{};
  const SliceRequestRecord refused = Send(kSliceRequestPartInfo, &notASlice, &untouched);
  EXPECT_EQ(refused.found, 1u);
  EXPECT_EQ(refused.failed, uint32_t(-1));
  EXPECT_STREQ(untouched.imageName, "");
}

TEST_F(RequestsTest, TheSelectionIsAnsweredOnlyWhileASlicerToolIsCurrent) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  MakeSlice(RectAt(60, 0, 90, 50));
  const ObjectRef c = MakeSlice(RectAt(100, 0, 150, 50));
  procs().SelectPaletteTool(Selector());
  GetSliceRecord(a, true)->bytes[kFieldSelected] = 1;
  GetSliceRecord(c, true)->bytes[kFieldSelected] = 1;
  SliceListReply reply{7, nullptr};
  SliceRequestRecord record = Send(kSliceRequestSelection, nullptr, &reply);
  EXPECT_EQ(record.found, 1u);
  EXPECT_EQ(record.failed, 0u);
  ASSERT_EQ(reply.count, 2u);
  ASSERT_NE(reply.block, nullptr);
  ObjectRef refs[2];
  std::memcpy(refs, reply.block, sizeof refs);
  EXPECT_EQ(refs[0], a);
  EXPECT_EQ(refs[1], c);
  procs().FreeMemBlock(reply.block);

  PaletteTool* other = nullptr;
  for (const auto& tool : ui().tools()) {
    if (tool->data.ownerTool != tool_) other = tool.get();
  }
  ASSERT_NE(other, nullptr);
  procs().SelectPaletteTool(other);
  reply = SliceListReply{7, nullptr};
  record = Send(kSliceRequestSelection, nullptr, &reply);
  EXPECT_EQ(record.found, 1u);
  EXPECT_EQ(reply.count, 0u);
  EXPECT_EQ(reply.block, nullptr);
}

}  // namespace
}  // namespace lm::webcutter::testing
