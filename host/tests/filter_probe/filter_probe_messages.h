// What the filter probe module offers the tests: two filter entries and the
// numbers they are known by.
//
//   kClassicId "Probe Blur"     the classic form: Start sets the first of the
//                               48 x 48 rectangles of the filter area, each
//                               Continue blurs one plane of it (inRect grown
//                               by one, edges replicated) and moves on; on a
//                               cancel it answers -128 with every rectangle
//                               emptied. No settings; answers selector 30.
//   kPassId "Probe Offset..."   the pass form with settings: out = in + amount,
//                               clamped, over bandCount bands (or as many as
//                               a selector 28 block {amount, bands, grow}
//                               of 4, 8 or 12 bytes asks for, its input
//                               grown by |grow|: padded for grow > 0, cut
//                               for grow < 0); a dialog with
//                               the amount and the Preview box that renders
//                               the preview in idle time; the descriptor key
//                               kAmountKey; selector 28 takes a 4-byte amount;
//                               selector 29 writes the amount under
//                               kConvertedKey.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace filterprobe {

inline constexpr uint32_t kCode = lm::FourCC("FPRB");
inline constexpr int32_t kClassicId = 16000;
inline constexpr int32_t kPassId = 16010;
// Registered, but the module carries no PiPL for it.
inline constexpr int32_t kUnlistedId = 16020;
inline constexpr int16_t kPassCompanion = 16011;
inline constexpr int32_t kPassMenuGroup = 1243;

inline constexpr int16_t kClassicRect = 48;
inline constexpr int32_t kDefaultAmount = 10;
inline constexpr uint32_t kAmountKey = lm::FourCC("amnt");
inline constexpr uint32_t kConvertedKey = 35001;

inline constexpr int16_t kDialog = 5000;
inline constexpr int16_t kAmountItem = 101;
inline constexpr int16_t kPreviewItem = 1000;

// The pass filter's settings block.
struct Settings {
  int32_t amount;
  int32_t previewOn;
  int32_t progressDone;
  int32_t progressTotal;
  uint8_t showDialog;
  int32_t bands;  // 0: the host's bandCount
  int32_t grow;
};

// What the probe saw, for the tests (kTakeLog: Log* out).
struct Log {
  int32_t finishes = 0;
  int32_t continues = 0;
  int32_t cancels = 0;  // Continue steps that met the user's stop
  int32_t idles = 0;    // idle events the dialog spent on the preview
  int32_t dialogResult = 1;
};
inline constexpr uint32_t kTakeLog = 0x7E200001;

}  // namespace filterprobe
