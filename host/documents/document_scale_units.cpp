// The drawing scales as units a document measures in: a scale is added to
// the document's list without disturbing the scales already there, and the
// one chosen goes first, where the document file keeps the current scale.
#include <algorithm>
#include <cstring>

#include "document_ops.h"
#include "sdk/services/document_service.h"

namespace lm::host {
namespace {

bool SameScaleUnit(const DrawingScale& a, const DrawingScale& b) {
  return std::strncmp(a.name, b.name, sizeof a.name) == 0 && a.scaleA == b.scaleA && a.scaleB == b.scaleB;
}

int32_t RegisterScaleUnit(Fixed unitFactor, const DrawingScale* unit, int32_t* index) {
  Document* document = Docs().current();
  const std::optional<DrawingScale> kept = KeptDrawingScale(unit);
  if (document == nullptr || !kept || unitFactor <= 0 || index == nullptr) return kResultRefused;
  std::vector<DrawingScale>& scales = document->scales;
  auto found =
      std::find_if(scales.begin(), scales.end(), [&](const DrawingScale& s) { return SameScaleUnit(s, *kept); });
  if (found == scales.end()) {
    scales.push_back(*kept);
    found = scales.end() - 1;
    document->changed = true;
  }
  *index = int32_t(found - scales.begin()) + 1;
  return kResultOk;
}

int32_t SelectScaleUnit(int32_t index) {
  Document* document = Docs().current();
  if (document == nullptr || index < 1 || index > int32_t(document->scales.size())) return kResultRefused;
  if (index > 1) {
    auto chosen = document->scales.begin() + (index - 1);
    std::rotate(document->scales.begin(), chosen, chosen + 1);
    document->changed = true;
  }
  return kResultOk;
}

}  // namespace

void InstallScaleUnitServices(HostServices& services) {
  if (services.document == nullptr) return;
  services.document->RegisterScaleUnit = &RegisterScaleUnit;
  services.document->SelectScaleUnit = &SelectScaleUnit;
}

}  // namespace lm::host
