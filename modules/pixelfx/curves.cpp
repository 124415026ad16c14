// Curves' filter entry: its settings block (reset at every dialog run but
// a replay), the passes through each plane's table, the scripting
// descriptor (whose replay rebuilds the tables from its points) and
// selector 28's points file.
#include <cstring>
#include <vector>

#include "curves.h"
#include "filter_base.h"
#include "image_histograms.h"
#include "levels.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kCurvesVersion = 0x101;
constexpr uint32_t kFirstWordKey = 35288;
constexpr uint32_t kCurveItemKey = 35605;
constexpr int32_t kWords = 5;
constexpr int32_t kItemsPerCurve = 2 + 2 * kMostCurvePoints;
constexpr int32_t kDescriptorItems = kWords + kCurveCount * kItemsPerCurve;

// Which table each plane goes through, fixed when the pass starts.
CompositePlanes gCurvePlanes;

bool StoredCurvesValid(const CurvesSettings& s) {
  if (s.currentCurve < 0 || s.currentCurve >= kCurveCount || (s.editMode != 0 && s.editMode != 1)) return false;
  for (const CurveRecord& curve : s.curves) {
    if (!CurvePointsValid(curve.pointCount, curve.points)) return false;
  }
  return true;
}

void RebuildFromPoints(CurvesSettings& s) {
  for (CurveRecord& curve : s.curves) {
    BuildCurveTable(curve.pointCount, curve.points, curve.pointTable);
    // A descriptor carries no drawn tables: a freehand curve replays as its points.
    if (s.editMode == 1) std::memcpy(curve.mapTable, curve.pointTable, 256);
  }
  CombineAllCurveTables(s);
}

void CurvesBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const CurvesSettings& s = CurvesOf(*record);
  const int32_t p = record->outLoPlane;
  const uint8_t* table = nullptr;
  if (gCurvePlanes.composite) {
    if (p + 1 >= kCurveCount) return;
    table = CurveTable(s, p + 1, p < gCurvePlanes.colours);
  } else {
    if (p >= kCurveCount) return;
    table = CurveTable(s, p, false);
  }
  MapBandThroughTable(*band, *record, table);
}

int16_t StartCurvesPass(FilterRecord& record) {
  gCurvePlanes = CompositePlanesOf(record);
  return PassStartFirstPlane(record);
}

// The five words, then per curve `changed`, the count and 19 x (input, output).
const std::vector<DescriptorKey>& CurvesDescriptorKeys() {
  static const std::vector<DescriptorKey> keys = [] {
    std::vector<DescriptorKey> list;
    const uint32_t aliases[kWords] = {FourCC("cvch"), FourCC("cvmd"), FourCC("cvrv"), FourCC("cvdt"), FourCC("cvcr")};
    for (int32_t i = 0; i < kWords; ++i) list.push_back({kFirstWordKey + uint32_t(i), aliases[i]});
    // The host's descriptors hold each key once: the curve items count up from theirs.
    for (int32_t i = 0; i < kCurveCount * kItemsPerCurve; ++i) {
      const uint32_t key = kCurveItemKey + uint32_t(i);
      list.push_back({key, key});
    }
    return list;
  }();
  return keys;
}

void ToDescriptorValues(const CurvesSettings& s, std::vector<double>& values) {
  values = {double(s.currentCurve), double(s.editMode), double(s.percentDisplay), double(s.detailWord),
            double(s.cursorId)};
  for (const CurveRecord& curve : s.curves) {
    values.push_back(curve.changed);
    values.push_back(curve.pointCount);
    for (const CurvePoint& point : curve.points) {
      values.push_back(point.input);
      values.push_back(point.output);
    }
  }
}

int16_t ReadCurvesDescriptor(FilterRecord& record) {
  CurvesSettings& s = CurvesOf(record);
  std::vector<double> values;
  ToDescriptorValues(s, values);
  const std::vector<double> before = values;
  if (const int16_t status = ReadDescriptorValues(record, CurvesDescriptorKeys(), values.data()); status != 0)
    return status;
  if (values == before) return 0;
  CurvesSettings read = s;
  read.currentCurve = int16_t(values[0]);
  read.editMode = int16_t(values[1]);
  read.percentDisplay = int16_t(values[2]);
  read.detailWord = int16_t(values[3]);
  read.cursorId = int16_t(values[4]);
  for (int32_t k = 0; k < kCurveCount; ++k) {
    const double* item = &values[size_t(kWords + k * kItemsPerCurve)];
    CurveRecord& curve = read.curves[k];
    curve.changed = int32_t(item[0]);
    curve.pointCount = int16_t(item[1]);
    for (int32_t i = 0; i < kMostCurvePoints; ++i)
      curve.points[i] = {int16_t(item[3 + 2 * i]), int16_t(item[2 + 2 * i])};
  }
  // A descriptor whose points the spline cannot take changes nothing.
  if (!StoredCurvesValid(read)) return 0;
  s = read;
  RebuildFromPoints(s);
  return 0;
}

int16_t WriteCurvesDescriptor(FilterRecord& record) {
  std::vector<double> values;
  ToDescriptorValues(CurvesOf(record), values);
  return WriteDescriptorValues(record, CurvesDescriptorKeys(), values.data());
}

int16_t ReadCurvesFileRef(FilterRecord& record, FileSpec file) {
  return ReadCurvesFile(file, CurvesFileKind::kPoints, CurvesOf(record));
}

int16_t SetCurvesFile(FilterRecord& record, const intptr_t* data) {
  return SetParameterFile(record, data, {&ReadCurvesFileRef, &RerunCurves, &WriteCurvesDescriptor});
}

int16_t StartCurves(FilterRecord& record);
int16_t CurvesParameters(FilterRecord& record);

struct Curves {
  static constexpr int32_t kPiplId = kCurvesPiplId;
  static constexpr int32_t kAboutString = 18019;
  using Settings = CurvesSettings;
  static constexpr int32_t kVersion = kCurvesVersion;
  static constexpr PassShape kPass{0, PlaneRule::kColourOnly, &CurvesBand, nullptr, false};
  static void Defaults(Settings& s) {
    s = Settings{};
    ResetCurves(s);
    s.previewOn = 1;
  }
  // A damaged block (points the spline cannot take) goes, the defaults serve.
  static bool Stored(Settings& s) {
    if (!StoredCurvesValid(s)) return false;
    for (CurveRecord& curve : s.curves) BuildCurveTable(curve.pointCount, curve.points, curve.pointTable);
    CombineAllCurveTables(s);
    return true;
  }
  static int16_t Parameters(FilterRecord& record) { return CurvesParameters(record); }
  static int16_t Start(FilterRecord& record) { return StartCurves(record); }
  static int16_t PassStart(FilterRecord& record) { return StartCurvesPass(record); }
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) { return SetCurvesFile(record, data); }
};
const bool kCurvesListed = ListFilter<Curves>();

// Every dialog run starts from identity curves; a replay keeps the block
// for its descriptor. The mode and the Preview box persist.
int16_t CurvesParameters(FilterRecord& record) {
  if (const int16_t status = MakeFilterSettings<Curves>(record); status != 0) return status;
  CurvesSettings& s = CurvesOf(record);
  const bool replay = record.descriptorParameters != nullptr && record.descriptorParameters->descriptor != nullptr;
  if (!replay) {
    ResetCurves(s);
    s.percentDisplay = FilterImageMode(record) == kModeRGB ? 0 : 1;
    s.compositeChannelCount = 0;
  }
  return 0;
}

int16_t StartCurves(FilterRecord& record) {
  if (const int16_t status = ReadCurvesDescriptor(record); status != 0) return status;
  if (const int16_t status = StartWithPreviewDialog<Curves>(record, &RunCurvesDialog); status != 0) return status;
  return WriteCurvesDescriptor(record);
}

}  // namespace

CurvesSettings& CurvesOf(FilterRecord& record) { return *static_cast<CurvesSettings*>(record.parameters); }

int16_t RerunCurves(FilterRecord& record) { return RerunFilter<Curves>(record); }

}  // namespace lm::pixelfx
