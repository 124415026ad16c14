// Curves' settings files, big-endian 16-bit words through the host's pipes:
// the points file (".CRV", also ".ACV": a version word 1, a curve count,
// then per curve a point count and (output, input) pairs), the map file
// (".AMP": one 256-byte table per curve) and the transfer file (".ATF",
// read only: version 4 and four functions of 13 percentages and a word).
#include <algorithm>
#include <cstring>
#include <vector>

#include "curves.h"
#include "sdk/services/file_system_service.h"
#include "settings_file.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kRefused = -1;
constexpr int32_t kTransferValues = 13;
constexpr int32_t kTransferFunctions = 4;
constexpr int32_t kTransferPercent[kTransferValues] = {0, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};

struct ReadCurve {
  int16_t count = 0;
  CurvePoint points[kMostCurvePoints] = {};
};

int16_t ReadPoints(InputPipe* pipe, CurvesSettings& s) {
  int16_t version = 0, curves = 0;
  int16_t status = Host().ReadPipeShortInRange(pipe, &version, 1, 1);
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &curves, 1, kCurveCount);
  ReadCurve read[kCurveCount];
  for (int32_t k = 0; k < curves && status == 0; ++k) {
    status = Host().ReadPipeShortInRange(pipe, &read[k].count, 2, kMostCurvePoints);
    for (int32_t i = 0; i < read[k].count && status == 0; ++i) {
      status = Host().ReadPipeShortInRange(pipe, &read[k].points[i].output, 0, 255);
      if (status == 0) status = Host().ReadPipeShortInRange(pipe, &read[k].points[i].input, 0, 255);
    }
    // Inputs that repeat or fall would divide the spline by nothing.
    if (status == 0 && !CurvePointsValid(read[k].count, read[k].points)) status = kRefused;
  }
  if (status != 0) return status;
  s.editMode = 0;
  for (int32_t k = 0; k < curves; ++k) {
    CurveRecord& curve = s.curves[k];
    curve.pointCount = read[k].count;
    std::copy(read[k].points, read[k].points + read[k].count, curve.points);
    BuildCurveTable(curve.pointCount, curve.points, curve.pointTable);
  }
  CombineAllCurveTables(s);
  return 0;
}

int16_t ReadMaps(InputPipe* pipe, uint32_t size, CurvesSettings& s) {
  if (size == 0 || size % 256 != 0 || size > LargestCurvesFile(CurvesFileKind::kMap)) return kRefused;
  std::vector<uint8_t> tables(size);
  for (uint32_t at = 0; at < size; at += 256) {
    if (const int16_t status = Host().ReadPipeBytes(pipe, tables.data() + at, 256); status != 0) return status;
  }
  s.editMode = 1;
  for (uint32_t k = 0; k < size / 256; ++k) std::memcpy(s.curves[k].mapTable, tables.data() + 256 * k, 256);
  CombineAllCurveTables(s);
  return 0;
}

int16_t ReadTransfer(InputPipe* pipe, CurvesSettings& s) {
  int16_t version = 0;
  int16_t status = Host().ReadPipeShortInRange(pipe, &version, 4, 4);
  int16_t values[kTransferFunctions][kTransferValues] = {};
  for (int32_t f = 0; f < kTransferFunctions && status == 0; ++f) {
    for (int32_t i = 0; i < kTransferValues && status == 0; ++i) {
      const bool end = i == 0 || i == kTransferValues - 1;
      status = Host().ReadPipeShortInRange(pipe, &values[f][i], end ? 0 : -1, 1000);
    }
    uint16_t unchecked = 0;
    if (status == 0) status = Host().ReadPipeShort(pipe, &unchecked);
  }
  if (status != 0) return status;
  // White (0 % ink) becomes input 255: the points reversed and mirrored.
  CurveRecord& curve = s.curves[0];
  int16_t count = 0;
  for (int32_t i = kTransferValues - 1; i >= 0; --i) {
    if (values[0][i] == -1) continue;
    const int32_t input = (kTransferPercent[i] * 255 + 50) / 100, output = (values[0][i] * 255 + 500) / 1000;
    curve.points[count++] = {int16_t(255 - output), int16_t(255 - input)};
  }
  s.editMode = 0;
  curve.pointCount = count;
  CurveChanged(s, 0);
  return 0;
}

}  // namespace

uint32_t LargestCurvesFile(CurvesFileKind kind) {
  switch (kind) {
    case CurvesFileKind::kPoints: return 4 + kCurveCount * (2 + 4 * kMostCurvePoints);
    case CurvesFileKind::kMap: return kCurveCount * 256;
    case CurvesFileKind::kTransfer: break;
  }
  return 2 + 2 * kTransferFunctions * (kTransferValues + 1);
}

int16_t ReadCurvesFile(FileSpec file, CurvesFileKind kind, CurvesSettings& s) {
  // A file larger than any the layout allows is refused before reading.
  const uint32_t size = Services().fileSystem->GetFileSpecSize(file);
  if (size > LargestCurvesFile(kind)) return kRefused;
  InputPipe* pipe = nullptr;
  if (const int16_t status = Host().OpenFileInputPipe(file, &pipe); status != 0) return status;
  int16_t status = Host().SetInputPipeByteOrder(pipe, kPipeBigEndian);
  // Each reader changes the curves only when the whole file was read.
  if (status == 0) {
    switch (kind) {
      case CurvesFileKind::kPoints: status = ReadPoints(pipe, s); break;
      case CurvesFileKind::kMap: status = ReadMaps(pipe, size, s); break;
      case CurvesFileKind::kTransfer: status = ReadTransfer(pipe, s); break;
    }
  }
  Host().CloseInputPipe(pipe);
  return status;
}

int16_t WriteCurvesFile(FileSpec file, const CurvesSettings& s, int32_t planes) {
  SettingsFileWriter out(file);
  const int32_t curves = std::min(planes + 1, kCurveCount);
  if (s.editMode == 0) {
    const int32_t written = std::max(curves, 5);
    out.Word(1);
    out.Word(written);
    for (int32_t k = 0; k < written; ++k) {
      const CurveRecord& curve = s.curves[k];
      out.Word(curve.pointCount);
      for (int32_t i = 0; i < curve.pointCount; ++i) {
        out.Word(curve.points[i].output);
        out.Word(curve.points[i].input);
      }
    }
  } else {
    for (int32_t k = 0; k < curves; ++k) out.Bytes(s.curves[k].mapTable, 256);
  }
  return out.Finish();
}

}  // namespace lm::pixelfx
