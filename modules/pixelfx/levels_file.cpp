// The ".ALV" levels settings file: a version word 2, five values for each of
// the 27 records (input black, input white, output black, output white,
// gamma x 100) and two filler records, every value a big-endian 16-bit
// signed integer, 292 bytes in all.
#include <cmath>

#include "levels.h"
#include "settings_file.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kLevelsFileVersion = 2;
constexpr int16_t kBigEndian = 2;
constexpr int16_t kOutOfRange = -1;
constexpr int32_t kFillerRecords = 2;

struct FileRange {
  int32_t low, high;
};
// Black, white, output black, output white, gamma x 100.
constexpr FileRange kRanges[5] = {{0, 253}, {2, 255}, {0, 255}, {0, 255}, {10, 999}};

}  // namespace

int16_t ReadLevelsFile(FileSpec file, LevelsSettings& s) {
  InputPipe* pipe = nullptr;
  if (const int16_t status = Host().OpenFileInputPipe(file, &pipe); status != 0) return status;
  int16_t status = Host().SetInputPipeByteOrder(pipe, kBigEndian);
  int16_t version = 0;
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &version, kLevelsFileVersion, kLevelsFileVersion);
  LevelsValues read[kLevelsRecords] = {};
  for (int32_t c = 0; c < kLevelsRecords + kFillerRecords && status == 0; ++c) {
    int16_t values[5] = {};
    for (int32_t i = 0; i < 5 && status == 0; ++i) {
      const FileRange range = c < kLevelsRecords ? kRanges[i] : FileRange{-32768, 32767};
      status = Host().ReadPipeShortInRange(pipe, &values[i], range.low, range.high);
    }
    if (status != 0 || c >= kLevelsRecords) continue;
    read[c] = {values[0], values[1], values[2], values[3], values[4] / 100.0};
    // Equal or adjacent points would make the table's input range empty.
    if (!LevelsValuesValid(read[c], 0.10, 9.99)) status = kOutOfRange;
  }
  Host().CloseInputPipe(pipe);
  if (status != 0) return status;
  for (int32_t c = 0; c < kLevelsRecords; ++c) {
    ChannelLevels& levels = s.channels[c];
    levels.inputBlack = uint8_t(read[c].inputBlack);
    levels.inputWhite = uint8_t(read[c].inputWhite);
    levels.outputBlack = uint8_t(read[c].outputBlack);
    levels.outputWhite = uint8_t(read[c].outputWhite);
    levels.gamma = read[c].gamma;
  }
  return 0;
}

int16_t WriteLevelsFile(FileSpec file, const LevelsSettings& s) {
  SettingsFileWriter out(file);
  out.Word(kLevelsFileVersion);
  for (const ChannelLevels& levels : s.channels) {
    out.Word(levels.inputBlack);
    out.Word(levels.inputWhite);
    out.Word(levels.outputBlack);
    out.Word(levels.outputWhite);
    out.Word(int32_t(std::trunc(levels.gamma * 100.0)));
  }
  for (int32_t filler = 0; filler < kFillerRecords; ++filler) {
    for (int32_t value : {0, 255, 0, 255, 100}) out.Word(value);
  }
  return out.Finish();
}

}  // namespace lm::pixelfx
