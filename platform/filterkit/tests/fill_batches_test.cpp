// Which pattern fills the Illustrator file paints as one: fills of one
// pattern at one phase join when nothing painted between them comes near,
// and stay apart whenever moving one back could change what is seen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fill_batches.h"

namespace filterkit::detail {
namespace {

const auto kTile = std::make_shared<const ScenePattern>(ScenePattern{2, 2, std::vector<uint8_t>(12, 200)});
const auto kOtherTile = std::make_shared<const ScenePattern>(ScenePattern{2, 2, std::vector<uint8_t>(12, 90)});

std::vector<PathOp> Polyline(std::vector<std::pair<double, double>> points, bool closed) {
  std::vector<PathOp> ops;
  for (size_t i = 0; i < points.size(); ++i)
    ops.push_back({i == 0 ? PathOp::kMove : PathOp::kLine, {points[i].first}, {points[i].second}});
  if (closed) ops.push_back({PathOp::kClose, {}, {}});
  return ops;
}

// A 12-point square at (x, y), stroked 1 point wide, filled with `tile`
// repeated every 20 points from its top left corner.
SceneItem Textured(double x, double y, std::shared_ptr<const ScenePattern> tile = kTile) {
  SceneItem item;
  item.ops = Polyline({{x, y}, {x + 12, y}, {x + 12, y + 12}, {x, y + 12}}, true);
  item.fill = item.stroke = true;
  item.width = 1;
  item.pattern = tile;
  item.patternWidth = item.patternHeight = 20;
  item.patternX = x, item.patternY = y;
  return item;
}

SceneItem Stroked(std::vector<std::pair<double, double>> points, double width) {
  SceneItem item;
  item.ops = Polyline(std::move(points), false);
  item.stroke = true;
  item.width = width;
  return item;
}

SceneItem OfKind(SceneItem::Kind kind) {
  SceneItem item;
  item.kind = kind;
  item.ops = Polyline({{0, 0}, {600, 0}, {600, 700}}, true);
  return item;
}

TEST(FillBatches, PatternFillsJoinOnlyWhereNothingBetweenComesNear) {
  struct Case {
    const char* name;
    std::vector<SceneItem> items;
    std::vector<std::vector<size_t>> members;
  };
  SceneItem overlapping = Textured(25, 25);
  overlapping.patternX = overlapping.patternY = 20;
  SceneItem otherColour = Textured(140, 20);
  otherColour.fillColour = {255, 0, 0};
  const Case cases[] = {
      // Squares 40 points apart share a phase; the one 16 points on does not.
      {"one phase", {Textured(20, 20), Textured(36, 20), Textured(60, 20)}, {{0, 2}, {1}, {}}},
      {"one phase down the page", {Textured(20, 20), Textured(20, 40), Textured(20, 60)}, {{0, 1, 2}, {}, {}}},
      {"another tile", {Textured(20, 20), Textured(60, 20, kOtherTile)}, {{0}, {1}}},
      {"another stand-in colour", {Textured(20, 20), otherColour}, {{0}, {1}}},
      // The later square overlaps the earlier: one even-odd path would cut a hole.
      {"overlapping", {Textured(20, 20), overlapping}, {{0}, {1}}},
      // A line drawn between them passes near the later square's fill.
      {"a line between comes near",
       {Textured(20, 20), Stroked({{30, 60}, {100, 60}}, 4), Textured(60, 60)},
       {{0}, {}, {2}}},
      {"a line between stays away",
       {Textured(20, 20), Stroked({{30, 52}, {100, 52}}, 4), Textured(60, 60)},
       {{0, 2}, {}, {}}},
      // A corner of 20 degrees, 2 points wide: its miter reaches 5.76 points
      // past the corner, into the square, though the line's points stay 5
      // points away from it. Sharper than the miter limit, the corner is cut.
      {"a miter between reaches it",
       {Textured(20, 20), Stroked({{25.46, 60.79}, {55, 66}, {25.46, 71.21}}, 2), Textured(60, 60)},
       {{0}, {}, {2}}},
      {"a bevelled corner between stays away",
       {Textured(20, 20), Stroked({{25, 65}, {55, 66}, {25, 67}}, 2), Textured(60, 60)},
       {{0, 2}, {}, {}}},
      {"a text between", {Textured(20, 20), OfKind(SceneItem::kText), Textured(60, 20)}, {{0}, {}, {2}}},
      {"a clip between", {Textured(20, 20), OfKind(SceneItem::kClipBegin), Textured(60, 20)}, {{0}, {}, {2}}},
      {"a page-wide fill between",
       {Textured(20, 20),
        [] {
          SceneItem page = OfKind(SceneItem::kPath);
          page.fill = true;
          return page;
        }(),
        Textured(60, 20)},
       {{0}, {}, {2}}},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.items = c.items;
    EXPECT_EQ(PlanPatternFills(scene).members, c.members) << c.name;
  }
}

}  // namespace
}  // namespace filterkit::detail
