#include "knife_outline.h"

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

void AppendLine(std::vector<double>& points, double x0, double y0, double x1, double y1) {
  points.insert(points.end(), {x0, y0, x0, y0, x1, y1, x1, y1});
}

}  // namespace

ObjectOutline::~ObjectOutline() { FreeKnifePath(path_); }

void ObjectOutline::CloseAsPie(double centerX, double centerY) {
  pie_.clear();
  pieCounts_.clear();
  const double* at = path_.points;
  for (int16_t s = 0; s < path_.subpathCount; ++s) {
    const int32_t n = path_.counts[s];
    pie_.insert(pie_.end(), at, at + 2 * n);
    const bool closed = n >= 2 && at[0] == at[2 * (n - 1)] && at[1] == at[2 * (n - 1) + 1];
    if (n >= 2 && !closed) {
      AppendLine(pie_, at[2 * (n - 1)], at[2 * (n - 1) + 1], centerX, centerY);
      AppendLine(pie_, centerX, centerY, at[0], at[1]);
    }
    pieCounts_.push_back(closed || n < 2 ? n : n + 8);
    at += 2 * n;
  }
}

CombinePath ObjectOutline::AsCombinePath(int32_t* attribute) const {
  if (!pieCounts_.empty()) {
    return CombinePath{const_cast<double*>(pie_.data()), const_cast<int32_t*>(pieCounts_.data()),
                       int32_t(pieCounts_.size()), 1, attribute};
  }
  return CombinePath{path_.points, path_.counts, path_.subpathCount, 1, attribute};
}

int32_t ReadObjectOutline(ObjectRef object, ObjectOutline& outline) {
  const int16_t status = Host().GetObjectBezierPath(object, nullptr, 1, &outline.path());
  if (status != 0) return status;
  if (Host().GetObjectKind(object) == kObjectArc) {
    // The pie's point is the centre of the oval the arc belongs to, which
    // moves with the object's transformation like its outline.
    FixedRect frame{};
    Host().GetObjectFrame(object, &frame);
    double x = (FixedToDouble(frame.left) + FixedToDouble(frame.right)) / 2;
    double y = (FixedToDouble(frame.top) + FixedToDouble(frame.bottom)) / 2;
    Matrix m = kIdentityMatrix;
    if (Services().transform->GetObjectTransform(object, &m) != 0) {
      const double tx = x * m.m[0] + y * m.m[3] + m.m[6];
      y = x * m.m[1] + y * m.m[4] + m.m[7];
      x = tx;
    }
    outline.CloseAsPie(x, y);
  }
  return 0;
}

CombinePath KnifeCombinePath(const KnifePath& knife, int32_t* attribute) {
  return CombinePath{knife.points, knife.counts, knife.subpathCount, 1, attribute};
}

void FreeKnifePath(KnifePath& path) {
  Host().FreeMemBlock(path.counts);
  Host().FreeMemBlock(path.points);
  path = KnifePath{};
}

}  // namespace lm::knife
