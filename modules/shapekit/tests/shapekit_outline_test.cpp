// The templates, the outline generators and the object data, through the
// engine: what a template makes, how its outline is mirrored or built, and
// how the stored data reads, swaps and refuses damage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../easy_shape_data.h"
#include "../outline_generators.h"
#include "../template_registry.h"
#include "sdk/byte_order.h"

namespace lm::shapekit {
namespace {

// A template resource made word by word: header, then chunks.
class TemplateWords {
 public:
  TemplateWords(uint32_t index, uint32_t chunks) : words_{0, index, 28100, 28300, 28400, chunks} {}
  TemplateWords& Chunk(const char (&tag)[5], std::vector<uint32_t> data) {
    words_.insert(words_.end(), {FourCC(tag), 0, uint32_t(4 * data.size())});
    words_.insert(words_.end(), data.begin(), data.end());
    return *this;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes(4 * words_.size());
    for (size_t i = 0; i < words_.size(); ++i) StoreLE32(bytes.data() + 4 * i, words_[i]);
    return bytes;
  }
  std::vector<uint32_t>& words() { return words_; }

 private:
  std::vector<uint32_t> words_;
};

constexpr uint32_t kOne = 65536;

// A square subpath of four straight segments (16 points) and a line (4).
std::vector<uint32_t> SquareAndLine() {
  std::vector<uint32_t> q{1, 16};
  const uint32_t corners[5][2] = {{0, 0}, {0, kOne}, {kOne, kOne}, {kOne, 0}, {0, 0}};
  for (int s = 0; s < 4; ++s) {
    for (int k = 0; k < 4; ++k) {
      const auto& c = corners[s + (k >= 2 ? 1 : 0)];
      q.insert(q.end(), {c[0], c[1]});
    }
  }
  q.insert(q.end(), {0, 4, kOne / 4, kOne / 2, kOne / 4, kOne / 2, kOne / 2, kOne / 2, kOne / 2, kOne / 2});
  return q;
}

TemplateChunks ChunksOf(const std::vector<uint8_t>& bytes) {
  auto span = std::span(bytes).subspan(24);
  return *TemplateChunks::Read(span, LoadLE32(bytes.data() + 20));
}

TEST(EasyShapeTemplates, IndexPastTheLastOrAnUnknownKindMakesNoTool) {
  struct Case {
    uint32_t index, kind;
    bool tool;
  };
  for (const Case& c : {Case{255, 3, true}, Case{256, 3, false}, Case{1, 8, false}, Case{1, 0, false}}) {
    const std::vector<uint8_t> bytes =
        TemplateWords(c.index, 2).Chunk("kind", {c.kind}).Chunk("BPts", SquareAndLine()).Bytes();
    const TemplateReading reading = ReadTemplateResource(bytes);
    EXPECT_EQ(reading.entry.has_value(), c.tool) << c.index << " " << c.kind;
    EXPECT_FALSE(reading.damaged);
  }
}

TEST(EasyShapeTemplates, DamagedTemplatesAreRefusedWithoutReadingPastTheirEnd) {
  TemplateWords past(1, 2);
  past.Chunk("kind", {3}).Chunk("BPts", SquareAndLine());
  std::vector<uint8_t> longChunk = past.Bytes();
  StoreLE32(longChunk.data() + 24 + 12 + 4 + 8, 4 * uint32_t(SquareAndLine().size()) + 4);  // runs past the end
  std::vector<uint8_t> moreChunks = TemplateWords(1, 3).Chunk("kind", {3}).Chunk("BPts", SquareAndLine()).Bytes();
  std::vector<uint32_t> badCount = SquareAndLine();
  badCount[1] = 13;  // not a whole number of segments
  std::vector<uint8_t> notSegments = TemplateWords(1, 2).Chunk("kind", {3}).Chunk("BPts", badCount).Bytes();
  std::vector<uint8_t> noSuchText =
      TemplateWords(1, 3).Chunk("kind", {5}).Chunk("TxtP", {3}).Chunk("BPts", SquareAndLine()).Bytes();
  std::vector<uint8_t> noSuchShade =
      TemplateWords(1, 3).Chunk("kind", {4}).Chunk("ShdP", {1, 7}).Chunk("BPts", SquareAndLine()).Bytes();
  std::vector<uint8_t> noOutline = TemplateWords(1, 1).Chunk("kind", {3}).Bytes();
  for (const auto& bytes : {longChunk, moreChunks, notSegments, noSuchText, noSuchShade, noOutline}) {
    const TemplateReading reading = ReadTemplateResource(bytes);
    EXPECT_FALSE(reading.entry.has_value());
    EXPECT_TRUE(reading.damaged);
  }
}

TEST(EasyShapeOutlines, TopBottomSymmetryMirrorsTheTemplateIntoTheBottomHalf) {
  const std::vector<uint8_t> bytes =
      TemplateWords(1, 3).Chunk("kind", {3}).Chunk("Symm", {1}).Chunk("BPts", SquareAndLine()).Bytes();
  const std::optional<GeneratedOutline> out = GenerateTemplatePath(ChunksOf(bytes));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->path.subpathCount, 4);
  const std::vector<ShapePoint>& r = out->path.records;
  ASSERT_EQ(r.size(), 2u * (1 + 16 + 1 + 4));
  const size_t headers[4] = {0, 17, 22, 39};
  const double numbers[4] = {3, 2, 1, 0}, counts[4] = {16, 4, 16, 4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r[headers[i]], (ShapePoint{numbers[i], counts[i]})) << i;
  // The square's corner (1, 1) is the top half's (0.5, 1) and, mirrored, the
  // bottom half's (0.5, 1); its (0, 0) becomes (0, 0) and (1, 0).
  EXPECT_EQ(r[1], (ShapePoint{0, 0}));
  EXPECT_EQ(r[23], (ShapePoint{1, 0}));
  EXPECT_EQ(r[9], (ShapePoint{0.5, 1}));
  EXPECT_EQ(r[31], (ShapePoint{0.5, 1}));
  // The line at (0.25, 0.5) lies at 0.125 above and 0.875 below.
  EXPECT_EQ(r[18], (ShapePoint{0.125, 0.5}));
  EXPECT_EQ(r[40], (ShapePoint{0.875, 0.5}));
}

TEST(EasyShapeOutlines, ARightBlockArrowIsOneSubpathOfSevenStraightSegments) {
  const std::vector<uint8_t> bytes = TemplateWords(1, 2).Chunk("kind", {1}).Chunk("Dirc", {4}).Bytes();
  const std::optional<GeneratedOutline> out = GenerateBlockArrowPath(ChunksOf(bytes));
  ASSERT_TRUE(out);
  const std::vector<ShapePoint>& r = out->path.records;
  ASSERT_EQ(r.size(), 29u);
  EXPECT_EQ(r[0], (ShapePoint{0, 28}));
  for (size_t i : {1, 2, 27, 28}) EXPECT_EQ(r[i], (ShapePoint{0.25, 0})) << i;
  // The tip at the middle of the right edge.
  EXPECT_EQ(r[14], (ShapePoint{0.5, 1}));
}

TEST(EasyShapeOutlines, AFourWayArrowStartingDownRunsDownLeftUpRight) {
  const std::vector<uint8_t> bytes =
      TemplateWords(1, 3).Chunk("kind", {1}).Chunk("Dirc", {1}).Chunk("Symm", {17}).Bytes();
  const std::optional<GeneratedOutline> out = GenerateBlockArrowPath(ChunksOf(bytes));
  ASSERT_TRUE(out);
  const std::vector<ShapePoint>& r = out->path.records;
  ASSERT_EQ(r.size(), 113u);
  EXPECT_EQ(r[0], (ShapePoint{0, 112}));
  // Each arm's tip (its fourth vertex): the bottom, left, top and right edges.
  const ShapePoint tips[4] = {{1, 0.5}, {0.5, 0}, {0, 0.5}, {0.5, 1}};
  for (int arm = 0; arm < 4; ++arm) {
    const ShapePoint& tip = r[1 + 28 * arm + 2 + 4 * 2];
    EXPECT_NEAR(tip.v, tips[arm].v, 1e-12) << arm;
    EXPECT_NEAR(tip.h, tips[arm].h, 1e-12) << arm;
  }
  // The last arm closes back to the first arm's start.
  EXPECT_EQ(r[112], r[1]);
}

TEST(EasyShapeData, DataOfTheOtherByteOrderReadsBackToTheSameOutline) {
  const std::vector<uint8_t> bytes =
      TemplateWords(1, 3).Chunk("kind", {5}).Chunk("TxtP", {1}).Chunk("BPts", SquareAndLine()).Bytes();
  const TemplateReading reading = ReadTemplateResource(bytes);
  ASSERT_TRUE(reading.entry);
  const EasyTemplate& t = reading.entry->shapeTemplate;
  const std::optional<GeneratedOutline> out = GenerateTemplatePath(t.Chunks());
  ASSERT_TRUE(out);
  const std::vector<uint8_t> data = BuildEasyShapeData(out->path, t);
  // The other byte order: every double and word reversed in place.
  std::vector<uint8_t> other = data;
  const size_t records = out->path.records.size() + 1;
  for (size_t i = 0; i < 2 * records; ++i) std::reverse(other.begin() + long(8 * i), other.begin() + long(8 * i + 8));
  for (size_t i = 16 * records; i + 4 <= other.size(); i += 4)
    std::reverse(other.begin() + long(i), other.begin() + long(i + 4));
  ASSERT_NE(other, data);
  ASSERT_TRUE(SwapEasyShapeData(other));
  EXPECT_EQ(other, data);
  const std::optional<EasyShape> shape = ParseEasyShapeData(other);
  ASSERT_TRUE(shape);
  ASSERT_EQ(shape->subpaths.size(), 2u);
  EXPECT_EQ(shape->subpaths[0].number, 2);
  EXPECT_EQ(shape->subpaths[1].points[0], (ShapePoint{0.25, 0.5}));
  EXPECT_EQ(shape->TextArea(), 1);
  EXPECT_EQ(shape->shapeTemplate.shapeType, 0x5501u);
}

TEST(EasyShapeData, CountsThatDoNotFitTheBlockAreRefused) {
  const std::vector<uint8_t> bytes = TemplateWords(1, 2).Chunk("kind", {3}).Chunk("BPts", SquareAndLine()).Bytes();
  const EasyTemplate t = ReadTemplateResource(bytes).entry->shapeTemplate;
  const std::vector<uint8_t> good = BuildEasyShapeData(GenerateTemplatePath(t.Chunks())->path, t);
  ASSERT_TRUE(ParseEasyShapeData(good));
  const auto withDouble = [&good](size_t at, double value) {
    std::vector<uint8_t> bad = good;
    StoreLE64(bad.data() + at, std::bit_cast<uint64_t>(value));
    return bad;
  };
  std::vector<uint8_t> chunkPast = good;
  StoreLE32(chunkPast.data() + 16 * (1 + 22) + 16 + 8, 1000);
  for (const auto& bad :
       {withDouble(0, 3), withDouble(8, 21), withDouble(8, 2147483648.0), withDouble(24, 2147483648.0),
        withDouble(24, 15), withDouble(0, NAN), chunkPast, std::vector<uint8_t>(good.begin(), good.end() - 4)}) {
    EXPECT_FALSE(ParseEasyShapeData(bad));
    std::vector<uint8_t> copy = bad;
    SwapEasyShapeData(copy);  // stays within the block
  }
}

}  // namespace
}  // namespace lm::shapekit
