// Color Range as a recorded action (owner 'filt', 24348): its descriptor
// and its replay with and without the dialog.
#include <algorithm>
#include <cstring>

#include "color_range_settings.h"
#include "filter_commands.h"
#include "sdk/services/action_service.h"
#include "shell/module_action.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr uint32_t kColorRangeKeyHead = 25116;
// The descriptor's version: from 8000011 a Sampled Colors step carries its
// sampled ranges; an 8000010 step has none and replays from empty ranges.
constexpr int32_t kColorRangeVersionWithoutRanges = 8000010;
constexpr int32_t kColorRangeVersionWithRanges = 8000011;
constexpr uint32_t kColorRangeKeySelect = 36011;
constexpr uint32_t kColorRangeCodeSampled = 36012;  // ... 36022 Out of Gamut
constexpr uint32_t kColorRangeKeyView = 36023;
constexpr uint32_t kColorRangeKeyPreview = 36024;
constexpr uint32_t kColorRangeCodeNone = 36025;  // ... 36029 Mask
constexpr uint32_t kColorRangeKeyFuzziness = 36030;
constexpr uint32_t kColorRangeKeyFalloff = 36031, kColorRangeElementFalloff = 36032;
constexpr uint32_t kColorRangeKeyGray = 36033, kColorRangeElementGray = 36034;
constexpr uint32_t kColorRangeKeyTablesValid = 36035;
constexpr uint32_t kColorRangeKeyRanges = 36037, kColorRangeElementRanges = 36038;

ActionService& ColorRangeActions() { return *Services().action; }

// The tables travel as arrays of 256 bytes, the ranges as 6; anything else
// is refused.
template <size_t N>
int32_t ReadColorRangeBytes(ActionReader* reader, uint8_t (&into)[N]) {
  uint32_t type = 0, key = 0, count = 0;
  MemBlock block = nullptr;
  int32_t status = ColorRangeActions().ReadArray(reader, &type, &key, &count, &block);
  if (status == 0 && (count != N || block == nullptr || type != kTypeByte)) status = -1;
  if (status == 0) std::memcpy(into, block, N);
  if (block != nullptr) Host().FreeMemBlock(block);
  return status;
}

class ColorRangeAction : public ModuleAction {
 public:
  ColorRangeAction() : ModuleAction(FourCC("filt"), kColorRangeAction, 1, 0) { OnResetParameters(); }
  ColorRangeAction(const ColorRangeSettings& from, const ColorRanges* sampled) : ColorRangeAction() {
    settings = from;
    if (sampled != nullptr) std::copy(std::begin(*sampled), std::end(*sampled), ranges);
  }

  ColorRangeSettings settings;
  ColorRanges ranges = {};

 protected:
  int32_t OnReplay(ActionDescriptor** holder, int32_t mode) override { return ReplayInModule(holder, mode); }
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override {
    settings = ColorRangeSettings{};
    std::copy(std::begin(kEmptyColorRanges), std::end(kEmptyColorRanges), ranges);
  }
  int32_t OnCanRun() override { return Host().IsPaintEditMode() != nullptr ? 1 : 0; }
  int32_t OnRun() override { return RunColorRange(true, &settings, &ranges); }
  int32_t OnRunDialog() override { return RunColorRange(false, &settings, &ranges); }
};

int32_t ColorRangeAction::OnWriteParameters(ActionDescriptor** holder) {
  ActionService& a = ColorRangeActions();
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return -1;
  const ColorRangeSettings& s = settings;
  const uint32_t preview =
      s.preview >= 1 && s.preview <= 4 ? kColorRangeCodeNone + uint32_t(s.preview) : kColorRangeCodeNone;
  const uint32_t select = s.selectMode >= 2 && s.selectMode <= 11 ? kColorRangeCodeSampled + uint32_t(s.selectMode - 1)
                                                                  : kColorRangeCodeSampled;
  int32_t status = a.PutInteger(writer, kColorRangeKeyHead, kColorRangeVersionWithRanges);
  if (status == 0) status = a.PutEnumerated(writer, kColorRangeKeyPreview, preview);
  if (status == 0) status = a.PutShort(writer, kColorRangeKeyFuzziness, s.fuzziness);
  if (status == 0) status = a.PutBoolean(writer, kColorRangeKeyView, s.view);
  if (status == 0) status = a.PutEnumerated(writer, kColorRangeKeySelect, select);
  if (status == 0)
    status = a.PutArray(writer, kColorRangeKeyFalloff, kTypeByte, kColorRangeElementFalloff, 256, s.falloff);
  if (status == 0) status = a.PutArray(writer, kColorRangeKeyGray, kTypeByte, kColorRangeElementGray, 256, s.grayTable);
  if (status == 0) status = a.PutBoolean(writer, kColorRangeKeyTablesValid, s.tablesValid);
  // Only Sampled Colors selects by the ranges; the other rules ignore them.
  if (status == 0 && select == kColorRangeCodeSampled)
    status = a.PutArray(writer, kColorRangeKeyRanges, kTypeByte, kColorRangeElementRanges, 6, ranges);
  return a.CloseWriter(status, writer, holder);
}

int32_t ColorRangeAction::OnReadParameters(ActionDescriptor* descriptor) {
  ActionService& a = ColorRangeActions();
  uint32_t expected[] = {kColorRangeKeyHead, kColorRangeKeyPreview, kColorRangeKeyFuzziness, kColorRangeKeyTablesValid,
                         kColorRangeKeyView, kColorRangeKeyFalloff, kColorRangeKeyGray,      0};
  ActionReader* reader = a.OpenReader(descriptor, expected);
  if (reader == nullptr) return 0;
  ColorRangeSettings read = settings;
  ColorRanges readRanges = {};
  std::copy(std::begin(ranges), std::end(ranges), readRanges);
  bool rangesRead = false;
  uint32_t key = 0, type = 0;
  int32_t status = a.GetNextKey(reader, &key, &type) != 0 && key == kColorRangeKeyHead ? 0 : -1;
  int32_t version = kColorRangeVersionWithoutRanges;
  if (status == 0) status = a.ReadInteger(reader, &version);
  while (status == 0 && a.GetNextKey(reader, &key, &type) != 0) {
    uint32_t code = 0;
    switch (key) {
      case kColorRangeKeySelect:
        status = a.ReadEnumerated(reader, &code);
        read.selectMode = code >= kColorRangeCodeSampled && code <= kColorRangeCodeSampled + 10
                              ? int32_t(code - kColorRangeCodeSampled + 1)
                              : 1;
        break;
      case kColorRangeKeyPreview:
        status = a.ReadEnumerated(reader, &code);
        read.preview =
            code >= kColorRangeCodeNone && code <= kColorRangeCodeNone + 4 ? int32_t(code - kColorRangeCodeNone) : 0;
        break;
      case kColorRangeKeyView: status = a.ReadBoolean(reader, &read.view); break;
      case kColorRangeKeyFuzziness: status = a.ReadShort(reader, &read.fuzziness); break;
      case kColorRangeKeyTablesValid: status = a.ReadBoolean(reader, &read.tablesValid); break;
      case kColorRangeKeyFalloff: status = ReadColorRangeBytes(reader, read.falloff); break;
      case kColorRangeKeyGray: status = ReadColorRangeBytes(reader, read.grayTable); break;
      case kColorRangeKeyRanges:
        status = ReadColorRangeBytes(reader, readRanges);
        rangesRead = true;
        break;
      default: status = -1; break;
    }
  }
  status = a.CloseReader(status, reader);
  if (status != 0) return status;
  for (const uint32_t entry : expected) {
    if (entry != 0 && entry != kTypeNull) return -1;
  }
  // A step of the newer form that selects by the ranges must bring them.
  if (version >= kColorRangeVersionWithRanges && read.selectMode == kSelectSampled && !rangesRead) return -1;
  // A fuzziness out of the dialog's range is held to it.
  read.fuzziness = int16_t(std::clamp<int32_t>(read.fuzziness, 0, 200));
  settings = read;
  std::copy(std::begin(readRanges), std::end(readRanges), ranges);
  return 0;
}

}  // namespace

int32_t PerformColorRangeAction(const ColorRangeSettings& settings, int32_t context, const ColorRanges* sampled) {
  ColorRangeAction action(settings, sampled);
  return ColorRangeActions().PerformAction(&action, context);
}

int32_t ReplayColorRangeAction(ActionDescriptor** holder, int32_t mode) {
  ColorRangeAction action;
  return action.Replay(holder, mode);
}

}  // namespace lm::pixelfx
