// Which real reader takes a file that is not a stream script: the PDF and
// WMF filters of the vector library, PostScript through Ghostscript into the
// PDF filter, the raster filters of the imaging layer. A file of a format no
// reader here takes answers "format not supported" with the format's name.
#include <algorithm>
#include <string_view>

#include "catalogue.h"
#include "detect.h"
#include "filterkit/import_records.h"
#include "ghostscript.h"
#include "import_run.h"
#include "record_emitter.h"
#include "sdk/dos_eps.h"
#include "vector_filters.h"

namespace filterkit::detail {
namespace {

constexpr std::string_view kPdfFilter = "IMPDF2.FLT";
constexpr std::string_view kPostScriptFilter = "IMPS_2.FLT";
constexpr std::string_view kEpsFilter = "IMPSI2.FLT";
constexpr std::string_view kWmfFilter = "IMWMF2.FLT";
constexpr uint8_t kWmfType = 0x1A;

bool Contains(std::span<const uint8_t> bytes, std::string_view text, size_t within) {
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), within));
  return head.find(text) != std::string_view::npos;
}

// A PDF file, or an Illustrator file written as one: the header may follow
// some bytes of another program.
bool IsPdf(std::span<const uint8_t> bytes) { return Contains(bytes, "%PDF-", 1024); }

bool IsPostScript(std::span<const uint8_t> bytes) {
  return (bytes.size() >= 2 && bytes[0] == '%' && bytes[1] == '!') ||
         (bytes.size() >= 4 && lm::LoadLE32(bytes.data()) == lm::kDosEpsMagic);
}

int32_t ReadVector(KitRun& run, VectorFormat format, std::span<const uint8_t> bytes) {
  std::string error;
  const VectorImportProc entry = VectorFilters(error);
  if (entry == nullptr) return run.Fail(error);
  RecordEmitter out(run);
  return entry(format, bytes.data(), bytes.size(), &out);
}

int32_t ReadPostScript(KitRun& run, std::span<const uint8_t> bytes) {
  const std::span<const uint8_t> postScript = PostScriptPart(bytes);
  if (postScript.empty()) return run.Fail("EPS refused: its PostScript section lies past the end of the file");
  const std::string_view head(reinterpret_cast<const char*>(postScript.data()),
                              std::min<size_t>(postScript.size(), 64));
  const bool encapsulated = head.find(" EPSF-") != std::string_view::npos;
  std::vector<uint8_t> pdf;
  std::string error;
  if (!PostScriptToPdf(postScript, encapsulated, pdf, error)) return run.Fail(error);
  run.Log("PostScript converted by Ghostscript: " + std::to_string(pdf.size()) + " bytes of PDF");
  return ReadVector(run, kVectorPdf, pdf);
}

}  // namespace

std::optional<int32_t> ReadReal(KitRun& run, int filter, std::span<const uint8_t> bytes) {
  const std::string_view file = kFilters[filter].file;
  if (file == kTiffFilterFile && IsTiff(bytes)) return ReadTiff(run, bytes);
  if (file == kPdfFilter && IsPdf(bytes)) return ReadVector(run, kVectorPdf, bytes);
  if (file == kPostScriptFilter || file == kEpsFilter) {
    if (IsPostScript(bytes)) return ReadPostScript(run, bytes);
    if (IsPdf(bytes)) return ReadVector(run, kVectorPdf, bytes);
  }
  const uint8_t signature = SignatureType(bytes);
  if (file == kWmfFilter && signature == kWmfType) return ReadVector(run, kVectorWmf, bytes);
  const bool ownType = signature == 0 || signature == kFilters[filter].kitType;
  if (IsRasterFilter(filter) && ownType) return ReadRaster(run, filter, bytes);
  return std::nullopt;
}

int32_t NotSupported(KitRun& run, int filter, std::span<const uint8_t> bytes) {
  const uint8_t signature = SignatureType(bytes);
  if (signature != 0 && signature != kFilters[filter].kitType) {
    run.Log("not a file of this filter");
    return kResultInvalidFormat;
  }
  return run.Fail(std::string(kFilters[filter].format) + ": format not supported");
}

}  // namespace filterkit::detail
