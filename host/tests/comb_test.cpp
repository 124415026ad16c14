// The host tool 'COMB': found by code, answering TM_COMBINE_PATHS with the
// union, the intersection and the separation of overlapping outlines,
// checked by the areas of the pieces it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "host/path_geometry.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"

namespace {

using lm::FixedPoint;
using lm::FixedRect;
using lm::MemBlock;

constexpr lm::Fixed F(double v) { return lm::Fixed(v * 65536.0); }

struct Reply {
  int32_t answer = 0;
  lm::PathCombineRequest request{};
  struct Result {
    double area = 0;
    size_t contours = 0;
    std::vector<MemBlock> texts;
  };
  std::vector<Result> results;
};

class CombTest : public testing::Test {
 protected:
  CombTest() {
    procs.NewDocumentOfKind(lm::kDocumentIllustration);
    comb = procs.FindToolByCode(lm::kCombineToolCode);
  }
  ~CombTest() override {
    for (MemBlock block : owned) procs.FreeMemBlock(block);
  }

  MemBlock Keep(MemBlock block) {
    owned.push_back(block);
    return block;
  }
  // The outline of a new rectangle or oval as a path block.
  MemBlock Outline(int32_t kind, FixedRect frame) {
    const lm::ObjectRef object = procs.NewObject();
    procs.MakeObjectOfKind(kind, object);
    procs.SetObjectFrame(object, &frame);
    return Keep(procs.ConvertObjectToPath(object, 1));
  }
  MemBlock Text(const char* text) {
    MemBlock block = Keep(procs.AllocMemBlock(uint32_t(std::strlen(text) + 1), 0x40));
    std::memcpy(block, text, std::strlen(text) + 1);
    return block;
  }
  MemBlock List(const std::vector<MemBlock>& refs) {
    MemBlock list = Keep(procs.AllocMemBlock(uint32_t(sizeof(MemBlock) * refs.size()), 0x40));
    std::copy(refs.begin(), refs.end(), static_cast<MemBlock*>(list));
    return list;
  }

  // Sends the request and reads the results back, freeing what came back
  // as a sender must.
  Reply Combine(int32_t operation, const std::vector<MemBlock>& paths, const std::vector<MemBlock>& texts) {
    Reply reply;
    reply.request.operation = operation;
    reply.request.count = int32_t(paths.size());
    reply.request.paths = List(paths);
    reply.request.texts = List(texts);
    reply.answer = procs.SendToolMessage(comb, 0, lm::TM_COMBINE_PATHS, &reply.request);
    const lm::PathCombineRequest& r = reply.request;
    for (int32_t i = 0; i < r.resultCount; ++i) {
      MemBlock pieces = static_cast<MemBlock*>(r.pieces)[i];
      MemBlock texts = static_cast<MemBlock*>(r.resultTexts)[i];
      Reply::Result result;
      result.contours = lm::RefListCount(pieces);
      double signedArea = 0;
      for (size_t k = 0; k < result.contours; ++k) {
        MemBlock path = lm::RefListEntries(pieces)[k];
        const FixedPoint* p = lm::PointBlockPoints(path);
        const int32_t n = lm::PointBlockCount(path);
        EXPECT_EQ(n % 4, 0);
        EXPECT_EQ(p[0], p[n - 1]);  // closed
        lm::host::Polyline polygon;
        for (int32_t j = 0; j < n; j += 4) polygon.push_back(lm::host::ToPathPoint(p[j]));
        signedArea += lm::host::SignedArea(polygon);
        procs.FreeMemBlock(path);
      }
      result.area = std::fabs(signedArea);
      const uintptr_t count = lm::RefListCount(texts);
      result.texts.assign(lm::RefListEntries(texts), lm::RefListEntries(texts) + count);
      procs.FreeMemBlock(pieces);
      procs.FreeMemBlock(texts);
      reply.results.push_back(result);
    }
    if (r.pieces) procs.FreeMemBlock(r.pieces);
    if (r.resultTexts) procs.FreeMemBlock(r.resultTexts);
    return reply;
  }

  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
  int16_t comb = -1;
  std::vector<MemBlock> owned;
};

TEST_F(CombTest, IsAHostToolFoundByCode) {
  ASSERT_GE(comb, 0);
  EXPECT_TRUE(host.tools().IsHostTool(comb));
  EXPECT_EQ(host.tools().Get(comb), nullptr);  // no module behind it
  EXPECT_EQ(procs.FindToolByCode(lm::FourCC("IMGQ")), -1);
  // Other messages are not its business.
  lm::PathCombineRequest request{};
  request.error = 77;
  EXPECT_EQ(procs.SendToolMessage(comb, 0, 0x0B000034, &request), 0);
  EXPECT_EQ(request.error, 77);
}

// Two overlapping shapes in every operation, by area. Separation gives the
// part only A covers (A minus B), the part only B covers, and their common
// part, whose texts name B (on top) first; the two one-sided parts together
// are the exclusive-or.
TEST_F(CombTest, CombinesOverlappingShapesInEveryOperation) {
  const double r = 50, d = 50;  // circles of radius 50, centres 50 apart
  const double circle = M_PI * r * r;
  const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
  struct Case {
    const char* name;
    int32_t kind;
    FixedRect a, b;
    double areaA, areaB, common;
    double tolerance;  // relative
  };
  const Case cases[] = {
      {"rectangles", lm::kObjectRect, {0, 0, F(100), F(100)}, {F(50), F(50), F(150), F(150)}, 10000, 10000, 2500, 1e-9},
      {"ovals", lm::kObjectOval, {0, 0, F(100), F(100)}, {0, F(50), F(100), F(150)}, circle, circle, lens, 3e-3},
      {"one inside the other",
       lm::kObjectRect,
       {0, 0, F(100), F(100)},
       {F(25), F(25), F(75), F(75)},
       10000,
       2500,
       2500,
       1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MemBlock a = Outline(c.kind, c.a), b = Outline(c.kind, c.b);
    const MemBlock textA = Text("a.html"), textB = Text("b.html");
    auto near = [&c](double got, double want) { EXPECT_NEAR(got, want, want * c.tolerance + 1e-6); };

    Reply u = Combine(lm::kCombineUnion, {a, b}, {textA, textB});
    EXPECT_EQ(u.answer, 0);
    EXPECT_EQ(u.request.error, 0);
    ASSERT_EQ(u.results.size(), 1u);
    near(u.results[0].area, c.areaA + c.areaB - c.common);
    EXPECT_EQ(u.results[0].texts, (std::vector<MemBlock>{textA, textB}));  // the very blocks

    Reply i = Combine(lm::kCombineIntersect, {a, b}, {nullptr, textB});
    ASSERT_EQ(i.results.size(), 1u);
    near(i.results[0].area, c.common);
    EXPECT_EQ(i.results[0].texts, (std::vector<MemBlock>{nullptr, textB}));

    Reply s = Combine(lm::kCombineSeparate, {a, b}, {textA, textB});
    EXPECT_EQ(s.request.error, 0);
    double onlyA = -1, onlyB = -1, both = -1;
    for (const Reply::Result& result : s.results) {
      if (result.texts == std::vector<MemBlock>{textA}) onlyA = result.area;
      if (result.texts == std::vector<MemBlock>{textB}) onlyB = result.area;
      if (result.texts == std::vector<MemBlock>{textB, textA}) both = result.area;
    }
    near(onlyA, c.areaA - c.common);  // the difference A - B
    near(both, c.common);
    if (c.areaB > c.common) {
      ASSERT_EQ(s.results.size(), 3u);
      near(onlyB, c.areaB - c.common);
      near(onlyA + onlyB, c.areaA + c.areaB - 2 * c.common);  // exclusive or
    } else {
      // B lies wholly inside A: A's own part is a ring, an outline and a hole.
      ASSERT_EQ(s.results.size(), 2u);
      for (const Reply::Result& result : s.results) {
        if (result.texts == std::vector<MemBlock>{textA}) {
          EXPECT_EQ(result.contours, 2u);
        }
      }
    }
  }
}

TEST_F(CombTest, ApartShapesHaveNoCommonPartAndThreeInputsSeparate) {
  const MemBlock a = Outline(lm::kObjectRect, {0, 0, F(10), F(10)});
  const MemBlock b = Outline(lm::kObjectRect, {0, F(20), F(10), F(30)});
  const MemBlock c = Outline(lm::kObjectRect, {0, F(5), F(10), F(25)});  // across both
  const MemBlock ta = Text("a"), tb = Text("b"), tc = Text("c");

  Reply i = Combine(lm::kCombineIntersect, {a, b}, {ta, tb});
  EXPECT_EQ(i.request.error, 0);
  EXPECT_TRUE(i.results.empty());

  Reply u = Combine(lm::kCombineUnion, {a, b}, {ta, tb});
  ASSERT_EQ(u.results.size(), 1u);
  EXPECT_EQ(u.results[0].contours, 2u);
  EXPECT_NEAR(u.results[0].area, 200, 1e-6);

  // a and b apart, c over both: a's left half, c's middle, b's right half,
  // and the two overlaps with c on top.
  Reply s = Combine(lm::kCombineSeparate, {a, b, c}, {ta, tb, tc});
  ASSERT_EQ(s.results.size(), 5u);
  double total = 0;
  for (const Reply::Result& r : s.results) {
    total += r.area;
    if (r.texts == std::vector<MemBlock>{tc, ta} || r.texts == std::vector<MemBlock>{tc, tb}) {
      EXPECT_NEAR(r.area, 50, 1e-6);
    }
    if (r.texts == std::vector<MemBlock>{tc}) {
      EXPECT_NEAR(r.area, 100, 1e-6);
    }
  }
  EXPECT_NEAR(total, 300, 1e-6);  // the pieces do not overlap
  // In the order of the inputs: those where a is on top, then b, then c.
  const std::vector<MemBlock> order = {ta, tb, tc};
  std::vector<long> tops;
  for (const Reply::Result& r : s.results)
    tops.push_back(std::find(order.begin(), order.end(), r.texts.front()) - order.begin());
  EXPECT_EQ(tops, (std::vector<long>{0, 1, 2, 2, 2}));
}

TEST_F(CombTest, BadRequestsAreRefused) {
  const MemBlock a = Outline(lm::kObjectRect, {0, 0, F(10), F(10)});

  // A record in a block too small to be a request is not touched.
  MemBlock small = Keep(procs.AllocMemBlock(16, 0x40));
  EXPECT_EQ(procs.SendToolMessage(comb, 0, lm::TM_COMBINE_PATHS, small), -1);
  EXPECT_EQ(procs.SendToolMessage(comb, 0, lm::TM_COMBINE_PATHS, nullptr), -1);

  EXPECT_EQ(Combine(7, {a, a}, {nullptr, nullptr}).request.error, lm::kCombineErrorBadRequest);

  // A count larger than the lists hold.
  Reply r;
  r.request.operation = lm::kCombineUnion;
  r.request.count = 3;
  r.request.paths = List({a, a});
  EXPECT_EQ(procs.SendToolMessage(comb, 0, lm::TM_COMBINE_PATHS, &r.request), 0);
  EXPECT_EQ(r.request.error, lm::kCombineErrorBadRequest);
  EXPECT_EQ(r.request.resultCount, 0);
  EXPECT_EQ(r.request.pieces, nullptr);

  // A path block whose count runs past its end, or that is not whole segments.
  MemBlock overrun = Keep(procs.AllocMemBlock(lm::PointBlockBytes(4), 0x40));
  *static_cast<lm::PointBlockHeader*>(overrun) = {0, 400};
  Reply bad = Combine(lm::kCombineUnion, {a, overrun}, {nullptr, nullptr});
  EXPECT_EQ(bad.request.error, lm::kCombineErrorBadPath);
  EXPECT_TRUE(bad.results.empty());
  MemBlock ragged = Keep(procs.AllocMemBlock(lm::PointBlockBytes(6), 0x40));
  *static_cast<lm::PointBlockHeader*>(ragged) = {0, 6};
  EXPECT_EQ(Combine(lm::kCombineSeparate, {ragged, a}, {nullptr, nullptr}).request.error, lm::kCombineErrorBadPath);
}

}  // namespace
