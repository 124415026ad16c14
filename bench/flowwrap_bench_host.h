// The host the text utilities' benchmarks run in: the build's modules
// loaded, settings of its own in a temporary folder, a clock the benchmark
// moves, and a document read from its text.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/document_file.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"

namespace lm::bench {

// Runs `body`(host, now) in a host that holds `document`; `now` is the clock
// in milliseconds, which the body moves on.
template <typename Body>
void InFlowwrapHost(const std::string& document, Body&& body) {
  namespace fs = std::filesystem;
  const fs::path settings = fs::temp_directory_path() / ("flowwrap-bench-" + std::to_string(getpid()));
  lm::host::HostOptions options;
  options.settingsDir = settings;
  {
    lm::host::Host host(options);
    host.tools().LoadFolder(LUMARO_MODULE_DIR);
    host.tools().StartAll();
    uint64_t now = 1;
    host.messages().SetClock([&now] { return now; }, [&now](uint64_t ms) { now += ms; });
    lm::host::LoadDocumentText(host, document);
    body(host, now);
  }
  std::error_code ignored;
  fs::remove_all(settings, ignored);
}

}  // namespace lm::bench
