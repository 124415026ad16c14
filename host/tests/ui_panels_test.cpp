// Panels and grid panes: a palette the module describes and fills with a
// grid of cells it draws, the user clicking cells, a panel dialog, a pop-up
// panel, docking, and the pictures the command line saves.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialog_probe_messages.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/strings.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/procs/ui_types.h"

namespace {

using platform::HWND;
using platform::RECT;

constexpr uint32_t kSwatchPalette = 300;
constexpr int32_t kGrid = dialogprobe::kSwatchGrid;

class UiPanelsTest : public ::testing::Test {
 protected:
  UiPanelsTest() {
    fixture_.Start({"dialogprobe"});
    probe_ = fixture_.tools().Find(dialogprobe::kCode);
  }
  lm::host::Ui& ui() { return fixture_.host().ui(); }
  const lm::HostProcs& procs() { return fixture_.host().procs(); }
  dialogprobe::EventLog TakeEvents() {
    dialogprobe::EventLog log;
    fixture_.Send(probe_, dialogprobe::kTakePanelEvents, &log);
    return log;
  }
  HWND OpenPalette(uint32_t id, int16_t left, int16_t top, int16_t width, int16_t height, bool swatches) {
    dialogprobe::PaletteOrder order{id, left, top, width, height, swatches};
    fixture_.Send(probe_, dialogprobe::kOpenPalette, &order);
    return static_cast<HWND>(order.window);
  }
  HWND Grid(HWND palette) { return platform::GetDlgItem(palette, kGrid); }
  // The colour at a point of the grid's window.
  uint32_t Pixel(HWND grid, int x, int y) {
    platform::HDC dc = platform::GetDC(grid);
    const uint32_t colour = platform::GetPixel(dc, x, y);
    platform::ReleaseDC(grid, dc);
    return colour;
  }
  RECT Cell(HWND grid, int32_t cell) {
    RECT rect{};
    procs().GetDialogItemClientRect(grid, cell, &rect);
    return rect;
  }
  RECT WindowRect(HWND window) {
    RECT rect{};
    platform::GetWindowRect(window, &rect);
    return rect;
  }

  lm::testing::ModuleHost fixture_;
  int16_t probe_ = -1;
};

constexpr uint32_t kBlackWord = 0x000000;
constexpr uint32_t kWhiteWord = 0xFFFFFF;

TEST_F(UiPanelsTest, APaletteGridIsDescribedDrawnAndClickedCellByCell) {
  // 152 x 52 holds six 24-unit columns and two rows: all twelve cells show.
  const HWND palette = OpenPalette(kSwatchPalette, 50, 60, 160, 60, true);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(procs().FindPaletteWindow(kSwatchPalette), palette);
  EXPECT_EQ(procs().FindPaletteWindow(kSwatchPalette + 1), nullptr);
  const HWND grid = Grid(palette);
  ASSERT_NE(grid, nullptr);

  dialogprobe::EventLog log = TakeEvents();
  std::vector<uint32_t> expected = {lm::PM_PANEL_DESCRIBE, lm::PM_PANEL_BUILD, lm::GM_GRID_DESCRIBE};
  std::vector<int32_t> cells = {0, 0, 0};
  for (int32_t cell = 1; cell <= dialogprobe::kSwatchCells; ++cell) {
    expected.push_back(lm::GM_GRID_DRAW_CELL);
    cells.push_back(cell);
  }
  EXPECT_EQ(log.codes, expected);
  EXPECT_EQ(log.items, cells);

  // Cells run left to right, then down; there is no thirteenth.
  const RECT eighth = Cell(grid, 8);
  EXPECT_EQ((std::vector<int>{eighth.left, eighth.top, eighth.right, eighth.bottom}),
            (std::vector<int>{24, 24, 48, 48}));
  RECT none{1, 2, 3, 4};
  EXPECT_EQ(procs().GetDialogItemClientRect(grid, 13, &none), 0);
  EXPECT_EQ(none.right, 0);
  for (int32_t cell : {1, 6, 8, 12}) {
    const RECT rect = Cell(grid, cell);
    EXPECT_EQ(Pixel(grid, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), dialogprobe::SwatchColour(cell))
        << cell;
    EXPECT_EQ(Pixel(grid, rect.left, rect.top), kWhiteWord) << cell;
  }

  // The palette stays open while the user goes on: clicks reach the grid
  // outside any dialog and during one.
  ui().script().ClickCell(kGrid, 8);
  ui().script().RunPending();
  EXPECT_EQ(Pixel(grid, eighth.left, eighth.top), kBlackWord);
  ui().script().ClickCell(kGrid, 3).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunOptions, nullptr), 1);
  log = TakeEvents();
  EXPECT_EQ(log.codes, (std::vector<uint32_t>{lm::GM_GRID_HIGHLIGHT, lm::GM_GRID_CHOSEN, lm::GM_GRID_UNHIGHLIGHT,
                                              lm::GM_GRID_HIGHLIGHT, lm::GM_GRID_CHOSEN}));
  EXPECT_EQ(log.items, (std::vector<int32_t>{8, 8, 8, 3, 3}));
  const RECT third = Cell(grid, 3);
  EXPECT_EQ(Pixel(grid, eighth.left, eighth.top), kWhiteWord);
  EXPECT_EQ(Pixel(grid, third.left, third.top), kBlackWord);
  EXPECT_EQ(Pixel(grid, (third.left + third.right) / 2, (third.top + third.bottom) / 2), dialogprobe::SwatchColour(3));

  // A cell that is not there is no click.
  ui().script().ClickCell(kGrid, 13).ClickCell(kGrid + 1, 1);
  ui().script().RunPending();
  EXPECT_TRUE(TakeEvents().codes.empty());
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"cell 13 of grid 80", "cell 1 of grid 81"}));
}

TEST_F(UiPanelsTest, TheCommandLineSavesWhatAPaletteShows) {
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& settings = lm::host::CommandLineDialogSettings();
  settings = {};
  settings.snapshotFolder = folder.path();
  const HWND palette = OpenPalette(kSwatchPalette, 0, 0, 160, 60, true);
  const lm::host::CommandLineDialogs saved = settings;
  settings = {};
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(saved.snapshots.size(), 1u);
  EXPECT_EQ(saved.snapshots[0].filename(), "01-dialogprobe-panel-300.png");

  cairo_surface_t* png = cairo_image_surface_create_from_png(saved.snapshots[0].c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 160);
  EXPECT_EQ(cairo_image_surface_get_height(png), 60);
  const auto at = [&](int x, int y) {
    cairo_surface_flush(png);
    const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    // ARGB to 0x00BBGGRR.
    return (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
  };
  // The grid stands 4 units into the panel; the panel's own ground shows around it.
  const RECT eighth = Cell(Grid(palette), 8);
  EXPECT_EQ(at(4 + (eighth.left + eighth.right) / 2, 4 + (eighth.top + eighth.bottom) / 2),
            dialogprobe::SwatchColour(8));
  EXPECT_EQ(at(4 + 12, 4 + 12), dialogprobe::SwatchColour(1));
  EXPECT_NE(at(1, 1), dialogprobe::SwatchColour(1));
  cairo_surface_destroy(png);
}

TEST_F(UiPanelsTest, APanelDialogRunsUntilItIsClosed) {
  using lm::host::UserScript;
  struct Case {
    const char* what;
    void (*script)(UserScript&);
    int32_t result;
  };
  const Case cases[] = {
      {"a chosen cell closes it", [](UserScript& s) { s.ClickCell(dialogprobe::kPanelGrid, 4); }, 4},
      {"the user closes it", [](UserScript& s) { s.ClosePanel(int32_t(dialogprobe::kPanelDialogId), 0); }, 0},
      {"nothing scripted accepts it", [](UserScript&) {}, 1},
  };
  for (const Case& c : cases) {
    c.script(ui().script());
    EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunPanelDialog, nullptr), c.result) << c.what;
    EXPECT_TRUE(ui().panels().open().empty()) << c.what;
    EXPECT_TRUE(ui().script().empty()) << c.what;
  }
  ASSERT_EQ(ui().panels().shown().size(), 3u);
  EXPECT_EQ(ui().panels().shown()[0].title, "Probe Panel");
  EXPECT_EQ(ui().panels().shown()[0].width, 160);
  EXPECT_TRUE(ui().panels().shown()[0].modal);
  const dialogprobe::EventLog log = TakeEvents();
  // The chosen cell was drawn, highlighted and reported before the panel went.
  const std::vector<uint32_t> first(log.codes.begin(), log.codes.begin() + 11);
  EXPECT_EQ(first, (std::vector<uint32_t>{lm::PM_PANEL_DESCRIBE, lm::PM_PANEL_BUILD, lm::GM_GRID_DESCRIBE,
                                          lm::GM_GRID_DRAW_CELL, lm::GM_GRID_DRAW_CELL, lm::GM_GRID_DRAW_CELL,
                                          lm::GM_GRID_DRAW_CELL, lm::GM_GRID_DRAW_CELL, lm::GM_GRID_HIGHLIGHT,
                                          lm::GM_GRID_CHOSEN, lm::PM_PANEL_DESCRIBE}));
  EXPECT_TRUE(ui().missingTemplates().empty());
}

TEST_F(UiPanelsTest, APopupPanelAnswersTheChoiceOrThatItWasDismissed) {
  dialogprobe::PopupOrder chosen{20, 30};
  ui().script().PressItem(dialogprobe::kPopupRight);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kShowPopup, &chosen), dialogprobe::kPopupRight);
  EXPECT_EQ(chosen.cancelled, 0);
  EXPECT_EQ(chosen.data, &chosen);

  dialogprobe::PopupOrder dismissed{20, 30};
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kShowPopup, &dismissed), 0);
  EXPECT_EQ(dismissed.cancelled, 1);
  ASSERT_EQ(ui().shownDialogs().size(), 2u);
  EXPECT_EQ(ui().shownDialogs()[1].id, dialogprobe::kPopupDialog);
  EXPECT_TRUE(ui().missingTemplates().empty());
}

TEST_F(UiPanelsTest, DockedPanelsStandInAColumnAndGoBackWhereTheyStoodWhenUndocked) {
  const HWND swatches = OpenPalette(kSwatchPalette, 50, 60, 160, 60, true);
  const HWND other = OpenPalette(301, 400, 10, 100, 40, false);
  ASSERT_NE(swatches, nullptr);
  ASSERT_NE(other, nullptr);
  ui().script().DockPanel(kSwatchPalette).DockPanel(301).DockPanel(999);
  ui().script().RunPending();
  const HWND dock = ui().panels().dockArea();
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(platform::GetParent(swatches), dock);
  const RECT area = WindowRect(dock);
  const auto relative = [&](HWND window) {
    const RECT r = WindowRect(window);
    return std::vector<int>{r.left - area.left, r.top - area.top, r.right - area.left, r.bottom - area.top};
  };
  EXPECT_EQ(relative(swatches), (std::vector<int>{0, 0, 160, 60}));
  EXPECT_EQ(relative(other), (std::vector<int>{0, 60, 100, 100}));
  EXPECT_EQ(area.right - area.left, 160);
  EXPECT_EQ(area.bottom - area.top, 100);

  // Docked, the grid still takes clicks.
  TakeEvents();
  ui().script().ClickCell(kGrid, 2).UndockPanel(kSwatchPalette);
  ui().script().RunPending();
  dialogprobe::EventLog log = TakeEvents();
  std::vector<uint32_t> choices;
  for (size_t i = 0; i < log.codes.size(); ++i) {
    if (log.codes[i] != lm::GM_GRID_DRAW_CELL) choices.push_back(log.codes[i] << 8 | uint32_t(log.items[i]));
  }
  EXPECT_EQ(choices, (std::vector<uint32_t>{lm::GM_GRID_HIGHLIGHT << 8 | 2, lm::GM_GRID_CHOSEN << 8 | 2}));
  EXPECT_EQ(relative(other), (std::vector<int>{0, 0, 100, 40}));
  EXPECT_EQ(platform::GetParent(swatches), nullptr);
  const RECT back = WindowRect(swatches);
  EXPECT_EQ((std::vector<int>{back.left, back.top, back.right, back.bottom}), (std::vector<int>{50, 60, 210, 120}));

  // Closing a docked panel takes it out of the dock and tells its procedure.
  ui().script().ClosePanel(301, 0);
  ui().script().RunPending();
  EXPECT_EQ(procs().FindPaletteWindow(301), nullptr);
  EXPECT_FALSE(platform::IsWindow(other));
  EXPECT_TRUE(ui().panels().docked().empty());
  EXPECT_EQ(TakeEvents().codes, (std::vector<uint32_t>{platform::WM_DESTROY}));
  EXPECT_EQ(ui().missingTemplates(), (std::vector<std::string>{"panel 999"}));
}

}  // namespace

namespace {

lm::ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b) {
  lm::ColorRecord color{};
  color.model = lm::FourCC("rgb ");
  color.tint = 65535;
  color.components[0] = r;
  color.components[1] = g;
  color.components[2] = b;
  return color;
}

TEST_F(UiPanelsTest, TheInkPickerAnswersTheChosenEntryOrTheShownInk) {
  const lm::HostProcs& host = procs();
  ASSERT_NE(host.NewDocumentOfKind(lm::kDocumentIllustration), -1);
  const lm::ColorRecord red = Rgb(65535, 0, 0);
  const lm::ColorRecord blue = Rgb(0, 0, 65535);
  const lm::InkRef first = host.AddInk(lm::kInkSolid, &red, sizeof red, "Red");
  const lm::InkRef second = host.AddInk(lm::kInkSolid, &blue, sizeof blue, "Blue");
  std::vector<lm::InkRef> entries;
  for (const lm::host::Ink* ink : fixture_.host().documents().InksOf(*fixture_.host().documents().current()))
    entries.push_back(ink->ref);
  ASSERT_GE(entries.size(), 2u);
  const size_t row = size_t(std::find(entries.begin(), entries.end(), second) - entries.begin()) + 1;
  ASSERT_LE(row, entries.size());

  // A row is an entry of the ink palette; one beyond the list leaves the
  // picker open, and closing it without a choice answers the shown ink.
  ui().script().SetValue(lm::host::kInkPickerList, double(row));
  EXPECT_EQ(host.ShowInkPicker(nullptr, first, 10, 20), second);
  ui().script().SetValue(lm::host::kInkPickerList, double(entries.size() + 1));
  EXPECT_EQ(host.ShowInkPicker(nullptr, first, 10, 20), first);
  EXPECT_TRUE(ui().script().empty());
  ASSERT_EQ(ui().shownDialogs().size(), 2u);
  EXPECT_EQ(ui().shownDialogs()[0].id, lm::host::kInkPickerDialog);
  EXPECT_TRUE(ui().missingTemplates().empty());

  ui().SetUnattended(true);
  EXPECT_EQ(host.ShowInkPicker(nullptr, first, 10, 20), first);
  EXPECT_EQ(ui().shownDialogs().size(), 2u);
}

}  // namespace

namespace {

// Each row of the ink picker shows its ink's name, in the palette's order.
TEST_F(UiPanelsTest, TheInkPickersRowsNameTheirInks) {
  const lm::HostProcs& host = procs();
  ASSERT_NE(host.NewDocumentOfKind(lm::kDocumentIllustration), -1);
  // Two inks of one colour: the rows tell them apart by name alone.
  const lm::ColorRecord red = Rgb(65535, 0, 0);
  for (const char* name : {"Signal Red", "Ocean Blue"}) host.AddInk(lm::kInkSolid, &red, sizeof red, name);
  std::vector<std::string> expected;
  for (const lm::host::Ink* ink : fixture_.host().documents().InksOf(*fixture_.host().documents().current()))
    expected.push_back(ink->name);
  ASSERT_GE(expected.size(), 2u);

  // The picker is drawn when the command line keeps its picture.
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& settings = lm::host::CommandLineDialogSettings();
  settings = {};
  settings.snapshotFolder = folder.path();
  platform::ClearRecordedGdiCalls();
  platform::SetRecordingDefault(true);
  ui().script().SetValue(lm::host::kInkPickerList, 1);
  host.ShowInkPicker(nullptr, 0, 10, 20);
  platform::SetRecordingDefault(false);
  settings = {};
  std::vector<std::string> drawn;
  for (const platform::GdiCall& call : platform::RecordedGdiCalls())
    if (call.name == "TextOutA") drawn.push_back(call.text);
  platform::ClearRecordedGdiCalls();
  EXPECT_EQ(drawn, expected);
}

}  // namespace

namespace {

// The frame picker lists the document's strokes and answers the one
// chosen, or -1 without a choice; the selected text boxes, also inside a
// group, take it as their stroke, other objects keep theirs.
TEST_F(UiPanelsTest, TheFramePickersStrokeFramesTheSelectedTextBoxes) {
  const lm::HostProcs& host = procs();
  const auto text = [](double top) {
    return nlohmann::json{{"kind", 2},
                          {"frame", {top, 72, top + 30, 300}},
                          {"bounds", {top, 72, top + 30, 300}},
                          {"pen", 0},
                          {"stroke", 0},
                          {"content",
                           {{"chars", "framed"},
                            {"formats", {{{"alignment", 0}}}},
                            {"paragraphs", {{{"first", 0}, {"format", 0}}}},
                            {"runs", {{{"first", 0}, {"style", 0}}}},
                            {"styles", {{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}}}}}}};
  };
  const nlohmann::json group = {
      {"kind", 99}, {"frame", {100, 72, 130, 300}}, {"bounds", {100, 72, 130, 300}}, {"members", {text(100)}}};
  const nlohmann::json shape = {
      {"kind", 4},   {"frame", {200, 72, 220, 120}}, {"bounds", {200, 72, 220, 120}}, {"pen", 0},
      {"stroke", 1}, {"flags", {"closed"}}};
  const auto stroke = [](double width) {
    return nlohmann::json{{"cap", "butt"},     {"dash", 0}, {"join", "miter"},
                          {"miterLimit", 4.0}, {"type", 1}, {"width", width}};
  };
  nlohmann::json document =
      nlohmann::json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json"));
  document["strokes"] = {stroke(1), stroke(3)};
  document["pages"][0]["layers"][0]["objects"] = {text(10), group, shape};
  lm::host::LoadDocumentText(fixture_.host(), document.dump());
  lm::host::Documents& documents = fixture_.host().documents();
  const lm::ObjectRef box = lm::host::ObjectAtPath(fixture_.host(), "/pages/0/layers/0/objects/0");
  const lm::ObjectRef member = lm::host::ObjectAtPath(fixture_.host(), "/pages/0/layers/0/objects/1/members/0");
  const lm::ObjectRef rectangle = lm::host::ObjectAtPath(fixture_.host(), "/pages/0/layers/0/objects/2");
  const lm::StrokeRef thick = host.GetObjectStroke(rectangle);
  ASSERT_NE(thick, host.GetObjectStroke(box));
  const std::vector<const lm::host::Stroke*> strokes = documents.StrokesOf(*documents.current());
  const auto row =
      double(std::find_if(strokes.begin(), strokes.end(), [&](const lm::host::Stroke* s) { return s->ref == thick; }) -
             strokes.begin() + 1);
  ui().script().SetValue(lm::host::kInkPickerList, row);
  EXPECT_EQ(host.ShowFramePicker(nullptr, 25, 0, 10, 20), thick);
  ui().script().SetValue(lm::host::kInkPickerList, double(strokes.size() + 1));
  EXPECT_EQ(host.ShowFramePicker(nullptr, 25, 0, 10, 20), -1);
  EXPECT_EQ(ui().shownDialogs().back().id, lm::host::kFramePickerDialog);

  const lm::StrokeRef thin = host.GetObjectStroke(box);
  host.AddStrokeReference(thin);  // kept while no object uses it
  documents.Select(box);
  documents.Select(lm::host::ObjectAtPath(fixture_.host(), "/pages/0/layers/0/objects/1"));
  documents.Select(rectangle);
  EXPECT_EQ(host.SetTextBoxFrame(1, thick, 1, 4), 2);
  EXPECT_EQ(host.GetObjectStroke(box), thick);
  EXPECT_EQ(host.GetObjectStroke(member), thick);
  EXPECT_EQ(host.GetObjectStroke(rectangle), thick);
  EXPECT_EQ(host.SetTextBoxFrame(1, thin, 1, 4), 2);
  EXPECT_EQ(host.GetObjectStroke(rectangle), thick) << "a shape keeps its stroke";
  // Target 0: the frame new text boxes take, the selection left as it is.
  EXPECT_EQ(host.SetTextBoxFrame(0, thick, 1, 4), 0);
  EXPECT_EQ(host.GetTextBoxFrame(), thick);
  EXPECT_EQ(host.SetTextBoxFrame(0, 0, 1, 4), 0);
  EXPECT_EQ(host.GetTextBoxFrame(), 0);
  EXPECT_EQ(host.SetTextBoxFrame(2, thick, 1, 4), -1) << "no such target";
  EXPECT_EQ(host.SetTextBoxFrame(1, 0x7FFFFFF, 1, 4), -1) << "a stroke of no document";
  EXPECT_EQ(host.GetObjectStroke(box), thin);
}

// Strokes named by the part a picker asks for, and one stroke made of three
// others' parts: the pen of one, the dash of another, the arrowheads of a
// third; none given is the default pen, solid, without arrowheads.
TEST_F(UiPanelsTest, StrokePartsAreNamedAndComposed) {
  const lm::HostProcs& host = procs();
  const std::string head = "IAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAgAAAAMAAAAAAAAAAAAAAAAABQAAAAoAAAAKAAAAAAA=";
  const auto stroke = [](double width, int dash) {
    return nlohmann::json{{"cap", "butt"},     {"dash", dash}, {"join", "miter"},
                          {"miterLimit", 4.0}, {"type", 1},    {"width", width}};
  };
  const auto rect = [](double top, int stroke) {
    return nlohmann::json{{"kind", 4},
                          {"frame", {top, 72, top + 20, 120}},
                          {"bounds", {top, 72, top + 20, 120}},
                          {"stroke", stroke},
                          {"flags", {"closed"}}};
  };
  nlohmann::json document =
      nlohmann::json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json"));
  nlohmann::json headed = stroke(2, 0);
  headed["arrowheads"] = {{"start", head}, {"mode", 0}};
  document["dashes"] = {{{"scale", 1.0}, {"lengths", {4.0, 2.0}}}};
  document["strokes"] = {stroke(3, 0), stroke(1, 1), headed};
  document["pages"][0]["layers"][0]["objects"] = {rect(100, 0), rect(200, 1), rect(300, 2)};
  lm::host::LoadDocumentText(fixture_.host(), document.dump());
  lm::StrokeRef refs[3];
  for (int i = 0; i < 3; ++i)
    refs[i] =
        host.GetObjectStroke(lm::host::ObjectAtPath(fixture_.host(), "/pages/0/layers/0/objects/" + std::to_string(i)));
  const auto name = [&](lm::StrokeRef stroke, int32_t kind) {
    char text[64] = {};
    return host.GetStrokePartName(stroke, kind, text, sizeof text) == 0 ? std::string(text) : std::string("(none)");
  };
  struct Case {
    int stroke;
    int32_t kind;
    const char* name;
  };
  for (const Case& c : {Case{0, lm::kFramePickPenSize, "3 pt"}, Case{0, lm::kFramePickDash, "Solid"},
                        Case{1, lm::kFramePickDash, "Dash 4-2"}, Case{0, lm::kFramePickArrows, "No arrowheads"},
                        Case{2, lm::kFramePickArrows, "Start arrowhead"}}) {
    EXPECT_EQ(name(refs[c.stroke], c.kind), c.name) << c.stroke << " " << c.kind;
  }
  EXPECT_EQ(name(lm::kNoStroke, lm::kFramePickDash), "(none)");

  const lm::StrokeRef made = host.ComposeStroke(refs[0], refs[1], refs[2]);
  ASSERT_NE(made, lm::kNoStroke);
  EXPECT_EQ(name(made, lm::kFramePickPenSize), "3 pt");
  EXPECT_EQ(name(made, lm::kFramePickDash), "Dash 4-2");
  EXPECT_EQ(name(made, lm::kFramePickArrows), "Start arrowhead");
  const lm::StrokeRef plain = host.ComposeStroke(lm::kNoStroke, lm::kNoStroke, lm::kNoStroke);
  EXPECT_EQ(name(plain, lm::kFramePickDash), "Solid");
  EXPECT_EQ(name(plain, lm::kFramePickArrows), "No arrowheads");
  EXPECT_EQ(host.ComposeStroke(refs[0], lm::StrokeRef(99999), refs[2]), lm::kNoStroke) << "no such stroke";
  host.DropStrokeReference(made);
  host.DropStrokeReference(plain);

  // An object takes one part of another stroke and keeps the rest.
  const lm::ObjectRef first = lm::host::ObjectAtPath(fixture_.host(), "/pages/0/layers/0/objects/0");
  ASSERT_EQ(host.SetObjectStrokePart(first, refs[1], lm::kFramePickDash), 0);
  EXPECT_EQ(name(host.GetObjectStroke(first), lm::kFramePickDash), "Dash 4-2");
  EXPECT_EQ(name(host.GetObjectStroke(first), lm::kFramePickPenSize), "3 pt");
  ASSERT_EQ(host.SetObjectStrokePart(first, refs[2], lm::kFramePickPenSize), 0);
  EXPECT_EQ(name(host.GetObjectStroke(first), lm::kFramePickPenSize), "2 pt");
  EXPECT_EQ(name(host.GetObjectStroke(first), lm::kFramePickArrows), "No arrowheads");
  EXPECT_EQ(name(host.GetObjectStroke(first), lm::kFramePickDash), "Dash 4-2");
  EXPECT_NE(host.SetObjectStrokePart(first, lm::StrokeRef(99999), lm::kFramePickDash), 0);
}

}  // namespace
