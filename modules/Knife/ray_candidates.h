// The curves an axis-aligned ray can cross. A curve lies within the hull of
// its control points, so a ray whose line passes outside the span of the
// control points across it (with `RayHit`'s tolerance) never meets it:
// bucketing the curves by that span leaves each ray only the few curves
// near its line instead of every curve of the boundary.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "bezier_math.h"

namespace lm::knife {

class RayCandidates {
 public:
  // `ids` name the curves (`curves[id]`); axis 0 rays run rightward
  // (across is y), axis 1 upward (across is x).
  RayCandidates(const std::vector<Bezier>& curves, std::span<const int32_t> ids, int32_t axis);

  // Calls visit(id) for every curve a ray at `across` may cross, each once,
  // in no particular order.
  template <class Visit>
  void ForEachNear(double across, Visit&& visit) const {
    if (std::isnan(across)) {
      for (int32_t id : ids_) visit(id);
      return;
    }
    for (int32_t id : wide_) visit(id);
    const int32_t b = Bucket(across);
    if (b < 0) return;
    for (int32_t i = starts_[size_t(b)]; i < starts_[size_t(b) + 1]; ++i) visit(entries_[size_t(i)]);
  }

 private:
  std::vector<int32_t> ids_;
  std::vector<int32_t> wide_;  // curves across too many buckets to list in each
  double low_ = 0, high_ = 0, scale_ = 0;
  std::vector<int32_t> starts_;  // bucket b holds entries_[starts_[b], starts_[b + 1])
  std::vector<int32_t> entries_;
  // The bucket of `across`, or -1 outside every span.
  int32_t Bucket(double across) const;
};

}  // namespace lm::knife
