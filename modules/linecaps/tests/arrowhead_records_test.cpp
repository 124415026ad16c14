// Arrowhead records: made from a dropped object, mirrored onto the other
// end, paired for a drag out, and refused when a stroke's record is damaged.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../arrowheads.h"
#include "../edit_box.h"
#include "host/documents.h"
#include "linecaps_fixture.h"
#include "sdk/byte_order.h"

namespace linecaps_test {
namespace {

using namespace lm::linecaps;

class ArrowheadRecordsTest : public LinecapsTest {};

TEST_F(ArrowheadRecordsTest, DroppedObjectIsCentredOnThePathEndInEitherWell) {
  struct Case {
    int32_t well;
  } cases[] = {{kEndWell}, {kStartWell}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.well);
    SelectWell(*state_, c.well);
    const lm::ObjectRef box = Rect(100, 100, 40, 30);
    ASSERT_TRUE(MakeArrowheadFromObject(box, SelectedRecord(*state_)));
    lm::MemBlock record = SelectedRecord(*state_);
    const ArrowheadPicture header = LoadArrowheadPicture(record);
    EXPECT_EQ(header.pictureSize, lm::Host().GetBlockSize(state_->currentPicture));
    EXPECT_EQ(StoredArrowheadSize(record), kArrowheadHeaderSize + header.pictureSize);
    EXPECT_EQ(lm::Host().GetBlockSize(record), kArrowheadHeaderSize + header.pictureSize + kArrowheadSlack);
    // The picture's near corner half its size before and above the end.
    EXPECT_NEAR(Points(header.alongOffset), -20, 0.01);
    EXPECT_NEAR(Points(header.acrossOffset), -15, 0.01);
    EXPECT_NEAR(Points(header.axisOffset), 0, 0.01);
    // Fitted to a quarter of the box's width.
    EXPECT_NEAR(Points(state_->magnification), kEditBoxWidth / 4.0 / 40, 0.001);
  }
}

TEST_F(ArrowheadRecordsTest, MirroringFlipsThePictureAndMeasuresFromTheOtherEdge) {
  // A right triangle 40 wide and 30 high, its right angle at the top left.
  const lm::ObjectRef triangle = Polygon({{100, 100}, {140, 100}, {100, 130}});
  SelectWell(*state_, kEndWell);
  ASSERT_TRUE(MakeArrowheadFromObject(triangle, state_->endArrowhead));
  const std::vector<uint8_t> endPicture = PictureOf(state_->endArrowhead);
  ASSERT_NEAR(Points(LoadArrowheadPicture(state_->endArrowhead).acrossOffset), -15, 0.01);
  MirrorArrowhead();
  ASSERT_NE(state_->startArrowhead, nullptr);
  const ArrowheadPicture start = LoadArrowheadPicture(state_->startArrowhead);
  EXPECT_NEAR(Points(start.acrossOffset), -15, 0.01);  // -15 - 15 + 15
  EXPECT_EQ(start.alongOffset, LoadArrowheadPicture(state_->endArrowhead).alongOffset);
  const std::vector<uint8_t> flipped = Edited(endPicture, [](lm::MemBlock p) { lm::Host().FlipPictureVertical(p); });
  EXPECT_NE(flipped, endPicture);
  EXPECT_EQ(PictureOf(state_->startArrowhead), flipped);

  // An across offset off the centre lands as far on the other side.
  ArrowheadPicture end = LoadArrowheadPicture(state_->endArrowhead);
  end.acrossOffset = Pt(-5);
  StoreArrowheadPicture(state_->endArrowhead, end);
  MirrorArrowhead();
  EXPECT_NEAR(Points(LoadArrowheadPicture(state_->startArrowhead).acrossOffset), -25, 0.01);
}

TEST_F(ArrowheadRecordsTest, DragOutFillsTheEmptyStartWithTheMirroredEnd) {
  const lm::ObjectRef triangle = Polygon({{100, 100}, {140, 100}, {100, 130}});
  SelectWell(*state_, kEndWell);
  ASSERT_TRUE(MakeArrowheadFromObject(triangle, state_->endArrowhead));
  const std::vector<uint8_t> end = BlockBytes(state_->endArrowhead);
  lm::ArrowheadPairRecord pair{};
  ASSERT_TRUE(MakeArrowPairDragData(pair));
  EXPECT_EQ(pair.first, 3);
  EXPECT_EQ(pair.second, 3);
  EXPECT_EQ(pair.block, nullptr);
  EXPECT_EQ(pair.end, state_->endArrowhead);
  EXPECT_EQ(BlockBytes(pair.end), end);
  ASSERT_NE(pair.start, nullptr);
  const std::vector<uint8_t> mirrored =
      Edited(PictureOf(state_->endArrowhead), [](lm::MemBlock p) { lm::Host().FlipPictureVertical(p); });
  EXPECT_EQ(PictureOf(pair.start), mirrored);
  EXPECT_EQ((state_->selectedWell & 0xFF), kEndWell);

  FreeBlock(state_->startArrowhead);
  FreeBlock(state_->endArrowhead);
  EXPECT_FALSE(MakeArrowPairDragData(pair));
}

// A dropped group becomes one picture whose bytes grow by the same amount
// with each member, made in bounded time.
TEST_F(ArrowheadRecordsTest, AGroupOfTenThousandObjectsMakesOnePicture) {
  // Rows of at most 100 boxes, each row a group inside the group (the
  // host's bounds are brought up to date with each member).
  auto newGroup = [] {
    const lm::ObjectRef group = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectGroup, group);
    return group;
  };
  auto groupOf = [&](int32_t count) {
    lm::host::Documents& documents = host_.host().documents();
    const lm::ObjectRef group = newGroup();
    for (int32_t first = 0; first < count; first += 100) {
      const lm::ObjectRef row = newGroup();
      for (int32_t i = first; i < std::min(count, first + 100); ++i) {
        const lm::ObjectRef box = lm::Host().NewObject();
        lm::Host().MakeObjectOfKind(lm::kObjectRect, box);
        const lm::FixedRect frame{Pt(i / 100), Pt(i % 100), Pt(i / 100 + 1), Pt(i % 100 + 1)};
        lm::Host().SetObjectFrame(box, &frame);
        lm::Host().SetObjectFillInk(box, lm::Host().GetProcessInk(3));
        documents.InsertMember(row, box, SIZE_MAX);
      }
      documents.InsertMember(group, row, SIZE_MAX);
    }
    return Place(group);
  };
  std::vector<uint32_t> sizes;
  for (int32_t count : {10, 20, 10000}) {
    const lm::ObjectRef group = groupOf(count);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(MakeArrowheadFromObject(group, state_->endArrowhead));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 20.0);
    const uint32_t size = LoadArrowheadPicture(state_->endArrowhead).pictureSize;
    EXPECT_EQ(size, lm::Host().GetBlockSize(state_->currentPicture));
    EXPECT_EQ(lm::Host().GetBlockSize(state_->endArrowhead), kArrowheadHeaderSize + size + kArrowheadSlack);
    sizes.push_back(size);
  }
  EXPECT_EQ(sizes[2] - sizes[1], (10000 - 20) / 10 * (sizes[1] - sizes[0]));
  EXPECT_LE(sizes[2], 10000u * (8 + 5 * 8));
}

TEST_F(ArrowheadRecordsTest, DamagedRecordsLeaveTheWellEmpty) {
  struct Case {
    const char* what;
    uint32_t blockSize;
    uint32_t sizeField;
    int32_t shapeCount;  // points in the one shape behind the header
    bool sound;
  } cases[] = {
      {"size field 2^31 in a 24-byte block", 24, 0x80000000u, 0, false},
      {"size field past the block", 24 + 24, 40, 2, false},
      {"a shape of one point", 24 + 16, 16, 1, false},
      {"a picture the host frames", 24 + 24, 24, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm::MemBlock record = lm::Host().AllocMemBlock(c.blockSize, 2);
    std::memset(record, 0, c.blockSize);
    ArrowheadPicture header{};
    header.pictureSize = c.sizeField;
    StoreArrowheadPicture(record, header);
    if (c.blockSize > 24) {
      auto* shape = static_cast<uint8_t*>(record) + 24;
      lm::StoreLE32(shape, 2);  // filled
      lm::StoreLE32(shape + 4, uint32_t(c.shapeCount));
      if (c.blockSize >= 24 + 24) lm::StoreLE32(shape + 16, uint32_t(Pt(10)));
    }
    EXPECT_EQ(TakeArrowheadRecord(record, state_->endArrowhead), c.sound);
    EXPECT_EQ(state_->endArrowhead != nullptr, c.sound);
  }
}

}  // namespace
}  // namespace linecaps_test
