#include "pdf_faults.h"

#include <Error.h>
#include <ErrorCodes.h>
#include <GlobalParams.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace filterkit::detail {

namespace {

constexpr size_t kFaultKindsShown = 5;

void OnPopplerError(ErrorCategory category, Goffset, const char* message) {
  if (category != errSyntaxError && category != errIO) return;
  const std::string text = message != nullptr ? message : "unknown fault";
  for (Fault& fault : Faults().kinds)
    if (fault.message == text) {
      ++fault.count;
      return;
    }
  Faults().kinds.push_back({text, Faults().page, 1});
}

}  // namespace

ReadFaults& Faults() {
  static ReadFaults faults;
  return faults;
}

void ReportFaults(bool rebuilt) {
  if (rebuilt)
    std::fputs("PDF warning: its cross-reference table is damaged; it was rebuilt from the objects\n", stderr);
  for (size_t i = 0; i < Faults().kinds.size() && i < kFaultKindsShown; ++i) {
    const Fault& f = Faults().kinds[i];
    std::string where = f.page > 0 ? "page " + std::to_string(f.page) : "the file's structure";
    if (f.count > 1) where += ", " + std::to_string(f.count) + " times";
    std::fprintf(stderr, "PDF warning: %s (%s); drawn without it\n", f.message.c_str(), where.c_str());
  }
  if (!Faults().blendModes.empty()) {
    std::string modes;
    for (const std::string& mode : Faults().blendModes) modes += (modes.empty() ? "" : ", ") + mode;
    std::fprintf(stderr, "PDF warning: blend mode %s of shapes and text drawn as Normal\n", modes.c_str());
  }
  if (Faults().maskPictures) std::fputs("PDF warning: shapes under soft masks are kept as pictures\n", stderr);
  if (Faults().maskedText)
    std::fputs(
        "PDF warning: text under soft masks is drawn in the pictures, its characters kept as text that draws "
        "nothing\n",
        stderr);
  if (Faults().softMasks)
    std::fputs("PDF warning: soft masks of shapes and text are not composed; drawn unmasked\n", stderr);
  if (Faults().kinds.size() > kFaultKindsShown)
    std::fprintf(stderr, "PDF warning: %zu more kinds of fault; drawn without them\n",
                 Faults().kinds.size() - kFaultKindsShown);
}

void SetUpPoppler() {
  static std::once_flag once;
  std::call_once(once, [] {
    globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(&OnPopplerError);
  });
}

std::string OpenError(int code) {
  switch (code) {
    case errEncrypted: return "it is encrypted";
    case errBadCatalog: return "its catalogue is damaged";
    case errDamaged: return "the file is damaged";
    case errOpenFile: return "it cannot be read";
    default: return "it is not a readable PDF file";
  }
}

}  // namespace filterkit::detail
