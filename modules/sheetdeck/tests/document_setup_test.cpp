#include "document_setup.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/alerts.h"
#include "host/printer_page.h"
#include "layout_tool_data.h"
#include "page_sizes.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

class DocumentSetupTest : public SheetdeckTest {
 protected:
  DocumentSetupTest() { LoadSample(); }
  ~DocumentSetupTest() override { host::SetPrinterPaperSize(0, 0); }
  DocumentService& document() { return *host_.host().services().document; }
  DocumentSetup Current() {
    DocumentSetup setup{};
    document().GetDocumentSetup(&setup);
    return setup;
  }
  std::vector<std::string> Labels(uint32_t id, uint32_t unit, int32_t type) {
    MenuHandle menu = procs().NewMenu("sizes", 0, 0);
    EXPECT_EQ(AppendResourceNames(menu, id, "PAGENAMES"), 0);
    std::vector<SheetSize> table;
    EXPECT_EQ(LoadSizeTable(&table, type), 0);
    SetSizeMenuLabels(menu, table, unit);
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= procs().CountMenuItems(menu); ++i) {
      char text[256] = {};
      procs().GetMenuItemText(procs().GetMenuItem(menu, i), text, sizeof text);
      texts.push_back(text);
    }
    procs().DisposeMenu(menu);
    return texts;
  }
};

TEST_F(DocumentSetupTest, SizesAreLabelledInTheDialogsUnitsAndFieldsTakeAtMostTheirUnitsLimit) {
  struct Case {
    uint32_t unit;
    size_t entry;
    const char* label;
  };
  const Case cases[] = {
      {kSetupInches, 0, "US Letter (8.5 X 11.0)"},
      {kSetupPoints, 0, "US Letter (612 X 792)"},
      {kSetupCentimeters, 0, "US Letter (21.6 X 27.9)"},
      {kSetupPicas, 7, "A4 (49.6 X 70.2)"},
      {kSetupInches, 25, "From Printer"},
      {kSetupInches, 26, "Custom"},
  };
  for (const Case& c : cases) EXPECT_EQ(Labels(1002, c.unit, 2).at(c.entry), c.label) << c.unit;
  EXPECT_EQ(Labels(1002, kSetupPoints, 2).size(), 27u);
  // Screen sizes: a name holding " (" gets its size once, also after the
  // labels are made again in other units.
  MenuHandle menu = procs().NewMenu("screens", 0, 0);
  ASSERT_EQ(AppendResourceNames(menu, 1003, "PAGENAMES"), 0);
  std::vector<SheetSize> screens;
  ASSERT_EQ(LoadSizeTable(&screens, 3), 0);
  ASSERT_EQ(screens.size(), 12u);
  char text[256] = {};
  SetSizeMenuLabels(menu, screens, kSetupPoints);
  procs().GetMenuItemText(procs().GetMenuItem(menu, 10), text, sizeof text);
  EXPECT_STREQ(text, "Button (88 x 31) (88 X 31)");
  StripSizeMenuLabels(menu, screens);
  SetSizeMenuLabels(menu, screens, LabelUnitsForPosition(3));
  procs().GetMenuItemText(procs().GetMenuItem(menu, 10), text, sizeof text);
  EXPECT_STREQ(text, "Button (3.1 X 1.1)");
  procs().GetMenuItemText(procs().GetMenuItem(menu, 13), text, sizeof text);
  EXPECT_STREQ(text, "From Screen") << "beyond the table: no size";
  procs().DisposeMenu(menu);
  // Pixels, Printer Pages and Ruler Units (positions 5 to 7) label in points.
  for (const int32_t position : {5, 6, 7}) EXPECT_EQ(LabelUnitsForPosition(position), kSetupPoints);
  for (const int32_t position : {0, 1}) EXPECT_EQ(LabelUnitsForPosition(position), kSetupInches);
  struct Limit {
    uint32_t unit;
    double most;
  };
  for (const Limit l :
       {Limit{kSetupInches, 455}, Limit{kSetupPoints, 32767}, Limit{kSetupCentimeters, 1155}, Limit{kSetupPicas, 2730}})
    EXPECT_EQ(MaxFieldValue(l.unit, kLayoutPages, false), l.most) << l.unit;
  std::vector<SheetSize> none;
  EXPECT_EQ(LoadSizeTable(&none, 4), -1);
  EXPECT_TRUE(none.empty());
}

// Lists whose counts promise more than the resource holds are not read.
TEST_F(DocumentSetupTest, ADamagedListIsLeftEmptyRatherThanReadPastItsEnd) {
  static constexpr unsigned char kShortSizes[] = {3, 0, 100, 0, 200, 0};           // three sizes, one there
  static constexpr unsigned char kLongSizes[] = {1, 0, 100, 0, 200, 0, 7};         // one size and a byte more
  static constexpr unsigned char kOpenName[] = {2, 0, 'A', '4', 0, 'B', '5'};      // the last name never ends
  static constexpr unsigned char kExtraName[] = {1, 0, 'A', '4', 0, 'B', '5', 0};  // a name past the count
  static constexpr BlobResource kDamaged[] = {{"PAGESIZES", 1001, kShortSizes, sizeof kShortSizes},
                                              {"PAGESIZES", 1002, kLongSizes, sizeof kLongSizes},
                                              {"PAGENAMES", 1001, kOpenName, sizeof kOpenName},
                                              {"PAGENAMES", 1002, kExtraName, sizeof kExtraName}};
  static const ModuleResources kResources = {.name = "damaged", .blobs = ResourceList(kDamaged)};
  const InstanceHandle saved = ModuleInstance;
  ModuleInstance = &kResources;
  std::vector<SheetSize> table{{1, 1}};
  std::vector<std::string> names{"left over"};
  for (const int32_t type : {1, 2}) {
    EXPECT_EQ(LoadSizeTable(&table, type), -1) << type;
    EXPECT_TRUE(table.empty()) << type;
    EXPECT_EQ(ReadResourceNames(1000 + uint32_t(type), "PAGENAMES", &names), -1) << type;
    EXPECT_TRUE(names.empty()) << type;
  }
  EXPECT_EQ(ReadResourceNames(1003, "PAGENAMES", &names), 0) << "a missing list is no damage";
  ModuleInstance = saved;
}

TEST_F(DocumentSetupTest, ApplyingSetsOnlyWhatDiffersAsOneNamedStep) {
  host::Undo& undo = host_.host().undo();
  DocumentSetupState state = ReadDocumentSetup();
  const DocumentSetup before = Current();
  const size_t steps = undo.UndoStepCount();
  ASSERT_EQ(ApplyDocumentSetup(state), 0);
  const DocumentSetup after = Current();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "unchanged: nothing applied";
  EXPECT_EQ(undo.UndoStepCount(), steps) << "an empty step is no step";
  // A tent card of a 612 x 396 page shows a 612 x 792 sheet and gives the
  // page back; a greeting card's odd sheet is halved toward zero.
  ASSERT_EQ(document().SetPageSize(IntToFixed(612), IntToFixed(396)), 0);
  ASSERT_EQ(document().SetPageLayout(1), 0);
  state = ReadDocumentSetup();
  Fixed width = state.pageWidth, height = state.pageHeight;
  PageToSheet(state.layout, &width, &height);
  EXPECT_EQ(height, IntToFixed(792));
  state.pageWidth = width;
  state.pageHeight = height;
  ASSERT_EQ(ApplyDocumentSetup(state), 0);
  EXPECT_EQ(Current().pageHeight, IntToFixed(396));
  EXPECT_EQ(undo.UndoStepCount(), steps) << "the page it gives back is the page it has";
  state.layout = 2;
  state.pageWidth = IntToFixed(612) + 3;
  state.pageHeight = IntToFixed(792) + 1;
  const int32_t items = pages().CountItems(kItemListPages);
  ASSERT_EQ(ApplyDocumentSetup(state), 0);
  EXPECT_EQ(Current().pageWidth, IntToFixed(306) + 1);
  EXPECT_EQ(Current().pageHeight, IntToFixed(396));
  EXPECT_EQ(document().GetPageLayout(), 2);
  EXPECT_EQ(undo.UndoText(), "Undo Document Setup");
  EXPECT_EQ(pages().CountItems(kItemListPages), std::max(items, 4)) << "a greeting card needs four items";
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(document().GetPageLayout(), 1) << "the step is undone whole";
  EXPECT_EQ(Current().pageWidth, IntToFixed(612));
  EXPECT_EQ(pages().CountItems(kItemListPages), items);
  // A facing-pages document keeps its layout; its margins and colour apply.
  ASSERT_EQ(document().SetFacingPages(2), 0);
  state = ReadDocumentSetup();
  state.layout = 2;
  state.margins[0] = IntToFixed(72);
  state.paperColor.components[0] = 0x1234;
  ASSERT_EQ(ApplyDocumentSetup(state), 0);
  EXPECT_EQ(document().GetPageLayout(), 1);
  FixedRect margins{};
  document().GetMargins(&margins);
  EXPECT_EQ(margins.top, IntToFixed(72));
  EXPECT_EQ(Current().color.components[0], 0x1234);
}

// A setting the host refuses does not stop the others; the step ends with
// the refusal, shown once under the command's name.
TEST_F(DocumentSetupTest, ARefusedSettingLetsTheOthersRunAndIsShownOnce) {
  DocumentSetupState state = ReadDocumentSetup();
  state.facingPages = 1;  // a mode the host does not take
  state.margins[0] = IntToFixed(20);
  const size_t alerts = host_.host().alerts().shown().size();
  EXPECT_NE(ApplyDocumentSetup(state), 0);
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("execute Document Setup"), std::string::npos);
  EXPECT_EQ(document().GetFacingPages(), 0);
}

// Without an undo group nothing is applied: the failure is shown and no
// group is closed that was never opened.
TEST_F(DocumentSetupTest, AnUndoGroupThatCannotOpenAppliesNothing) {
  UndoService& undo = *host_.host().services().undo;
  const auto begin = undo.BeginUndoGroup;
  const auto end = undo.EndUndoGroup;
  static int ends = 0;
  ends = 0;
  undo.BeginUndoGroup = [] { return int32_t(-108); };
  undo.EndUndoGroup = [](int32_t) {
    ++ends;
    return int32_t(0);
  };
  DocumentSetupState state = ReadDocumentSetup();
  const DocumentSetup before = Current();
  state.margins[0] = IntToFixed(20);
  state.pageWidth = IntToFixed(500);
  const size_t alerts = host_.host().alerts().shown().size();
  EXPECT_EQ(ApplyDocumentSetup(state), -108);
  undo.BeginUndoGroup = begin;
  undo.EndUndoGroup = end;
  const DocumentSetup after = Current();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(ends, 0);
}

TEST_F(DocumentSetupTest, ADocumentBlockOfTheWrongSizeIsMadeAnew) {
  DocBlock block = procs().FindDocBlock(kLayoutOwner, 101);
  ASSERT_NE(block, 0);
  ASSERT_EQ(procs().SetDocBlockWithKeySize(block, 4), 0);
  EXPECT_EQ(GetSetupSizeChoice(), kSizeFromTable) << "a damaged block reads as the default";
  ASSERT_EQ(SetSetupSizeChoice(kSizeCustom), 0);
  block = procs().FindDocBlock(kLayoutOwner, 101);
  EXPECT_EQ(procs().GetDocBlockSize(block), 8);
  EXPECT_EQ(GetSetupSizeChoice(), kSizeCustom);
}

TEST_F(DocumentSetupTest, APrinterSizeIsFollowedOnlyBeyondThreeQuartersOfAPointAndDialogOnlyUnitsStayTheDialogs) {
  docs().current()->setup.layoutType = kLayoutPages;
  ASSERT_EQ(SetSetupSizeChoice(kSizeFromPrinter), 0);
  ASSERT_EQ(document().SetPageSize(IntToFixed(612), IntToFixed(792)), 0);
  struct Case {
    Fixed width, height;
    bool follows;
  };
  // The stand-in's paper is whole points: a change of 0.72 point is
  // checked against a page moved off the printer's size instead.
  const Fixed slack = 0xB838;
  const Case cases[] = {
      {IntToFixed(612) - slack, IntToFixed(792) + slack, false},
      {IntToFixed(612) - slack - 1, IntToFixed(792), true},
      {IntToFixed(612), IntToFixed(792) + slack + 1, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(document().SetPageSize(c.width, c.height), 0);
    CheckPrinterPageSize(0);
    EXPECT_EQ(Current().pageWidth == IntToFixed(612) && Current().pageHeight == IntToFixed(792), c.follows)
        << c.width << " x " << c.height;
  }
  host::SetPrinterPaperSize(595, 842);
  CheckPrinterPageSize(0);
  EXPECT_EQ(Current().pageWidth, IntToFixed(595));
  ASSERT_EQ(SetSetupSizeChoice(kSizeFromTable), 0);
  host::SetPrinterPaperSize(0, 0);
  CheckPrinterPageSize(0);
  EXPECT_EQ(Current().pageWidth, IntToFixed(595)) << "a size from the list stays";

  const int32_t units = Current().units;
  for (const uint32_t code : {kSetupPrinterPages, kSetupRulerUnits}) EXPECT_NE(SetDocumentUnitFromSetup(code), 0);
  EXPECT_EQ(Current().units, units);
  ASSERT_EQ(SetDocumentUnitFromSetup(kSetupPoints), 0);
  EXPECT_EQ(Current().units, kUnitsPoints) << "the dialog's 2 is points";
}

// The dialog as the user finds it, by document type, size and units; the
// items are read as the dialog closed, after the script's answers.
TEST_F(DocumentSetupTest, TheDialogOffersWhatTheDocumentTypeAllowsAndMatchesItsSize) {
  struct Case {
    const char* name;
    int32_t type, facing, layout;
    int32_t width, height;
    uint32_t units;
    std::vector<std::pair<int32_t, double>> answers;        // item, value
    std::vector<std::tuple<int16_t, double, bool>> wanted;  // item, value (-1: any), enabled
  };
  const Case cases[] = {
      {"letter either way", kLayoutPages, 0, 0, 792, 612, kSetupPoints, {}, {{411, 1, true}, {415, 792, false}}},
      {"landscape slide", kLayoutSlides, 0, 0, 792, 612, kSetupPoints, {}, {{411, 12, true}, {434, 0, false}}},
      {"facing pages stay", kLayoutPages, 2, 0, 612, 792, kSetupPoints, {}, {{434, 1, false}, {414, 1, false}}},
      {"tent card", kLayoutPages, 0, 0, 612, 792, kSetupPoints, {{414, 2}}, {{434, 0, false}, {414, 2, true}}},
      {"from the screen",
       kLayoutSlides,
       0,
       0,
       720,
       540,
       kSetupPoints,
       {{411, 13}},
       {{415, 1280, true}, {416, 1024, true}}},
      {"pixels sheet", kLayoutSheets, 0, 0, 612, 792, kSetupPixels, {}, {{411, 27, false}}},
      {"ruler units sheet",
       kLayoutSheets,
       0,
       0,
       612,
       792,
       kSetupPoints,
       {{410, 7}},
       {{411, 27, true}, {416, -1, true}}},
      {"points to inches",
       kLayoutPages,
       0,
       0,
       612,
       792,
       kSetupPoints,
       {{410, 1}},
       {{415, 8.5, false}, {416, 11, false}}},
      {"a custom size",
       kLayoutPages,
       0,
       0,
       612,
       792,
       kSetupInches,
       {{411, 27}, {415, 9}, {415, 456}},
       {{415, 9, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    docs().current()->setup.layoutType = c.type;
    docs().current()->setup.animation = 0;
    docs().current()->setup.facingPages = c.facing;
    ASSERT_EQ(document().SetPageSize(IntToFixed(c.width), IntToFixed(c.height)), 0);
    ASSERT_EQ(WriteLayoutPref(kPrefDialogUnits, int32_t(c.units)), 0);
    ASSERT_EQ(SetSetupSizeChoice(kSizeFromTable), 0);
    for (const auto& [item, value] : c.answers) ui().script().SetValue(item, value);
    ui().script().PressItem(2);
    DocumentSetupState state = ReadDocumentSetup();
    RunSetupDialog(&state);
    EXPECT_EQ(state.accepted, 0);
    ASSERT_FALSE(ui().shownDialogs().empty());
    const host::ShownDialog& shown = ui().shownDialogs().back();
    ASSERT_EQ(shown.id, kDocumentSetupDialogId);
    for (const auto& [item, value, enabled] : c.wanted) {
      const host::ItemSnapshot* found = nullptr;
      for (const host::ItemSnapshot& snapshot : shown.closed)
        if (snapshot.id == item) found = &snapshot;
      ASSERT_NE(found, nullptr) << item;
      if (value >= 0) {
        EXPECT_NEAR(found->value, value, 1e-9) << item;
      }
      EXPECT_EQ(found->enabled, enabled) << item;
    }
  }
}

// What the document holds but a field cannot show: a size of 0.05 pixels shows
// as the field's least, 0.1, and a negative margin as 0.
TEST_F(DocumentSetupTest, ASizeBelowATenthOfAPixelAndANegativeMarginShowAsTheFieldsLeast) {
  docs().current()->setup.layoutType = kLayoutSheets;
  docs().current()->setup.animation = 0;
  docs().current()->setup.facingPages = 0;
  ASSERT_EQ(WriteLayoutPref(kPrefDialogUnits, int32_t(kSetupPixels)), 0);
  DocumentSetupState state = ReadDocumentSetup();
  state.pageWidth = DoubleToFixed(0.05);
  state.margins[0] = -IntToFixed(5);
  ui().script().PressItem(2);
  RunSetupDialog(&state);
  ASSERT_FALSE(ui().shownDialogs().empty());
  std::map<int16_t, double> shown;
  for (const host::ItemSnapshot& item : ui().shownDialogs().back().closed) shown[item.id] = item.value;
  EXPECT_NEAR(shown[415], 0.1, 1e-9);
  EXPECT_EQ(shown[419], 0);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
