// Drop shadows: the shadow module's settings record (preference block
// ('Shad', 0), the dialog's data and every recorded shadow step) and the
// suite through which other modules build shadows.
//
//   "QZX LM Shadow Suite" version 1     ShadowSuite
//
// ShadowSettings is stored little-endian at the offsets given; bytes 16 to
// 111 are the ShadowParams the construction reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/records.h"

namespace lm {

inline constexpr uint32_t kShadowOwner = FourCC("Shad");
inline constexpr char kShadowSuiteName[] = "QZX LM Shadow Suite";
inline constexpr int32_t kShadowSuiteVersion = 1;

enum ShadowType : int32_t {
  kShadowObject = 0,  // vector copies of the objects
  kShadowImage = 1,   // blurred raster renderings
};

enum ShadowImageMode : int32_t {
  kShadowGrayscale = 1,
  kShadowRgb = 2,
  kShadowCmyk = 3,
  kShadowMultichannel = 4,  // reachable only from stored steps
};

struct ShadowParams {
  double offsetX;          // +0 points, positive to the right
  double offsetY;          // +8 points, positive downwards
  double distance;         // +16 shown by the dialog only
  double angle;            // +24 degrees, shown by the dialog only
  int32_t shadowType;      // +32 ShadowType
  ColorRecord color;       // +36
  int32_t blurRadius;      // +60 pixels (Image only)
  int32_t resolutionPpi;   // +64
  int32_t resolutionPpcm;  // +68 kept in step with resolutionPpi
  int32_t imageMode;       // +72 ShadowImageMode
  int32_t resolutionUnit;  // +76 1 pixels/in, 2 pixels/cm
  int32_t antiAlias;       // +80 1 none, any other value fine
  int32_t imageOption;     // +84
  uint8_t applyDisabled;   // +88
  uint8_t reserved[7];
};
static_assert(sizeof(ShadowParams) == 96 && offsetof(ShadowParams, color) == 36 &&
              offsetof(ShadowParams, blurRadius) == 60 && offsetof(ShadowParams, applyDisabled) == 88);

struct ShadowSettings {
  uint8_t applyPending;            // +0 1: OK must build shadows
  uint8_t appliedInDialog;         // +1
  uint8_t appliedSettingsCurrent;  // +2
  uint8_t reserved[9];
  uint32_t dialogSelection;  // +12 a run-time list reference while a dialog is open
  ShadowParams params;       // +16
};
static_assert(sizeof(ShadowSettings) == 112 && offsetof(ShadowSettings, params) == 16);

struct ShadowSuite {
  // Shadows for the current selection as one undoable step; 0 on success,
  // else the host status that stopped it.
  int32_t (*MakeShadow)(const ShadowParams* params);
};

}  // namespace lm
