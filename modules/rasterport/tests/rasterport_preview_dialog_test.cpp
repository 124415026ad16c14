// The Export Preview run on the stand-in host: what the option controls do
// to the selected pane's settings, what Export hands back, a source the GIF
// builder refuses, and the panes kept for the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "export_preview_dialog.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "rasterport_ids.h"
#include "saved_settings.h"
#include "sdk/fourcc.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::rasterport;

class PreviewDialogTest : public ::testing::Test {
 protected:
  PreviewDialogTest() {
    fixture_.Start({"rasterport"});
    lm::ModuleHostProcs = &host().procs();
    lm::ModuleHostGlobals = &host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
  }
  ~PreviewDialogTest() override {
    for (lm::ImageDoc* image : images_) host().services().imageDoc->DisposeImageDoc(image);
    delete request_.encoder;
    delete request_.settings;
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::host::Host& host() { return fixture_.host(); }
  lm::host::UserScript& user() { return host().ui().script(); }

  // `colours` distinct colours, one per pixel from the top left, the rest black.
  lm::ImageDoc* Colours(int32_t rows, int32_t columns, int32_t colours, int16_t mode = lm::kModeRGB) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(mode, rows, columns, &image), 0);
    images_.push_back(image);
    if (mode != lm::kModeRGB) return image;
    for (int p = 0; p < 3; ++p) {
      std::vector<uint8_t> plane(size_t(rows) * size_t(columns));
      for (int32_t i = 0; i < colours && i < rows * columns; ++i)
        plane[size_t(i)] = uint8_t(p == 0 ? i + 1 : p == 1 ? (i * 7) & 0xFF : 255 - i);
      const lm::Rect32 all{0, 0, rows, columns};
      EXPECT_EQ(host().services().channel->WriteChannelRect(image->channels[p].channel, &all, plane.data(), columns, 1),
                0);
    }
    return image;
  }

  // Runs the dialog on the image, each pane starting from settings of `kind`.
  int8_t Run(lm::ImageDoc* source, uint32_t kind) {
    delete request_.encoder;
    delete request_.settings;
    request_ = ExportPreviewRequest{};
    request_.kind = kind;
    request_.settings = kind == kGifSettingsKind ? static_cast<WebSettings*>(new GifSettings) : new JpegSettings;
    request_.source = source;
    return RunExportPreviewDialog(&request_);
  }
  const JpegSettings& Jpeg() { return static_cast<const JpegSettings&>(*request_.settings); }
  const GifSettings& Gif() { return static_cast<const GifSettings&>(*request_.settings); }
  const lm::host::ItemSnapshot& Closed(int16_t item) {
    const std::vector<lm::host::ItemSnapshot>& items = host().ui().shownDialogs().back().closed;
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& s) { return s.id == item; });
    static const lm::host::ItemSnapshot none{};
    EXPECT_NE(found, items.end()) << item;
    return found != items.end() ? *found : none;
  }

  lm::testing::ModuleHost fixture_;
  std::vector<lm::ImageDoc*> images_;
  ExportPreviewRequest request_;
};

// Four RGB previews must stay within one picture's 512 MB: a source past
// that is refused with its size before the dialog or any preview is made.
TEST_F(PreviewDialogTest, ASourceWhosePreviewsWouldNotFitIsRefusedWithItsSize) {
  struct Case {
    int32_t width, height;
    bool fits;
  };
  // 4 x 3 bytes a pixel: 44739242 pixels fit, one more does not.
  for (const Case& c : {Case{1, 1, true}, Case{44739242, 1, true}, Case{44739243, 1, false}, Case{8000, 6000, false},
                        Case{65535, 65535, false}, Case{0, 5, true}}) {
    EXPECT_EQ(PreviewsFit(c.width, c.height), c.fits) << c.width << " x " << c.height;
  }
  lm::ImageDoc* source = Colours(2, 2, 4);
  lm::ImageDoc large = *source;  // only its size is looked at
  large.width = 8000, large.height = 6000;
  const size_t dialogs = host().ui().shownDialogs().size();
  const size_t alerts = host().alerts().shown().size();
  EXPECT_EQ(Run(&large, kGifSettingsKind), 0);
  EXPECT_EQ(host().ui().shownDialogs().size(), dialogs);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(host().alerts().shown().back().message,
            "The previews of a 8000 x 6000 picture would pass the 512 MB a picture may take.");
}

// Closing keeps where the dialog was under ('gear', 100).
TEST_F(PreviewDialogTest, ClosingSavesThePlacement) {
  lm::WindowState state{};
  EXPECT_EQ(host().procs().GetWindowState(lm::FourCC("gear"), 100, &state), 0);
  user().PressItem(2);
  EXPECT_EQ(Run(Colours(4, 4, 3), kGifSettingsKind), 0);
  EXPECT_NE(host().procs().GetWindowState(lm::FourCC("gear"), 100, &state), 0);
}

TEST_F(PreviewDialogTest, TypedJpegValuesAreTakenWithinTheirRanges) {
  const struct {
    int16_t item;
    const char* typed;
    float quality;
    int32_t smoothing;
  } cases[] = {{140, "75", 0.75f, 0}, {140, "33.7", 0.337f, 0}, {140, "150", 0.8f, 0},
               {140, "abc", 0.8f, 0}, {340, "3", 0.8f, 3},      {340, "7", 0.8f, 0}};
  lm::ImageDoc* source = Colours(8, 8, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    user().TypeText(c.item, c.typed).PressItem(1);
    ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
    EXPECT_FLOAT_EQ(Jpeg().quality, c.quality);
    EXPECT_EQ(Jpeg().smoothing, c.smoothing);
    EXPECT_NE(request_.encoder, nullptr);
  }
}

TEST_F(PreviewDialogTest, TypedGifValuesAreTakenWithinTheirRanges) {
  lm::ImageDoc* source = Colours(8, 8, 40);
  user().TypeText(220, "300").PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(Gif().MaxColors(), 256);
  user().TypeText(220, "16").SetValue(250, 1).TypeText(260, "33.7").PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(Gif().MaxColors(), 16);
  EXPECT_EQ(Gif().dither, 1);
  EXPECT_FLOAT_EQ(Gif().ditherAmount, 0.33f);
  EXPECT_EQ(request_.paletteSize, 16u);
  EXPECT_EQ(Closed(560).text, "16") << "the pane's colour count";
  // 200 %: the 8 x 8 picture stays centred in the 588 x 288 area.
  EXPECT_EQ(Closed(190).text, "(-290,-140)");
  user().SetValue(210, 5).PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(Closed(190).text, "(-143,-68)");
}

TEST_F(PreviewDialogTest, AChannelAsTransparencyLeavesAPaletteEntryForIt) {
  lm::ImageDoc* source = Colours(8, 8, 40);
  lm::Channel* extra = nullptr;
  ASSERT_EQ(host().services().imageDoc->AddChannel(source, &extra), 0);
  uint32_t channelId = 0;
  ASSERT_EQ(host().services().imageDoc->GetChannelId(source, 3, &channelId), 0);
  // The channel's left half is transparent (0), its right half opaque.
  std::vector<uint8_t> coverage(64);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = i % 8 < 4 ? 0 : 255;
  const lm::Rect32 all{0, 0, 8, 8};
  ASSERT_EQ(host().services().channel->WriteChannelRect(extra, &all, coverage.data(), 8, 1), 0);
  user().SetValue(370, 2).PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(Gif().transparency, int32_t(channelId));
  EXPECT_EQ(Gif().MaxColors(), 255);
  // 41 colours (40 and black) and the transparent entry after them, named by the file's
  // control extension.
  EXPECT_EQ(request_.paletteSize, 42u);
  EXPECT_EQ(request_.transparentIndex, 41);
  ASSERT_NE(request_.encoder, nullptr);
  std::vector<uint8_t> file(1 << 14);
  lm::OutputPipe* out = nullptr;
  ASSERT_EQ(host().procs().NewOutputPipe(&out, file.data(), uint32_t(file.size())), 0);
  ASSERT_EQ(request_.encoder->Write(out, nullptr), 0);
  file.resize(host().procs().GetOutputPipePosition(out));
  host().procs().CloseOutputPipe(out);
  bool named = false;
  for (size_t i = 0; i + 7 < file.size() && !named; ++i)
    named = file[i] == 0x21 && file[i + 1] == 0xF9 && file[i + 2] == 4 && (file[i + 3] & 1) != 0 && file[i + 6] == 41;
  EXPECT_TRUE(named);
  // "Selected Colors" again: transparency from picked colours, still 255.
  user().SetValue(370, 2).SetValue(370, 1).PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(Gif().transparency, 0);
  EXPECT_EQ(Gif().MaxColors(), 255);
}

TEST_F(PreviewDialogTest, ExportHandsBackTheSelectedPanesGif) {
  user().PressItem(1);
  ASSERT_EQ(Run(Colours(10, 20, 200), kGifSettingsKind), 1);
  EXPECT_EQ(request_.paletteSize, 200u);
  EXPECT_EQ(request_.transparentIndex, 200);
  ASSERT_NE(request_.encoder, nullptr);
  EXPECT_EQ(request_.error, 0u);
  // Cancel hands nothing over and keeps the caller's settings.
  user().TypeText(220, "8").PressItem(2);
  EXPECT_EQ(Run(Colours(10, 20, 200), kGifSettingsKind), 0);
  EXPECT_EQ(request_.encoder, nullptr);
  EXPECT_EQ(Gif().MaxColors(), 256);
}

TEST_F(PreviewDialogTest, APaneThatCannotBeBuiltShowsItsErrorAndCannotBeExported) {
  user().PressItem(1);
  EXPECT_EQ(Run(Colours(4, 4, 0, lm::kModeCMYK), kGifSettingsKind), 0);
  EXPECT_EQ(request_.encoder, nullptr);
  EXPECT_FALSE(Closed(1).enabled);
  EXPECT_NE(Closed(520).text.find('-'), std::string::npos) << Closed(520).text;
  // A single pixel is a picture like any other.
  user().PressItem(1);
  ASSERT_EQ(Run(Colours(1, 1, 1), kJpegSettingsKind), 1);
  EXPECT_NE(request_.encoder, nullptr);
}

TEST_F(PreviewDialogTest, TileModesShowTheirPanesAndTheNextRunOpensAsThisOneClosed) {
  lm::ImageDoc* source = Colours(8, 8, 12);
  // Four panes; pane 600 picked and made JPEG; Export takes its settings.
  user().PressItem(2080).PressItem(610).SetValue(120, 1).TypeText(140, "40").PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.settings->Kind(), kJpegSettingsKind);
  EXPECT_FLOAT_EQ(Jpeg().quality, 0.4f);
  for (int16_t pane : {500, 600, 700, 800}) EXPECT_TRUE(Closed(pane + 10).visible) << pane;
  EXPECT_FALSE(Closed(660).visible) << "a JPEG pane shows no colour count";
  EXPECT_TRUE(Closed(560).visible);
  // Kind 0 keeps the panes as stored: the run opens on four panes, pane 600
  // selected and JPEG at 40.
  delete request_.settings;
  request_.settings = nullptr;
  request_.kind = 0;
  request_.source = source;
  delete request_.encoder;
  request_.encoder = nullptr;
  user().PressItem(2050).PressItem(1);
  ASSERT_EQ(RunExportPreviewDialog(&request_), 1);
  const lm::host::ShownDialog& shown = host().ui().shownDialogs().back();
  const auto opened = [&](int16_t item) { return *shown.OpenedItem(item); };
  EXPECT_TRUE(opened(810).visible);
  EXPECT_EQ(opened(120).value, 1.0) << "pane 600, JPEG, selected";
  EXPECT_EQ(opened(140).text, "40");
  // One pane again: pane 500, a GIF, takes the selection.
  EXPECT_FALSE(Closed(610).visible);
  EXPECT_EQ(Closed(120).value, 2.0);
  EXPECT_EQ(request_.settings->Kind(), kGifSettingsKind);
}

TEST_F(PreviewDialogTest, PanesPickAddAndRemoveSavedSettings) {
  lm::ImageDoc* source = Colours(8, 8, 12);
  // The two starting settings: a default GIF pane is "GIF 256", and "-".
  user().TypeText(220, "32").PressItem(550).PressItem(1);
  host().alerts().AnswerText({"Few colours"});
  host().alerts().Answer({1});
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  const lm::host::ShownDialog& first = host().ui().shownDialogs().back();
  EXPECT_EQ(first.OpenedItem(530)->value, 2.0);
  EXPECT_EQ(first.OpenedItem(550)->text, "-");
  // 32 colours are no saved setting until "+" saved them under the name asked.
  ASSERT_EQ(CountSavedSettings(), 3u);
  EXPECT_EQ(GetSavedSettingName(2), "Few colours");
  EXPECT_EQ(Closed(530).value, 3.0);
  EXPECT_EQ(Closed(550).text, "-");
  EXPECT_EQ(Closed(630).value, 2.0) << "pane 600 is still \"GIF 256\"";

  // Pane 500 picks "JPEG 80%"; then "-" removes the saved 32 colours.
  user().SetValue(530, 1).PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.settings->Kind(), kJpegSettingsKind);
  EXPECT_FLOAT_EQ(Jpeg().quality, 0.8f);
  user().TypeText(220, "32").PressItem(550).PressItem(1);
  host().alerts().Answer({1});
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(CountSavedSettings(), 2u);
  EXPECT_EQ(Closed(530).value, 0.0);
  EXPECT_EQ(Closed(550).text, "+");
}

TEST_F(PreviewDialogTest, ADamagedSavedSettingsBlockGivesNoNames) {
  lm::PrefBlock block = host().procs().NewPrefBlock(kOwner, kSavedSettingsBlockId);
  ASSERT_NE(block, 0);
  ASSERT_NE(host().procs().SetPrefBlockSize(block, 8), 0);
  std::memset(host().procs().GetPrefBlockData(block), 0x5A, 8);
  EXPECT_EQ(CountSavedSettings(), 0u);
  EXPECT_EQ(LoadSavedSetting(0), nullptr);
  user().PressItem(1);
  ASSERT_EQ(Run(Colours(4, 4, 3), kGifSettingsKind), 1);
  EXPECT_EQ(Closed(530).value, 0.0);
  EXPECT_EQ(Closed(550).text, "+");
}

// A press, moves and a release in a preview area, in its own pixels.
void Drag(lm::host::UserScript& user, int32_t item, std::initializer_list<std::pair<int, int>> points,
          uint32_t modifiers = 0) {
  using lm::host::UserAction;
  size_t i = 0;
  for (const auto& [h, v] : points) {
    UserAction step(UserAction::Kind::kItemPointer, item);
    step.value = i == 0 ? 0 : i + 1 == points.size() ? 2 : 1;
    step.point[0] = h, step.point[1] = v;
    if (i == 0) step.modifiers = modifiers;
    user.Queue(step);
    ++i;
  }
}

constexpr uint32_t kZoomKey = lm::kModifierControl;

TEST_F(PreviewDialogTest, PressesZoomWithinTheirLimitsAndDragsScroll) {
  lm::ImageDoc* source = Colours(400, 400, 50);
  // Four panes of 288 x 108 areas; two zoom presses at the centre of 600's area.
  user().PressItem(2080);
  Drag(user(), 610, {{144, 54}, {144, 54}}, kZoomKey);
  Drag(user(), 610, {{144, 54}, {144, 54}}, kZoomKey);
  user().PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_EQ(Closed(210).value, 4.0) << "400 %";
  // At 3200 % a zoom-in does nothing; at 3.12 % nor does a zoom-out.
  user().SetValue(210, 1);
  Drag(user(), 510, {{10, 10}, {10, 10}}, kZoomKey);
  user().PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_EQ(Closed(210).value, 1.0);
  user().SetValue(210, 11);
  Drag(user(), 510, {{10, 10}, {10, 10}}, kZoomKey | lm::kModifierAlt);
  user().PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_EQ(Closed(210).value, 11.0);

  // A drag in an unselected GIF pane selects it (the GIF options show) and
  // moves the view opposite to the pointer, in whole pixels.
  user().SetValue(210, 6);
  user().PressItem(2080).PressItem(610).SetValue(120, 2);
  Drag(user(), 510, {{100, 60}, {80, 50}, {60, 40}});
  user().PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_EQ(request_.settings->Kind(), kJpegSettingsKind) << "pane 500 was selected";
  EXPECT_EQ(Closed(190).text, "(40,20)");
  EXPECT_FALSE(Closed(220).visible);
}

TEST_F(PreviewDialogTest, DroppersPickTransparentColours) {
  lm::ImageDoc* source = Colours(1, 4, 4);  // four colours side by side
  // The 1 x 4 picture sits centred in the 588 x 288 area of the one pane.
  const int h0 = (588 - 4) / 2, v = (288 - 1) / 2;
  // Toggle: a drag from colour 0 over 1 and 2 makes all three transparent.
  user().PressItem(2110);
  Drag(user(), 510, {{h0, v}, {h0 + 1, v}, {h0 + 2, v}, {h0 + 2, v}});
  user().PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.transparentIndex, 0);
  // A drag starting on a transparent colour only clears: 0 and 1 cleared, 3 stays opaque.
  user().PressItem(2110);
  Drag(user(), 510, {{h0, v}, {h0 + 2, v}});
  Drag(user(), 510, {{h0, v}, {h0 + 1, v}, {h0 + 3, v}});
  user().PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.transparentIndex, 2) << "only the colour cleared by neither drag";
  // Override: the picked colour alone; picking it again changes nothing.
  user().PressItem(2120);
  Drag(user(), 510, {{h0 + 3, v}, {h0 + 3, v}});
  Drag(user(), 510, {{h0 + 3, v}, {h0 + 3, v}});
  user().PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.transparentIndex, 3);
  // The pointer's image pixel, column first.
  lm::host::UserAction move(lm::host::UserAction::Kind::kItemPointer, 510);
  move.value = 1;
  move.point[0] = h0 + 2, move.point[1] = v + 5;
  user().Queue(move).PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(Closed(200).text, "(2,5)");
  // The same dropper twice: off again, so a press scrolls and picks nothing.
  user().PressItem(2110).PressItem(2110);
  Drag(user(), 510, {{h0 + 1, v}, {h0 + 1, v}});
  user().PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.transparentIndex, 4) << "none";
}

}  // namespace
