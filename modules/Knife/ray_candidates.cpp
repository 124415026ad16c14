#include "ray_candidates.h"

#include <algorithm>

namespace lm::knife {
namespace {

// A curve listed in more buckets than this is scanned for every ray: the
// lists stay within this many entries a curve.
constexpr int32_t kMostBucketsPerCurve = 16;

struct Span {
  double low, high;
};

// The control points' span across the ray, widened beyond the tolerance
// under which `RayHit` treats a control point as on the ray's line, so that
// rounding there can never make it see a curve this span leaves out.
Span AcrossSpan(const Bezier& curve, int32_t axis) {
  double low = INFINITY, high = -INFINITY, largest = 0;
  for (const Vec2& p : curve.p) {
    const double across = axis == 0 ? p.y : p.x;
    low = std::min(low, across), high = std::max(high, across);
    largest = std::max(largest, std::fabs(across));
  }
  const double tol = 2e-10 * std::max(1.0, largest);
  return {low - tol, high + tol};
}

}  // namespace

RayCandidates::RayCandidates(const std::vector<Bezier>& curves, std::span<const int32_t> ids, int32_t axis)
    : ids_(ids.begin(), ids.end()) {
  std::vector<Span> spans;
  spans.reserve(ids.size());
  double low = INFINITY, high = -INFINITY;
  for (int32_t id : ids) {
    spans.push_back(AcrossSpan(curves[size_t(id)], axis));
    low = std::min(low, spans.back().low), high = std::max(high, spans.back().high);
  }
  const int32_t buckets = std::max<int32_t>(1, int32_t(ids.size()));
  starts_.assign(size_t(buckets) + 1, 0);
  if (ids.empty() || !(high > low) || !std::isfinite(high - low)) {
    wide_ = ids_;  // nothing to bucket by: the plain scan
    scale_ = 0;
    return;
  }
  low_ = low, high_ = high;
  scale_ = buckets / (high - low);
  // Count per bucket, then place.
  std::vector<bool> isWide(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    const int32_t first = Bucket(spans[i].low), last = Bucket(spans[i].high);
    if (last - first >= kMostBucketsPerCurve) {
      isWide[i] = true;
      wide_.push_back(ids[i]);
      continue;
    }
    for (int32_t b = first; b <= last; ++b) ++starts_[size_t(b) + 1];
  }
  for (size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
  entries_.resize(size_t(starts_.back()));
  std::vector<int32_t> fill(starts_.begin(), starts_.end() - 1);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (isWide[i]) continue;
    for (int32_t b = Bucket(spans[i].low), last = Bucket(spans[i].high); b <= last; ++b) {
      entries_[size_t(fill[size_t(b)]++)] = ids[i];
    }
  }
}

int32_t RayCandidates::Bucket(double across) const {
  if (scale_ == 0 || !(across >= low_ && across <= high_)) return -1;
  const double at = (across - low_) * scale_;
  return std::clamp(int32_t(at), 0, int32_t(starts_.size()) - 2);
}

}  // namespace lm::knife
