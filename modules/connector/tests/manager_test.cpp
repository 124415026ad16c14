// The Smart Line manager, opened by TM_EDIT_OBJECT and answered by a
// scripted user: kinds changed (ties made again when rigidity changes),
// lengths and angles entered, cancelled and undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../smart_line_manager.h"
#include "connector_fixture.h"
#include "host/ui_script.h"

namespace lm::connector {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

class ManagerTest : public ConnectorTest {
 protected:
  host::UserScript& script() { return host_.host().ui().script(); }
  int32_t Edit(ObjectRef line) {
    EditObjectRecord record{};
    record.object = line;
    return host_.host().tools().Send(tool_, TM_EDIT_OBJECT, &record);
  }
};

TEST_F(ManagerTest, AnglesShowTurnedByAQuarterOrCountedTheOtherWay) {
  EXPECT_EQ(ShownAngle(270 * kDegree, false), 0);
  EXPECT_EQ(ShownAngle(270 * kDegree, true), 90);
  EXPECT_EQ(ShownAngle(0, false), 90);
  EXPECT_NEAR(EnteredDirection(0, false), 270 * kDegree, 1e-9);
  EXPECT_NEAR(EnteredDirection(90, true), 270 * kDegree, 1e-9);
  // Angles are taken modulo 360.
  EXPECT_NEAR(EnteredDirection(360 + 181, false), EnteredDirection(181, false), 1e-9);
  EXPECT_NEAR(EnteredDirection(-179, false), EnteredDirection(181, false), 1e-9);
}

TEST_F(ManagerTest, AnAngleWithinTwoDegreesOfDownPutsTheEndStraightBelowTheStart) {
  const ObjectRef line = Line(kSmartLineFixedAngle, {F(100), F(100)}, {F(100), F(300)});
  script().SetValue(1411, 181).PressItem(1);
  EXPECT_EQ(Edit(line), 1);
  EXPECT_EQ(LineRecord(line)->start, (FixedPoint{F(100), F(100)}));
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(300), F(100)}));
}

TEST_F(ManagerTest, KindsAndLengthsChangeThroughTheDialogAndCancelChangesNothing) {
  const ObjectRef a = Place(kObjectRect, {F(100), F(100), F(200), F(200)});
  const ObjectRef b = Place(kObjectRect, {F(100), F(400), F(200), F(500)});
  const ObjectRef line = DragTool(kSmartLineBasic, {F(150), F(195)}, {F(150), F(405)});
  ASSERT_NE(line, 0);
  ASSERT_EQ(Links().size(), 2u);
  EXPECT_EQ(Links()[0].elastic, 1);

  // Basic to Fixed Length, the field untouched: the points stay.
  script().SetValue(1400, kSmartLineFixedLength).PressItem(1);
  EXPECT_EQ(Edit(line), 1);
  EXPECT_EQ(LineRecord(line)->kind, kSmartLineFixedLength);
  EXPECT_EQ(LineRecord(line)->parameter, F(200));
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(150), F(400)}));
  EXPECT_EQ(Links()[0].elastic, 1);

  // To Locked: the ties are made again, rigid.
  script().SetValue(1400, kSmartLineLocked).PressItem(1);
  EXPECT_EQ(Edit(line), 1);
  EXPECT_EQ(LineRecord(line)->kind, kSmartLineLocked);
  ASSERT_EQ(Links().size(), 2u);
  EXPECT_EQ(Links()[0].elastic, 0);
  EXPECT_EQ(Links()[1].elastic, 0);
  EXPECT_EQ(Links()[1].second, b);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(LineRecord(line)->kind, kSmartLineFixedLength);
  EXPECT_EQ(Links()[0].elastic, 1);

  // A length of 0 puts the end on the start; cancelled, nothing changes.
  script().SetValue(1411, 50).PressItem(2);
  Edit(line);
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(150), F(400)}));
  script().SetValue(1411, 0).PressItem(1);
  Edit(line);
  EXPECT_EQ(LineRecord(line)->end, LineRecord(line)->start);
  EXPECT_EQ(LineRecord(line)->startObject, a);
  // A length past the document's size is held at it.
  PageService& pages = *host_.host().services().page;
  FixedRect page{};
  ASSERT_EQ(pages.GetPageRect(pages.GetCurrentPage(), &page), 0);
  script().SetValue(1411, 100000).PressItem(1);
  Edit(line);
  EXPECT_EQ(LineRecord(line)->parameter, std::max(page.bottom - page.top, page.right - page.left));
}

}  // namespace
}  // namespace lm::connector
