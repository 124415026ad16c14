// The Object Specs palette as the user drives it: opening with F7 or the
// menu, the record read from the selection (angles, facing pages, areas,
// groups), and the Data page's fields, Apply, Create and conversion with
// their undo steps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/alerts.h"
#include "host/ui_model.h"
#include "host_testing/text_documents.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "sdk/text_layout_records.h"
#include "specs_host.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

class SpecsPalette : public SpecsHost {
 protected:
  void OpenWith(const std::vector<json>& objects) {
    Open(Document(objects));
    MenuCommand();
    ASSERT_NE(Palette(), nullptr) << "the menu command opens the palette";
  }
};

TEST_F(SpecsPalette, EntryTable) {
  // Without a document the menu item is greyed.
  const host::HostMenu* menu = host_.host().ui().FindHostMenu(1112);
  ASSERT_NE(menu, nullptr);
  MenuNode* item = nullptr;
  for (MenuNode* entry : menu->items)
    if (entry->owner == kObjM && entry->number == 4) item = entry;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text, "Object Specs...\tF7");
  MenuCommandRecord enable{item, 0};
  host_.Send(tool_, TM_MENU_ENABLE, &enable);
  EXPECT_FALSE(item->enabled);

  OpenWith({Box(4, 10, 10, 50, 90), Box(6, 100, 100, 150, 200)});
  host_.Send(tool_, TM_MENU_ENABLE, &enable);
  EXPECT_TRUE(item->enabled) << "with a document the item is enabled";

  // Nothing selected: Create stands where Apply does, disabled until a kind is picked.
  EXPECT_FALSE(Shown(kItemApply));
  EXPECT_TRUE(Shown(kItemCreate));
  EXPECT_FALSE(Enabled(kItemCreate));
  PickNew(kSpecOval);
  EXPECT_TRUE(Enabled(kItemCreate));

  // Two selected: no object is shown.
  Select({At(0), At(1)});
  EXPECT_EQ(TextOf(kItemNumber), "");
  EXPECT_FALSE(Enabled(kItemTop));

  // F7 with the palette open brings it forward and reads the selection again.
  const size_t palettes = host_.host().ui().palettes().size();
  Docs().ClearSelection();
  Docs().Select(At(1));
  host_.host().ui().script().PressKey(host::kKeyF1 + 6);
  host_.host().ui().Play(host_.host().ui().script().Take());
  EXPECT_EQ(host_.host().ui().palettes().size(), palettes);
  EXPECT_EQ(TextOf(kItemNumber), std::to_string(At(1)));
  EXPECT_DOUBLE_EQ(Value(kItemTop), 100);
  // Ctrl+I does the same.
  Docs().ClearSelection();
  Docs().Select(At(0));
  host_.host().ui().script().PressKey('I', kModifierControl);
  host_.host().ui().Play(host_.host().ui().script().Take());
  EXPECT_EQ(TextOf(kItemNumber), std::to_string(At(0)));

  // Closing saves the placement under ('ObjM', 5); closed by the user, a
  // restore at the next start leaves it closed.
  P().ClosePalette(Palette());
  WindowState state{};
  ASSERT_NE(P().GetWindowState(kObjM, 5, &state), 0);
  EXPECT_EQ(Palette(), nullptr);
  EXPECT_EQ(state.open, 0);
  host_.Send(tool_, TM_RESTORE_PALETTES, nullptr);
  EXPECT_EQ(Palette(), nullptr);
}

// In host mode 1 the four tabs are 43 pixels wide each; otherwise each is
// as wide as its label.
TEST_F(SpecsPalette, TabWidthsFollowTheHostMode) {
  for (const int16_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    host_.host().globals().hostModeValue = mode;
    OpenWith({Box(4, 10, 10, 50, 90)});
    auto* tabs = static_cast<platform::HWND>(P().GetDialogItemWindow(Palette(), kItemTabs));
    ASSERT_NE(tabs, nullptr);
    std::vector<int32_t> widths;
    for (int tab = 0; tab < 4; ++tab) {
      platform::RECT r{};
      ASSERT_TRUE(platform::SendMessageA(tabs, platform::TCM_GETITEMRECT, platform::WPARAM(tab), platform::LPARAM(&r)));
      widths.push_back(r.right - r.left);
    }
    if (mode == 1) {
      EXPECT_EQ(widths, std::vector<int32_t>(4, 43));
    } else {
      EXPECT_NE(widths[0], widths[1]) << "\"Data\" and \"Info\" are not one width";
    }
    P().ClosePalette(Palette());
  }
}

TEST_F(SpecsPalette, ReadOutTable) {
  OpenWith({Line(300, 20, 100, 20), Line(50, 100, 50, 300), Box(9, 10, 10, 60, 60), Box(4, 10, 10, 60, 110)});
  SetCompass(false);
  Select({At(0)});
  EXPECT_DOUBLE_EQ(Value(kItemAngle), 180) << "a horizontal line drawn right to left";
  EXPECT_DOUBLE_EQ(Value(kItemLength), 200);
  SetCompass(true);
  Select({At(0)});
  EXPECT_DOUBLE_EQ(Value(kItemAngle), 270);
  Select({At(1)});
  EXPECT_NEAR(Value(kItemAngle), 180, 1e-3) << "a vertical line drawn down the page, compass";
  // Areas: none for a line or a polygon; a rectangle's as the host computes it.
  EXPECT_EQ(TextOf(kItemArea), "....");
  Select({At(2)});
  EXPECT_EQ(TextOf(kItemArea), "....");
  Select({At(3)});
  EXPECT_EQ(TextOf(kItemArea).rfind("5000", 0), 0u) << TextOf(kItemArea);
  EXPECT_EQ(TextOf(kItemPerimeter).rfind("300", 0), 0u) << TextOf(kItemPerimeter);
}

TEST_F(SpecsPalette, SecondPageOfASpreadIsMeasuredFromItsZero) {
  Open(Document({Box(4, 10, 450, 60, 500)}, 2, 2, 1));
  MenuCommand();
  Select({At(0, 1)});
  EXPECT_DOUBLE_EQ(Value(kItemLeft), 50);
  EXPECT_DOUBLE_EQ(Value(kItemTop), 10);
  // Typed on that page, the value goes back with the page's shift.
  Type(kItemLeft, 60);
  Press(kItemApply);
  EXPECT_EQ(Frame(At(0, 1)).left, DoubleToFixed(460));
}

TEST_F(SpecsPalette, DataPageTable) {
  OpenWith({Box(4, 100, 100, 200, 300),
            Box(4, 250, 250, 300, 350),
            {{"kind", 99},
             {"bounds", {0, 0, 40, 40}},
             {"frame", {0, 0, 40, 40}},
             {"members", {Box(4, 0, 0, 20, 20), Box(6, 20, 20, 40, 40)}}}});
  Select({At(0)});
  host::Undo& undo = host_.host().undo();

  // A new Top in Height/Width mode moves without resizing.
  Type(kItemMode, kModeSizes);
  Type(kItemTop, 120);
  Press(kItemApply);
  EXPECT_EQ(Frame(At(0)), Points(120, 100, 220, 300));
  // Top/Bottom: a new Bottom resizes; a Bottom above Top is refused by the field.
  Type(kItemMode, kModeEdges);
  Type(kItemBottom, 260);
  Press(kItemApply);
  EXPECT_EQ(Frame(At(0)), Points(120, 100, 260, 300));
  Type(kItemBottom, 50);
  EXPECT_DOUBLE_EQ(Value(kItemBottom), 260) << "refused";
  EXPECT_DOUBLE_EQ(Item(kItemTop)->maximum, 258) << "Top stays 2 points above Bottom";
  Type(kItemTop, 259);
  EXPECT_DOUBLE_EQ(Value(kItemTop), 120) << "refused";
  // Each Apply is one step.
  undo.UndoStep();
  EXPECT_EQ(Frame(At(0)), Points(120, 100, 220, 300));
  undo.UndoStep();
  EXPECT_EQ(Frame(At(0)), Points(100, 100, 200, 300));

  // A rectangle converted into a rounded rectangle gets radii 25; undo and redo swap it.
  Select({At(1)});
  PickConversion(kSpecRoundRect);
  EXPECT_EQ(host_.host().ui().shownDialogs().back().id, kConvertPanelDialog);
  Press(kItemApply);
  ASSERT_EQ(Kind(At(1)), kObjectRoundRect);
  EXPECT_EQ(Docs().FindObject(At(1))->cornerRadii, (FixedPoint{25 << 16, 25 << 16}));
  undo.UndoStep();
  EXPECT_EQ(Kind(At(1)), kObjectRect);
  undo.RedoStep();
  EXPECT_EQ(Kind(At(1)), kObjectRoundRect);
  EXPECT_EQ(Docs().FindObject(At(1))->cornerRadii, (FixedPoint{25 << 16, 25 << 16}));

  // A selected box gets only the conversion panel, so no line is picked
  // for it; a group gets the new-object panel, whose kinds offer Create.
  PickNew(kSpecLine);
  EXPECT_EQ(host_.host().ui().shownDialogs().back().id, kConvertPanelDialog);
  EXPECT_EQ(TextOf(kItemKind), "Rounded Rectangle") << "not a conversion: not taken";
  Select({At(2)});
  EXPECT_EQ(TextOf(kItemKind), "Group");
  PickConversion(kSpecOval);
  EXPECT_EQ(host_.host().ui().shownDialogs().back().id, kKindPanelDialog);
  EXPECT_EQ(TextOf(kItemKind), "Group") << "a group is not converted";
  PickNew(kSpecArc);
  EXPECT_EQ(TextOf(kItemKind), "Arc");
  EXPECT_TRUE(Shown(kItemCreate));
  EXPECT_TRUE(Enabled(kItemCreate));
  EXPECT_FALSE(Shown(kItemApply));

  // A group: its number, member count and "Objects"; no Create-style.
  Select({At(2)});
  EXPECT_EQ(TextOf(kItemNumber), std::to_string(At(2)) + " - 2 Objects");
  EXPECT_FALSE(Enabled(kItemCreateStyle));

  // Keep proportions: doubling the height doubles the width; 0 is not written.
  Select({At(0)});
  Type(kItemMode, kModeSizes);
  Type(kItemKeepProportions, 1);
  Type(kItemHeight, 200);
  EXPECT_DOUBLE_EQ(Value(kItemWidth), 400);
  Type(kItemHeight, 0);
  EXPECT_DOUBLE_EQ(Value(kItemWidth), 400) << "a computed 0 is not written";
}

TEST_F(SpecsPalette, CreateMakesTheTypedObjectInOneStep) {
  OpenWith({Box(4, 100, 100, 200, 300)});
  PickNew(kSpecOval);
  Type(kItemMode, kModeEdges);
  Type(kItemTop, 10);
  Type(kItemLeft, 20);
  Type(kItemBottom, 60);
  Type(kItemRight, 90);
  Press(kItemCreate);
  const ObjectRef made = At(1);
  ASSERT_NE(made, kNoObject);
  EXPECT_EQ(Kind(made), kObjectOval);
  EXPECT_EQ(Frame(made), Points(10, 20, 60, 90));
  EXPECT_TRUE(Docs().IsSelected(made));
  host_.host().undo().UndoStep();
  EXPECT_EQ(At(1), kNoObject) << "undo takes the new object away";
}

// Several fields applied in one group: when a later step fails, the steps
// before it stay done, the group closes, and one undo takes them back.
TEST_F(SpecsPalette, FailedStepLeavesTheGroupClosed) {
  OpenWith({Box(4, 100, 100, 200, 300)});
  Select({At(0)});
  User().TypeText(kItemName, "Frame");
  Play();
  Type(kItemMode, kModeEdges);
  Type(kItemBottom, 250);
  const auto frame = P().SetObjectFrame;
  P().SetObjectFrame = [](ObjectRef, const FixedRect*) -> int32_t { return -1; };
  Press(kItemApply);
  P().SetObjectFrame = frame;
  EXPECT_EQ(Docs().FindObject(At(0))->extras().name, "Frame");
  EXPECT_EQ(Frame(At(0)), Points(100, 100, 200, 300));
  host::Undo& undo = host_.host().undo();
  EXPECT_TRUE(undo.CanUndo()) << "the group closed";
  undo.UndoStep();
  EXPECT_EQ(Docs().FindObject(At(0))->extras().name, "");
}

// Counts the wrap requests sent to the text utilities.
int gWrapRequests = 0;
int16_t FindTextUtilities(uint32_t code) { return code == 0x54657855 ? 77 : -1; }
int32_t CountWrapRequest(int16_t tool, int32_t, uint32_t code, void*) {
  if (tool == 77 && code == 224) ++gWrapRequests;
  return 0;
}

TEST_F(SpecsPalette, TextFrameInsetsAskForOneWrap) {
  OpenWith({lm::testing::PlainTextObject("Some text")});
  Select({At(0)});
  ASSERT_TRUE(Shown(kItemInsetA));
  EXPECT_TRUE(Shown(kItemCaption));
  EXPECT_EQ(TextOf(kItemArea), "....");
  const auto find = P().FindToolByCode;
  const auto send = P().SendToolMessage;
  P().FindToolByCode = &FindTextUtilities;
  P().SendToolMessage = &CountWrapRequest;
  gWrapRequests = 0;
  Type(kItemInsetA, 4);
  Type(kItemInsetB, 6);
  Press(kItemApply);
  P().FindToolByCode = find;
  P().SendToolMessage = send;
  EXPECT_EQ(gWrapRequests, 1);
  TextFrameInfo frame{};
  ASSERT_EQ(P().GetTextFrameInfo(At(0), &frame), 0);
  EXPECT_EQ(frame.insetTop, 4 << 16);
  EXPECT_EQ(frame.insetBottom, 4 << 16);
  EXPECT_EQ(frame.insetLeft, 6 << 16);
  EXPECT_EQ(frame.insetRight, 6 << 16);
  host_.host().undo().UndoStep();
  ASSERT_EQ(P().GetTextFrameInfo(At(0), &frame), 0);
  EXPECT_EQ(frame.insetTop, 0);
}

TEST_F(SpecsPalette, BadInputTable) {
  OpenWith({Box(4, 100, 100, 200, 300)});
  Select({At(0)});
  Type(kItemMode, kModeEdges);
  // Outside the fields' limits, and past the document's coordinates: refused.
  for (double value : {40000.0, -40000.0, 1e300}) {
    Type(kItemRight, value);
    EXPECT_DOUBLE_EQ(Value(kItemRight), 300) << value;
  }
  // An empty rectangle: the alert, and nothing changes.
  Type(kItemMode, kModeSizes);
  Type(kItemHeight, 0);
  const size_t alerts = host_.host().alerts().shown().size();
  Press(kItemApply);
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(host_.host().alerts().shown().back().message,
            "The numbers selected are out of range. Legal values inserted.");
  EXPECT_EQ(Frame(At(0)), Points(100, 100, 200, 300));
  // The name field holds 30 characters.
  User().TypeText(kItemName, std::string(45, 'n'));
  Play();
  EXPECT_EQ(TextOf(kItemName), std::string(30, 'n'));
  // The selection vanishes between typing and Apply: nothing is applied.
  Type(kItemTop, 150);
  Docs().ClearSelection();
  Press(kItemApply);
  EXPECT_EQ(Frame(At(0)), Points(100, 100, 200, 300));
  EXPECT_EQ(Docs().FindObject(At(0))->extras().name, "");
}

}  // namespace
}  // namespace lm::specsheet
