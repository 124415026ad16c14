#include "render_command.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "commands.h"
#include "convert_command.h"
#include "file_preview_picture.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_guide_aids.h"
#include "host/draw_postscript.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/effects.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui_play.h"
#include "platform/staged_file.h"
#include "png_rows.h"
#include "progress_line.h"
#include "sdk/picture_limit.h"
#include "sdk/services/page_service.h"

namespace lumaro {
namespace fs = std::filesystem;
namespace {

// The largest page picture drawn: beyond it the drawing and the file take
// longer than anyone waits for a page.
constexpr int64_t kMostPagePixels = int64_t(1) << 28;
// The page is drawn in bands of about this many pixels, so that memory does
// not grow with the picture.
constexpr int64_t kBandPixels = int64_t(1) << 22;
constexpr const char* kNoMemory = "not enough memory";

std::string DpiText(double dpi) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", dpi);
  return text;
}

// The resolution to draw `area` at: `dpi`, or for a page larger than the
// picture limit at it, the largest resolution under the limit.
double DpiWithinLimit(const lm::FixedRect& area, double dpi) {
  return lm::ResolutionWithinLimit(dpi, kMostPagePixels, [&area](double at) {
    const lm::host::PixelSize size = lm::host::PictureSize(area, at);
    return int64_t(size.width) * size.height;
  });
}

// Draws the page band by band into a PNG file; empty on success.
std::string DrawInBands(lm::host::Host& host, lm::PageRef page, const lm::FixedRect& area, double dpi,
                        lm::host::PixelSize size, const fs::path& path, const std::function<void()>& over) {
  PngRowWriter png;
  if (!png.Open(path, size.width, size.height, dpi)) return png.Problem();
  const int32_t band = int32_t(std::max<int64_t>(1, std::min<int64_t>(size.height, kBandPixels / size.width)));
  std::vector<uint8_t> row(size_t(size.width) * 3);
  lm::host::Drawing& drawing = host.drawing();
  for (int32_t top = 0; top < size.height; top += band) {
    const int32_t rows = std::min(band, size.height - top);
    std::unique_ptr<lm::host::RasterTarget> raster;
    try {
      raster = std::make_unique<lm::host::RasterTarget>(area, dpi, top, rows);
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
    lm::host::RasterTarget* saved = drawing.raster();
    drawing.SetRaster(raster.get());
    // The picture is the page as it prints, with an animation's onion skin
    // and the guides shown over it.
    drawing.SetDrawingForOutput(true);
    const int32_t result = drawing.DrawPage(page, nullptr);
    if (result == 0) lm::host::DrawOnionSkin(host, page, *raster);
    drawing.SetDrawingForOutput(false);
    // The grid and guides the user has shown lie over the page, as on screen.
    if (result == 0) lm::host::DrawGuideAids(host, page, *raster);
    if (result == 0 && over) over();
    drawing.SetRaster(saved);
    if (result != 0) return "the page could not be drawn";
    for (int32_t y = 0; y < rows; ++y) {
      raster->RgbRow(y, row.data());
      if (!png.WriteRow(row.data())) return png.Problem();
    }
  }
  return png.Finish() ? std::string() : png.Problem();
}

}  // namespace

std::string RenderPageToPng(lm::host::Host& host, int index, double dpi, const fs::path& out) {
  return RenderPageToPng(host, index, dpi, out, nullptr);
}

std::string RenderPageToPng(lm::host::Host& host, int index, double dpi, const fs::path& out,
                            const std::function<void()>& over) {
  const lm::PageRef page = host.services().page->GetPageByIndex(index);
  const lm::host::Page* record = host.documents().FindPage(page);
  if (record == nullptr) return "the document has no page " + std::to_string(index);
  const double asked = dpi;
  dpi = DpiWithinLimit(record->rect, dpi);
  const lm::host::PixelSize size = lm::host::PictureSize(record->rect, dpi);
  const std::string picture = "page " + std::to_string(index) + " at " + DpiText(dpi) + " dpi (" +
                              std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels)";
  if (dpi != asked)
    std::fprintf(stderr, "lumaro: page %d at %s dpi is more than %lld pixels: drawn at %s dpi\n", index,
                 DpiText(asked).c_str(), static_cast<long long>(kMostPagePixels), DpiText(dpi).c_str());
  const std::string problem = DrawInBands(host, page, record->rect, dpi, size, out, over);
  if (problem.empty()) return problem;
  return problem == kNoMemory ? "not enough memory to draw " + picture : out.string() + ": " + problem;
}

std::string RenderPageToPostScript(lm::host::Host& host, int index, const fs::path& out, bool separations,
                                   bool customAsProcess) {
  const lm::PageRef page = host.services().page->GetPageByIndex(index);
  if (host.documents().FindPage(page) == nullptr) return "the document has no page " + std::to_string(index);
  // Composite: the file named; plates: one file a plate beside it, named
  // after the plate ("page-Cyan.ps").
  std::vector<std::pair<fs::path, std::optional<lm::SeparationPlate>>> outputs;
  if (!separations) outputs.emplace_back(out, std::nullopt);
  for (const lm::SeparationPlate& plate :
       separations ? lm::host::PagePlates(host, page, customAsProcess) : std::vector<lm::SeparationPlate>{})
    outputs.emplace_back(out.parent_path() / (out.stem().string() + "-" + plate.name + out.extension().string()),
                         plate);
  for (const auto& [path, plate] : outputs) {
    const size_t alerts = host.alerts().shown().size();
    const std::string text = lm::host::PagePostScript(host, page, plate ? &*plate : nullptr, customAsProcess);
    // What the drawing told the user (an object left out): a warning line.
    if (const std::string said = lm::host::AlertsSince(host, alerts); !said.empty())
      std::fprintf(stderr, "lumaro: %s: %s\n", path.string().c_str(), said.c_str());
    if (text.empty()) return "the page could not be drawn";
    if (const int error = platform::WriteWholeFile(path.string(), text); error != 0)
      return path.string() + ": " + platform::FileErrorText(error);
  }
  return {};
}

namespace {

// The option's value after args[i], two whole numbers from `low` to `high`
// as "A,B"; false when it is missing or not such a pair. Moves i past it.
bool ReadNumberPair(const std::vector<std::string>& args, size_t& i, int low, int high, int (&pair)[2]) {
  const char* value = i + 1 < args.size() ? args[i + 1].c_str() : "";
  ++i;
  int used = 0;
  return std::sscanf(value, "%d,%d%n", &pair[0], &pair[1], &used) == 2 && value[used] == '\0' && pair[0] >= low &&
         pair[1] >= low && pair[0] <= high && pair[1] <= high;
}

}  // namespace

int RunRender(const std::vector<std::string>& args, const fs::path& modules, const fs::path& settings) {
  std::vector<std::string> files;
  int page = 1;
  double dpi = 72;
  bool separations = false;
  bool customAsProcess = false;
  int preview[2] = {0, 0};
  int renderKind[2] = {0, 0};
  int jpegQuality = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--separations") {
      separations = true;
      continue;
    }
    if (args[i] == "--custom-as-process") {
      customAsProcess = true;
      continue;
    }
    if (args[i] == "--preview") {
      if (!ReadNumberPair(args, i, 1, 4096, preview))
        return UsageError("render", "--preview needs a width and a height from 1 to 4096, as 100,100");
      continue;
    }
    // How the objects that read it show: a kind and its variant, as 4,9.
    if (args[i] == "--render-kind") {
      if (!ReadNumberPair(args, i, 0, 255, renderKind))
        return UsageError("render", "--render-kind needs a kind and a variant from 0 to 255, as 4,9");
      continue;
    }
    // PostScript images as JPEG of this quality instead of run-length data.
    if (args[i] == "--jpeg-quality") {
      char* end = nullptr;
      const char* value = i + 1 < args.size() ? args[i + 1].c_str() : "";
      const long number = std::strtol(value, &end, 10);
      if (*value == '\0' || *end != '\0' || number < 1 || number > 100)
        return UsageError("render", "--jpeg-quality needs a number from 1 to 100");
      jpegQuality = int(number);
      ++i;
      continue;
    }
    if (args[i] == "--page" || args[i] == "--dpi") {
      char* end = nullptr;
      const char* value = i + 1 < args.size() ? args[i + 1].c_str() : "";
      const double number = std::strtod(value, &end);
      if (*value == '\0' || *end != '\0' || !(number > 0) || (args[i] == "--dpi" && number > 2400) ||
          (args[i] == "--page" && number != static_cast<int>(number))) {
        return UsageError("render", args[i] + " needs a positive number" + (args[i] == "--dpi" ? " up to 2400" : ""));
      }
      (args[i] == "--page" ? void(page = static_cast<int>(number)) : void(dpi = number));
      ++i;
      continue;
    }
    if (args[i].size() > 2 && args[i].compare(0, 2, "--") == 0)
      return UsageError("render", "render has no option " + args[i]);
    files.push_back(args[i]);
  }
  if (files.size() != 2)
    return UsageError("render", files.size() < 2 ? "render needs a DOC and an OUT.png" : "render takes two files");
  std::string extension = fs::path(files[1]).extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  const bool postScript = extension == ".ps";
  if (extension != ".png" && !postScript)
    return UsageError("render", files[1] + ": render writes only .png pictures and .ps PostScript");
  if (separations && !postScript) return UsageError("render", "--separations writes .ps plates");
  if (customAsProcess && !separations) return UsageError("render", "--custom-as-process goes with --separations");
  if (preview[0] != 0 && postScript) return UsageError("render", "--preview writes a .png picture");
  if (jpegQuality != 0 && !postScript) return UsageError("render", "--jpeg-quality goes with .ps PostScript");
  try {
    RefuseSpecialFile(files[0], false);
    RefuseSpecialFile(files[1], true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
  if (!fs::is_regular_file(files[0])) {
    std::fprintf(stderr, "lumaro: %s: no such file\n", files[0].c_str());
    return 1;
  }
  lm::host::HostOptions options;
  options.settingsDir = settings;
  lm::host::Host host(options);
  ShowProgress(host);
  // The modules draw their own plug-in objects.
  if (fs::is_directory(modules)) host.tools().LoadFolder(modules);
  host.tools().StartAll();
  if (preview[0] != 0) {
    const std::string problem = RenderFilePreview(host, files[0], preview[0], preview[1], files[1]);
    if (!problem.empty()) std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
    return problem.empty() ? 0 : 1;
  }
  // Any file a module imports is drawn as its import makes it, without a
  // document file written and read in between.
  try {
    if (IsHostDocument(files[0])) {
      lm::host::LoadDocumentFile(host, files[0]);
    } else {
      ReadInput(host, files[0]);
    }
  } catch (const std::exception& e) {
    // ReadInput's reasons name the file themselves.
    if (IsHostDocument(files[0]))
      std::fprintf(stderr, "lumaro: %s: %s\n", files[0].c_str(), e.what());
    else
      std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
  if (const std::string damaged = lm::host::DamagedEffectPath(host); !damaged.empty()) {
    std::fprintf(stderr, "lumaro: %s: %s: its effect record is damaged\n", files[0].c_str(), damaged.c_str());
    return 1;
  }
  lm::host::SetPostScriptImageQuality(jpegQuality);
  host.drawing().state().renderKind = renderKind[0];
  host.drawing().state().renderVariant = renderKind[1];
  const std::string problem = postScript ? RenderPageToPostScript(host, page, files[1], separations, customAsProcess)
                                         : RenderPageToPng(host, page, dpi, files[1]);
  if (!problem.empty()) {
    std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace lumaro
