#include "layout_suites.h"

#include "layout_items.h"
#include "palettekit/suite_table.h"
#include "sdk/services/object_attribute_service.h"

namespace lm::sheetdeck {
namespace {

void* gGuideSuite = nullptr;
void* gObjectAttributeSuite = nullptr;

const palettekit::SuiteTableEntry kSuites[] = {
    {"QZX LM Guide Suite", 1, &gGuideSuite},
    {"QZX LM ObjectAttribute Suite", 1, &gObjectAttributeSuite},
};

}  // namespace

void AcquireLayoutSuites() {
  // The table is all or nothing; the guide suite is still worth having alone.
  if (palettekit::AcquireSuiteTable(kSuites) != 0) palettekit::AcquireSuiteTable(std::span(kSuites).first(1));
}

void ReleaseLayoutSuites() { palettekit::ReleaseSuiteTable(kSuites); }

GuideService* GuideSuite() { return static_cast<GuideService*>(gGuideSuite); }

int32_t GetObjectAttributeFlag(ObjectRef object, int32_t flag) {
  auto* attributes = static_cast<ObjectAttributeService*>(gObjectAttributeSuite);
  return attributes != nullptr ? attributes->GetObjectFlag(object, flag) : 0;
}

}  // namespace lm::sheetdeck
