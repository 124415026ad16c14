// Curves: its settings files (read, refused, written), the planes each
// curve reaches, the replay of its descriptor, and its dialog driven as a
// user would (point drags, freehand, the mode switch, percent display).
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "curves.h"
#include "host/files.h"
#include "pixelfx_fixture.h"
#include "sdk/services/file_system_service.h"

namespace lm::pixelfx {
namespace {

uint8_t CurvesRamp(int, int r, int c) { return uint8_t((r * 16 + c) % 256); }

// Big-endian 16-bit words.
std::vector<uint8_t> CurveWords(const std::vector<int>& words) {
  std::vector<uint8_t> bytes;
  for (int w : words) {
    bytes.push_back(uint8_t((w >> 8) & 0xFF));
    bytes.push_back(uint8_t(w & 0xFF));
  }
  return bytes;
}

// A points file: per curve its (output, input) pairs.
std::vector<uint8_t> CurvePointsFile(const std::vector<std::vector<std::pair<int, int>>>& curves, int version = 1) {
  std::vector<int> words{version, int(curves.size())};
  for (const auto& curve : curves) {
    words.push_back(int(curve.size()));
    for (auto [output, input] : curve) {
      words.push_back(output);
      words.push_back(input);
    }
  }
  return CurveWords(words);
}

class CurvesTest : public PixelfxTest {
 protected:
  host::UserScript& user() { return host().ui().script(); }
  static host::UserAction Pointer(int32_t item, int kind, double x, double y) {
    return ItemPointer(int16_t(item), kind, x, y);
  }
  // The graph (168 x 168, drawn one pixel inside): where a value lies, from the item's corner.
  static double X(int input) { return std::round(1 + input * 166.0 / 255); }
  static double Y(int output) { return std::round(1 + (255 - output) * 166.0 / 255); }
  void Press(int input, int output) { user().Queue(Pointer(200, 0, X(input), Y(output))); }
  void MoveTo(int input, int output) { user().Queue(Pointer(200, 1, X(input), Y(output))); }
  void MoveToPixel(double x, double y) { user().Queue(Pointer(200, 1, x, y)); }
  void Release(int input, int output) { user().Queue(Pointer(200, 2, X(input), Y(output))); }
  host::FilterRunResult RunDialog(ImageDoc& image) {
    host::FilterRunOptions options;
    options.showDialog = true;
    return Run(kCurvesPiplId, image, options);
  }
  CurvesSettings& Settings() {
    return *static_cast<CurvesSettings*>(const_cast<void*>(filters().Parameters({kModuleCode, kCurvesPiplId})));
  }
  std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  int16_t LoadBySelector(const std::string& path) {
    FileSpec spec = 0;
    host().services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec);
    return int16_t(filters().SetParameterBlock({kModuleCode, kCurvesPiplId}, &spec, 4));
  }
  std::vector<std::pair<int, int>> PointsOf(int k) {
    const CurveRecord& curve = Settings().curves[k];
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < curve.pointCount; ++i) points.emplace_back(curve.points[i].output, curve.points[i].input);
    return points;
  }
  // Loads a file in the dialog, then OK.
  void LoadInDialog(ImageDoc& image, const std::string& path) {
    host().files().AnswerFileDialog(path);
    user().PressItem(1001).PressItem(1);
    host::FilterRunResult run = RunDialog(image);
    ASSERT_EQ(run.result, 0);
  }
};

using Points = std::vector<std::pair<int, int>>;

TEST_F(CurvesTest, WithoutSettingsTheRunChangesNothing) {
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, CurvesRamp);
  const std::vector<uint8_t> before = Plane(image, 1);
  ASSERT_EQ(Run(kCurvesPiplId, image).result, 0);
  EXPECT_EQ(Plane(image, 1), before);
}

TEST_F(CurvesTest, PointsFileSetsItsCurvesAndKeepsTheRest) {
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, CurvesRamp);
  std::vector<Points> all(27, Points{{10, 0}, {240, 255}});
  LoadInDialog(image, Write("curves-27.crv", CurvePointsFile(all)));
  const std::vector<Points> five = {{{0, 0}, {128, 64}, {255, 255}},
                                    {{255, 0}, {0, 255}},
                                    {{0, 20}, {255, 230}},
                                    {{30, 0}, {200, 255}},
                                    {{0, 0}, {100, 100}, {255, 255}}};
  ASSERT_EQ(LoadBySelector(Write("curves-5.crv", CurvePointsFile(five))), 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(PointsOf(k), five[size_t(k)]) << k;
  for (int k = 5; k < 27; ++k) EXPECT_EQ(PointsOf(k), all[size_t(k)]) << k;
  EXPECT_EQ(Settings().editMode, 0);
  // The combined table of red is the composite after red's own.
  const CurveRecord& red = Settings().curves[1];
  for (int v = 0; v < 256; ++v)
    EXPECT_EQ(red.combinedPointTable[v], Settings().curves[0].pointTable[red.pointTable[v]]) << v;
}

TEST_F(CurvesTest, MapAndTransferFiles) {
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, CurvesRamp);
  std::vector<uint8_t> maps(512);
  for (int v = 0; v < 256; ++v) {
    maps[size_t(v)] = uint8_t(255 - v);
    maps[size_t(256 + v)] = uint8_t(v / 2);
  }
  LoadInDialog(image, Write("curves.amp", maps));
  EXPECT_EQ(Settings().editMode, 1);
  EXPECT_EQ(Settings().curves[0].mapTable[0], 255);
  EXPECT_EQ(Settings().curves[1].mapTable[200], 100);
  EXPECT_EQ(Settings().curves[2].mapTable[200], 200);
  EXPECT_EQ(Plane(image, 0)[16], 255 - 16 / 2);  // red: its own map, then the composite's

  // A transfer file with only its ends: 0 % gives 100 (tenths), 100 % gives 900.
  std::vector<int> words{4};
  for (int f = 0; f < 4; ++f) {
    for (int i = 0; i < 13; ++i) words.push_back(i == 0 ? 100 : i == 12 ? 900 : -1);
    words.push_back(12345);
  }
  LoadInDialog(image, Write("curves.atf", CurveWords(words)));
  const int o0 = (100 * 255 + 500) / 1000, o100 = (900 * 255 + 500) / 1000;
  EXPECT_EQ(Settings().editMode, 0);
  EXPECT_EQ(PointsOf(0), (Points{{255 - o100, 0}, {255 - o0, 255}}));
}

TEST_F(CurvesTest, BadFilesAreRefusedWholeWithOneAlert) {
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, CurvesRamp);
  const Points good{{5, 0}, {250, 255}};
  const std::string goodFile = Write("curves-good.crv", CurvePointsFile({good, good}));
  // Every dialog run starts from identity curves: the good file first, then the bad one.
  auto loadBoth = [&](const std::string& path) {
    host().files().AnswerFileDialog(goodFile);
    LoadInDialog(image, path);
  };
  user().PressItem(1001);
  std::vector<uint8_t> cut = CurvePointsFile({good, good});
  cut.resize(cut.size() - 3);
  const std::string huge = (std::filesystem::temp_directory_path() / "curves-huge.amp").string();
  std::ofstream(huge, std::ios::binary).put('x');
  std::filesystem::resize_file(huge, 300u << 20);  // sparse: refused by its size
  std::vector<int> transfer{3};
  for (int i = 0; i < 56; ++i) transfer.push_back(0);
  const std::pair<const char*, std::vector<uint8_t>> bad[] = {
      {"short.crv", cut},
      {"version2.crv", CurvePointsFile({good}, 2)},
      {"nocurves.crv", CurvePointsFile({})},
      {"curves28.crv", CurvePointsFile(std::vector<Points>(28, good))},
      {"onepoint.crv", CurvePointsFile({{{0, 0}}})},
      {"twentypoints.crv", CurvePointsFile({Points(20, {0, 0})})},
      {"value256.crv", CurvePointsFile({{{0, 0}, {256, 255}}})},
      {"falling.crv", CurvePointsFile({{{0, 0}, {100, 200}, {50, 100}, {255, 255}}})},
      {"repeated.crv", CurvePointsFile({{{0, 0}, {100, 100}, {50, 100}, {255, 255}}})},
      {"odd.amp", std::vector<uint8_t>(300)},
      {"tables28.amp", std::vector<uint8_t>(28 * 256)},
      {"version3.atf", CurveWords(transfer)},
  };
  for (const auto& [name, bytes] : bad) {
    const size_t alerts = host().alerts().shown().size();
    user().PressItem(1001);
    loadBoth(Write(name, bytes));
    EXPECT_EQ(host().alerts().shown().size(), alerts + 1) << name;
    EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("load the curve settings")) << name;
    EXPECT_EQ(PointsOf(0), good) << name;
    EXPECT_EQ(Settings().editMode, 0) << name;
  }
  const size_t alerts = host().alerts().shown().size();
  user().PressItem(1001);
  loadBoth(huge);
  EXPECT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(PointsOf(0), good);
  std::filesystem::remove(huge);
  // Selector 28 takes a file reference of 4 bytes only.
  const uint8_t eight[8] = {};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kCurvesPiplId}, eight, 8), 0);
  EXPECT_EQ(PointsOf(0), good);
}

TEST_F(CurvesTest, SaveWritesTheImagesCurvesAndReadsBack) {
  struct Case {
    int16_t mode;
    bool transparent;
    int curves;
  };
  for (const Case c : {Case{kModeRGB, false, 5}, Case{kModeGray, false, 5}, Case{kModeCMYK, true, 6}}) {
    ImageDoc& image = NewImage(c.mode, 8, 8, c.transparent, CurvesRamp);
    const std::string path = (std::filesystem::temp_directory_path() / "curves-saved.crv").string();
    std::filesystem::remove(path);
    Press(128, 128);
    MoveTo(128, 180);
    Release(128, 180);
    host().files().AnswerFileDialog(path);
    user().PressItem(1002).PressItem(1);
    ASSERT_EQ(RunDialog(image).result, 0);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[3], c.curves) << c.mode;
    const Points drawn = PointsOf(0);
    ASSERT_EQ(drawn.size(), 3u);
    ASSERT_EQ(LoadBySelector(path), 0);
    EXPECT_EQ(PointsOf(0), drawn);
  }
}

TEST_F(CurvesTest, LabPlanesUseTheirOwnCurvesAndTransparencyStays) {
  ImageDoc& lab = NewImage(kModeLab, 16, 16, false, CurvesRamp);
  const std::vector<uint8_t> lightness = Plane(lab, 0), a = Plane(lab, 1), b = Plane(lab, 2);
  user().SetValue(220, 2);  // the a plane's curve: no composite entry in Lab
  Press(128, 128);
  MoveTo(128, 200);
  Release(128, 200);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(lab).result, 0);
  EXPECT_EQ(Plane(lab, 0), lightness);
  EXPECT_EQ(Plane(lab, 2), b);
  EXPECT_NE(Plane(lab, 1), a);

  ImageDoc& rgba =
      NewImage(kModeRGB, 16, 16, true, [](int p, int r, int c) { return p == 3 ? 200 : CurvesRamp(p, r, c); });
  const std::vector<uint8_t> alpha = Plane(rgba, 3), red = Plane(rgba, 0);
  Press(128, 128);
  MoveTo(128, 60);
  Release(128, 60);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(rgba).result, 0);
  EXPECT_EQ(Plane(rgba, 3), alpha);
  EXPECT_NE(Plane(rgba, 0), red);
}

TEST_F(CurvesTest, DamagedStoredBlockFallsBackToDefaults) {
  auto stored = std::make_unique<CurvesSettings>();
  ResetCurves(*stored);
  stored->curves[3].pointCount = 1;  // the spline cannot take it
  PrefBlock block = host().procs().NewPrefBlock(kModuleCode, kCurvesPiplId);
  ASSERT_TRUE(host().procs().SetPrefBlockSize(block, sizeof *stored + 4));
  auto* data = static_cast<uint8_t*>(host().procs().GetPrefBlockData(block));
  const int32_t version = 0x101;
  std::memcpy(data, &version, 4);
  std::memcpy(data + 4, stored.get(), sizeof *stored);
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, CurvesRamp);
  const std::vector<uint8_t> before = Plane(image, 0);
  ASSERT_EQ(Run(kCurvesPiplId, image).result, 0);
  EXPECT_EQ(Plane(image, 0), before);
  EXPECT_EQ(host().procs().FindPrefBlock(kModuleCode, kCurvesPiplId, sizeof *stored + 4), 0);
  EXPECT_EQ(Settings().curves[3].pointCount, 2);
}

TEST_F(CurvesTest, ReplayRebuildsTheTablesFromItsPoints) {
  ImageDoc& first = NewImage(kModeGray, 16, 16, false, CurvesRamp);
  Press(128, 128);
  MoveTo(128, 220);
  Release(128, 220);
  user().PressItem(1);
  host::FilterRunResult recorded = RunDialog(first);
  ASSERT_EQ(recorded.result, 0);
  ASSERT_NE(recorded.descriptor, nullptr);
  // Another run stores other curves in the block the replay loads.
  ImageDoc& other = NewImage(kModeGray, 16, 16, false, CurvesRamp);
  Press(64, 64);
  MoveTo(64, 10);
  Release(64, 10);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(other).result, 0);
  ImageDoc& replayed = NewImage(kModeGray, 16, 16, false, CurvesRamp);
  host::FilterRunOptions options;
  options.descriptor = recorded.descriptor.get();
  const host::FilterRunResult replay = Run(kCurvesPiplId, replayed, options);
  for (const std::string& p : replay.problems) ADD_FAILURE() << p;
  ASSERT_EQ(replay.result, 0);
  EXPECT_EQ(Plane(replayed, 0), Plane(first, 0));
}

// Positions are given in value display, which RGB images start in (the
// others in ink percentages).
TEST_F(CurvesTest, DraggingPoints) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, CurvesRamp);
  // An end point stays inside the graph; an interior point dragged past
  // its neighbour vanishes, and comes back when dragged back.
  Press(0, 0);
  MoveToPixel(-40, 200);
  Release(0, 0);
  Press(128, 128);
  MoveToPixel(167, Y(128));  // beyond the last point's limit, inside the item
  user().Queue(Pointer(200, 2, 167, Y(128)));
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  ASSERT_EQ(Settings().curves[0].pointCount, 2);
  EXPECT_EQ(Settings().curves[0].points[0].input, 0);
  EXPECT_EQ(Settings().curves[0].points[0].output, 0);

  Press(128, 128);
  MoveToPixel(167, Y(128));
  MoveTo(140, 100);
  Release(140, 100);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  ASSERT_EQ(Settings().curves[0].pointCount, 3);
  EXPECT_NEAR(Settings().curves[0].points[1].input, 140, 3);  // through the item's pixels and back
  EXPECT_NEAR(Settings().curves[0].points[1].output, 100, 3);
  EXPECT_EQ(Settings().curves[0].pointTable[140], Settings().curves[0].points[1].output);

  // A press within 4 inputs of a point takes it rather than adding one.
  Press(128, 128);
  Release(128, 128);
  Press(132, 128);
  MoveTo(132, 40);
  Release(132, 40);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().curves[0].pointCount, 3);
}

TEST_F(CurvesTest, NineteenPointsDragTheRightNeighbour) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, CurvesRamp);
  Points nineteen;
  for (int i = 0; i < 19; ++i) nineteen.emplace_back(i * 14, i * 14);
  host().files().AnswerFileDialog(Write("curves-19.crv", CurvePointsFile({nineteen})));
  user().PressItem(1001);
  Press(21, 21);
  MoveTo(28, 90);
  Release(28, 90);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  // Every dialog run starts from identity: the settings hold this run's edit.
  ASSERT_EQ(Settings().curves[0].pointCount, 19);
  EXPECT_NEAR(Settings().curves[0].points[2].output, 90, 1);
  EXPECT_EQ(Settings().curves[0].points[1].output, 14);
}

TEST_F(CurvesTest, FreehandAndBack) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, CurvesRamp);
  // Without drawing the points stay.
  Press(128, 128);
  MoveTo(128, 160);
  Release(128, 160);
  user().Queue(Pointer(311, 0, 40, 10)).Queue(Pointer(311, 0, 10, 10)).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().editMode, 0);
  EXPECT_EQ(Settings().curves[0].pointCount, 3);

  // Drawn, then back: nine points sampled from the drawing.
  user().Queue(Pointer(311, 0, 40, 10));
  Press(20, 200);
  MoveTo(100, 30);
  MoveTo(200, 220);
  Release(200, 220);
  user().Queue(Pointer(311, 0, 10, 10)).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().editMode, 0);
  const CurveRecord& curve = Settings().curves[0];
  ASSERT_EQ(curve.pointCount, 9);
  const int inputs[9] = {0, 31, 63, 95, 127, 159, 191, 223, 255};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(curve.points[k].input, inputs[k]);
    EXPECT_EQ(curve.points[k].output, curve.mapTable[inputs[k]]);
  }
}

TEST_F(CurvesTest, PercentDisplayAndTypedPoints) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, CurvesRamp);
  // The ramp flips to ink percentages; 50 % is value 128.
  user().Queue(Pointer(310, 0, 20, 5)).SetValue(314, 50).SetValue(313, 50).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().percentDisplay, 1);
  EXPECT_EQ(PointsOf(0), (Points{{0, 0}, {128, 128}, {255, 255}}));
  // 20 % ink is the light value 204; out of range is clamped with an alert.
  const size_t alerts = host().alerts().shown().size();
  user().Queue(Pointer(310, 0, 20, 5));
  user().SetValue(314, 150).SetValue(313, 20).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_GT(host().alerts().shown().size(), alerts);
  EXPECT_EQ(PointsOf(0), (Points{{0, 0}, {0, 204}, {255, 255}}));
}

TEST_F(CurvesTest, DigitKeysChooseTheCurve) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, CurvesRamp);
  const std::vector<uint8_t> red = Plane(image, 0), blue = Plane(image, 2);
  // Entry 3 is green; a digit naming no entry (RGB has four) changes nothing.
  user().PressKey('2', 0x1000).PressKey('7', 0x1000);
  Press(128, 128);
  MoveTo(128, 40);
  Release(128, 40);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().curves[2].pointCount, 3);
  EXPECT_EQ(Settings().curves[0].pointCount, 2);
  EXPECT_EQ(Plane(image, 0), red);
  EXPECT_EQ(Plane(image, 2), blue);
  EXPECT_NE(Plane(image, 1), red);
}

TEST_F(CurvesTest, CursorOverPointsHasATolerance) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, CurvesRamp);
  MoveTo(5, 5);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().cursorId, 5009);
  MoveTo(6, 0);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().cursorId, 5008);
}

}  // namespace
}  // namespace lm::pixelfx
