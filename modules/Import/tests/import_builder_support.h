// A stand-in host with an open illustration and the module's suites held,
// for the tests that build host objects through the engine.
#pragma once

#include <vector>

#include "filterkit/import_records.h"
#include "import_test_support.h"
#include "importer_run.h"
#include "point_list.h"
#include "sdk/procs/documents_types.h"
#include "suite_table.h"

namespace lm::import::testing {

// The option array the filter gets when the importer's stream begins
// (12345 where nothing was written).
inline std::vector<int32_t> OptionsSentBy(CImpBase& importer) {
  std::vector<int32_t> options(filterkit::kOptionCount, 12345);
  filterkit::StreamOptions stream{};
  stream.optionCount = filterkit::kOptionCount;
  stream.options = options.data();
  EXPECT_EQ(importer.OnBeginStream(&stream), 0);
  return options;
}

class BuilderTest : public EngineTest {
 protected:
  BuilderTest() {
    host.procs().NewDocumentOfKind(kDocumentIllustration);
    Suites().ReleaseSuites(kAllSuites);
    Suites().broker = nullptr;
    Suites().AcquireSuites(kAllSuites);
  }
  ~BuilderTest() override { Suites().ReleaseSuites(kAllSuites); }

  HostProcs& procs() { return host.procs(); }

  // A point list of (h, v) pairs in whole points.
  static PointList Points(const std::vector<std::pair<int, int>>& hv) {
    PointList list;
    for (const auto& [h, v] : hv) list.Append(FixedPoint{v << 16, h << 16});
    return list;
  }
  std::vector<FixedPoint> ObjectPoints(ObjectRef object) {
    PointList list(procs().GetObjectPoints(object, 1));
    return std::vector<FixedPoint>(list.points(), list.points() + list.count());
  }
  static FixedPoint P(int h, int v) { return FixedPoint{v << 16, h << 16}; }
};

}  // namespace lm::import::testing
