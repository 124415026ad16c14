#include "layout_suites.h"

#include "layout_items.h"
#include "palettekit/suite_table.h"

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

// The flag words of the attribute suite are not published by this host: no
// object carries one.
int32_t GetObjectAttributeFlag(ObjectRef, int32_t) { return 0; }

}  // namespace lm::sheetdeck
