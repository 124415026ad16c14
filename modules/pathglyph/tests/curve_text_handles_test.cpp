// The handles of a selected curve text, pressed and dragged with the
// host's selection tool as the user does: the direction handle turns the
// text and turns it back, the offset handle stops at twice the tallest
// character, the start handle moves the text along its path; each is one
// undo step.
#include <cmath>
#include <optional>
#include <string>

#include "char_scale.h"
#include "curve_text_handles.h"
#include "curve_text_object.h"
#include "host/draw_recording.h"
#include "pathglyph_fixture.h"
#include "sdk/services/transform_service.h"

namespace lm::pathglyph::testing {
namespace {

class CurveTextHandlesTest : public PathglyphTest {
 protected:
  CurveTextHandlesTest() {
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
    EXPECT_EQ(Play(R"({"select": ["/pages/0/layers/0/objects/0"]})"), "");
  }
  const CurveTextHeader& Record() { return *CurveTextRecordOf(text_); }
  int32_t HandleAt(FixedPoint point) { return CurveTextHandleAt(ObjectPointRecord{text_, point}); }
  // A page point the handle answers for, searched near the text's anchor.
  std::optional<FixedPoint> PointOf(int32_t code) {
    const FixedPoint start{Record().anchorStart.v + Record().refOrigin.v,
                           Record().anchorStart.h + Record().refOrigin.h};
    for (int dv = -16; dv <= 16; ++dv) {
      for (int dh = -16; dh <= 16; ++dh) {
        const FixedPoint p{start.v + F(dv), start.h + F(dh)};
        if (HandleAt(p) == code) return p;
      }
    }
    return std::nullopt;
  }
  // The document point as a page point of the play script.
  std::string At(FixedPoint p) {
    host::Documents& documents = host_.host().documents();
    const FixedRect page = documents.FindPage(documents.current()->currentPage)->rect;
    return "[" + std::to_string((p.h - page.left) / 65536.0) + ", " + std::to_string((p.v - page.top) / 65536.0) + "]";
  }
  // The host's selection tool takes the press and hands the drag to the owner.
  std::string Drag(FixedPoint from, FixedPoint to) {
    host_.host().ui().mouse().Drag(from, to, 3).Play();
    return "";
  }
  std::string Click(FixedPoint at) {
    host_.host().ui().mouse().Click(at).Play();
    return "";
  }
  Fixed Tallest() {
    Fixed tallest = 0;
    CurveTextRecord* record = CurveTextRecordOf(text_);
    for (int32_t i = 0; i < record->numOfCharacters; ++i) tallest = std::max(tallest, CharTable(record)[i].height);
    return tallest;
  }

  ObjectRef text_ = -1;
};

TEST_F(CurveTextHandlesTest, EachHandleAnswersItsOwnCodeAndNothingElseAnswersAny) {
  for (const int32_t code : {kOffsetHandle, kStartHandle, kDirectionHandle}) {
    EXPECT_TRUE(PointOf(code).has_value()) << code;
  }
  const FixedPoint far{Record().anchorStart.v + Record().refOrigin.v + F(200),
                       Record().anchorStart.h + Record().refOrigin.h + F(200)};
  EXPECT_EQ(HandleAt(far), -1);
  EXPECT_EQ(CurveTextHandleAt(ObjectPointRecord{Object(1), far}), -1) << "the circle has no handles of ours";
  CurveTextRecordOf(text_)->anchorStart = {0x7FFFFFFF, 0x7FFFFFFF};
  for (int dv = -1000; dv <= 1000; dv += 7) EXPECT_EQ(HandleAt({F(dv), F(dv)}), -1) << "a text not laid out";
}

// A transformed text draws its handles where the transform takes them: the
// point is mapped back before the handle shapes are tried.
TEST_F(CurveTextHandlesTest, AHandleOfATransformedTextIsFoundWhereItIsDrawn) {
  const std::optional<FixedPoint> start = PointOf(kStartHandle);
  ASSERT_TRUE(start.has_value());
  const Matrix shifted{{1, 0, 0, 0, 1, 0, 80, 60, 1}};
  ASSERT_EQ(Services().transform->SetObjectTransform(text_, &shifted), 0);
  EXPECT_EQ(HandleAt({start->v + F(60), start->h + F(80)}), kStartHandle);
  EXPECT_NE(HandleAt(*start), kStartHandle);
}

TEST_F(CurveTextHandlesTest, TwoClicksOnTheDirectionHandleGiveTheStartBack) {
  ASSERT_EQ(Record().textAlign, kAlignRight);
  const Fixed length = Record().pathLength, text = Record().textLength, start = Record().offsetAlongPath;
  const int32_t reverse = Record().reverseDirection;
  const std::optional<FixedPoint> square = PointOf(kDirectionHandle);
  ASSERT_TRUE(square.has_value());
  ASSERT_EQ(Click(*square), "");
  EXPECT_NE(Record().reverseDirection, reverse);
  EXPECT_EQ(Record().offsetAlongPath, length + text - start);
  const std::optional<FixedPoint> again = PointOf(kDirectionHandle);
  ASSERT_TRUE(again.has_value()) << "the turned text has its handles too";
  ASSERT_EQ(Click(*again), "");
  EXPECT_EQ(Record().reverseDirection, reverse);
  EXPECT_NEAR(Record().offsetAlongPath, start, 4);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_NE(Record().reverseDirection, reverse) << "each click is one undo step";
}

TEST_F(CurveTextHandlesTest, TheOffsetHandleStopsAtTwiceTheTallestCharacter) {
  const std::optional<FixedPoint> triangle = PointOf(kOffsetHandle);
  ASSERT_TRUE(triangle.has_value());
  const Fixed before = Record().pathOffset, tallest = Tallest();
  ASSERT_GT(tallest, 0);
  // Away from the circle's centre, far past the limit.
  const FixedPoint centre{F(300), F(300)};
  const double dv = FixedToDouble(triangle->v - centre.v), dh = FixedToDouble(triangle->h - centre.h);
  const double norm = std::hypot(dv, dh);
  const FixedPoint away{triangle->v + DoubleToFixed(dv / norm * 500), triangle->h + DoubleToFixed(dh / norm * 500)};
  ASSERT_EQ(Drag(*triangle, away), "");
  EXPECT_NE(Record().pathOffset, before);
  EXPECT_LE(std::abs(Record().pathOffset), 2 * tallest + 2);
  EXPECT_GE(std::abs(Record().pathOffset), 2 * tallest - 2);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_EQ(Record().pathOffset, before);
}

TEST_F(CurveTextHandlesTest, ADragBackToItsStartChangesNothingButIsOneStep) {
  const std::optional<FixedPoint> triangle = PointOf(kStartHandle);
  ASSERT_TRUE(triangle.has_value());
  const Fixed along = Record().offsetAlongPath;
  ASSERT_EQ(Drag(*triangle, *triangle), "");
  EXPECT_NEAR(Record().offsetAlongPath, along, 4);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "") << "the drag left an undo step";
}

TEST_F(CurveTextHandlesTest, TheStartHandleMovesTheTextAlongItsPath) {
  const std::optional<FixedPoint> triangle = PointOf(kStartHandle);
  ASSERT_TRUE(triangle.has_value());
  const Fixed along = Record().offsetAlongPath;
  const FixedPoint first = CharTable(CurveTextRecordOf(text_))[0].theLoc;
  const FixedPoint further{triangle->v + F(30), triangle->h + F(30)};
  ASSERT_EQ(Drag(*triangle, further), "");
  EXPECT_NE(Record().offsetAlongPath, along);
  const FixedPoint moved = CharTable(CurveTextRecordOf(text_))[0].theLoc;
  EXPECT_TRUE(moved.v != first.v || moved.h != first.h) << "the characters were laid out at the new start";
}

TEST_F(CurveTextHandlesTest, TheThreeHandlesAreDrawnInInvertingRedWhereTheyAreHit) {
  host::RecordingPort port;
  ASSERT_EQ(DrawCurveTextHandles(ObjectHandlesRecord{text_, text_, 1}), 1);
  const std::vector<host::DrawCall> polygons = port.Of("DrawPolygon");
  ASSERT_EQ(polygons.size(), 3u);
  std::optional<int32_t> mode;
  for (const host::DrawCall& call : port.calls()) {
    if (call.proc == "SetPenMode" && !mode) mode = call.flags;
    if (call.proc == "DrawPolygon") break;
  }
  EXPECT_EQ(mode, kPenXor) << "the mode inverts before the first handle";
  // The square, then the two triangles; the middle of each answers its code.
  const int32_t codes[] = {kDirectionHandle, kOffsetHandle, kStartHandle};
  for (size_t i = 0; i < 3; ++i) {
    const std::vector<DoublePoint>& points = polygons[i].points;
    ASSERT_EQ(points.size(), i == 0 ? 4u : 3u);
    double v = 0, h = 0;
    for (const DoublePoint& p : points) v += p.v / double(points.size()), h += p.h / double(points.size());
    EXPECT_EQ(HandleAt({DoubleToFixed(v), DoubleToFixed(h)}), codes[i]) << i;
  }
  EXPECT_EQ(DrawCurveTextHandles(ObjectHandlesRecord{Object(1), Object(1), 1}), 0) << "the circle is not ours";
}

// The frame's corners answer 200 + the host's handle number; dragging the
// bottom-right corner past the top-left stops 5 points short of it, and the
// styles and characters are rescaled by the frame's change, one undo step.
TEST_F(CurveTextHandlesTest, AFrameCornerRescalesTheTextAndStopsShortOfTheOppositeCorner) {
  FixedRect before{};
  ASSERT_EQ(Host().GetObjectBounds(text_, &before), 0);
  EXPECT_EQ(HandleAt({before.top, before.left}), 200);
  EXPECT_EQ(HandleAt({before.bottom, before.right}), 202);
  EXPECT_EQ(HandleAt({before.top, before.left + (before.right - before.left) / 2}), 210);
  const Fixed firstLength = CharTable(CurveTextRecordOf(text_))[0].charLen;
  ASSERT_EQ(Drag({before.bottom, before.right}, {before.top - F(100), before.left - F(100)}), "");
  const CharScale scale = CharScaleOf(StyleTable(CurveTextRecordOf(text_))[0]);
  const double width = FixedToDouble(before.right - before.left), height = FixedToDouble(before.bottom - before.top);
  EXPECT_NEAR(scale.h, 5.0 / width, 0.01 * 5.0 / width);
  EXPECT_NEAR(scale.v, 5.0 / height, 0.01 * 5.0 / height);
  EXPECT_NEAR(FixedToDouble(CharTable(CurveTextRecordOf(text_))[0].charLen), FixedToDouble(firstLength) * 5.0 / width,
              0.02 * FixedToDouble(firstLength));
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_TRUE(CharScaleOf(StyleTable(CurveTextRecordOf(text_))[0]).IsOne());
  EXPECT_EQ(CharTable(CurveTextRecordOf(text_))[0].charLen, firstLength);
}

TEST(PathSelfCrossingsTest, CountsEachCrossingOnce) {
  const FixedPoint square[] = {{0, 0}, {0, F(10)}, {F(10), F(10)}, {F(10), 0}, {0, 0}};
  EXPECT_EQ(PathSelfCrossings(square, 5), 0);
  const FixedPoint bow[] = {{0, 0}, {0, F(10)}, {F(10), 0}, {F(10), F(10)}, {0, 0}};
  EXPECT_EQ(PathSelfCrossings(bow, 5), 1);
  const FixedPoint zigzag[] = {{0, 0}, {F(10), F(10)}, {F(10), 0}, {0, F(10)}, {0, F(5)}};
  EXPECT_EQ(PathSelfCrossings(zigzag, 5), 1);
}

}  // namespace
}  // namespace lm::pathglyph::testing
