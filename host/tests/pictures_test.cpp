// Pictures, the host's flattened form of objects: their header and frame,
// measuring through the port's picture hook, the transparency scan, and the
// walk over a document's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/images.h"
#include "host/picture_format.h"
#include "sdk/draw_port.h"
#include "sdk/image_records.h"
#include "sdk/sdk.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;

class PicturesTest : public ::testing::Test {
 protected:
  PicturesTest() {
    lm::host::LoadDocumentFile(host_, std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "sample.json");
  }
  lm::HostProcs& procs() { return host_.procs(); }
  lm::host::Documents& documents() { return host_.documents(); }
  // The group of two boxes that begins the sample's second page.
  ObjectRef Group() {
    const lm::host::Page* page = documents().FindPage(documents().current()->pages[1]);
    return documents().FindLayer(page->layers[0])->objects[0];
  }
  void* Flatten(ObjectRef object) {
    void* picture = nullptr;
    EXPECT_EQ(host_.services().object->FlattenObject(&picture, object, 1), 0);
    return picture;
  }
  // A picture block of the host's around `body`.
  void* PictureOf(const std::string& body) {
    lm::host::PictureHeader header{lm::host::kPictureMagic, 32, uint32_t(body.size()), {1, 2, 3, 4}, 0};
    auto* block = static_cast<char*>(procs().AllocMemBlock(uint32_t(32 + body.size()), 0));
    std::memcpy(block, &header, sizeof header);
    std::memcpy(block + 32, body.data(), body.size());
    return block;
  }
  bool Transparent(const void* picture, uint32_t size) {
    const lm::PictureScan* scan = procs().ScanPicture(picture, size, 3);
    EXPECT_NE(scan, nullptr);
    int32_t found = -1;
    EXPECT_EQ(procs().ScanFoundTransparency(scan, &found), 0);
    return found != 0;
  }

  lm::host::Host host_;
};

TEST_F(PicturesTest, AFlattenedObjectIsAPictureOfItsBounds) {
  void* picture = Flatten(Group());
  ASSERT_NE(picture, nullptr);
  uint32_t words[3];
  std::memcpy(words, picture, sizeof words);
  EXPECT_EQ(words[1] + words[2], procs().GetBlockSize(picture));
  FixedRect bounds{}, frame{}, measured{};
  procs().GetObjectBounds(Group(), &bounds);
  ASSERT_EQ(procs().GetPictureFrame(picture, &frame), 0);
  EXPECT_EQ(std::memcmp(&frame, &bounds, sizeof frame), 0);
  ASSERT_EQ(procs().MeasurePicture(picture, &measured, 0), 0);
  EXPECT_EQ(std::memcmp(&measured, &bounds, sizeof measured), 0);
  // The body is the group as the document file writes it.
  const std::string body(static_cast<const char*>(picture) + 32, words[2]);
  EXPECT_NE(body.find("\"members\""), std::string::npos);
  EXPECT_FALSE(Transparent(picture, procs().GetBlockSize(picture)));
  procs().FreeMemBlock(picture);
}

// A dashed object made again in another document brings its dash and
// leaves the dashes of that document's own objects as they were.
TEST_F(PicturesTest, ADashedObjectMadeAgainElsewhereKeepsItsDashAndTheirs) {
  auto dashedRect = [&](lm::Fixed first) {
    const ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, object);
    const FixedRect frame{0, 0, 20 << 16, 40 << 16};
    procs().SetObjectFrame(object, &frame);
    lm::DashRecord dash{1 << 16, 2, {first, 2 << 16}};
    EXPECT_EQ(procs().SetObjectDash(object, &dash), 0);
    return object;
  };
  auto firstLength = [&](ObjectRef object) {
    lm::DashRecord dash{};
    return procs().GetObjectDash(object, &dash) == 0 && dash.count == 2 ? dash.lengths[0] >> 16 : -1;
  };
  const ObjectRef source = dashedRect(7 << 16);
  void* picture = Flatten(source);
  ASSERT_NE(picture, nullptr);
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const ObjectRef own = dashedRect(3 << 16);
  const ObjectRef made = procs().UnflattenObject(picture, nullptr);
  ASSERT_NE(made, lm::kNoObject);
  EXPECT_EQ(firstLength(made), 7);
  EXPECT_EQ(firstLength(own), 3);
  // Made again twice, the dash is kept once.
  const ObjectRef again = procs().UnflattenObject(picture, nullptr);
  EXPECT_EQ(firstLength(again), 7);
  EXPECT_EQ(documents().current()->dashes.size(), 2u);
  procs().FreeMemBlock(picture);
}

int16_t SkipPictures() { return 0; }

TEST_F(PicturesTest, APortThatHooksPicturesDecidesWhetherOneIsMeasured) {
  void* picture = Flatten(Group());
  lm::DrawPortProcs* port = procs().BeginPortHooks();
  port->PictureHook = &SkipPictures;
  FixedRect frame{1, 1, 1, 1};
  EXPECT_NE(procs().MeasurePicture(picture, &frame, 0), 0);
  EXPECT_EQ(frame.top | frame.left | frame.bottom | frame.right, 0);
  procs().RestoreDrawProcs();
  EXPECT_EQ(procs().MeasurePicture(picture, &frame, 0), 0);
  procs().FreeMemBlock(picture);
}

TEST_F(PicturesTest, WhatIsNoPictureIsRefused) {
  const char notOne[40] = "LMpc but on the stack";
  FixedRect frame{};
  EXPECT_NE(procs().GetPictureFrame(notOne, &frame), 0);
  EXPECT_EQ(procs().ScanPicture(notOne, sizeof notOne, 3), nullptr);
  void* shortBlock = procs().AllocMemBlock(8, 0);
  EXPECT_NE(procs().GetPictureFrame(shortBlock, &frame), 0);
  procs().FreeMemBlock(shortBlock);
  // A header that claims more body than the block holds.
  void* picture = PictureOf("{}");
  static_cast<uint32_t*>(picture)[2] = 1000;
  EXPECT_NE(procs().MeasurePicture(picture, &frame, 0), 0);
  procs().FreeMemBlock(picture);
}

TEST_F(PicturesTest, TheScanFindsATransparencyMaskInThePicture) {
  void* masked = PictureOf(R"({"object": {"kind": 55, "paint": {"image": {}, "mask": {"mode": 1}}}})");
  void* plain = PictureOf(R"({"object": {"kind": 55, "paint": {"image": {}}}})");
  EXPECT_TRUE(Transparent(masked, procs().GetBlockSize(masked)));
  EXPECT_FALSE(Transparent(plain, procs().GetBlockSize(plain)));
  // A scan stays good until the next one.
  const lm::PictureScan* first = procs().ScanPicture(masked, procs().GetBlockSize(masked), 3);
  procs().ScanPicture(plain, procs().GetBlockSize(plain), 3);
  int32_t found = 0;
  EXPECT_NE(procs().ScanFoundTransparency(first, &found), 0);
  procs().FreeMemBlock(masked);
  procs().FreeMemBlock(plain);
}

TEST_F(PicturesTest, AnObjectWithAMaskedMemberHasTransparency) {
  const ObjectRef group = Group();
  const ObjectRef member = documents().FindObject(group)->members[1];
  EXPECT_EQ(procs().ObjectHasTransparency(group), 0);
  lm::ImageDoc* mask = nullptr;
  ASSERT_EQ(host_.services().imageDoc->NewImageDoc(lm::kModeGray, 4, 4, &mask), 0);
  host_.images().SetObjectMask(member, mask);
  EXPECT_NE(procs().ObjectHasTransparency(member), 0);
  EXPECT_NE(procs().ObjectHasTransparency(group), 0);
  EXPECT_EQ(procs().ObjectHasTransparency(documents().FindObject(group)->members[0]), 0);
}

struct Walk {
  std::vector<ObjectRef> seen;
  size_t stopAfter = 0;
};
int32_t Visit(ObjectRef object, void* data) {
  auto& walk = *static_cast<Walk*>(data);
  walk.seen.push_back(object);
  return walk.seen.size() == walk.stopAfter ? 7 : 0;
}

TEST_F(PicturesTest, TheWalkReachesEveryObjectGroupsFirstAndStopsWhenAsked) {
  Walk all;
  EXPECT_EQ(procs().ForEachDocumentObject(&Visit, &all), 0);
  const ObjectRef group = Group();
  const auto at = std::find(all.seen.begin(), all.seen.end(), group);
  ASSERT_NE(at, all.seen.end());
  const std::vector<ObjectRef>& members = documents().FindObject(group)->members;
  ASSERT_LT(at + 2, all.seen.end());
  EXPECT_EQ(*(at + 1), members[0]);
  EXPECT_EQ(*(at + 2), members[1]);
  Walk some;
  some.stopAfter = 3;
  EXPECT_EQ(procs().ForEachDocumentObject(&Visit, &some), 7);
  EXPECT_EQ(some.seen.size(), 3u);
}

}  // namespace
