// Feather: the selection's mask blurred by a Gaussian of the chosen radius,
// tile by tile, made the new selection as one undoable edit.
#pragma once

#include <cstdint>
#include <vector>

namespace lm {
struct ActionDescriptor;
}  // namespace lm

namespace lm::pixelfx {

inline constexpr int16_t kFeatherDefaultRadius = 5;
inline constexpr int16_t kFeatherMaxRadius = 256;

// The blur's weights for offsets -(reach - 1) .. reach - 1 (summing to 1):
// a Gaussian of sigma radius / 3, cut at three sigmas. Radius 0 is no blur.
struct FeatherKernel {
  std::vector<double> weights;
  int32_t reach = 1;
};
FeatherKernel MakeBlurKernel(int32_t radius);

// The separable blur of one tile: `source` is the tile's first pixel in a
// buffer that holds reach - 1 more pixels on every side.
void FeatherTile(int32_t rows, int32_t columns, uint8_t* source, int32_t sourceStride, uint8_t* destination,
                 int32_t destinationStride, const FeatherKernel& kernel);

// The command silently with `radius` (held to 1..256 and to the image's
// size) or, without noDialog, with its dialog; the run's status.
int32_t RunFeather(bool noDialog, int16_t* radius);
// The radius asked in the dialog (it opens with `radius`): 0 OK, with the
// radius taken, or -128 Cancel.
int16_t RunFeatherDialog(int16_t& radius);
int32_t PerformFeatherAction(int16_t radius, int32_t context);
int32_t ReplayFeatherAction(ActionDescriptor** holder, int32_t mode);

}  // namespace lm::pixelfx
