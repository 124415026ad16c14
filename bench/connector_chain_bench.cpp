// One end of a chain of N boxes tied by Fixed Length smart lines moved 100
// times a point along the chain: each move reaches the connector as the host's attachment events,
// the network of 2N links is collected and solved, and every other box is
// pulled along. The time per link (us_per_link) stays flat from 100 to
// 10,000 boxes when a move is linear in the network's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_ratio.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"
#include "sdk/smart_line_records.h"

namespace {

lm::ObjectRef Place(lm::host::Host& host, lm::ObjectRef object) {
  const lm::ObjectPosition top{0, 0, 0};
  host.services().page->PlaceObjectAt(&top, object);
  return object;
}

// Boxes a third of the spacing wide, the spacing such that the chain fits
// in the drawing (30 points for 1,000 boxes, 3 for 10,000).
lm::Fixed Spacing(int boxes) { return lm::Fixed((30000 << 16) / int64_t(boxes)); }

lm::ObjectRef Box(lm::host::Host& host, int i, lm::Fixed spacing) {
  const lm::ObjectRef box = host.procs().NewObject();
  host.procs().MakeObjectOfKind(lm::kObjectRect, box);
  const lm::FixedRect frame{0, i * spacing, spacing / 3, i * spacing + spacing / 3};
  host.procs().SetObjectFrame(box, &frame);
  return Place(host, box);
}

// A Fixed Length line from box i's right middle to box i + 1's left middle.
void Tie(lm::host::Host& host, lm::ObjectRef from, lm::ObjectRef to, int i, lm::Fixed spacing) {
  const lm::ObjectRef line = host.procs().NewObject();
  host.procs().MakeObjectOfKind(lm::kObjectPlugin, line);
  host.procs().SetObjectField(line, int32_t(lm::kSmartLineOwner), lm::kFieldOwner);
  lm::SmartLineRecord record{};
  record.start = {spacing / 6, i * spacing + spacing / 3};
  record.end = {spacing / 6, (i + 1) * spacing};
  record.bounds = {record.start.v, record.start.h, record.end.v + 1, record.end.h};
  record.self = line;
  record.startObject = from, record.endObject = to;
  record.startSite = 5, record.endSite = 3;
  record.kind = lm::kSmartLineFixedLength;
  record.parameter = record.end.h - record.start.h;
  host.procs().SetObjectData(line, &record, sizeof record);
  Place(host, line);
  lm::RelinkSmartLineRequest relink{line, from, to, 0};
  host.messages().Broadcast(lm::TM_RELINK_SMART_LINE, &relink);
}

void ChainMove(benchmark::State& state) {
  const int boxes = int(state.range(0));
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/connector.LMT");
  host.tools().StartAll();
  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::Fixed spacing = Spacing(boxes);
  lm::ObjectRef previous = Box(host, 0, spacing);
  const lm::ObjectRef first = previous;
  for (int i = 1; i < boxes; ++i) {
    const lm::ObjectRef next = Box(host, i, spacing);
    Tie(host, previous, next, i - 1, spacing);
    previous = next;
  }
  const lm::ObjectRef last = previous;
  lm::FixedRect start{};
  host.procs().GetObjectBoundsRect(&start, last);
  const lm::Fixed lastLeft = start.left;
  int32_t unlinked = -1;
  lm::QueryUnlinkedRequest query{first, &unlinked};
  host.messages().Broadcast(lm::TM_QUERY_UNLINKED, &query);
  if (unlinked != 0) state.SkipWithError("the chain is not linked");
  double micros = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < 100; ++step) host.procs().OffsetObject(first, -(1 << 16), 0);
    micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  lm::FixedRect end{};
  host.procs().GetObjectBoundsRect(&end, last);
  // Pulled along its line, the last box went left with the first.
  if (end.left > lastLeft - (99 << 16)) state.SkipWithError("the chain did not follow");
  const double links = 2.0 * (boxes - 1);
  state.counters["us_per_link"] = micros / (double(state.iterations()) * 100.0 * links);
}
BENCHMARK(ChainMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const double small = times.Counter("ChainMove/100", "us_per_link");
  const double large = times.Counter("ChainMove/10000", "us_per_link");
  const char* label = "time per link, 10,000 boxes against 100 (linear: 1)";
  if (small <= 0 || large < 0)
    lm::bench::PrintNotMeasured(label, "a chain did not move");
  else
    lm::bench::PrintRow(label, large / small, 0, "no peer tool solves such a network");
  return 0;
}
