// ColorCalibrationSuite ("QZX LM Color Calibration Suite" version 1): the
// display calibration of the host. This host shows colours as stored.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr char kColorCalibrationSuiteName[] = "QZX LM Color Calibration Suite";

struct ColorCalibrationSuite {
  // Nonzero while colours are shown through a calibration.
  int32_t (*IsCalibrationOn)();
};

}  // namespace lm
