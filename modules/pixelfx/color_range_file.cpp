// The ".AXT" Color Range settings file: the sampled ranges and the
// fuzziness only, 18 big-endian bytes.
#include <algorithm>

#include "color_range_dialog.h"
#include "sdk/messages.h"
#include "settings_file.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kColorRangeFileVersion = 1;
constexpr int16_t kColorRangeKindGray = 8;
constexpr int16_t kColorRangeKindColour = 7;
constexpr int32_t kColorRangeFileZeros = 3;

}  // namespace

int16_t ReadColorRangeFile(FileSpec file, ColorRangeFile& into) {
  InputPipe* pipe = nullptr;
  if (const int16_t status = Host().OpenFileInputPipe(file, &pipe); status != 0) return status;
  int16_t status = Host().SetInputPipeByteOrder(pipe, kPipeBigEndian);
  // A file of another length is not one of these, whatever its first bytes.
  if (status == 0 && Host().GetInputPipeRemaining(pipe) != kColorRangeFileSize) status = int16_t(kResultRefused);
  int16_t version = 0, kind = 0;
  ColorRangeFile read;
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &version, kColorRangeFileVersion, kColorRangeFileVersion);
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &kind, kColorRangeKindColour, kColorRangeKindGray);
  for (uint8_t& value : read.ranges) {
    if (status == 0) status = Host().ReadPipeBytes(pipe, &value, 1);
  }
  if (status == 0) status = Host().ReadPipeShortInRange(pipe, &read.fuzziness, 0, kMaxFuzziness);
  Host().CloseInputPipe(pipe);
  if (status == 0) into = read;
  return status;
}

int16_t WriteColorRangeFile(FileSpec file, const ColorRangeFile& settings, int16_t imageMode) {
  SettingsFileWriter out(file);
  out.Word(kColorRangeFileVersion);
  out.Word(imageMode == kRangeModeGray ? kColorRangeKindGray : kColorRangeKindColour);
  for (const uint8_t value : settings.ranges) out.Bytes(&value, 1);
  out.Word(std::clamp<int32_t>(settings.fuzziness, 0, kMaxFuzziness));
  for (int32_t k = 0; k < kColorRangeFileZeros; ++k) out.Word(0);
  return out.Finish();
}

}  // namespace lm::pixelfx
