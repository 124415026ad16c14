// A stream of a million state records (escapes, text baselines, application
// data, new regions inside figures, colour indexes) handed one by one to the
// import's graphics stream procedure, through the nesting state and the
// record maps to their handlers, beside libwmf's player reading a metafile
// of as many state records (background mode, text alignment) into a device
// that draws nothing. Records per second of each and the ratio are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "default_importer.h"
#include "filterkit/gdsf.h"
#include "filterkit/import_records.h"
#include "host/host.h"
#include "importer_run.h"
#include "sdk/procs/documents_types.h"
#include "shell/module_globals.h"
#include "suite_table.h"

// Last: its headers define macros that clash with the names above.
extern "C" {
#include <libwmf/api.h>
#include <libwmf/ipa.h>
}

namespace {

using namespace lm;
using namespace lm::import;

constexpr int kRecords = 1'000'000;

void Append(std::vector<uint8_t>& out, int32_t code, std::initializer_list<int32_t> words) {
  const size_t at = out.size();
  out.resize(at + filterkit::kGdsfHeaderSize + 4 * words.size());
  filterkit::WriteGdsfHeader(out.data() + at, code, int32_t(4 * words.size()));
  size_t offset = at + filterkit::kGdsfHeaderSize;
  for (int32_t w : words) {
    lm::StoreLE32(out.data() + offset, uint32_t(w));
    offset += 4;
  }
}

// The records one after the other, and where each starts.
struct Stream {
  std::vector<uint8_t> bytes;
  std::vector<size_t> starts;
  int64_t escapes = 0;
};

const Stream& Records() {
  static const Stream stream = [] {
    Stream s;
    auto add = [&](int32_t code, std::initializer_list<int32_t> words) {
      s.starts.push_back(s.bytes.size());
      Append(s.bytes, code, words);
    };
    add(0x01, {});
    add(0x03, {1, 0});
    add(0x04, {});
    while (int(s.starts.size()) < kRecords - 2) {
      switch (s.starts.size() % 6) {
        case 0:
          add(0x601, {7});  // ESCAPE
          ++s.escapes;
          break;
        case 1: add(0x612, {1}); break;      // Text Baseline
        case 2: add(0x702, {-1103}); break;  // APPLICATION DATA, chained
        case 3: add(0x08, {}); break;        // BEGIN FIGURE
        case 4: add(0x30a, {}); break;       // NEW REGION
        default: add(0x09, {}); break;       // END FIGURE
      }
    }
    add(0x05, {});
    add(0x02, {});
    return s;
  }();
  return stream;
}

void Ours(benchmark::State& state) {
  host::Host host;
  ModuleHostProcs = &host.procs();
  ModuleHostGlobals = &host.globals();
  host.procs().NewDocumentOfKind(kDocumentIllustration);
  Suites().AcquireSuites(kAllSuites);
  const Stream& stream = Records();
  std::vector<uint8_t> work = stream.bytes;
  for (auto _ : state) {
    CImport importer;
    std::vector<int32_t> options(filterkit::kOptionCount);
    filterkit::StreamOptions begin{};
    begin.optionCount = filterkit::kOptionCount;
    begin.options = options.data();
    GdsfStreamProc(&importer, filterkit::kStreamBegin, &begin, 0);
    int64_t answers = 0;
    for (size_t start : stream.starts)
      answers += GdsfStreamProc(&importer, filterkit::kStreamRecord, work.data() + start, 0);
    GdsfStreamProc(&importer, filterkit::kStreamEnd, &begin, 0);
    // Every ESCAPE answered its identifier, and the text state took the
    // baseline records: the records reached their handlers.
    if (answers != 7 * stream.escapes || importer.picture() == nullptr ||
        importer.picture()->textState.baselineMode != 1 || importer.state.figureDepth != 0) {
      state.SkipWithError("the records did not reach their handlers");
      break;
    }
  }
  state.counters["records/s"] =
      benchmark::Counter(double(stream.starts.size()), benchmark::Counter::kIsIterationInvariantRate);
  Suites().ReleaseSuites(kAllSuites);
  Suites().broker = nullptr;
}

// A metafile of state records: SETBKMODE and SETTEXTALIGN in turn.
std::vector<uint8_t> Metafile() {
  std::vector<uint8_t> wmf;
  auto u16 = [&](uint16_t v) {
    wmf.push_back(uint8_t(v));
    wmf.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(uint16_t(v));
    u16(uint16_t(v >> 16));
  };
  // Placeable header: key, handle, bounds, units per inch, reserved, checksum.
  const uint16_t placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1440, 0, 0};
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= placeable[i];
  for (uint16_t w : placeable) u16(w);
  u16(sum);
  const uint32_t records = kRecords - 1;
  u16(1);
  u16(9);
  u16(0x0300);
  u32(9 + records * 4 + 3);
  u16(0);
  u32(4);
  u16(0);
  for (uint32_t i = 0; i < records; ++i) {
    u32(4);
    u16(i % 2 == 0 ? 0x0102 : 0x012E);
    u16(i % 2 == 0 ? 1 : 0);
  }
  u32(3);
  u16(0);
  return wmf;
}

// A device that draws nothing and a font engine that measures nothing: the
// player needs both, and the metafile holds no text.
void MapNoFont(wmfAPI*, wmfFont*) {}
float NoWidth(wmfAPI*, wmfFont*, char*) { return 0.0f; }

void NullDevice(wmfAPI* api) {
  auto* functions = static_cast<wmfFunctionReference*>(wmf_malloc(api, sizeof(wmfFunctionReference)));
  std::memset(functions, 0, sizeof *functions);
  api->function_reference = functions;
  auto* fonts = static_cast<wmfFontData*>(wmf_malloc(api, sizeof(wmfFontData)));
  std::memset(fonts, 0, sizeof *fonts);
  fonts->map = MapNoFont;
  fonts->stringwidth = NoWidth;
  api->font_data = fonts;
}

void Wmf(benchmark::State& state) {
  std::vector<uint8_t> wmf = Metafile();
  for (auto _ : state) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = NullDevice;
    if (wmf_lite_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None) {
      state.SkipWithError("wmf_api_create failed");
      break;
    }
    wmfD_Rect bounds{};
    if (wmf_mem_open(api, wmf.data(), long(wmf.size())) != wmf_E_None || wmf_scan(api, 0, &bounds) != wmf_E_None ||
        wmf_play(api, 0, &bounds) != wmf_E_None) {
      state.SkipWithError("libwmf did not play the metafile");
      wmf_lite_destroy(api);
      break;
    }
    wmf_lite_destroy(api);
  }
  state.counters["records/s"] = benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("stream/ours", Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("stream/libwmf", Wmf)->Unit(benchmark::kMillisecond)->Iterations(5);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const double theirs = times.Time("stream/libwmf");
  if (theirs > 0)
    std::printf("\nratio ours / libwmf (below 1: ours is faster): %.2f\n", times.Time("stream/ours") / theirs);
  return 0;
}
