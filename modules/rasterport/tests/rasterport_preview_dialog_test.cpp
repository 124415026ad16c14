// The Export Preview run on the stand-in host: what the option controls do
// to the selected pane's settings, what Export hands back, a source the GIF
// builder refuses, and the panes kept for the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "export_preview_dialog.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/ui.h"
#include "host/ui_status.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/cursors.h"
#include "rasterport_ids.h"
#include "saved_settings.h"
#include "sdk/fourcc.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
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

// A block that cannot be read (another tag, cut short, or claiming more
// settings than it holds) starts again from the two defaults, and the user
// is told once.
TEST_F(PreviewDialogTest, ADamagedSavedSettingsBlockStartsAgainFromTheDefaults) {
  ASSERT_EQ(CountSavedSettings(), 2u);  // makes the block
  lm::PrefBlock block = host().procs().FindPrefBlock(kOwner, kSavedSettingsBlockId, lm::kAnyPrefBlockSize);
  ASSERT_NE(block, 0);
  const auto* stored = static_cast<const uint8_t*>(host().procs().GetPrefBlockData(block));
  const std::vector<uint8_t> good(stored, stored + host().procs().GetPrefBlockSize(block));
  std::vector<uint8_t> wrongTag = good, cut(good.begin(), good.begin() + long(good.size() / 2)), claims = good;
  wrongTag[0] ^= 0xFF;
  claims[4 + 12] = 9;  // the list's count, after the tag and its tag, kind and capacity
  for (const std::vector<uint8_t>& bytes : {wrongTag, cut, claims, std::vector<uint8_t>(8, 0x5A)}) {
    ASSERT_NE(host().procs().SetPrefBlockSize(block, int32_t(bytes.size())), 0);
    std::memcpy(host().procs().GetPrefBlockData(block), bytes.data(), bytes.size());
    const size_t alerts = host().alerts().shown().size();
    ASSERT_EQ(CountSavedSettings(), 2u);
    EXPECT_EQ(GetSavedSettingName(0), "JPEG 80%");
    EXPECT_EQ(GetSavedSettingName(1), "GIF 256");
    EXPECT_EQ(host().alerts().shown().size(), alerts + 1) << "told once";
  }
  user().PressItem(1);
  ASSERT_EQ(Run(Colours(4, 4, 3), kGifSettingsKind), 1);
  EXPECT_EQ(Closed(530).value, 2.0) << "the default GIF pane is \"GIF 256\"";
}

// The host's preference stream carries the saved settings: what is written
// reads back whole, only block 100 is the module's, and a stream that is not
// the module's (another tag, cut short) empties the block, which then starts
// again from the defaults.
TEST_F(PreviewDialogTest, ThePreferenceStreamCarriesTheSavedSettings) {
  const int16_t tool = int16_t(host().tools().Find(kOwner));
  ASSERT_GE(tool, 0);
  lm::host::Files& files = host().files();
  using lm::host::StreamFamily;
  ASSERT_FALSE(files.WriteStream(tool, StreamFamily::Prefs, kSavedSettingsBlockId).handled) << "no block yet";
  GifSettings few;
  few.SetMaxColors(32);
  ASSERT_EQ(AddSavedSetting(few, "Few colours"), 0);
  lm::SettingsStreamRecord size{};
  size.id = kSavedSettingsBlockId;
  host().tools().Send(tool, lm::TM_PREFS_SIZE, &size);
  const lm::host::StreamResult written = files.WriteStream(tool, StreamFamily::Prefs, kSavedSettingsBlockId);
  ASSERT_TRUE(written.ok);
  EXPECT_EQ(written.bytes.size(), size.size);
  // Another block id is not the module's: the size is left alone.
  size.id = 5;
  size.size = 77;
  host().tools().Send(tool, lm::TM_PREFS_SIZE, &size);
  EXPECT_EQ(size.size, 77u);
  EXPECT_FALSE(files.WriteStream(tool, StreamFamily::Prefs, 5).handled);
  EXPECT_FALSE(files.ReadStream(tool, StreamFamily::Prefs, 5, written.bytes).handled);

  // Read back (twice: the second replaces the first) after the setting went.
  ASSERT_EQ(RemoveSavedSetting(2), 0);
  for (int pass = 0; pass < 2; ++pass) {
    const lm::host::StreamResult read =
        files.ReadStream(tool, StreamFamily::Prefs, kSavedSettingsBlockId, written.bytes);
    ASSERT_TRUE(read.handled && read.ok);
    ASSERT_EQ(CountSavedSettings(), 3u);
    EXPECT_EQ(GetSavedSettingName(2), "Few colours");
  }
  std::vector<uint8_t> wrongTag = written.bytes, cut(written.bytes.begin(), written.bytes.end() - 3);
  wrongTag[0] ^= 0xFF;
  for (const std::vector<uint8_t>& bytes : {wrongTag, cut, std::vector<uint8_t>{}}) {
    const lm::host::StreamResult read = files.ReadStream(tool, StreamFamily::Prefs, kSavedSettingsBlockId, bytes);
    EXPECT_TRUE(read.handled);
    EXPECT_FALSE(read.ok) << bytes.size();
    const lm::PrefBlock block = host().procs().FindPrefBlock(kOwner, kSavedSettingsBlockId, lm::kAnyPrefBlockSize);
    EXPECT_EQ(host().procs().GetPrefBlockSize(block), 0) << "emptied";
    EXPECT_EQ(CountSavedSettings(), 2u);
    EXPECT_EQ(GetSavedSettingName(1), "GIF 256");
  }
}

// A change of the document's selection while the dialog is open starts the
// panes again from the caller's settings: a typed quality is gone.
TEST_F(PreviewDialogTest, AChangedSelectionStartsThePanesAgainFromTheCaller) {
  host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(
      host().files().ImportFile(LUMARO_TEST_DIR "/data/import/rgb.png", lm::kFileImportAddToDocument << 16).status, 0);
  lm::PageService& pages = *host().services().page;
  const lm::LayerRef layer = pages.GetCurrentLayer();
  lm::host::UserAction select(lm::host::UserAction::Kind::kSelectObjects, 0);
  select.objects = {pages.GetObjectByIndex(layer, pages.GetObjectCount(layer))};
  lm::ImageDoc* source = Colours(8, 8, 10);
  user().TypeText(140, "60").PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_FLOAT_EQ(Jpeg().quality, 0.6f) << "kept without a selection change";
  user().TypeText(140, "60").Queue(select).PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_FLOAT_EQ(Jpeg().quality, 0.8f);
  EXPECT_TRUE(host().ui().missingTemplates().empty());
}

// A press, moves and a release in a preview area, in its own pixels.
void Drag(lm::host::UserScript& user, int32_t item, const std::vector<std::pair<int, int>>& points,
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

namespace {

// The pointer resting at a point of an item, in the item's own pixels.
void Point(lm::host::UserScript& user, int32_t item, int h, int v) {
  lm::host::UserAction move(lm::host::UserAction::Kind::kItemPointer, item);
  move.value = 1;
  move.point[0] = h, move.point[1] = v;
  user.Queue(move);
}

// The colour grid holds the selected GIF pane's palette, one 8-pixel cell a
// colour (64 to a row): a dropper click or a drag across cells picks each
// cell once, a press past the last colour picks nothing.
TEST_F(PreviewDialogTest, TheColourGridPicksTransparentColours) {
  lm::ImageDoc* source = Colours(1, 4, 4);
  struct Case {
    int32_t dropper;
    std::vector<std::pair<int, int>> drag;  // in the grid's pixels
    uint8_t transparentIndex;
  } cases[] = {
      {2110, {{2 * 8 + 3, 3}, {2 * 8 + 3, 3}}, 2},                  // cell 3
      {2110, {{0 * 8 + 3, 3}, {1 * 8 + 3, 3}, {1 * 8 + 4, 3}}, 0},  // cells 1 and 2
      {2110, {{5 * 8 + 3, 3}, {5 * 8 + 3, 3}}, 4},                  // past the last colour: none
      {0, {{1 * 8 + 3, 3}, {1 * 8 + 3, 3}}, 4},                     // no dropper: none
      {2120, {{3 * 8 + 3, 3}, {3 * 8 + 3, 3}}, 3},                  // cell 4 alone
  };
  for (const Case& c : cases) {
    if (c.dropper != 0) user().PressItem(c.dropper);
    Drag(user(), 2000, c.drag);
    user().PressItem(1);
    ASSERT_EQ(Run(source, kGifSettingsKind), 1);
    EXPECT_EQ(request_.transparentIndex, c.transparentIndex) << c.drag.front().first;
  }
  // The list's own click on a cell picks as well.
  user().PressItem(2110).ClickRow(2000, 2).PressItem(1);
  ASSERT_EQ(Run(source, kGifSettingsKind), 1);
  EXPECT_EQ(request_.transparentIndex, 1);
  EXPECT_TRUE(Closed(2000).visible);
  // A JPEG pane has no grid.
  user().PressItem(1);
  ASSERT_EQ(Run(source, kJpegSettingsKind), 1);
  EXPECT_FALSE(Closed(2000).visible);
}

// The grid cells the module asks the host to draw again, by row.
std::vector<int32_t> gridRowsRedrawn;
void (*hostInvalidateListRow)(lm::DialogWindow*, int32_t, int32_t) = nullptr;
void RecordListRow(lm::DialogWindow* window, int32_t item, int32_t row) {
  if (item == 2000) gridRowsRedrawn.push_back(row);
  hostInvalidateListRow(window, item, row);
}

// Moving over the grid frames the cell under the pointer: each move to
// another cell draws exactly the cell left and the cell entered, a move
// within a cell draws none.
TEST_F(PreviewDialogTest, MovingBetweenGridCellsRedrawsTheTwoCells) {
  lm::ImageDoc* source = Colours(1, 4, 4);
  lm::HostProcs recording = host().procs();
  hostInvalidateListRow = recording.InvalidateListRow;
  recording.InvalidateListRow = &RecordListRow;
  lm::ModuleHostProcs = &recording;
  gridRowsRedrawn.clear();
  user().PressItem(2);
  Run(source, kGifSettingsKind);
  const size_t opening = gridRowsRedrawn.size();
  gridRowsRedrawn.clear();
  for (int cell : {1, 3, 3, 2}) Point(user(), 2000, (cell - 1) * 8 + 3 + (cell == 3 ? 1 : 0), 3);
  Point(user(), 2000, 2 * 8 + 4, 4);  // within cell 3 again after cell 2
  user().PressItem(2);
  Run(source, kGifSettingsKind);
  lm::ModuleHostProcs = &host().procs();
  ASSERT_EQ(gridRowsRedrawn.size(), opening + 7);
  const std::vector<int32_t> moves(gridRowsRedrawn.begin() + long(opening), gridRowsRedrawn.end());
  EXPECT_EQ(moves, (std::vector<int32_t>{1, 1, 3, 3, 2, 2, 3}));
}

// Who the open dialog says it is, asked the way the host asks a palette,
// from within the first item redraw the dialog asks for.
std::optional<lm::PaletteInfoRecord> askedIdentity;
lm::host::Ui* askingUi = nullptr;
void (*hostInvalidateDialogItem)(lm::DialogWindow*, int32_t) = nullptr;
void AskWhoOnRedraw(lm::DialogWindow* window, int32_t item) {
  if (!askedIdentity && askingUi != nullptr) askedIdentity = askingUi->AskPaletteInfo(*window);
  hostInvalidateDialogItem(window, item);
}

TEST_F(PreviewDialogTest, TheDialogSaysWhoItIs) {
  lm::HostProcs asking = host().procs();
  hostInvalidateDialogItem = asking.InvalidateDialogItem;
  asking.InvalidateDialogItem = &AskWhoOnRedraw;
  askingUi = &host().ui();
  askedIdentity.reset();
  lm::ModuleHostProcs = &asking;
  Point(user(), 510, 2, 2);
  user().PressItem(2);
  Run(Colours(4, 4, 4), kGifSettingsKind);
  lm::ModuleHostProcs = &host().procs();
  askingUi = nullptr;
  ASSERT_TRUE(askedIdentity.has_value());
  EXPECT_STREQ(askedIdentity->title, "Export Preview");
  EXPECT_EQ(askedIdentity->owner, kOwner);
  EXPECT_EQ(askedIdentity->id, kExportPreviewDialogId);
  EXPECT_EQ(askedIdentity->one, 1);
}

// The cursor over a preview shows the tool a press would use: the droppers
// over the selected GIF pane, the zoom glasses with the zoom key (out with
// Alt) or the magnifier on, else the arrow; over the grid the droppers too.
TEST_F(PreviewDialogTest, ThePointerShowsTheCursorOfItsTool) {
  lm::ImageDoc* source = Colours(4, 4, 4);
  const auto standard = [&] { return host().ui().status().cursor(); };
  struct Case {
    std::vector<int32_t> presses;
    uint32_t kind;
    uint32_t modifiers;
    int32_t item;
    int32_t standardCursor;  // 0: a module cursor
    uint32_t moduleCursor;
  } cases[] = {
      {{}, kGifSettingsKind, 0, 510, 1, 0},
      {{2090}, kGifSettingsKind, 0, 510, 21, 0},
      {{}, kGifSettingsKind, lm::kModifierControl, 510, 21, 0},
      {{}, kGifSettingsKind, lm::kModifierControl | lm::kModifierAlt, 510, 20, 0},
      {{2110}, kGifSettingsKind, 0, 510, 0, 4280},
      {{2120}, kGifSettingsKind, 0, 510, 0, 4290},
      {{2120}, kJpegSettingsKind, 0, 510, 1, 0},
      {{2110}, kGifSettingsKind, 0, 2000, 0, 4280},
      {{}, kGifSettingsKind, 0, 2000, 1, 0},
  };
  for (const Case& c : cases) {
    host().procs().SetStandardCursor(7);  // none of the dialog's
    platform::SetCursor(nullptr);
    for (int32_t item : c.presses) user().PressItem(item);
    if (c.modifiers != 0) user().HoldModifiers(c.modifiers);
    Point(user(), c.item, 2, 2);
    user().HoldModifiers(0).PressItem(2);
    Run(source, c.kind);
    if (c.standardCursor != 0) {
      EXPECT_EQ(standard(), c.standardCursor) << c.item << " " << c.modifiers;
    } else {
      EXPECT_EQ(platform::CurrentCursorId(), c.moduleCursor) << c.item;
    }
    // The magnifier and droppers are kept: put them back.
    if (!c.presses.empty()) {
      for (int32_t item : c.presses) user().PressItem(item);
      user().PressItem(2);
      Run(source, c.kind);
    }
  }
}

// Keys over the panes show the zoom glass; in the option area below them
// the cursor is left as it is.
TEST_F(PreviewDialogTest, KeysOverThePanesShowTheZoomGlass) {
  lm::ImageDoc* source = Colours(4, 4, 4);
  struct Case {
    int32_t item;  // where the pointer rests
    uint32_t modifiers;
    int32_t cursor;
  } cases[] = {{510, lm::kModifierControl, 21},
               {510, lm::kModifierControl | lm::kModifierAlt, 20},
               {510, lm::kModifierShift, 1},  // as the move left it
               {140, lm::kModifierControl, 7}};
  for (const Case& c : cases) {
    Point(user(), c.item, 2, 2);
    user().PressKey('a', c.modifiers).PressItem(2);
    host().procs().SetStandardCursor(7);
    // The move itself sets the cursor over a pane: only the key's is looked at.
    Run(source, kJpegSettingsKind);
    const std::vector<int32_t>& shown = host().ui().status().cursors();
    EXPECT_EQ(shown.back(), c.cursor) << c.item << " " << c.modifiers;
  }
}

// Dragging the dialog's corner lays the panes out in the new size (never
// below 600 x 520): the picture stays centred in pane 500's larger area.
TEST_F(PreviewDialogTest, AResizedDialogLaysOutItsPanesAnew) {
  lm::ImageDoc* source = Colours(1, 4, 4);
  struct Case {
    int32_t width, height;  // asked for
    int32_t laidWidth, laidHeight;
  } cases[] = {{800, 600, 800, 600}, {300, 200, 600, 520}};
  for (const Case& c : cases) {
    const lm::Rect16 area = PaneAreaRect(0, PaneRect(0, ComputePaneSize(c.laidWidth, c.laidHeight, kTileSingle)));
    const int h0 = (area.right - area.left - 4) / 2, v = (area.bottom - area.top - 1) / 2;
    lm::host::UserAction resize(lm::host::UserAction::Kind::kResizeDialog, 100);
    resize.point[0] = c.width, resize.point[1] = c.height;
    user().Queue(resize);
    Point(user(), 510, h0 + 1, v);
    user().PressItem(1);
    ASSERT_EQ(Run(source, kGifSettingsKind), 1);
    EXPECT_EQ(Closed(200).text, "(1,0)") << c.width << " x " << c.height;
  }
}

// The saved settings live in the preferences: a setting added in one run
// is there in the next run with the same settings folder.
TEST(SavedSettingsTest, ASettingAddedIsKeptForTheNextRun) {
  lm::testing::TempFolder settings;
  const auto pointAt = [](lm::testing::ModuleHost& run) {
    lm::ModuleHostProcs = &run.host().procs();
    lm::ModuleHostGlobals = &run.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
  };
  {
    lm::testing::ModuleHost first(lm::host::HostOptions{.settingsDir = settings.path()});
    first.Start({"rasterport"});
    pointAt(first);
    GifSettings few;
    few.SetMaxColors(32);
    ASSERT_EQ(AddSavedSetting(few, "Few colours"), 0);
  }
  lm::testing::ModuleHost second(lm::host::HostOptions{.settingsDir = settings.path()});
  second.Start({"rasterport"});
  pointAt(second);
  ASSERT_EQ(CountSavedSettings(), 3u);
  EXPECT_EQ(GetSavedSettingName(0), "JPEG 80%");
  EXPECT_EQ(GetSavedSettingName(2), "Few colours");
  const std::unique_ptr<WebSettings> kept = LoadSavedSetting(2);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->Kind(), kGifSettingsKind);
  EXPECT_EQ(static_cast<const GifSettings&>(*kept).MaxColors(), 32);
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
  lm::ModuleInstance = nullptr;
}

}  // namespace
