// The layer and mask section through the file import, on documents built
// byte by byte: layers cut to the image, masks fitted to their layers,
// transparency matted over white, adjustment layers passed over, the
// options dialog, and damaged sections refused with nothing left behind.
#include <algorithm>
#include <cstring>

#include "host/alerts.h"
#include "host/ui.h"
#include "psd_fixture.h"
#include "psd_layers.h"
#include "sdk/byte_order.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"

namespace {

using psdtest::Bytes;
using psdtest::PsdFile;

struct Channel {
  int16_t id;
  std::vector<uint8_t> raw;  // the rows, uncompressed
};

struct Layer {
  int32_t top = 0, left = 0, bottom = 2, right = 3;
  std::vector<Channel> channels;
  std::string key = "norm";
  uint8_t opacity = 255, flags = 0, clipping = 0;
  std::string name = "L";
  bool mask = false;
  int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
  uint8_t maskDefault = 0, maskFlags = 0;
  uint32_t maskBytes = 20;        // the mask data's size: 20, or 36 with the real mask's rectangle after it
  std::vector<uint8_t> maskTail;  // when set, the mask data's bytes after its flags (maskBytes = 18 + their count)
  int rangePairs = 0;             // blending-range pairs after the grey ranges
  std::string infoKey;            // the first additional-information block, when set
  uint32_t infoValue = 0;         // its one word
  std::string laterKey;           // a block after a four-byte one, when set
  std::vector<uint8_t> laterData = {0, 0};
  // Blocks after that one, each key with its data.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> moreBlocks;
  int64_t extraLengthChange = 0;

  int32_t Pixels() const { return (bottom - top) * (right - left); }
  // Colour channels 0..n-1 where channel c holds `base + c` everywhere.
  Layer& Colours(int n, uint8_t base) {
    for (int c = 0; c < n; ++c)
      channels.push_back({int16_t(c), std::vector<uint8_t>(size_t(Pixels()), uint8_t(base + c))});
    return *this;
  }
};

std::vector<uint8_t> LayerSection(const std::vector<Layer>& layers) {
  Bytes records;
  records.U16(uint16_t(layers.size()));
  for (const Layer& l : layers) {
    records.U32(uint32_t(l.top)).U32(uint32_t(l.left)).U32(uint32_t(l.bottom)).U32(uint32_t(l.right));
    records.U16(uint16_t(l.channels.size()));
    for (const Channel& c : l.channels) records.U16(uint16_t(c.id)).U32(uint32_t(c.raw.size() + 2));
    records.Text("8BIM").Text(l.key).U8(l.opacity).U8(l.clipping).U8(l.flags).U8(0);
    Bytes extra;
    if (l.mask) {
      extra.U32(l.maskBytes).U32(uint32_t(l.maskTop)).U32(uint32_t(l.maskLeft)).U32(uint32_t(l.maskBottom));
      extra.U32(uint32_t(l.maskRight)).U8(l.maskDefault).U8(l.maskFlags);
      if (l.maskTail.empty()) {
        extra.U16(0).Raw(std::vector<uint8_t>(l.maskBytes - 20, 0x5A));
      } else {
        extra.Raw(l.maskTail);
      }
    } else {
      extra.U32(0);
    }
    extra.U32(uint32_t(l.rangePairs == 0 ? 0 : 8 + 8 * l.rangePairs));
    if (l.rangePairs != 0) extra.Raw(std::vector<uint8_t>(size_t(8 + 8 * l.rangePairs), 0xA5));
    extra.U8(uint8_t(l.name.size())).Text(l.name);
    for (size_t pad = (4 - (l.name.size() + 1) % 4) % 4; pad > 0; --pad) extra.U8(0);
    if (!l.infoKey.empty()) extra.Text("8BIM").Text(l.infoKey).U32(4).U32(l.infoValue);
    if (!l.laterKey.empty()) {
      extra.Text("8BIM").Text("lyid").U32(4).U32(7);
      extra.Text("8BIM").Text(l.laterKey).U32(uint32_t(l.laterData.size())).Raw(l.laterData);
    }
    for (const auto& [key, data] : l.moreBlocks) extra.Text("8BIM").Text(key).U32(uint32_t(data.size())).Raw(data);
    records.U32(uint32_t(int64_t(extra.data.size()) + l.extraLengthChange)).Raw(extra.data);
  }
  for (const Layer& l : layers)
    for (const Channel& c : l.channels) records.U16(0).Raw(c.raw);
  if (records.data.size() % 2 == 1) records.U8(0);
  Bytes section;
  section.U32(uint32_t(records.data.size())).Raw(records.data).U32(0);
  return section.data;
}

class PsdLayersTest : public psdtest::PhotolayersTest {
 protected:
  PsdLayersTest() {
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::host::CommandLineDialogSettings().answers.clear();
  }
  ~PsdLayersTest() override { lm::host::CommandLineDialogSettings().answers.clear(); }

  // A 4 x 3 RGB file whose merged image is all 200.
  static PsdFile File(const std::vector<Layer>& layers) {
    PsdFile file;
    file.rows = 3;
    file.cols = 4;
    file.image.assign(size_t(3 * 4 * 3), 200);
    if (!layers.empty()) file.layers = LayerSection(layers);
    return file;
  }

  int32_t Import(const std::vector<uint8_t>& bytes, std::string* text = nullptr) {
    const std::filesystem::path path = Write("layers.psd", bytes);
    lm::FileRecord record{};
    record.fileSpec = modules.host().files().NewSpec(path.string());
    record.status = -1;
    modules.Send(tool, lm::TM_FILE_IMPORT, &record);
    modules.host().files().DisposeSpec(record.fileSpec);
    if (text != nullptr) *text = std::string(record.text, strnlen(record.text, sizeof record.text));
    return record.status;
  }

  lm::PageService& pages() { return *services().page; }
  lm::GroupService& groups() { return *services().group; }
  std::vector<lm::ObjectRef> TopObjects() {
    const lm::LayerRef layer = pages().GetCurrentLayer();
    std::vector<lm::ObjectRef> out;
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i) out.push_back(pages().GetObjectByIndex(layer, i));
    return out;
  }
  std::vector<lm::ObjectRef> Members(lm::ObjectRef group) {
    std::vector<lm::ObjectRef> out;
    for (int32_t i = 1; i <= groups().GetChildCount(group); ++i) out.push_back(groups().GetChild(group, i));
    return out;
  }
  // The object itself, or the first member of a group.
  lm::ObjectRef FirstPaint(lm::ObjectRef object) {
    const auto members = Members(object);
    return members.empty() ? object : members[0];
  }
  lm::ImageDoc* ImageOf(lm::ObjectRef object) {
    void* table = nullptr;
    EXPECT_EQ(modules.host().broker().Acquire(lm::kPaintObjectSuiteName, 1, &table), 0);
    lm::ImageDoc* image = nullptr;
    static_cast<lm::PaintObjectSuite*>(table)->GetObjectImage(object, &image);
    modules.host().broker().Release(lm::kPaintObjectSuiteName, 1);
    return image;
  }
  lm::ImageDoc* MaskOf(lm::ObjectRef object) {
    void* table = nullptr;
    EXPECT_EQ(modules.host().broker().Acquire(lm::kObjectTransparencySuiteName, 1, &table), 0);
    lm::ImageDoc* mask = nullptr;
    static_cast<lm::ObjectTransparencySuite*>(table)->GetTransparencyMask(object, &mask);
    modules.host().broker().Release(lm::kObjectTransparencySuiteName, 1);
    return mask;
  }
};

uint32_t KeyOf(const char* text) { return lm::LoadBE32(reinterpret_cast<const uint8_t*>(text)); }

TEST(PsdBlendKeys, KeysMapToHostCodesAndAdjustmentsAreKnown) {
  struct Case {
    const char* key;
    int32_t code;
  } const cases[] = {{"norm", 1},  {"diss", 0},  {"lum ", 19}, {"mul ", 2},  {"scrn", 3},  {"over", 4},
                     {"sLit", 5},  {"hLit", 6},  {"dark", 8},  {"lite", 9},  {"diff", 12}, {"div ", 13},
                     {"idiv", 14}, {"smud", 15}, {"hue ", 16}, {"sat ", 17}, {"colr", 18}, {"lbrn", 20},
                     {"lddg", 21}, {"vLit", 22}, {"lLit", 23}, {"pLit", 24}, {"hMix", 25}, {"fsub", 26},
                     {"fdiv", 27}, {"dkCl", 28}, {"lgCl", 29}, {"pass", 0},  {"xxxx", 0}};
  for (const Case& c : cases) EXPECT_EQ(lm::photolayers::BlendCodeOfKey(KeyOf(c.key)), c.code) << c.key;
  for (const char* key : {"levl", "curv", "brit", "blnc", "hue ", "selc", "thrs", "nvrt", "post"})
    EXPECT_TRUE(lm::photolayers::IsAdjustmentKey(KeyOf(key))) << key;
  EXPECT_FALSE(lm::photolayers::IsAdjustmentKey(lm::FourCC("lsct")));
}

TEST_F(PsdLayersTest, NoLayersAndNoPathsGiveTheMergedImageWithoutAsking) {
  lm::host::CommandLineDialogSettings().answers.push_back({5380, 101, "1"});
  ASSERT_EQ(Import(File({}).Build()), lm::kFileDone);
  EXPECT_FALSE(lm::host::CommandLineDialogSettings().answers[0].used);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  lm::ImageDoc* image = ImageOf(objects[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(Row(image, 0, 2), std::vector<uint8_t>(4, 200));
}

TEST_F(PsdLayersTest, LayersAreCutToTheImageAndTheirRecordsReadInTurn) {
  // One layer at the right edge, one running 10 columns past it with a name
  // of 4 bytes (8 with its length byte and padding), an adjustment layer,
  // and one whose alpha channel comes after the transparency.
  Layer edge;
  edge.right = 4;
  edge.bottom = 3;
  edge.name = "abc";
  edge.key = "lite";
  edge.Colours(3, 10);
  Layer wide;
  wide.top = 1;
  wide.left = 2;
  wide.bottom = 3;
  wide.right = 14;
  wide.name = "abcd";
  wide.key = "div ";
  wide.channels.push_back({0, {}});
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 12; ++x) wide.channels[0].raw.push_back(uint8_t(r * 100 + x));
  wide.channels.push_back({1, std::vector<uint8_t>(24, 1)});
  wide.channels.push_back({2, std::vector<uint8_t>(24, 2)});
  Layer adjustment;
  adjustment.infoKey = "levl";
  adjustment.Colours(3, 90);
  Layer alpha;
  alpha.bottom = 1;
  alpha.right = 2;
  alpha.Colours(3, 0);
  alpha.channels.push_back({-1, {255, 0}});
  alpha.channels.push_back({3, {7, 8}});
  ASSERT_EQ(Import(File({edge, wide, adjustment, alpha}).Build()), lm::kFileDone);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto members = Members(objects[0]);
  ASSERT_EQ(members.size(), 3u) << "the adjustment layer is passed over";
  lm::ImageDoc* first = ImageOf(members[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 4);
  EXPECT_EQ(first->height, 3);
  EXPECT_EQ(Row(first, 2, 2), std::vector<uint8_t>(4, 12));
  lm::ImageDoc* cut = ImageOf(members[1]);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->width, 2) << "the columns past the image are cut";
  EXPECT_EQ(cut->height, 2);
  EXPECT_EQ(Row(cut, 0, 1), (std::vector<uint8_t>{100, 101}));
  lm::ImageDoc* last = ImageOf(members[2]);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->channelCount, 5);
  EXPECT_EQ(last->lastIsTransparency, -1);
  EXPECT_EQ(Row(last, 3, 0), (std::vector<uint8_t>{255, 0}));
  EXPECT_EQ(Row(last, 4, 0), (std::vector<uint8_t>{7, 255})) << "channel 3 goes to 4, matted over white";
  EXPECT_EQ(Row(last, 1, 0), (std::vector<uint8_t>{1, 255}));
  // The frames lie where the layers do, at 72 dpi one point a pixel.
  lm::FixedRect frame{};
  modules.host().procs().GetObjectFrame(members[1], &frame);
  EXPECT_EQ(frame.top, lm::IntToFixed(1));
  EXPECT_EQ(frame.left, lm::IntToFixed(2));
  EXPECT_EQ(frame.right, lm::IntToFixed(4));
}

TEST_F(PsdLayersTest, AShownAdjustmentBringsInTheMergedImageTheFileVouchesFor) {
  // A version resource whose byte after the version word says the merged
  // image is the writer's composite (1) or a stand-in (0).
  const auto version = [](uint8_t real) {
    return psdtest::Resource(1057, "", {0, 0, 0, 1, real, 0, 0, 0, 0, 0, 0, 0, 0});
  };
  // An effects block as its descriptor holds the two switches: the master
  // switch, then one effect's own.
  const auto effects = [](uint8_t master, uint8_t enabled) {
    Bytes b;
    b.U32(16).U32(0).U32(14).Text("masterFXSwitch").Text("bool").U8(master);
    b.U32(4).Text("DrSh").Text("Objc").U32(0).U32(0).Text("enab").Text("bool").U8(enabled);
    return b.data;
  };
  struct Case {
    const char* what;
    std::string firstKey, laterKey;
    std::vector<uint8_t> laterData;
    uint8_t flags;
    std::vector<uint8_t> resources;
    bool merged;
    const char* note;       // the words of the one line the user is told, if any
    bool noPixels = false;  // the layer's rectangle empty, its channels their compression words alone
    const char* blend = "norm";
    uint8_t opacity = 255;
  } const cases[] = {
      {"a levels layer, the merged image vouched for",
       "levl",
       "",
       {},
       0,
       version(1),
       true,
       "come in as the file's merged image: Lumaro does not compose its adjustment layers"},
      {"an exposure layer in a later block", "", "expA", {0, 0}, 0, version(1), true, "adjustment layers"},
      {"a hidden adjustment changes nothing", "curv", "", {}, 2, version(1), false, nullptr},
      {"a merged image that is a stand-in",
       "levl",
       "",
       {},
       0,
       version(0),
       false,
       "come in without what Lumaro does not compose of them: adjustment layers"},
      {"no version resource", "hue2", "", {}, 0, {}, false, "without what Lumaro does not compose"},
      {"a shown drop shadow", "", "lfx2", effects(1, 1), 0, version(1), true, "layer effects"},
      {"effects switched off as a whole", "", "lfx2", effects(0, 1), 0, version(1), false, nullptr},
      {"an effect switched off", "", "lfx2", effects(1, 0), 0, version(1), false, nullptr},
      // A colour fill layer: drawn from its pixels, or left without any
      // (and without a colour to paint).
      {"a knockout", "", "knko", {1, 0, 0, 0}, 0, version(1), true, "knockouts"},
      {"no knockout", "", "knko", {0, 0, 0, 0}, 0, version(1), false, nullptr},
      {"a colour fill with its pixels", "", "SoCo", {0, 0}, 0, version(1), false, nullptr},
      {"a colour fill without pixels",
       "",
       "SoCo",
       {0, 0},
       0,
       version(1),
       true,
       "fills the file holds no pixels of",
       true},
      {"a layer dissolving at half opacity",
       "",
       "",
       {},
       0,
       version(1),
       true,
       "layers that dissolve",
       false,
       "diss",
       128},
      {"an opaque layer dissolving is drawn Normal", "", "", {}, 0, version(1), false, "drawn Normal", false, "diss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layer base;
    base.right = 4;
    base.bottom = 3;
    base.Colours(3, 20);
    Layer adjustment;
    adjustment.infoKey = c.firstKey;
    adjustment.laterKey = c.laterKey;
    adjustment.laterData = c.laterData;
    adjustment.flags = c.flags;
    adjustment.key = c.blend;
    adjustment.opacity = c.opacity;
    adjustment.Colours(3, 90);
    if (c.noPixels) {
      adjustment.bottom = adjustment.right = 0;
      for (auto& channel : adjustment.channels) channel.raw.clear();
    }
    PsdFile file = File({base, adjustment});
    file.resources = c.resources;
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    const size_t alerts = modules.host().alerts().shown().size();
    ASSERT_EQ(Import(file.Build()), lm::kFileDone);
    const auto& shown = modules.host().alerts().shown();
    ASSERT_EQ(shown.size() - alerts, c.note != nullptr ? 1u : 0u);
    if (c.note != nullptr) {
      EXPECT_NE(shown.back().message.find(c.note), std::string::npos) << shown.back().message;
    }
    const auto objects = TopObjects();
    ASSERT_EQ(objects.size(), 1u) << "one object: the merged image, or the layers";
    lm::ImageDoc* image = ImageOf(FirstPaint(objects[0]));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Row(image, 0, 1), std::vector<uint8_t>(4, c.merged ? 200 : 20));
  }
}

TEST_F(PsdLayersTest, FillLayersWithoutPixelsArePaintedAndVectorMasksCutPixelLayers) {
  // A colour fill with no rectangle of its own over the canvas, cut to its
  // left half by its vector mask; a pixel layer whose vector mask (the
  // right half) no mask channel holds. The merged image is vouched for, so
  // anything not composed would bring it in instead.
  const auto half = [](double left, double right) { return psdtest::VectorMaskBlock({{0, left, 1, right}}); };
  Layer base;
  base.right = 4;
  base.bottom = 3;
  base.Colours(3, 20);
  base.moreBlocks = {{"vmsk", half(0.5, 1)}};
  Layer fill;
  fill.bottom = fill.right = 0;
  for (int16_t id : {-1, 0, 1, 2}) fill.channels.push_back({id, {}});
  fill.laterKey = "SoCo";
  fill.laterData = psdtest::SolidColourBlock(10, 200, 250);
  fill.moreBlocks = {{"vmsk", half(0, 0.5)}};
  PsdFile file = File({base, fill});
  file.resources = psdtest::Resource(1057, "", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(Import(file.Build()), lm::kFileDone);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto members = Members(objects[0]);
  ASSERT_EQ(members.size(), 2u) << "the layers, not the merged image";
  lm::ImageDoc* mask = MaskOf(members[0]);
  ASSERT_NE(mask, nullptr) << "the pixel layer's vector mask";
  EXPECT_EQ(Row(mask, 0, 2), (std::vector<uint8_t>{0, 0, 255, 255}));
  lm::ImageDoc* painted = ImageOf(members[1]);
  ASSERT_NE(painted, nullptr);
  ASSERT_EQ(painted->width, 4) << "the canvas";
  ASSERT_EQ(painted->height, 3);
  ASSERT_EQ(painted->channelCount, 4);
  EXPECT_EQ(painted->lastIsTransparency, -1);
  EXPECT_EQ(Row(painted, 3, 1), (std::vector<uint8_t>{255, 255, 0, 0}));
  EXPECT_EQ(Row(painted, 0, 1), (std::vector<uint8_t>{10, 10, 255, 255})) << "matted over white";
  EXPECT_EQ(Row(painted, 2, 1), (std::vector<uint8_t>{250, 250, 255, 255}));
  // With its stroke switched on it would be drawn without it: the merged
  // image comes in instead.
  Bytes stroke;
  stroke.U32(2).U32(16).U32(0).U32(0).Text("null").U32(1).U32(13).Text("strokeEnabled").Text("bool").U8(1);
  fill.moreBlocks.push_back({"vstk", stroke.data});
  PsdFile stroked = File({base, fill});
  stroked.resources = file.resources;
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(Import(stroked.Build()), lm::kFileDone);
  const auto merged = TopObjects();
  ASSERT_EQ(merged.size(), 1u);
  lm::ImageDoc* image = ImageOf(FirstPaint(merged[0]));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Row(image, 0, 1), std::vector<uint8_t>(4, 200));
  EXPECT_NE(modules.host().alerts().shown().back().message.find("strokes of shape layers"), std::string::npos);
}

TEST_F(PsdLayersTest, AGradientFillWithoutPixelsIsDrawnWhereNoMergedImageStandsForIt) {
  // A linear red-to-blue gradient (reversed, at 30 degrees, half the
  // canvas long) over the whole 4 x 3 canvas, its opacity falling to clear.
  Layer base;
  base.right = 4;
  base.bottom = 3;
  base.Colours(3, 20);
  Layer fill;
  fill.bottom = fill.right = 0;
  for (int16_t id : {-1, 0, 1, 2}) fill.channels.push_back({id, {}});
  fill.laterKey = "GdFl";
  fill.laterData = psdtest::GradientBlock("Lnr ", "CstS");
  ASSERT_EQ(Import(File({base, fill}).Build()), lm::kFileDone);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto members = Members(objects[0]);
  ASSERT_EQ(members.size(), 2u) << "the layers, the gradient drawn";
  lm::ImageDoc* drawn = ImageOf(members[1]);
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(drawn->width, 4);
  ASSERT_EQ(drawn->channelCount, 4);
  // Reversed, it runs from blue and clear at the left to red and opaque at
  // the right: the middle row's pixels lie at 1, 0.77, 0.39 and 0.02 of the
  // way along it (half its length is from the centre to the canvas's side
  // along 30 degrees, halved by its scale).
  EXPECT_EQ(Row(drawn, 3, 1), (std::vector<uint8_t>{0, 59, 155, 251}));
  const std::vector<uint8_t> red = Row(drawn, 0, 1), blue = Row(drawn, 2, 1);
  EXPECT_GT(blue[1], red[1]);
  EXPECT_GT(red[3], blue[3]);

  // Where the file vouches for its merged image, that comes in and says why.
  PsdFile vouched = File({base, fill});
  vouched.resources = psdtest::Resource(1057, "", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(Import(vouched.Build()), lm::kFileDone);
  const auto merged = TopObjects();
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(Members(merged[0]).size(), 0u) << "one picture";
  EXPECT_NE(modules.host().alerts().shown().back().message.find("gradient"), std::string::npos);
}

TEST_F(PsdLayersTest, ALabLayerWithATransparencyComesInAsRgbAndAnOpaqueOneStaysLab) {
  // Lab white, black and a strong red (L 54, a +81, b +70 is sRGB's red),
  // as an opaque merged picture and as a layer of which the first pixel is clear.
  PsdFile flat;
  flat.mode = lm::kModeLab;
  flat.rows = 1;
  flat.cols = 3;
  flat.image = {255, 0, 138, 128, 128, 209, 128, 128, 198};
  ASSERT_EQ(Import(flat.Build()), lm::kFileDone);
  lm::ImageDoc* image = ImageOf(FirstPaint(TopObjects().at(0)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mode, lm::kModeLab) << "kept for the paint tools and the writer";
  EXPECT_EQ(Row(image, 2, 0), (std::vector<uint8_t>{128, 128, 198}));

  Layer layer;
  layer.bottom = 1;
  layer.right = 3;
  layer.channels = {{-1, {0, 255, 255}}, {0, {255, 0, 138}}, {1, {128, 128, 209}}, {2, {128, 128, 198}}};
  PsdFile file = File({layer});
  file.mode = lm::kModeLab;
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(Import(file.Build()), lm::kFileDone);
  image = ImageOf(FirstPaint(TopObjects().at(0)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mode, lm::kModeRGB);
  const std::vector<uint8_t> red = Row(image, 0, 0), green = Row(image, 1, 0), blue = Row(image, 2, 0);
  EXPECT_EQ(red[0], 255) << "the clear pixel matted over white";
  EXPECT_EQ(green[1], 0);
  EXPECT_GE(red[2], 240);
  EXPECT_LE(green[2], 20);
  EXPECT_LE(blue[2], 20);
}

TEST_F(PsdLayersTest, FillOpacityLiesUnderTheLayersOpacity) {
  struct Case {
    uint8_t opacity;
    std::vector<uint8_t> fill;  // the 'iOpa' block's data; none when empty
    int32_t want;
  } const cases[] = {{255, {}, 255}, {255, {128, 0, 0, 0}, 128}, {128, {128, 0, 0, 0}, 64}, {200, {0, 0, 0, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.opacity));
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    Layer layer;
    layer.right = 4;
    layer.bottom = 3;
    layer.opacity = c.opacity;
    layer.Colours(3, 20);
    if (!c.fill.empty()) {
      layer.laterKey = "iOpa";
      layer.laterData = c.fill;
    }
    ASSERT_EQ(Import(File({layer}).Build()), lm::kFileDone);
    const auto objects = TopObjects();
    ASSERT_EQ(objects.size(), 1u);
    void* table = nullptr;
    ASSERT_EQ(modules.host().broker().Acquire(lm::kObjectTransparencySuiteName, 1, &table), 0);
    int32_t opacity = -1;
    EXPECT_EQ(static_cast<lm::ObjectTransparencySuite*>(table)->GetOpacity(FirstPaint(objects[0]), &opacity), 0);
    modules.host().broker().Release(lm::kObjectTransparencySuiteName, 1);
    EXPECT_EQ(opacity, c.want);
  }
}

// A layer over the whole 4 x 3 file, channel c holding `base + c`.
Layer Whole(uint8_t base) {
  Layer layer;
  layer.right = 4;
  layer.bottom = 3;
  layer.Colours(3, base);
  return layer;
}

// A group in the file: its divider below its members, its own record above.
std::vector<Layer> Grouped(const std::vector<Layer>& members, uint8_t flags, uint8_t opacity) {
  Layer divider;
  divider.bottom = divider.right = 0;
  divider.infoKey = "lsct";
  divider.infoValue = 3;
  Layer group = divider;
  group.infoValue = 1;
  group.flags = flags;
  group.opacity = opacity;
  group.key = "pass";
  std::vector<Layer> out{divider};
  out.insert(out.end(), members.begin(), members.end());
  out.push_back(group);
  return out;
}

TEST_F(PsdLayersTest, AnArtboardsBackgroundLiesBelowItsMembers) {
  // An artboard over columns 1 to 3 of the 4 x 3 file, its background a
  // colour of its own, holding one 1 x 1 layer.
  psdtest::Descriptor d;
  d.b.U32(16).U32(0);
  d.Key("null").b.U32(3);
  d.Object("artboardRect", "Objc", "classFloatRect", 4).Double("Top ", 0).Double("Left", 1);
  d.Double("Btom", 3).Double("Rght", 4);
  d.Long("artboardBackgroundType", 4);
  d.Object("Clr ", "Objc", "RGBC", 3).Double("Rd  ", 10).Double("Grn ", 200).Double("Bl  ", 250);
  Layer member;
  member.left = 1;
  member.right = member.bottom = 2;
  member.Colours(3, 60);
  std::vector<Layer> layers = Grouped({member}, 0, 255);
  layers.back().laterKey = "artb";
  layers.back().laterData = d.b.data;
  ASSERT_EQ(Import(File(layers).Build()), lm::kFileDone);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto members = Members(objects[0]);
  ASSERT_EQ(members.size(), 2u) << "the background, then the member";
  lm::ImageDoc* background = ImageOf(members[0]);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->width, 3);
  EXPECT_EQ(background->height, 3);
  EXPECT_EQ(Row(background, 0, 2), std::vector<uint8_t>(3, 10));
  EXPECT_EQ(Row(background, 2, 0), std::vector<uint8_t>(3, 250));
  EXPECT_EQ(Row(ImageOf(members[1]), 0, 0), std::vector<uint8_t>{60});
}

TEST_F(PsdLayersTest, GroupsHideAndFadeTheirMembersAndSwitchedOffMasksAreLeftOut) {
  struct Case {
    const char* what;
    uint8_t groupFlags, groupOpacity, maskFlags;
    bool hidden;
    int32_t opacity;
    bool masked;
    uint8_t groupFill = 255;  // the group's fill opacity ('iOpa'), fading its members too
  } const cases[] = {
      {"a shown group", 0, 255, 0, false, 255, true},
      {"a hidden group hides its members", 2, 255, 0, true, 255, true},
      {"a group at half opacity", 0, 128, 0, false, 128, true},
      {"a mask switched off", 0, 255, 2, false, 255, false},
      {"a group at half fill opacity", 0, 255, 0, false, 120, true, 120},
      {"a group's opacity over its fill opacity", 0, 128, 0, false, 64, true, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    const Layer base = Whole(20);
    Layer member = Whole(60);
    member.mask = true;
    member.maskBottom = 3;
    member.maskRight = 4;
    member.maskFlags = c.maskFlags;
    member.channels.push_back({-2, std::vector<uint8_t>(12, 100)});
    std::vector<Layer> layers{base};
    for (const Layer& l : Grouped({member}, c.groupFlags, c.groupOpacity)) layers.push_back(l);
    if (c.groupFill != 255) {
      layers.back().laterKey = "iOpa";
      layers.back().laterData = {c.groupFill, 0, 0, 0};
    }
    ASSERT_EQ(Import(File(layers).Build()), lm::kFileDone);
    const auto objects = TopObjects();
    ASSERT_EQ(objects.size(), 1u);
    const auto members = Members(objects[0]);
    ASSERT_EQ(members.size(), 2u) << "the base and the member; the group's records hold no pixels";
    EXPECT_EQ((modules.host().procs().GetObjectFlags(members[0]) & lm::kObjectHidden) != 0, false);
    EXPECT_EQ((modules.host().procs().GetObjectFlags(members[1]) & lm::kObjectHidden) != 0, c.hidden);
    void* table = nullptr;
    ASSERT_EQ(modules.host().broker().Acquire(lm::kObjectTransparencySuiteName, 1, &table), 0);
    int32_t opacity = -1;
    EXPECT_EQ(static_cast<lm::ObjectTransparencySuite*>(table)->GetOpacity(members[1], &opacity), 0);
    modules.host().broker().Release(lm::kObjectTransparencySuiteName, 1);
    EXPECT_EQ(opacity, c.opacity);
    EXPECT_EQ(MaskOf(members[1]) != nullptr, c.masked);
  }

  // A group's mask, at its own rectangle, lies over its members.
  Layer member;
  member.right = 4;
  member.bottom = 3;
  member.Colours(3, 60);
  std::vector<Layer> layers = Grouped({member}, 0, 255);
  Layer& group = layers.back();
  group.mask = true;
  group.maskTop = 1;
  group.maskBottom = 2;
  group.maskRight = 4;
  group.channels.push_back({-2, {255, 0, 255, 0}});
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(Import(File(layers).Build()), lm::kFileDone);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  lm::ImageDoc* mask = MaskOf(FirstPaint(objects[0]));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Row(mask, 0, 0), std::vector<uint8_t>(4, 0)) << "outside the group's mask: its default colour";
  EXPECT_EQ(Row(mask, 0, 1), (std::vector<uint8_t>{255, 0, 255, 0}));
}

TEST_F(PsdLayersTest, AGroupThatBlendsItsMembersAsOneBringsInTheMergedImage) {
  // Pass-through and normal groups lay their members over what is below
  // one by one, as placed objects are; a multiply group does not.
  for (const char* key : {"pass", "norm", "mul "}) {
    SCOPED_TRACE(key);
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    std::vector<Layer> layers{Whole(20)};
    for (const Layer& l : Grouped({Whole(60)}, 0, 255)) layers.push_back(l);
    layers.back().key = key;
    PsdFile file = File(layers);
    file.resources = psdtest::Resource(1057, "", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    const size_t alerts = modules.host().alerts().shown().size();
    ASSERT_EQ(Import(file.Build()), lm::kFileDone);
    const bool merged = std::string(key) == "mul ";
    const auto objects = TopObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(Members(objects[0]).size(), merged ? 0u : 2u);
    const auto& shown = modules.host().alerts().shown();
    ASSERT_EQ(shown.size() - alerts, merged ? 1u : 0u);
    if (merged) {
      EXPECT_NE(shown.back().message.find("blend modes of groups"), std::string::npos);
    }
  }
}

TEST_F(PsdLayersTest, FeatheredMasksAndTwoDensitiesBringInTheMergedImage) {
  // The mask's parameters after its flags (bit 4 set): which are given
  // (1 user density, 2 user feather, 4 vector density, 8 vector feather),
  // then each, a feather as a double of pixels.
  const auto parameters = [](uint8_t which, double feather, uint8_t density) {
    Bytes b;
    b.U8(which);
    if ((which & 1) != 0) b.U8(density);
    uint64_t bits = 0;
    std::memcpy(&bits, &feather, sizeof bits);
    if ((which & 2) != 0) b.U32(uint32_t(bits >> 32)).U32(uint32_t(bits));
    if ((which & 4) != 0) b.U8(density);
    b.U8(0);
    return b.data;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> tail;
    bool vectorMask;
    const char* note;
  } const cases[] = {
      {"a feathered layer mask", parameters(2, 6.0, 0), false, "mask feathers"},
      {"a feather of nothing", parameters(2, 0.0, 0), false, nullptr},
      {"a vector mask's density over a layer mask's", parameters(5, 0, 128), true, "densities of vector masks"},
      {"a layer mask's density alone", parameters(1, 0, 128), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    Layer member = Whole(60);
    member.mask = true;
    member.maskBottom = 3;
    member.maskRight = 4;
    member.maskFlags = 0x10;
    member.maskTail = c.tail;
    member.maskBytes = uint32_t(18 + c.tail.size());
    member.channels.push_back({-2, std::vector<uint8_t>(12, 100)});
    if (c.vectorMask) member.moreBlocks = {{"vmsk", psdtest::VectorMaskBlock({{0, 0, 1, 1}})}};
    PsdFile file = File({Whole(20), member});
    file.resources = psdtest::Resource(1057, "", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    const size_t alerts = modules.host().alerts().shown().size();
    ASSERT_EQ(Import(file.Build()), lm::kFileDone);
    const auto objects = TopObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(Members(objects[0]).size(), c.note != nullptr ? 0u : 2u);
    const auto& shown = modules.host().alerts().shown();
    ASSERT_EQ(shown.size() - alerts, c.note != nullptr ? 1u : 0u);
    if (c.note != nullptr) {
      EXPECT_NE(shown.back().message.find(c.note), std::string::npos) << shown.back().message;
    }
  }
}

TEST_F(PsdLayersTest, ClippedLayersShowOnlyWhereTheirBaseCovers) {
  // The base covers its left two columns (its transparency) and only the
  // top row of those (its mask); a clipped layer over the whole image takes
  // that coverage as its mask. A second clipped layer has the same base; an
  // unclipped one ends the run.
  Layer base;
  base.right = 4;
  base.bottom = 3;
  base.Colours(3, 20);
  base.channels.push_back({-1, {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0}});
  base.mask = true;
  base.maskBottom = 1;
  base.maskRight = 4;
  base.channels.push_back({-2, {255, 128, 255, 255}});
  Layer clipped;
  clipped.right = 4;
  clipped.bottom = 3;
  clipped.clipping = 1;
  clipped.Colours(3, 70);
  Layer free = clipped;
  free.clipping = 0;
  ASSERT_EQ(Import(File({base, clipped, clipped, free}).Build()), lm::kFileDone);
  const auto members = Members(TopObjects().at(0));
  ASSERT_EQ(members.size(), 4u);
  for (size_t i : {1u, 2u}) {
    lm::ImageDoc* mask = MaskOf(members[i]);
    ASSERT_NE(mask, nullptr) << i;
    EXPECT_EQ(Row(mask, 0, 0), (std::vector<uint8_t>{255, 128, 0, 0})) << i;
    EXPECT_EQ(Row(mask, 0, 1), std::vector<uint8_t>(4, 0)) << "below the base's mask, its default colour";
  }
  EXPECT_EQ(MaskOf(members[3]), nullptr) << "an unclipped layer keeps no mask";

  // Clipped to a group: the members' coverage laid over one another.
  Layer left = base, right = base;
  left.channels = {
      {0, std::vector<uint8_t>(12, 1)}, {1, std::vector<uint8_t>(12, 2)}, {2, std::vector<uint8_t>(12, 3)}};
  left.right = 1;
  for (auto& ch : left.channels) ch.raw.resize(3);
  left.mask = false;
  right = left;
  right.left = 3;
  right.right = 4;
  std::vector<Layer> layers = Grouped({left, right}, 0, 255);
  layers.push_back(clipped);
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(Import(File(layers).Build()), lm::kFileDone);
  const auto grouped = Members(TopObjects().at(0));
  ASSERT_EQ(grouped.size(), 3u);
  lm::ImageDoc* mask = MaskOf(grouped[2]);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Row(mask, 0, 2), (std::vector<uint8_t>{255, 0, 0, 255}));

  // A clipped group: each member is clipped to the base below the group.
  std::vector<Layer> clippedGroup{base};
  for (const Layer& l : Grouped({free}, 0, 255)) clippedGroup.push_back(l);
  clippedGroup.back().clipping = 1;
  modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  ASSERT_EQ(Import(File(clippedGroup).Build()), lm::kFileDone);
  const auto inGroup = Members(TopObjects().at(0));
  ASSERT_EQ(inGroup.size(), 2u);
  mask = MaskOf(inGroup[1]);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Row(mask, 0, 0), (std::vector<uint8_t>{255, 128, 0, 0}));
}

TEST_F(PsdLayersTest, ARectangleTurnedInsideOutIsAnEmptyLayer) {
  // Written by a writer for a fill layer: bottom above top, each channel its
  // compression word alone.
  Layer inverted;
  inverted.bottom = -1;
  inverted.right = 0;
  for (int16_t c = 0; c < 3; ++c) inverted.channels.push_back({c, {}});
  Layer after;
  after.right = 4;
  after.bottom = 3;
  after.Colours(3, 40);
  ASSERT_EQ(Import(File({inverted, after}).Build()), lm::kFileDone);
  const auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u) << "the empty layer makes no object";
  lm::ImageDoc* image = ImageOf(FirstPaint(objects[0]));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Row(image, 2, 2), std::vector<uint8_t>(4, 42));
}

TEST_F(PsdLayersTest, AMaskIsFittedToItsLayerWithItsDefaultColour) {
  Layer layer;
  layer.right = 4;
  layer.bottom = 3;
  layer.Colours(3, 50);
  layer.mask = true;
  layer.maskTop = 1;
  layer.maskLeft = 1;
  layer.maskBottom = 2;
  layer.maskRight = 6;  // runs past the layer and the image
  layer.maskDefault = 255;
  layer.channels.push_back({-2, {0, 10, 20, 30, 40}});
  Layer other;
  other.Colours(3, 9);
  ASSERT_EQ(Import(File({layer, other}).Build()), lm::kFileDone);
  const auto members = Members(TopObjects().at(0));
  ASSERT_EQ(members.size(), 2u);
  lm::ImageDoc* mask = MaskOf(members[0]);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->width, 4);
  EXPECT_EQ(mask->height, 3);
  EXPECT_EQ(Row(mask, 0, 0), std::vector<uint8_t>(4, 255));
  EXPECT_EQ(Row(mask, 0, 1), (std::vector<uint8_t>{255, 0, 10, 20}));
  EXPECT_EQ(MaskOf(members[1]), nullptr);
}

TEST_F(PsdLayersTest, TheDialogChoosesHowLayersComeIn) {
  Layer a;
  a.Colours(3, 1);
  a.name = "first";
  Layer b;
  b.Colours(3, 2);
  b.name = "second";
  const std::vector<uint8_t> bytes = File({a, b}).Build();
  auto& answers = lm::host::CommandLineDialogSettings().answers;
  // The merged result: one object; no path items are there to press.
  answers = {{5380, 101, "1"}, {5380, 105, "1"}};
  ASSERT_EQ(Import(bytes), lm::kFileDone);
  EXPECT_TRUE(answers[0].used);
  EXPECT_FALSE(answers[1].used) << "the path choices are disabled without paths";
  ASSERT_EQ(TopObjects().size(), 1u);
  EXPECT_EQ(ImageOf(TopObjects()[0])->width, 4);
  // Separate layers: the first record stays on the current layer, the
  // second gets a new layer named after it.
  const int32_t layersBefore = pages().GetLayerCount(pages().GetCurrentPage());
  answers = {{5380, 103, "1"}};
  ASSERT_EQ(Import(bytes), lm::kFileDone);
  ASSERT_EQ(pages().GetLayerCount(pages().GetCurrentPage()), layersBefore + 1);
  std::vector<std::string> names;
  for (int32_t i = 0; i <= layersBefore + 1; ++i) {
    char name[32] = {};
    if (pages().GetLayerName(pages().GetLayerByIndex(pages().GetCurrentPage(), i), name, sizeof name) == 0)
      names.push_back(name);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "second"), names.end());
  EXPECT_EQ(TopObjects().size(), 2u) << "the first layer's object joined the current layer";
}

// A path resource of one closed subpath of four knots whose three points are
// one point each, at fractions of the image.
std::vector<uint8_t> SquarePath() {
  Bytes b;
  b.U16(6).Raw(std::vector<uint8_t>(24, 0));
  b.U16(0).U16(4).Raw(std::vector<uint8_t>(22, 0));
  const int32_t half = 0x00800000;
  const int32_t knots[4][2] = {{0, 0}, {0, half}, {half, half}, {half, 0}};
  for (const auto& k : knots) {
    b.U16(1);
    for (int i = 0; i < 3; ++i) b.U32(uint32_t(k[0])).U32(uint32_t(k[1]));
  }
  return b.data;
}

TEST_F(PsdLayersTest, MaskDataOfAnotherSizeAndBlendingRangesArePassedOverWhole) {
  // A mask record of 36 bytes and blending ranges of three pairs come before
  // the name: passed over whole, the name and the mask come out right.
  Layer first;
  first.Colours(3, 1);
  first.name = "first";
  Layer odd;
  odd.Colours(3, 2);
  odd.mask = true;
  odd.maskBytes = 36;
  odd.maskRight = 3;
  odd.maskBottom = 2;
  odd.maskDefault = 255;
  odd.channels.push_back({-2, std::vector<uint8_t>(6, 128)});
  odd.rangePairs = 3;
  odd.name = "odd mask";
  lm::host::CommandLineDialogSettings().answers = {{5380, 103, "1"}};
  ASSERT_EQ(Import(File({first, odd}).Build()), lm::kFileDone);
  const lm::PageRef page = pages().GetCurrentPage();
  lm::LayerRef named = 0;
  for (int32_t i = 0; i <= pages().GetLayerCount(page); ++i) {
    char name[32] = {};
    const lm::LayerRef layer = pages().GetLayerByIndex(page, i);
    if (pages().GetLayerName(layer, name, sizeof name) == 0 && std::string(name) == "odd mask") named = layer;
  }
  ASSERT_NE(named, 0) << "the layer after the odd records is named as the file names it";
  ASSERT_EQ(pages().GetObjectCount(named), 1);
  lm::ImageDoc* mask = MaskOf(pages().GetObjectByIndex(named, 1));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Row(mask, 0, 1), std::vector<uint8_t>(3, 128));
}

TEST_F(PsdLayersTest, PathsBecomePathObjectsThatJoinOrClipTheFile) {
  PsdFile file = File({});
  file.resources = psdtest::Resource(2000, "one", SquarePath());
  const std::vector<uint8_t> two = psdtest::Resource(2001, "two", SquarePath());
  file.resources.insert(file.resources.end(), two.begin(), two.end());
  const std::vector<uint8_t> clip = psdtest::Resource(2999, "", {3, 't', 'w', 'o', 0, 0});
  file.resources.insert(file.resources.end(), clip.begin(), clip.end());
  const std::vector<uint8_t> bytes = file.Build();
  auto& answers = lm::host::CommandLineDialogSettings().answers;
  lm::HostProcs& procs = modules.host().procs();
  // The clipping path is the default: the group is clipped by it, unstroked.
  ASSERT_EQ(Import(bytes), lm::kFileDone);
  auto objects = TopObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NE(procs.HasClippingPath(objects[0]), 0);
  const lm::ObjectRef clipPath = procs.GetClippingPath(objects[0]);
  ASSERT_NE(clipPath, lm::kNoObject);
  EXPECT_EQ(procs.GetObjectStroke(clipPath), 0);
  // Its geometry: four straight segments around the top-left quarter of the
  // 4 x 3 point image.
  lm::MemBlock block = procs.GetObjectPoints(clipPath, 1);
  ASSERT_NE(block, nullptr);
  const auto* header = static_cast<const lm::PointBlockHeader*>(block);
  ASSERT_EQ(header->count, 16);
  const auto* points = reinterpret_cast<const lm::FixedPoint*>(header + 1);
  const lm::Fixed two_ = lm::IntToFixed(2), oneHalf = lm::IntToFixed(3) / 2;
  const lm::FixedPoint anchors[4] = {{0, 0}, {0, two_}, {oneHalf, two_}, {oneHalf, 0}};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(points[4 * s].v, anchors[s].v) << s;
    EXPECT_EQ(points[4 * s].h, anchors[s].h) << s;
    EXPECT_EQ(points[4 * s + 3].v, anchors[(s + 1) % 4].v) << s;
    EXPECT_EQ(points[4 * s + 3].h, anchors[(s + 1) % 4].h) << s;
  }
  procs.FreeMemBlock(block);
  // Load all: the paint object and both paths, stroked, in one group.
  answers = {{5380, 105, "1"}};
  ASSERT_EQ(Import(bytes), lm::kFileDone);
  objects = TopObjects();
  ASSERT_EQ(objects.size(), 2u);
  const auto members = Members(objects[1]);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_NE(ImageOf(members[0]), nullptr);
  EXPECT_NE(procs.GetObjectStroke(members[1]), 0);
  EXPECT_NE(procs.GetObjectStroke(members[2]), 0);
  EXPECT_EQ(procs.HasClippingPath(objects[1]), 0);
  // Ignore paths: one paint object, no group.
  answers = {{5380, 106, "1"}};
  ASSERT_EQ(Import(bytes), lm::kFileDone);
  objects = TopObjects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_NE(ImageOf(objects[2]), nullptr);
}

TEST_F(PsdLayersTest, DamagedSectionsAreRefusedWithNothingLeft) {
  Layer good;
  good.Colours(3, 5);
  struct Case {
    const char* what;
    std::vector<uint8_t> (*make)(const Layer&);
  } const cases[] = {
      {"a record cut short",
       [](const Layer& l) {
         std::vector<uint8_t> s = LayerSection({l});
         s.resize(30);
         return s;
       }},
      {"a channel length past the file",
       [](const Layer& l) {
         Layer big = l;
         big.channels[0].raw.resize(100000);
         std::vector<uint8_t> s = LayerSection({big});
         s.resize(200);
         return s;
       }},
      {"32767 layers",
       [](const Layer& l) {
         std::vector<uint8_t> s = LayerSection({l});
         s[4] = 0x7F;
         s[5] = 0xFF;
         return s;
       }},
      {"30000 x 30000 in a 4 x 3 image",
       [](const Layer& l) {
         Layer big = l;
         big.bottom = big.right = 30000;
         return LayerSection({big});
       }},
      {"an extra-data length past its record",
       [](const Layer& l) {
         Layer bad = l;
         bad.extraLengthChange = 1000;
         return LayerSection({bad});
       }},
      {"57 channels",
       [](const Layer& l) {
         Layer many = l;
         for (int16_t c = 3; c < 57; ++c) many.channels.push_back({c, std::vector<uint8_t>(6, 0)});
         return LayerSection({many});
       }},
  };
  for (const Case& c : cases) {
    PsdFile file = File({});
    file.layers = c.make(good);
    std::string text;
    EXPECT_EQ(Import(file.Build(), &text), lm::kFileFailed) << c.what;
    EXPECT_EQ(text.rfind("The Photoshop file is damaged: ", 0), 0u) << c.what << ": " << text;
    EXPECT_TRUE(TopObjects().empty()) << c.what;
  }
}

}  // namespace
