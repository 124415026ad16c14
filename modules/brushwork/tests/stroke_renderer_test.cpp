// The stroke renderer on a small image of its own: the record's
// advanceState delivers and writes back planes exactly as asked, as the
// host's does, and logs what was asked.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "brushwork_fixture.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "stroke_renderer.h"

namespace lm::brushwork {
namespace {

struct Delivery {
  Rect16 rect{};
  int16_t lo = 0, hi = -1;
  std::vector<uint8_t> bytes;
};

bool RendererEmpty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

// The image: planes of bytes, the stroke's coverage and a selection.
struct RendererCanvas {
  int32_t rows = 0, columns = 0;
  std::vector<std::vector<uint8_t>> planes;
  std::vector<uint8_t> coverage, selection;
  std::vector<Rect16> tiles;  // the coverage tiles asked for
  int32_t advances = 0;
  bool bits = false;  // a bitmap: the image's plane is delivered as packed rows
  // Several planes asked for apart are handed out in place, their own bytes.
  bool apart = false;
  int32_t apartDeliveries = 0, copiedOutputs = 0;
  Delivery in, out, mask, tile;

  uint8_t& At(int p, int r, int c) { return planes[size_t(p)][size_t(r * columns + c)]; }
  void Read(Delivery& d, const Rect16& rect, int16_t lo, int16_t hi, const std::vector<uint8_t>* single) {
    d.rect = rect;
    d.lo = lo;
    d.hi = hi;
    const int32_t n = hi - lo + 1, width = rect.right - rect.left;
    if (bits && single == nullptr) {
      const int32_t rowBytes = (rect.left % 8 + width + 7) / 8;
      d.bytes.assign(size_t(rowBytes * (rect.bottom - rect.top)), 0);
      for (int32_t r = rect.top; r < rect.bottom; ++r) {
        for (int32_t c = rect.left; c < rect.right; ++c) {
          const int32_t at = rect.left % 8 + c - rect.left;
          if (At(0, r, c)) d.bytes[size_t((r - rect.top) * rowBytes + at / 8)] |= uint8_t(0x80 >> (at % 8));
        }
      }
      return;
    }
    d.bytes.assign(size_t(n * width * (rect.bottom - rect.top)), 0);
    for (int32_t r = rect.top; r < rect.bottom; ++r) {
      for (int32_t c = rect.left; c < rect.right; ++c) {
        for (int32_t k = 0; k < n; ++k) {
          const std::vector<uint8_t>& source = single ? *single : planes[size_t(lo + k)];
          d.bytes[size_t(((r - rect.top) * width + (c - rect.left)) * n + k)] = source[size_t(r * columns + c)];
        }
      }
    }
  }
  void WriteOut() {
    if (RendererEmpty(out.rect)) return;
    const int32_t n = out.hi - out.lo + 1, width = out.rect.right - out.rect.left;
    if (bits) {
      const int32_t rowBytes = (out.rect.left % 8 + width + 7) / 8;
      for (int32_t r = out.rect.top; r < out.rect.bottom; ++r) {
        for (int32_t c = out.rect.left; c < out.rect.right; ++c) {
          const int32_t at = out.rect.left % 8 + c - out.rect.left;
          At(0, r, c) = (out.bytes[size_t((r - out.rect.top) * rowBytes + at / 8)] >> (7 - at % 8)) & 1;
        }
      }
      out.rect = {};
      return;
    }
    for (int32_t r = out.rect.top; r < out.rect.bottom; ++r) {
      for (int32_t c = out.rect.left; c < out.rect.right; ++c) {
        for (int32_t k = 0; k < n; ++k)
          At(out.lo + k, r, c) = out.bytes[size_t(((r - out.rect.top) * width + (c - out.rect.left)) * n + k)];
      }
    }
    out.rect = {};
  }
};

RendererCanvas* gRendererCanvas = nullptr;
FilterRecord* gRecord = nullptr;

int16_t Advance() {
  RendererCanvas& k = *gRendererCanvas;
  FilterRecord& r = *gRecord;
  PaintParams& p = *r.paintParams;
  ++k.advances;
  k.WriteOut();
  r.inData = r.outData = r.maskData = nullptr;
  p.tileData = nullptr;
  if (!RendererEmpty(r.inRect) && !(k.apart && p.separatePlanes != 0 && r.outHiPlane > r.outLoPlane)) {
    k.Read(k.in, r.inRect, r.inLoPlane, r.inHiPlane, nullptr);
    r.inData = k.in.bytes.data();
    r.inRowBytes = int32_t(k.in.bytes.size()) / (r.inRect.bottom - r.inRect.top);
  }
  const bool handApart = k.apart && p.separatePlanes != 0 && !RendererEmpty(r.outRect) && r.outHiPlane > r.outLoPlane;
  if (handApart) {
    for (int16_t plane = r.outLoPlane; plane <= r.outHiPlane; ++plane) {
      p.outPlanes[plane - r.outLoPlane] = &k.At(plane, r.outRect.top, r.outRect.left);
      p.outPlaneRowBytes[plane - r.outLoPlane] = k.columns;
    }
    p.planesInPlace = 1;
    r.inData = r.outData = p.outPlanes[0];
    r.inRowBytes = r.outRowBytes = k.columns;
    ++k.apartDeliveries;
  } else if (!RendererEmpty(r.outRect)) {
    ++k.copiedOutputs;
    k.Read(k.out, r.outRect, r.outLoPlane, r.outHiPlane, nullptr);
    r.outData = k.out.bytes.data();
    r.outRowBytes = int32_t(k.out.bytes.size()) / (r.outRect.bottom - r.outRect.top);
  }
  if (!RendererEmpty(r.maskRect) && !k.selection.empty()) {
    k.Read(k.mask, r.maskRect, 0, 0, &k.selection);
    r.maskData = k.mask.bytes.data();
    r.maskRowBytes = r.maskRect.right - r.maskRect.left;
  }
  if (!RendererEmpty(p.tileRect)) {
    k.tiles.push_back(p.tileRect);
    k.Read(k.tile, p.tileRect, 0, 0, &k.coverage);
    p.tileData = k.tile.bytes.data();
    p.tileRowBytes = p.tileRect.right - p.tileRect.left;
  }
  return 0;
}

class StrokeRendererTest : public BrushworkTest {
 protected:
  // An image of `colour` planes (and a separate transparency plane) whose
  // plane p holds value(p, r, c); the coverage is `cover` everywhere.
  void Make(int16_t mode, int32_t rows, int32_t columns, int16_t colour, bool transparency, uint8_t cover,
            uint8_t (*value)(int, int, int)) {
    canvas_ = {};
    canvas_.rows = rows;
    canvas_.columns = columns;
    const int planes = colour + (transparency ? 1 : 0);
    for (int p = 0; p < planes; ++p) {
      canvas_.planes.emplace_back(size_t(rows * columns));
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) canvas_.At(p, r, c) = value(p, r, c);
      }
    }
    canvas_.coverage.assign(size_t(rows * columns), cover);
    record_ = {};
    params_ = {};
    record_.imageSize = {int16_t(rows), int16_t(columns)};
    record_.planes = int16_t(planes);
    record_.imageMode = mode;
    record_.advanceState = &Advance;
    record_.paintParams = &params_;
    record_.outLayerPlanes = colour;
    record_.outTransparencyMask = transparency ? 1 : 0;
    gRendererCanvas = &canvas_;
    gRecord = &record_;
  }
  void Fore(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const uint8_t bytes[4] = {a, b, c, d};
    std::copy_n(bytes, 4, record_.foreColor);
  }
  int16_t Paint(int16_t blend, Rect16 area) {
    session_.blendMode = blend;
    return ApplyDabInTiles(&record_, &session_, &area);
  }
  Rect16 Whole() const { return {0, 0, int16_t(canvas_.rows), int16_t(canvas_.columns)}; }

  RendererCanvas canvas_;
  FilterRecord record_{};
  PaintParams params_{};
  PaintSession session_{};
};

uint8_t StrokeRendererRamp(int p, int r, int c) { return uint8_t((r * 16 + c * 3 + p * 70) % 256); }
uint8_t Opaque(int p, int, int) { return p == 3 ? 255 : 90; }

TEST_F(StrokeRendererTest, AreasAreCutOnTheTileGridAndClippedToTheImage) {
  Make(kModeRGB, 400, 400, 3, false, 255, StrokeRendererRamp);
  ASSERT_EQ(Paint(kBlendNormal, {100, 100, 300, 260}), 0);
  const std::set<std::tuple<int, int, int, int>> tiles = [&] {
    std::set<std::tuple<int, int, int, int>> s;
    for (const Rect16& t : canvas_.tiles) s.insert({t.top, t.left, t.bottom, t.right});
    return s;
  }();
  std::set<std::tuple<int, int, int, int>> expected;
  for (const auto& [top, bottom] : {std::pair{100, 128}, {128, 256}, {256, 300}}) {
    for (const auto& [left, right] : {std::pair{100, 128}, {128, 256}, {256, 260}})
      expected.insert({top, left, bottom, right});
  }
  EXPECT_EQ(tiles, expected);
  EXPECT_EQ(canvas_.tiles.size(), 9u);
  EXPECT_EQ(params_.updateRect, (Rect16{256, 256, 300, 260}));

  for (const Rect16 nothing : {Rect16{10, 10, 10, 50}, Rect16{50, 60, 40, 70}, Rect16{-20, -20, -5, -5}}) {
    canvas_.advances = 0;
    EXPECT_EQ(Paint(kBlendNormal, nothing), 0);
    EXPECT_EQ(canvas_.advances, 0);
  }
  // An area reaching far outside: every tile lies in the image and fits the
  // stroke buffer.
  canvas_.tiles.clear();
  ASSERT_EQ(Paint(kBlendNormal, {-300, -250, 60, 140}), 0);
  ASSERT_EQ(canvas_.tiles.size(), 2u);
  for (const Rect16& t : canvas_.tiles) {
    EXPECT_GE(t.top, 0);
    EXPECT_GE(t.left, 0);
    EXPECT_LE(t.right - t.left, kStrokeTile);
    EXPECT_LE(t.bottom - t.top, kStrokeTile);
  }
}

TEST_F(StrokeRendererTest, PlanesHandedOutApartArePaintedAsOnePlaneAtATime) {
  // RGB and CMYK under a coverage that changes every pixel, over an area
  // whose tiles are cut at both grid lines into odd widths and heights:
  // a host that hands the planes out apart gets one request a tile and the
  // same bytes as one that delivers copies, which the renderer then paints
  // a plane at a time.
  const auto cover = [](RendererCanvas& k) {
    for (size_t i = 0; i < k.coverage.size(); ++i) k.coverage[i] = uint8_t(i * 37 + i / 300 * 11);
  };
  const Rect16 area{3, 121, 200, 173};  // tiles 125 and 72 rows high, 7 and 45 columns wide
  for (const int16_t colour : {int16_t(3), int16_t(4)}) {
    for (const int16_t blend : {kBlendNormal, kBlendMultiply, kBlendDissolve}) {
      const int16_t mode = colour == 3 ? kModeRGB : kModeCMYK;
      Make(mode, 300, 300, colour, false, 0, StrokeRendererRamp);
      cover(canvas_);
      Fore(200, 17, 255, 90);
      ASSERT_EQ(Paint(blend, area), 0);
      const RendererCanvas copied = canvas_;
      Make(mode, 300, 300, colour, false, 0, StrokeRendererRamp);
      cover(canvas_);
      canvas_.apart = true;
      Fore(200, 17, 255, 90);
      ASSERT_EQ(Paint(blend, area), 0);
      EXPECT_EQ(canvas_.apartDeliveries, 4) << colour << " planes, mode " << blend;
      EXPECT_EQ(canvas_.copiedOutputs, 0) << colour << " planes, mode " << blend;
      EXPECT_EQ(copied.copiedOutputs, 4 * (colour + 1)) << "a copy of all planes, then one a plane";
      EXPECT_TRUE(canvas_.planes == copied.planes) << colour << " planes, mode " << blend;
      // Normal is the formula's mix at every byte.
      if (blend != kBlendNormal) continue;
      int64_t wrong = 0, changed = 0;
      for (int p = 0; p < colour; ++p) {
        for (int r = 0; r < 300; ++r) {
          for (int c = 0; c < 300; ++c) {
            const int a = StrokeRendererRamp(p, r, c);
            const bool inside = r >= area.top && r < area.bottom && c >= area.left && c < area.right;
            const int w = canvas_.coverage[size_t(r * 300 + c)];
            const int expected = inside ? a + int((w * (record_.foreColor[p] - a)) / 255) : a;
            wrong += canvas_.At(p, r, c) != expected;
            changed += canvas_.At(p, r, c) != a;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << colour << " planes";
      EXPECT_GT(changed, 1000);
    }
  }
}

TEST_F(StrokeRendererTest, TheSelectionLimitsTheCoverage) {
  Make(kModeGray, 8, 8, 1, false, 255, [](int, int, int) { return uint8_t(0); });
  canvas_.selection.assign(64, 0);
  for (int c = 0; c < 8; ++c) canvas_.selection[size_t(8 * 2 + c)] = 128;
  record_.haveMask = 1;
  record_.autoMask = 1;
  Fore(200, 0, 0, 0);
  ASSERT_EQ(AllocStrokeBuffer(&record_, &session_), 0);
  EXPECT_EQ(record_.autoMask, 0);
  ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
  EXPECT_EQ(FreeStrokeBuffer(&record_, &session_), 0);
  EXPECT_EQ(session_.strokeBuffer, nullptr);
  EXPECT_EQ(canvas_.At(0, 0, 0), 0);
  EXPECT_EQ(canvas_.At(0, 2, 5), 200 * 128 / 255);  // mul(255, 128) = 128 of the way to 200
}

TEST_F(StrokeRendererTest, TheEraserClearsTheTransparencyPlaneAndPaintsWhite) {
  for (const int16_t mode : {kModeRGB, kModeLab}) {
    Make(mode, 4, 4, 3, true, 255, Opaque);
    for (int c = 0; c < 4; ++c) canvas_.coverage[size_t(c)] = 128;  // the first row half covered
    Fore(10, 20, 30, 40);
    EraserActive = 1;
    ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
    EraserActive = 0;
    const uint8_t white[3] = {255, uint8_t(mode == kModeLab ? 128 : 255), uint8_t(mode == kModeLab ? 128 : 255)};
    for (int p = 0; p < 3; ++p) EXPECT_EQ(canvas_.At(p, 2, 2), white[p]) << mode << " plane " << p;
    EXPECT_EQ(canvas_.At(3, 2, 2), 0);
    EXPECT_EQ(canvas_.At(3, 0, 1), 127 * 255 / 255);
  }
  // Painting lays the coverage into the transparency plane instead.
  Make(kModeRGB, 4, 4, 3, true, 128, [](int p, int, int) { return uint8_t(p == 3 ? 0 : 40); });
  Fore(240, 0, 0, 0);
  ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
  EXPECT_EQ(canvas_.At(3, 1, 1), 128);
  EXPECT_EQ(canvas_.At(0, 1, 1), 40 + 200 * 128 / 255);
}

TEST_F(StrokeRendererTest, ComponentModesBlendTheirInterleavedPlanes) {
  struct Case {
    const char* name;
    int16_t imageMode, blend;
    uint8_t pixel[4], fore[4];
    uint8_t want[4];
  };
  // Weights of 255: blue's hue on red, the colour's hue and saturation at a
  // gray pixel's lightness, a gray pixel taking the colour's lightness, the
  // Lab chroma limit of 126; CMYK luminosity takes black by plain Normal.
  const Case cases[] = {
      {"rgb hue", kModeRGB, kBlendHue, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 254, 0}},
      {"rgb color on gray", kModeRGB, kBlendColor, {100, 100, 100, 0}, {0, 0, 255, 0}, {0, 0, 200, 0}},
      {"rgb luminosity on gray", kModeRGB, kBlendLuminosity, {100, 100, 100, 0}, {0, 0, 255, 0}, {127, 127, 127, 0}},
      {"rgb saturation", kModeRGB, kBlendSaturation, {255, 0, 0, 0}, {9, 9, 9, 0}, {127, 127, 127, 0}},
      {"cmyk luminosity", kModeCMYK, kBlendLuminosity, {100, 100, 100, 5}, {0, 0, 255, 77}, {127, 127, 127, 77}},
      {"lab saturation", kModeLab, kBlendSaturation, {60, 200, 128, 0}, {9, 255, 128, 0}, {60, 254, 128, 0}},
      {"lab hue", kModeLab, kBlendHue, {60, 168, 128, 0}, {9, 128, 28, 0}, {60, 128, 88, 0}},
  };
  for (const Case& c : cases) {
    static const Case* current;
    current = &c;
    const int16_t planes = c.imageMode == kModeCMYK ? 4 : 3;
    Make(c.imageMode, 4, 4, planes, false, 255, [](int p, int, int) { return current->pixel[p]; });
    Fore(c.fore[0], c.fore[1], c.fore[2], c.fore[3]);
    ASSERT_EQ(Paint(c.blend, Whole()), 0) << c.name;
    for (int p = 0; p < planes; ++p)
      EXPECT_EQ(canvas_.planes[size_t(p)], std::vector<uint8_t>(16, c.want[p])) << c.name << " plane " << p;
  }

  // Lab Color is plain Normal in a and b; the lightness stays.
  Make(kModeLab, 4, 4, 3, false, 255, StrokeRendererRamp);
  const RendererCanvas lab = canvas_;
  Fore(9, 150, 100, 0);
  ASSERT_EQ(Paint(kBlendColor, Whole()), 0);
  EXPECT_EQ(canvas_.planes[0], lab.planes[0]);
  EXPECT_EQ(canvas_.planes[1], std::vector<uint8_t>(16, 150));
  EXPECT_EQ(canvas_.planes[2], std::vector<uint8_t>(16, 100));
}

TEST_F(StrokeRendererTest, PlanesBeyondTheFourthTakeBlackOrWhileErasingWhite) {
  for (const int32_t erasing : {0, 1}) {
    Make(kModeMultichannel, 2, 2, 6, false, 255, [](int, int, int) { return uint8_t(100); });
    Fore(1, 2, 3, 4);
    EraserActive = erasing;
    ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
    EraserActive = 0;
    EXPECT_EQ(canvas_.At(3, 1, 1), 4);
    EXPECT_EQ(canvas_.At(4, 1, 1), erasing ? 255 : 0);
    EXPECT_EQ(canvas_.At(5, 0, 0), erasing ? 255 : 0);
  }
}

TEST_F(StrokeRendererTest, BitmapsTakeTheCoverageAsWholePixels) {
  Make(kModeBitmap, 4, 20, 1, false, 0, [](int, int r, int) { return uint8_t(r == 3 ? 1 : 0); });
  for (int c = 0; c < 20; ++c) {
    canvas_.coverage[size_t(c)] = 200;       // row 0: set
    canvas_.coverage[size_t(20 + c)] = 100;  // row 1: too little
    canvas_.coverage[size_t(60 + c)] = 255;  // row 3: cleared by a negative colour
  }
  canvas_.bits = true;
  Fore(0, 0, 0, 0);
  ASSERT_EQ(Paint(kBlendNormal, {0, 3, 2, 20}), 0);  // starts inside a byte
  EXPECT_EQ(canvas_.At(0, 0, 2), 0);
  EXPECT_EQ(canvas_.At(0, 0, 3), 1);
  EXPECT_EQ(canvas_.At(0, 0, 19), 1);
  EXPECT_EQ(canvas_.At(0, 1, 10), 0);
  Fore(0x80, 0, 0, 0);
  ASSERT_EQ(Paint(kBlendNormal, {3, 0, 4, 10}), 0);
  EXPECT_EQ(canvas_.At(0, 3, 9), 0);
  EXPECT_EQ(canvas_.At(0, 3, 10), 1);
}

TEST_F(StrokeRendererTest, BitmapDissolveFollowsTheNoiseHoweverTheAreaIsCut) {
  const auto fresh = [&](uint8_t cover) {
    Make(kModeBitmap, 8, 200, 1, false, cover, [](int, int, int) { return uint8_t(0); });
    canvas_.bits = true;
    session_.dissolveState = 77;
    Fore(0, 0, 0, 0);  // black sets the bits
  };
  fresh(255);
  ASSERT_EQ(Paint(kBlendDissolve, Whole()), 0);
  EXPECT_EQ(canvas_.planes[0], std::vector<uint8_t>(1600, 1)) << "full coverage lays every pixel";
  fresh(0);
  ASSERT_EQ(Paint(kBlendDissolve, Whole()), 0);
  EXPECT_EQ(canvas_.planes[0], std::vector<uint8_t>(1600, 0));

  fresh(128);
  ASSERT_EQ(Paint(kBlendDissolve, Whole()), 0);
  const std::vector<uint8_t> whole = canvas_.planes[0];
  const auto set = std::count(whole.begin(), whole.end(), 1);
  EXPECT_GT(set, 1600 * 35 / 100);
  EXPECT_LT(set, 1600 * 65 / 100);
  fresh(128);
  for (const Rect16 part : {Rect16{0, 0, 8, 61}, Rect16{0, 61, 3, 200}, Rect16{3, 61, 8, 200}})
    ASSERT_EQ(Paint(kBlendDissolve, part), 0);
  EXPECT_EQ(canvas_.planes[0], whole);
}

TEST_F(StrokeRendererTest, MattedColoursAreUnmattedForTheBlendAndMattedAgain) {
  // Three pixels of a row: transparency 255, 128 and 0; colour 100 kept over white.
  ImageDoc* image = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDocEx(kModeGray, 1, 3, 1, &image), 0);
  Channel& alpha = *image->channels[1].channel;
  const uint8_t a[3] = {255, 128, 0};
  for (int c = 0; c < 3; ++c) alpha.Set(0, c, a[c]);
  Make(kModeGray, 1, 3, 1, false, 255, [](int, int, int c) {
    const int a = c == 0 ? 255 : c == 1 ? 128 : 0;
    return uint8_t(255 - a + a * 100 / 255);
  });
  params_.paintImage = image;
  record_.mattedTransparency = 1;
  Fore(200, 0, 0, 0);
  ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
  EXPECT_EQ(canvas_.At(0, 0, 0), 200);
  EXPECT_EQ(canvas_.At(0, 0, 1), 255 - 128 + 128 * 200 / 255);
  EXPECT_EQ(canvas_.At(0, 0, 2), 255) << "a clear pixel stays white";
  // Multiply works on the true colour: 100 x 200 / 255 = 78, matted again.
  Make(kModeGray, 1, 3, 1, false, 255, [](int, int, int) { return uint8_t(255 - 128 + 128 * 100 / 255); });
  params_.paintImage = image;
  record_.mattedTransparency = 1;
  Fore(200, 0, 0, 0);
  ASSERT_EQ(Paint(kBlendMultiply, Whole()), 0);
  const int unmatted = (177 + 128 - 255) * 255 / 128;  // 99
  EXPECT_EQ(canvas_.At(0, 0, 1), 255 - 128 + 128 * ((unmatted * 200 + 127) / 255) / 255);
  host().services().imageDoc->DisposeImageDoc(image);
}

TEST_F(StrokeRendererTest, APatternPenPaintsItsOwnPixels) {
  ImageDoc* image = EditImage(16, 16);
  ASSERT_NE(image, nullptr);
  // Stripes a point high: black rows over white ones.
  PatternInk stripes{};
  for (int r = 0; r < 8; ++r) stripes.rows[r] = r % 2 == 0 ? 0xFF : 0x00;
  stripes.back = {0xFFFF, 0xFFFF, 0xFFFF};
  stripes.mode = 8;
  stripes.columns = stripes.rowCount = 8;
  stripes.scaleH = stripes.scaleV = 1;
  ASSERT_EQ(host().procs().ApplyInkToTarget(&stripes, sizeof stripes, kInkPattern, "stripes", kInkTargetPen), 0);
  Make(kModeRGB, 16, 16, 3, false, 255, [](int, int, int) { return uint8_t(90); });
  params_.paintImage = image;
  Fore(1, 2, 3, 0);
  ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
  ASSERT_NE(session_.penImage, nullptr);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(canvas_.At(p, 0, 5), 0) << p;
    EXPECT_EQ(canvas_.At(p, 1, 5), 255) << p;
    EXPECT_EQ(canvas_.At(p, 14, 0), 0) << p;
  }
  // Other modes keep the tool's colour.
  ASSERT_EQ(Paint(kBlendDarken, Whole()), 0);
  EXPECT_EQ(canvas_.At(1, 1, 5), 2);
  EXPECT_EQ(FreeStrokeBuffer(&record_, &session_), 0);
  EXPECT_EQ(session_.penImage, nullptr);
  // A plain pen again: the colour.
  const ColorRecord black = host().globals().defaultColor;
  ASSERT_EQ(host().procs().ApplyInkToTarget(&black, sizeof black, kInkSolid, "", kInkTargetPen), 0);
  ASSERT_EQ(Paint(kBlendNormal, Whole()), 0);
  EXPECT_EQ(session_.penImage, nullptr);
  EXPECT_EQ(canvas_.At(2, 1, 5), 3);
}

// A full-coverage dab over a fixture, against ImageMagick's compositing of
// the same colour over the same pixels.
void WritePpm(const std::filesystem::path& path, int rows, int columns, const std::vector<uint8_t>& rgb) {
  std::string bytes = "P6\n" + std::to_string(columns) + " " + std::to_string(rows) + "\n255\n";
  bytes.append(rgb.begin(), rgb.end());
  ASSERT_TRUE(lm::testing::WriteFile(path, bytes));
}

TEST_F(StrokeRendererTest, FullCoverageBlendsMatchImageMagick) {
  constexpr int kRows = 16, kColumns = 16;
  const lm::testing::TempFolder folder;
  const uint8_t fore[3] = {200, 100, 50};
  const struct {
    int16_t blend;
    const char* compose;
  } kModes[] = {{kBlendNormal, "Over"},   {kBlendMultiply, "Multiply"}, {kBlendScreen, "Screen"},
                {kBlendDarken, "Darken"}, {kBlendLighten, "Lighten"},   {kBlendDifference, "Difference"}};
  for (const auto& m : kModes) {
    Make(kModeRGB, kRows, kColumns, 3, false, 255, StrokeRendererRamp);
    std::vector<uint8_t> base, colour;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        for (int p = 0; p < 3; ++p) {
          base.push_back(canvas_.At(p, r, c));
          colour.push_back(fore[p]);
        }
      }
    }
    WritePpm(folder / "base.ppm", kRows, kColumns, base);
    WritePpm(folder / "colour.ppm", kRows, kColumns, colour);
    const std::filesystem::path out = folder / (std::string(m.compose) + ".ppm");
    int status = -1;
    lm::testing::RunCommand("composite -compose " + std::string(m.compose) + " '" + (folder / "colour.ppm").string() +
                                "' '" + (folder / "base.ppm").string() + "' -depth 8 'ppm:" + out.string() + "'",
                            &status);
    ASSERT_EQ(status, 0) << m.compose;
    const std::vector<uint8_t> expected = lm::testing::ReadBytes(out);
    ASSERT_GE(expected.size(), base.size()) << m.compose;
    const uint8_t* pixels = expected.data() + (expected.size() - base.size());

    Fore(fore[0], fore[1], fore[2], 0);
    ASSERT_EQ(Paint(m.blend, Whole()), 0);
    int worst = 0;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        for (int p = 0; p < 3; ++p)
          worst = std::max(worst, std::abs(int(canvas_.At(p, r, c)) - int(pixels[(r * kColumns + c) * 3 + p])));
      }
    }
    EXPECT_LE(worst, 1) << m.compose;
  }
}

}  // namespace
}  // namespace lm::brushwork
