// The rows of the palette: cells and columns, the row list and its refresh,
// and the object icons the rows keep.
#include <gmock/gmock.h>

#include "palette/object_icons.h"
#include "palette/row_cells.h"
#include "palette_fixture.h"
#include "platform/windows.h"
#include "sdk/fixed.h"
#include "sdk/services/document_service.h"
#include "sdk/services/group_service.h"

namespace lm::sheetdeck::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class RowsTest : public PaletteTest {
 protected:
  static int32_t Width(const Rect16& r) { return r.right - r.left; }
  ObjectRef Group(LayerRef layer, std::initializer_list<ObjectRef> members, const char* name = nullptr) {
    GroupService& groups = *host_.host().services().group;
    const ObjectRef group = groups.NewGroup();
    for (ObjectRef member : members) {
      ObjectPosition at{};
      EXPECT_NE(pages().FindObjectLayer(pages().GetCurrentPage(), member, &at), 0);
      pages().RemoveObjectAt(&at);
      EXPECT_EQ(groups.InsertChild(group, member, -1), 0);
    }
    if (name != nullptr) procs().SetObjectName(group, name);
    ObjectPosition top{layer, pages().GetObjectCount(layer) + 1, 0};
    EXPECT_EQ(pages().InsertObjectAt(&top, group), 0);
    return group;
  }
  std::vector<std::string> Refreshed() {
    EXPECT_EQ(RefreshRowList(dialog_, 0), 0);
    return RowNames();
  }
  static constexpr Rect16 kRow{0, 0, 18, 237};
};

// --- cells and columns

TEST_F(RowsTest, ColumnsThatDoNotApplyHaveNoCell) {
  const LayoutItem pageRow{page[1], 0, 0, 0};
  const int32_t slidesName = Width(CellRect(dialog_, kRow, kNameCellId, &pageRow));
  EXPECT_EQ(Width(CellRect(dialog_, kRow, kMasterColumn, &pageRow)), 16);
  EXPECT_EQ(Width(CellRect(dialog_, kRow, kFrameDurationColumn, &pageRow)), 35) << "an animation document";

  SetLayoutType(kLayoutSheets, 0);
  EXPECT_EQ(Width(CellRect(dialog_, kRow, kMasterColumn, &pageRow)), 0);
  EXPECT_EQ(Width(CellRect(dialog_, kRow, kFrameDurationColumn, &pageRow)), 0);
  EXPECT_EQ(Width(CellRect(dialog_, kRow, kNameCellId, &pageRow)), slidesName + 16 + 35);

  // The picture columns sit at the right in table order.
  const Rect16 color = CellRect(dialog_, kRow, kColorOverrideColumn, &pageRow);
  EXPECT_EQ(color.right, kRow.right);
  EXPECT_EQ(CellRect(dialog_, kRow, kPrintableColumn, &pageRow).right, color.left);

  for (int32_t id : {597, 590, 104, 330, 340, 350}) SetColumnShown(id, 0);
  const Rect16 name = CellRect(dialog_, kRow, kNameCellId, &pageRow);
  EXPECT_EQ(name.left, kRow.left);
  EXPECT_EQ(name.right, kRow.right) << "the name spans the row";

  EXPECT_EQ(GetColumnAt(7).itemId, 0);
  EXPECT_EQ(GetColumnAt(7).shown, 1);
  EXPECT_EQ(GetColumnAt(-1).width, 0);
  EXPECT_EQ(IsColumnShown(631), 0) << "the name text is no column";
}

TEST_F(RowsTest, ANameTwoGroupsDown) {
  const LayerRef text = Layer(page[1], "Text A");
  const ObjectRef inner = NewObjectOn(text, kObjectRect, "inner");
  pages().SetCurrentPage(page[1]);
  const ObjectRef outer = Group(text, {Group(text, {inner})});
  ASSERT_NE(outer, kNoRef);
  const LayoutItem item{page[1], text, 0, inner};
  ASSERT_EQ(ItemDepth(item), 4);
  const Rect16 name = CellRect(dialog_, kRow, kNameCellId, &item);
  const Rect16 textRect = CellRect(dialog_, kRow, kNameTextId, &item);
  EXPECT_EQ(textRect.left - name.left, 90);
  const Rect16 icon = IconRect(dialog_, kRow, item), box = ExpandBoxRect(dialog_, kRow, item);
  EXPECT_EQ(icon.right, textRect.left);
  EXPECT_EQ(Width(icon), 15);
  EXPECT_EQ(box.right, icon.left);
  EXPECT_EQ(Width(box), 15);
}

TEST_F(RowsTest, HitTestingTheCellsOfARow) {
  ASSERT_THAT(Refreshed(), ElementsAre("Master", "Intro", "Body", "End"));
  Rect16 row{};
  procs().GetListRowRect(dialog_, kPaletteListItem, 2, &row);
  const LayoutItem item = GetRow(dialog_, 2).item;
  auto hit = [&](const Rect16& cell) { return HitTestRowCells(dialog_, 2, cell.left + 2, cell.top + 2); };
  EXPECT_EQ(hit(ExpandBoxRect(dialog_, row, item)), kPartExpandBox);
  EXPECT_EQ(hit(IconRect(dialog_, row, item)), kPartIcon);
  EXPECT_EQ(hit(CellRect(dialog_, row, kNameTextId, &item)), kPartName);
  EXPECT_EQ(hit(CellRect(dialog_, row, kEyeColumn, &item)), kPartEye);
  EXPECT_EQ(hit(CellRect(dialog_, row, kMasterColumn, &item)), kPartMaster);
  EXPECT_EQ(hit(FrameDurationRect(dialog_, row, item)), kPartNone) << "frame durations are not hit here";
  SetLayoutType(kLayoutSheets, 0);
  const Rect16 masterWas = CellRect(dialog_, row, kEyeColumn, &item);
  EXPECT_NE(hit({masterWas.top, int16_t(masterWas.left - 16), masterWas.bottom, masterWas.left}), kPartMaster);
}

// --- the row list

TEST_F(RowsTest, CollapsedPagesListOneRowEach) {
  EXPECT_THAT(Refreshed(), ElementsAre("Master", "Intro", "Body", "End"));
  EXPECT_EQ(procs().GetListRowCount(dialog_, kPaletteListItem), 4);
  EXPECT_EQ(GetRow(dialog_, 2).expandState, uint32_t(kStateCollapsed));
  EXPECT_EQ(GetRow(dialog_, 2).frameDuration, 250);
  EXPECT_EQ(GetRow(dialog_, 1).frameDuration, -1) << "the master page has none";
}

TEST_F(RowsTest, MasterRowsFollowTheOwnLayers) {
  SetPageState(store(), page[1], kStateExpanded);
  EXPECT_THAT(Refreshed(), ElementsAre("Master", "Intro", "Guides", "Notes A", "Text A", "Master", "Body", "End"));
  SetMasterState(store(), page[1], kStateExpanded);
  EXPECT_THAT(Refreshed(), ElementsAre("Master", "Intro", "Guides", "Notes A", "Text A", "Master", "Logo", "Background",
                                       "Body", "End"));
  EXPECT_EQ(GetRow(dialog_, 7).item, (LayoutItem{master, Layer(master, "Logo"), page[1], 0}));

  // A page whose shared layers are all hidden has no master row.
  SetPageState(store(), page[1], kStateCollapsed);
  SetPageState(store(), page[2], kStateExpanded);
  for (const char* name : {"Background", "Logo"}) pages().SetLayerVisible(page[2], Layer(master, name), 0);
  EXPECT_THAT(Refreshed(), ElementsAre("Master", "Intro", "Body", "Shared notes", "Text B", "End"));

  // On the master page every layer is its own.
  SetPageState(store(), page[2], kStateCollapsed);
  SetPageState(store(), master, kStateExpanded);
  EXPECT_THAT(Refreshed(), ElementsAre("Master", "Logo", "Background", "Intro", "Body", "End"));
}

TEST_F(RowsTest, ObjectsTopFirstGroupMembersLastFirst) {
  pages().SetCurrentPage(page[2]);
  const LayerRef text = Layer(page[2], "Text B");
  const ObjectRef a = NewObjectOn(text, kObjectOval, "first member");
  const ObjectRef b = NewObjectOn(text, kObjectOval, "second member");
  const ObjectRef group = Group(text, {a, b});
  NewObjectOn(text, kObjectText, "on top");
  SetPageState(store(), page[2], kStateExpanded);
  SetLayerState(store(), page[2], text, kStateExpanded);
  SetObjectState(store(), page[2], group, kStateExpanded);
  const std::vector<std::string> rows = Refreshed();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[3], "Shared notes");
  EXPECT_EQ(rows[4], "Text B");
  EXPECT_EQ(rows[5], "on top");
  EXPECT_EQ(rows[6], "") << "an unnamed group";
  EXPECT_EQ(rows[7], "second member");
  EXPECT_EQ(rows[8], "first member");
  EXPECT_THAT(rows[9], StartsWith("Rectangle - Fill:")) << "an unnamed rectangle and its inks";
  EXPECT_THAT(rows[9], ::testing::HasSubstr(" - Pen:"));
  EXPECT_EQ(rows[10], "Master");
  EXPECT_EQ(GetRow(dialog_, 7).expandState, uint32_t(kStateExpanded));
  EXPECT_EQ(GetRow(dialog_, 6).expandState, uint32_t(kStateNoChildren)) << "a text object";
  EXPECT_EQ(GetRow(dialog_, 5).expandState, uint32_t(kStateExpanded));
  EXPECT_EQ(GetRow(dialog_, 9).isLastChild, 1u) << "the first member is listed last";
  EXPECT_EQ(GetRow(dialog_, 9).treeLines[2], uint32_t(kTreeLineContinues)) << "the group has a sibling below";
}

TEST_F(RowsTest, ALayerWithoutObjectsHasNothingToExpand) {
  const LayerRef empty = pages().NewLayer("Empty");
  ASSERT_EQ(pages().AddLayerToPage(page[1], empty, 0), 0);
  SetPageState(store(), page[1], kStateExpanded);
  SetLayerState(store(), page[1], empty, kStateExpanded);
  ASSERT_EQ(Refreshed()[2], "Empty");
  EXPECT_EQ(GetRow(dialog_, 3).expandState, uint32_t(kStateNoChildren));
  int32_t state = 0;
  GetLayerState(store(), page[1], empty, &state);
  EXPECT_EQ(state, kStateNoChildren) << "the corrected state is stored";
  EXPECT_EQ(GetRow(dialog_, 2).expandState, uint32_t(kStateExpanded));
}

TEST_F(RowsTest, LongNamesAreCutWithoutSplittingACharacter) {
  constexpr uint32_t kShiftJis = 932;
  const struct {
    std::string text;
    uint32_t codePage;
    size_t kept;
  } cases[] = {
      {std::string(200, 'x'), 0, 123},
      {std::string(122, 'y') + "\x82\xA0tail", kShiftJis, 122},  // the lead byte would be the 123rd
      {std::string(122, 'y') + "\x82\xA0tail", 1252, 123},       // no double-byte characters there
      {std::string(121, 'z') + "\x82\xA0tail", kShiftJis, 123},  // a character that fits stays whole
      {"short", kShiftJis, 5},
  };
  for (const auto& c : cases) {
    char out[kRowNameSize];
    std::memset(out, 'q', sizeof out);
    CutRowName(c.text.c_str(), out, c.codePage);
    EXPECT_EQ(std::strlen(out), c.kept) << c.text.size() << " bytes, code page " << c.codePage;
    EXPECT_EQ(std::string(out), c.text.substr(0, c.kept));
  }
  const LayerRef layer = Layer(page[1], "Text A");
  pages().SetLayerName(layer, std::string(200, 'L').c_str());
  SetPageState(store(), page[1], kStateExpanded);
  const std::vector<std::string> rows = Refreshed();
  for (const std::string& row : rows) EXPECT_LE(row.size(), 123u);
}

TEST_F(RowsTest, TheRefreshCoversTheRowsUpToTheNextPage) {
  // Enough rows that the list shows only some of them.
  for (PageRef p : {master, page[1], page[2], page[3]}) {
    SetPageState(store(), p, kStateExpanded);
    SetMasterState(store(), p, kStateExpanded);
    for (int32_t i = 1; i <= pages().GetLayerCount(p); ++i)
      for (int k = 0; k < 3; ++k) NewObjectOn(pages().GetLayerByIndex(p, i), kObjectRect);
  }
  for (PageRef p : {master, page[1], page[2], page[3]})
    for (int32_t i = 1; i <= pages().GetLayerCount(p); ++i)
      SetLayerState(store(), p, pages().GetLayerByIndex(p, i), kStateExpanded);

  auto freshRows = [&] {
    int32_t last = 0;
    for (int32_t row = 1; row <= state().rowCount; ++row) {
      if (GetRow(dialog_, row).stamp == state().layoutStamp) last = row;
    }
    return last;
  };
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  ASSERT_EQ(RefreshRowList(dialog_, 0), 0);
  const int32_t count = state().rowCount;
  int32_t bodyRow = 0;
  ASSERT_TRUE(RowOfItem(StoreStates(store()), &bodyRow, {page[2], 0, 0, 0}));
  ASSERT_GT(count, bodyRow + 2);
  EXPECT_EQ(freshRows(), bodyRow) << "rows up to the one before the next page's, and one more";
  EXPECT_EQ(GetRow(dialog_, bodyRow + 1).stamp, 0u);

  ASSERT_EQ(pages().SetCurrentPage(page[3]), 0);
  ASSERT_EQ(RefreshRowList(dialog_, 0), 0);
  EXPECT_EQ(freshRows(), count) << "on the last page every row";
}

// --- object icons

TEST_F(RowsTest, IconsByKind) {
  const LayerRef layer = Layer(page[1], "Text A");
  auto frameOf = [](const ObjectIconDescription& d) {
    FixedRect f{};
    std::memcpy(&f, d.shape, sizeof f);
    return std::vector<double>{FixedToDouble(f.top), FixedToDouble(f.left), FixedToDouble(f.bottom),
                               FixedToDouble(f.right)};
  };
  const struct {
    int32_t kind;
    std::vector<double> frame;
  } frames[] = {
      {kObjectLine, {1, 4, 13, 10}},
      {kObjectRect, {2, 2, 12, 12}},
      {kObjectRoundRect, {2.5, 1.5, 11.5, 12.5}},
      {kObjectOval, {2.5, 1.5, 11.5, 12.5}},
      {kObjectArc, {2.5, 1.5, 11.5, 12.5}},
  };
  for (const auto& c : frames) {
    ObjectIconDescription d{};
    DescribeObjectIcon(NewObjectOn(layer, c.kind), &d, kRowIconBox);
    EXPECT_EQ(d.mode, uint32_t(kIconShape)) << c.kind;
    EXPECT_EQ(frameOf(d), c.frame) << c.kind;
  }
  const ObjectIconDescription zero{};
  ObjectIconDescription text{};
  std::memset(&text, 0xAB, sizeof text);
  DescribeObjectIcon(NewObjectOn(layer, kObjectText), &text, kRowIconBox);
  EXPECT_EQ(text.mode, uint32_t(kIconStock));
  EXPECT_EQ(std::memcmp(text.shape, zero.shape, sizeof zero.shape), 0) << "every shape byte cleared";

  const ObjectRef picture = NewObjectOn(layer, kObjectRect);
  procs().SetObjectKind(picture, 97);
  ObjectIconDescription none{};
  DescribeObjectIcon(picture, &none, kRowIconBox);
  EXPECT_EQ(none.mode, uint32_t(kIconNone));

  const LayerRef guides = Layer(page[1], "Guides");
  ObjectIconDescription guide{};
  DescribeObjectIcon(pages().GetObjectByIndex(guides, 1), &guide, kRowIconBox);
  EXPECT_EQ(guide.mode, uint32_t(kIconStock)) << "a guide object, whatever its type";

  const ObjectRef grid = NewObjectOn(layer, kObjectPlugin);
  procs().SetObjectField(grid, int32_t(FourCC("GrdM")), kFieldOwner);
  ObjectIconDescription square{};
  DescribeObjectIcon(grid, &square, kRowIconBox);
  EXPECT_EQ(square.mode, uint32_t(kIconShape));
  EXPECT_EQ(frameOf(square), (std::vector<double>{1.5, 1.5, 12.5, 12.5}));

  const ObjectRef unknown = NewObjectOn(layer, kObjectPlugin);
  procs().SetObjectField(unknown, int32_t(FourCC("Zzzz")), kFieldOwner);
  ObjectIconDescription unanswered{};
  DescribeObjectIcon(unknown, &unanswered, kRowIconBox);
  EXPECT_EQ(unanswered.mode, uint32_t(kIconNone)) << "no owner answers";

  FixedRect* nothing = nullptr;
  EXPECT_FALSE(CenterRectInBox(nothing, kRowIconBox));
}

TEST_F(RowsTest, AnUnchangedObjectRefreshesToTheSameRow) {
  pages().SetCurrentPage(page[1]);
  const LayerRef layer = Layer(page[1], "Text A");
  SetPageState(store(), page[1], kStateExpanded);
  SetLayerState(store(), page[1], layer, kStateExpanded);
  ASSERT_EQ(RefreshRowList(dialog_, 0), 0);
  int32_t row = 0;
  ASSERT_TRUE(RowOfItem(StoreStates(store()), &row, {page[1], layer, 0, pages().GetObjectByIndex(layer, 1)}));
  const LayoutRow before = GetRow(dialog_, row);
  EXPECT_EQ(before.description.mode, uint32_t(kIconShape));
  auto window = static_cast<platform::HWND>(procs().GetDialogItemWindow(dialog_, kPaletteListItem));
  ASSERT_NE(window, nullptr);
  platform::ValidateRect(window, nullptr);
  int32_t changed = 0;
  ASSERT_EQ(UpdateRowRecord(dialog_, row, before.item, &changed, 0), 0);
  EXPECT_EQ(changed, 0);
  const LayoutRow after = GetRow(dialog_, row);
  EXPECT_EQ(std::memcmp(&before.description, &after.description, sizeof before.description), 0);
  platform::RECT dirty{};
  EXPECT_EQ(platform::GetUpdateRect(window, &dirty, 0), 0) << "nothing to draw again";

  procs().SetObjectName(before.item.object, "renamed");
  ASSERT_EQ(UpdateRowRecord(dialog_, row, before.item, &changed, 0), 0);
  EXPECT_EQ(changed, 1);
  ASSERT_NE(platform::GetUpdateRect(window, &dirty, 0), 0);
  Rect16 rowRect{}, list{};
  procs().GetListRowRect(dialog_, kPaletteListItem, row, &rowRect);
  procs().GetDialogItemRect(dialog_, kPaletteListItem, &list);
  const Rect16 name = CellRect(dialog_, rowRect, kNameTextId, &before.item);
  EXPECT_EQ(dirty.left, name.left - list.left) << "the name cell alone";
  EXPECT_EQ(dirty.right, name.right - list.left);
  EXPECT_EQ(dirty.top, name.top - list.top);
  EXPECT_EQ(dirty.bottom, name.bottom - list.top);
  EXPECT_STREQ(GetRow(dialog_, row).name, "renamed");
}

}  // namespace
}  // namespace lm::sheetdeck::testing
