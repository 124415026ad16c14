// Preview items of the export preview: what a build makes for each kind and
// flag, the transparent colours against the palette, a failed build leaving
// the item as it was, and the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "coders/colour_reduction.h"
#include "host/host.h"
#include "host/images.h"
#include "image_io_suite.h"
#include "pane_pixels.h"
#include "preview_item.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::rasterport;

class PreviewItemTest : public ::testing::Test {
 protected:
  PreviewItemTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
  }
  ~PreviewItemTest() override {
    for (lm::ImageDoc* image : images) host.services().imageDoc->DisposeImageDoc(image);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }

  // Four vertical stripes of red, green, blue and white, or one mode's zeros.
  lm::ImageDoc* Stripes(int32_t rows = 16, int32_t columns = 16, int16_t mode = lm::kModeRGB) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host.services().imageDoc->NewImageDoc(mode, rows, columns, &image), 0);
    images.push_back(image);
    if (mode != lm::kModeRGB) return image;
    static const uint8_t kColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int p = 0; p < 3; ++p) {
      std::vector<uint8_t> plane(size_t(rows) * size_t(columns));
      for (int32_t v = 0; v < rows; ++v)
        for (int32_t h = 0; h < columns; ++h) plane[size_t(v * columns + h)] = kColours[h * 4 / columns][p];
      const lm::Rect32 all{0, 0, rows, columns};
      EXPECT_EQ(host.services().channel->WriteChannelRect(image->channels[p].channel, &all, plane.data(), columns, 1),
                0);
    }
    return image;
  }

  static GifSettings& Gif(PreviewItem& item) {
    item.SelectSettingsKind(kGifSettingsKind);
    return static_cast<GifSettings&>(*item.CurrentSettings());
  }

  // The stored form of the item.
  std::vector<uint8_t> Stored(PreviewItem& item) {
    std::vector<uint8_t> bytes(item.StreamSize());
    lm::OutputPipe* out = nullptr;
    EXPECT_EQ(host.procs().NewOutputPipe(&out, bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ(item.Write(out), 0);
    EXPECT_EQ(host.procs().GetOutputPipePosition(out), bytes.size());
    host.procs().CloseOutputPipe(out);
    return bytes;
  }
  int32_t Load(PreviewItem& item, const std::vector<uint8_t>& bytes) {
    lm::InputPipe* in = nullptr;
    EXPECT_EQ(host.procs().NewInputPipe(&in, bytes.data(), uint32_t(bytes.size())), 0);
    const int32_t status = item.ReadItem(in);
    host.procs().CloseInputPipe(in);
    return status;
  }
  // The file the item's encoder writes.
  std::vector<uint8_t> Encoded(const PreviewItem& item) {
    std::vector<uint8_t> bytes(1 << 16);
    lm::OutputPipe* out = nullptr;
    EXPECT_EQ(host.procs().NewOutputPipe(&out, bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ(item.Encoder()->Write(out, nullptr), 0);
    bytes.resize(host.procs().GetOutputPipePosition(out));
    host.procs().CloseOutputPipe(out);
    return bytes;
  }

  lm::host::Host host;
  std::vector<lm::ImageDoc*> images;
};

TEST_F(PreviewItemTest, WhatABuildMakesFollowsKindShowPreviewAndFlags) {
  struct Case {
    const char* name;
    uint32_t kind, showPreview, flags;
    uint32_t imageState;
    bool encoder, size, palette;
  };
  const Case cases[] = {
      {"JPEG without preview: the source, nothing built", 1, 0, 0, kBorrowedPreviewImage, false, false, false},
      {"GIF without preview: still reduced, no image or file", 2, 0, 0, kBorrowedPreviewImage, false, false, true},
      {"GIF without preview, transparency only: no build", 2, 0, 0x10, kBorrowedPreviewImage, false, false, false},
      {"JPEG: decoded image, encoder and size", 1, 1, 0, kOwnedPreviewImage, true, true, false},
      {"GIF: mapped image, encoder and size", 2, 1, 0, kOwnedPreviewImage, true, true, true},
      {"GIF, transparency only: a new mapped image", 2, 1, 0x10, kOwnedPreviewImage, true, true, true},
  };
  lm::ImageDoc* source = Stripes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewItem item;
    item.SelectSettingsKind(c.kind);
    item.SetShowsPreview(c.showPreview);
    ASSERT_EQ(item.ApplySettings(source, c.flags), 0);
    EXPECT_EQ(item.PreviewImageStateValue(), c.imageState);
    EXPECT_EQ(item.PreviewImage() == source, c.imageState == kBorrowedPreviewImage);
    EXPECT_EQ(item.Encoder() != nullptr, c.encoder);
    EXPECT_EQ(item.SizeEstimate() != 0, c.size);
    EXPECT_EQ(item.PaletteSize(), c.palette ? 4u : 0u);
    if (c.encoder && c.kind == 2) {
      EXPECT_EQ(Encoded(item).size(), item.SizeEstimate());
    }
  }
}

TEST_F(PreviewItemTest, PreviewPixelsAreTheMappedColours) {
  PreviewItem item;
  Gif(item).SetMaxColors(2);
  ASSERT_EQ(item.ApplySettings(Stripes(), 0), 0);
  ASSERT_EQ(item.PaletteSize(), 2u);
  for (int16_t h : {0, 5, 9, 15}) {
    const lm::RGBColor16 pixel = item.PixelColorAt({3, h});
    uint32_t index = 99;
    EXPECT_TRUE(item.FindPaletteColor(ColorDataObject(pixel), &index)) << h;
  }
  const lm::RGBColor16 outside = item.PixelColorAt({3, 16});
  EXPECT_EQ(outside.red + outside.green + outside.blue, 0);
}

TEST_F(PreviewItemTest, TransparentColoursFollowThePaletteAndReachTheFile) {
  lm::ImageDoc* source = Stripes();
  PreviewItem item;
  Gif(item);
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  uint32_t blue = 0;
  ColorDataObject wanted;
  wanted.SetRgb(0, 0, 255);
  ASSERT_TRUE(item.FindPaletteColor(wanted, &blue));
  ASSERT_EQ(item.AddTransparentColorAt(blue), 0);
  EXPECT_TRUE(item.IsTransparentColorAt(blue));
  ASSERT_EQ(item.ApplySettings(source, 0x10), 0);
  ASSERT_TRUE(item.FindPaletteColor(wanted, &blue));
  const std::vector<uint8_t> file = Encoded(item);
  // The graphic control extension: introducer, label, size 4, packed with the
  // transparency bit, delay, then the index.
  bool found = false;
  for (size_t i = 0; i + 7 < file.size() && !found; ++i)
    found = file[i] == 0x21 && file[i + 1] == 0xF9 && file[i + 2] == 4 && (file[i + 3] & 1) != 0 && file[i + 6] == blue;
  EXPECT_TRUE(found);

  // Two colours cannot keep pure blue: the rebuild drops it from the picks.
  Gif(item).SetMaxColors(1);
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  EXPECT_EQ(item.TransparentColors()->Count(), 0u);
}

// A 16 x 16 preview centred in a 40 x 40 pane: its pixels over the
// checkerboard (inset by a pixel, so the picture's edge lies on the pane's
// background), where only a GIF pane's transparent
// colours let the squares through; the pane's background around it.
TEST_F(PreviewItemTest, PanePixelsShowTheCheckerboardThroughTransparentColours) {
  lm::ImageDoc* source = Stripes();
  PreviewItem gif;
  Gif(gif);
  ASSERT_EQ(gif.ApplySettings(source, 0), 0);
  uint32_t blue = 0;
  ColorDataObject wanted;
  wanted.SetRgb(0, 0, 255);
  ASSERT_TRUE(gif.FindPaletteColor(wanted, &blue));
  ASSERT_EQ(gif.AddTransparentColorAt(blue), 0);
  PreviewItem jpeg;
  jpeg.SelectSettingsKind(kJpegSettingsKind);
  static_cast<JpegSettings&>(*jpeg.CurrentSettings()).quality = 1.0f;
  ASSERT_EQ(jpeg.ApplySettings(source, 0), 0);
  const uint8_t face[3] = {10, 20, 30};
  struct Sample {
    int32_t row, column;
    uint8_t gif[3], jpeg[3];
  };
  // Blue's columns are 8-11 of the picture, 20-23 of the pane; the squares
  // count from the pane's top left.
  const Sample samples[] = {
      {5, 5, {10, 20, 30}, {10, 20, 30}},     {20, 13, {255, 0, 0}, {255, 0, 0}},
      {20, 21, {224, 224, 224}, {0, 0, 255}}, {26, 21, {255, 255, 255}, {0, 0, 255}},
      {16, 21, {224, 224, 224}, {0, 0, 255}}, {20, 26, {255, 255, 255}, {255, 255, 255}},
      {12, 21, {10, 20, 30}, {0, 0, 255}},  // the picture's edge is outside the squares
  };
  for (PreviewItem* item : {&gif, &jpeg}) {
    PixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(lm::Rect32{0, 0, 40, 40}, lm::kModeRGB), 0);
    ComposePanePixels(*item, PaneView{}, face, buffer);
    const bool isGif = item == &gif;
    for (const Sample& s : samples) {
      for (int p = 0; p < 3; ++p) {
        // A JPEG's colours are near the picture's; a GIF's exact.
        EXPECT_NEAR(*buffer.PixelAt(s.row, s.column, p), isGif ? s.gif[p] : s.jpeg[p], isGif ? 0 : 6)
            << (isGif ? "gif " : "jpeg ") << s.row << "," << s.column << " plane " << p;
      }
    }
  }
}

// A view scrolled and zoomed over a picture larger than the pane: each pane
// pixel shows the picture's pixel at the origin plus its place over the zoom
// (a JPEG item without preview shows the picture itself).
TEST_F(PreviewItemTest, AScrolledZoomedPaneShowsThePixelsAtTheOrigin) {
  lm::ImageDoc* source = nullptr;
  ASSERT_EQ(host.services().imageDoc->NewImageDoc(lm::kModeRGB, 30, 40, &source), 0);
  images.push_back(source);
  const lm::Rect32 all{0, 0, 30, 40};
  for (int p = 0; p < 3; ++p) {
    std::vector<uint8_t> plane(30 * 40);
    for (int32_t v = 0; v < 30; ++v)
      for (int32_t h = 0; h < 40; ++h) plane[size_t(v * 40 + h)] = uint8_t(p == 0 ? h : p == 1 ? v : 100 + p);
    ASSERT_EQ(host.services().channel->WriteChannelRect(source->channels[p].channel, &all, plane.data(), 40, 1), 0);
  }
  PreviewItem item;
  item.SelectSettingsKind(kJpegSettingsKind);
  item.SetShowsPreview(0);
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  ASSERT_EQ(item.PreviewImage(), source);
  struct Case {
    PaneView view;
    int32_t expectH, expectV;  // picture pixel of pane pixel (row 3, column 5)
  };
  const Case cases[] = {
      {{2.0, 10.0, 5.0}, 12, 6},    // 10 + 5 / 2, 5 + 3 / 2
      {{1.0, 24.0, 18.0}, 29, 21},  // scrolled to the far corner: the pane's last pixels are the picture's
      {{4.0, 30.0, 20.0}, 31, 20},
  };
  const uint8_t face[3] = {1, 2, 3};
  for (const Case& c : cases) {
    PixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(lm::Rect32{0, 0, 12, 16}, lm::kModeRGB), 0);
    ComposePanePixels(item, c.view, face, buffer);
    EXPECT_EQ(*buffer.PixelAt(3, 5, 0), c.expectH) << c.view.zoom;
    EXPECT_EQ(*buffer.PixelAt(3, 5, 1), c.expectV) << c.view.zoom;
    EXPECT_EQ(*buffer.PixelAt(3, 5, 2), 102);
    // The pane's last pixel: the origin plus the pane's size over the zoom.
    EXPECT_EQ(*buffer.PixelAt(11, 15, 0), std::min(39, int(c.view.originH + 15 / c.view.zoom))) << c.view.zoom;
    EXPECT_EQ(*buffer.PixelAt(11, 15, 1), std::min(29, int(c.view.originV + 11 / c.view.zoom))) << c.view.zoom;
  }
}

// A channel as the GIF's transparency: the pixels it leaves clear (here the
// white stripe) show the squares in the pane, the others their colour.
TEST_F(PreviewItemTest, PanePixelsShowTheCheckerboardWhereTheChannelIsClear) {
  lm::ImageDoc* source = Stripes();
  lm::Channel* alpha = nullptr;
  ASSERT_EQ(host.services().imageDoc->AddChannel(source, &alpha), 0);
  std::vector<uint8_t> plane(16 * 16, 255);
  for (size_t i = 0; i < plane.size(); ++i)
    if (i % 16 >= 12) plane[i] = 100;
  const lm::Rect32 all{0, 0, 16, 16};
  ASSERT_EQ(host.services().channel->WriteChannelRect(alpha, &all, plane.data(), 16, 1), 0);
  uint32_t id = 0;
  ASSERT_EQ(host.services().imageDoc->GetChannelId(source, 3, &id), 0);
  const uint8_t face[3] = {10, 20, 30};
  for (const bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "channel" : "no channel");
    PreviewItem item;
    Gif(item).transparency = masked ? int32_t(id) : 0;
    ASSERT_EQ(item.ApplySettings(source, 0), 0);
    PixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(lm::Rect32{0, 0, 40, 40}, lm::kModeRGB), 0);
    ComposePanePixels(item, PaneView{}, face, buffer);
    // White columns 12-15 of the picture are 24-27 of the pane; (26, 26) lies on a grey square.
    EXPECT_EQ(*buffer.PixelAt(26, 26, 0), masked ? 224 : 255);
    EXPECT_EQ(*buffer.PixelAt(26, 26, 2), masked ? 224 : 255);
    EXPECT_EQ(*buffer.PixelAt(26, 21, 2), 255);  // blue stays
    EXPECT_EQ(*buffer.PixelAt(26, 21, 0), 0);
  }
}

// A histogram handed over is the colour count the build reduces from: one
// that also holds yellow gives an exact palette of five colours.
TEST_F(PreviewItemTest, AGivenHistogramIsTheCountTheGifReducesFrom) {
  lm::ImageDoc* source = Stripes();
  lm::ImageDoc* wider = Stripes();
  const lm::Rect32 corner{0, 0, 1, 1};
  const uint8_t yellow[3] = {255, 255, 0};
  for (int p = 0; p < 3; ++p)
    ASSERT_EQ(host.services().channel->WriteChannelRect(wider->channels[p].channel, &corner, &yellow[p], 1, 1), 0);
  std::unique_ptr<OctreeNode> histogram;
  ASSERT_EQ(CountSourceColors(*wider, &histogram), 0);
  PreviewItem item;
  Gif(item).palette = kPaletteExact;
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  EXPECT_EQ(item.PaletteSize(), 4u);
  item.SetHistogram(histogram.get());
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  EXPECT_EQ(item.PaletteSize(), 5u);
}

// A JPEG pane's picture is decoded when first looked at, so that an export
// nobody previews holds no second picture; it is the one a build that
// decodes at once makes.
TEST_F(PreviewItemTest, AJpegPanesPictureIsMadeWhenFirstLookedAt) {
  lm::ImageDoc* source = Stripes();
  PreviewItem item;
  item.SelectSettingsKind(kJpegSettingsKind);
  const size_t before = host.images().Usage(0).images;
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  EXPECT_NE(item.Encoder(), nullptr);
  EXPECT_EQ(host.images().Usage(0).images, before) << "no picture before anyone looks";
  EXPECT_EQ(item.SizedImage(), source);
  lm::ImageDoc* eager = nullptr;
  ASSERT_EQ(
      BuildWebPreview(source, &eager, nullptr, nullptr, item.CurrentSettings(), nullptr, kPreviewMakeImage, nullptr),
      0);
  images.push_back(eager);
  ASSERT_NE(item.PreviewImage(), nullptr);
  EXPECT_NE(item.PreviewImage(), source);
  EXPECT_EQ(item.PreviewImageStateValue(), kOwnedPreviewImage);
  EXPECT_EQ(host.images().Usage(0).images, before + 2) << "the eager build's and the pane's";
  lm::ImageDocService& docs = *host.services().imageDoc;
  for (int16_t v = 0; v < 16; v += 5) {
    for (int16_t h = 0; h < 16; h += 3) {
      lm::ColorRecord want{};
      ASSERT_EQ(docs.GetPixelColor(eager, h, v, &want), 0);
      lm::RGBColor16 rgb{};
      host.procs().GetColorRGB(&want, &rgb);
      const lm::RGBColor16 got = item.PixelColorAt({v, h});
      EXPECT_EQ(got.red, rgb.red) << h << "," << v;
      EXPECT_EQ(got.blue, rgb.blue) << h << "," << v;
    }
  }
}

TEST_F(PreviewItemTest, ATransparencyChannelTheSourceLacksIsReset) {
  PreviewItem item;
  Gif(item).transparency = 7;
  ASSERT_EQ(item.ApplySettings(Stripes(), 0), 0);
  EXPECT_EQ(Gif(item).transparency, 0);
}

TEST_F(PreviewItemTest, AFailedBuildLeavesTheWholeItemAsItWas) {
  lm::ImageDoc* source = Stripes();
  PreviewItem item;
  Gif(item);
  ASSERT_EQ(item.ApplySettings(source, 0), 0);
  ASSERT_EQ(item.AddTransparentColorAt(1), 0);
  lm::ImageDoc* image = item.PreviewImage();
  const lm::WebImageEncoder* encoder = item.Encoder();
  const uint32_t size = item.SizeEstimate();
  Gif(item).transparency = 7;  // reset by the build, which then fails
  EXPECT_NE(item.ApplySettings(Stripes(8, 8, lm::kModeCMYK), 0), 0);
  EXPECT_EQ(Gif(item).transparency, 7);
  EXPECT_EQ(item.PreviewImage(), image);
  EXPECT_EQ(item.Encoder(), encoder);
  EXPECT_EQ(item.SizeEstimate(), size);
  EXPECT_EQ(item.PaletteSize(), 4u);
  EXPECT_TRUE(item.IsTransparentColorAt(1));
  EXPECT_EQ(item.PaletteColorAt(1).Flag(), 0) << "the palette's flags come back too";
}

TEST_F(PreviewItemTest, WithoutSourceTheItemIsEmptied) {
  PreviewItem item;
  ASSERT_EQ(item.ApplySettings(Stripes(), 0), 0);
  ASSERT_NE(item.Encoder(), nullptr);
  ASSERT_EQ(item.ApplySettings(nullptr, 0), 0);
  EXPECT_EQ(item.PreviewImage(), nullptr);
  EXPECT_EQ(item.PreviewImageStateValue(), kNoPreviewImage);
  EXPECT_EQ(item.Encoder(), nullptr);
  EXPECT_EQ(item.SizeEstimate(), 0u);
}

TEST_F(PreviewItemTest, StoredFormKeepsIdSettingsIndexAndShowPreview) {
  PreviewItem item;
  item.SetId(700);
  Gif(item).SetMaxColors(64);
  item.SetShowsPreview(0);
  ASSERT_EQ(item.ApplySettings(Stripes(), 0), 0);
  const std::vector<uint8_t> bytes = Stored(item);
  // kind, tag and id lead, little-endian words.
  const uint8_t head[] = {3, 0, 0, 0, 0x99, 0x19, 0x09, 0x03, 0xBC, 0x02, 0, 0};
  ASSERT_GE(bytes.size(), sizeof head);
  EXPECT_TRUE(std::equal(head, head + sizeof head, bytes.begin()));

  PreviewItem read;
  ASSERT_EQ(Load(read, bytes), 0);
  EXPECT_EQ(read.Id(), 700u);
  EXPECT_EQ(read.SettingsIndex(), 1u);
  EXPECT_EQ(read.ShowsPreview(), 0u);
  EXPECT_EQ(static_cast<GifSettings&>(*read.CurrentSettings()).MaxColors(), 64);
  EXPECT_EQ(read.PaletteSize(), 0u);
  EXPECT_EQ(read.Encoder(), nullptr);

  struct Damage {
    const char* name;
    size_t at;
    uint8_t value;
    size_t keep;
  };
  const Damage damages[] = {{"another tag", 4, 0x98, bytes.size()},
                            {"another kind", 0, 4, bytes.size()},
                            {"cut short", 0, 3, bytes.size() - 2},
                            {"index past the settings", bytes.size() - 8, 2, bytes.size()}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> bad(bytes.begin(), bytes.begin() + ptrdiff_t(d.keep));
    bad[d.at] = d.value;
    PreviewItem fresh;
    fresh.SetId(500);
    EXPECT_NE(Load(fresh, bad), 0);
    EXPECT_EQ(fresh.Id(), 500u);
    EXPECT_EQ(fresh.SettingsIndex(), 0u);
    EXPECT_EQ(fresh.ShowsPreview(), 1u);
  }
}

}  // namespace
