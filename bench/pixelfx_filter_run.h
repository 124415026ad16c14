// Times one filter of the filter module as `lumaro filter` runs it (the
// filter host's record, work rectangles and commit included) on a noise RGB
// image, with the descriptor that `describe` writes for it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "host/filters.h"
#include "host/host.h"
#include "host/images.h"
#include "host/tools.h"
#include "noise_image.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_doc_service.h"

namespace lm::bench {

template <typename Describe>
void TimePixelfxFilter(benchmark::State& state, int32_t id, int rows, int columns, Describe describe) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/pixelfx.LMT");
  host.tools().StartAll();
  lm::ImageDoc* image = nullptr;
  host.services().imageDoc->NewImageDoc(lm::kModeRGB, rows, columns, &image);
  WriteNoisePlanes(*image, rows, columns);
  lm::ActionDescriptor* descriptor = describe(*host.services().action);
  lm::host::FilterRunOptions options;
  options.descriptor = descriptor;
  for (auto _ : state) {
    const lm::host::FilterRunResult run = host.filters().Run({lm::FourCC("filt"), id}, *image, options);
    if (run.result != 0) state.SkipWithError("the filter failed");
  }
  host.images().DisposeImage(image);
  host.services().action->DisposeDescriptor(descriptor);
}

}  // namespace lm::bench
