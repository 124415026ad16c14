// The edit mode under the pointer: the cursor tells a handle from the
// outline and the rest, and rectangles go back through an object's matrix.
#include <gtest/gtest.h>

#include "../envelope_edit.h"
#include "envelope_fixture.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/matrix_points.h"
#include "sdk/procs/pointer_types.h"

namespace lm::envelope {
namespace {

using EnvelopePointer = EnvelopeTest;

TEST_F(EnvelopePointer, TheCursorShowsAHandleTheOutlineOrNothing) {
  SelectedRect(kBox);
  Perform(kEnvelopeWarp, 1, 1, 1);
  host::Ui& ui = host_.host().ui();
  ASSERT_TRUE(ui.IsHookActive());
  // The 1 x 1 Warp outline: a cubic a side, its controls at the thirds.
  struct Case {
    FixedPoint at;
    int32_t cursor;
  };
  const Case cases[] = {{{F(0), F(0)}, 6},     {{F(2), F(41)}, 6},  {{F(0), F(60)}, 13},
                        {{F(45), F(122)}, 13}, {{F(45), F(60)}, 1}, {{F(200), F(300)}, 1}};
  for (const Case& c : cases) {
    ToolMouseEvent event{};
    event.point = c.at;
    EXPECT_EQ(ui.SendHookEvent(TM_HOOK_SET_CURSOR, &event), 1);
    EXPECT_EQ(ui.status().cursor(), c.cursor) << FixedToDouble(c.at.v) << ", " << FixedToDouble(c.at.h);
  }
}

TEST(InverseTransformedRect, GoesBackThroughTheMatrix) {
  const FixedRect rect{F(20), F(40), F(60), F(80)};
  EXPECT_EQ(InverseTransformedRectBounds(rect, kIdentityMatrix), rect);
  // x' = 2x + 10, y' = 2y + 20.
  EXPECT_EQ(InverseTransformedRectBounds(rect, Matrix{{2, 0, 0, 0, 2, 0, 10, 20, 1}}),
            (FixedRect{F(0), F(15), F(20), F(35)}));
  // A quarter turn: x' = -y, y' = x.
  EXPECT_EQ(InverseTransformedRectBounds(FixedRect{F(0), F(-10), F(5), F(0)}, Matrix{{0, 1, 0, -1, 0, 0, 0, 0, 1}}),
            (FixedRect{F(0), F(0), F(10), F(5)}));
  const Matrix singular{{1, 2, 0, 2, 4, 0, 0, 0, 1}};
  EXPECT_EQ(InverseTransformedRectBounds(rect, singular), rect);
  FixedPoint p{F(7), F(-3)};
  const Matrix turn{{0, 1, 0, -1, 0, 0, 5, 6, 1}};
  EXPECT_EQ(UntransformFixedPoint(TransformFixedPoint(p, turn), turn), p);
}

}  // namespace
}  // namespace lm::envelope
