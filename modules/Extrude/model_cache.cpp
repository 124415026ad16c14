#include "model_cache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace lm::extrude {
namespace {

// Enough for a drawing of a few extruded objects of a few parts each to find
// its models again. A vase of 600 profile points turned in 36 steps (21,500
// facets) holds about 4 MB, so what is kept stays within a few tens of MB.
constexpr size_t kKeptModels = 6;

struct KeptModel {
  ObjectDBSpec geometry;  // the part as asked for, its setup cleared
  std::shared_ptr<ObjectDB> database;
};

std::vector<KeptModel>& Kept() {
  static std::vector<KeptModel> kept;
  return kept;
}

bool SameRevolution(const RevolutionParams& a, const RevolutionParams& b) {
  return a.radiusFactor == b.radiusFactor && a.startAngle == b.startAngle && a.endAngle == b.endAngle &&
         a.axis == b.axis && a.steps == b.steps && a.fullTurn == b.fullTurn;
}

// Bit for bit, so that -0 and 0 or two NaNs never pass for one another.
bool SamePoints(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

bool SameGeometry(const ObjectDBSpec& a, const ObjectDBSpec& b) {
  return a.kindFlags == b.kindFlags && a.surfaceCount == b.surfaceCount && a.hasContours == b.hasContours &&
         a.contourCounts == b.contourCounts && SameRevolution(a.revolution, b.revolution) &&
         SamePoints(a.points, b.points);
}

}  // namespace

std::shared_ptr<ObjectDB> SeenObjectDB(const ObjectDBSpec& spec) {
  std::vector<KeptModel>& kept = Kept();
  const auto found =
      std::find_if(kept.begin(), kept.end(), [&](const KeptModel& k) { return SameGeometry(k.geometry, spec); });
  if (found != kept.end()) {
    std::rotate(kept.begin(), found, found + 1);
    ObjectDB& database = *kept.front().database;
    database.SetupRenderInfo(spec.setup);
    database.Transform3DObject();
    return kept.front().database;
  }
  std::shared_ptr<ObjectDB> database = CreateObjectDB(spec, true);
  if (database == nullptr) return nullptr;
  try {
    KeptModel model{spec, database};
    model.geometry.setup = RenderSetup{};
    if (kept.size() >= kKeptModels) kept.pop_back();
    kept.insert(kept.begin(), std::move(model));
  } catch (const std::bad_alloc&) {
    // Drawn all the same, only not kept.
  }
  return database;
}

void ForgetObjectModels() { Kept().clear(); }

}  // namespace lm::extrude
