#include "render_command.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "commands.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/services/page_service.h"

namespace lumaro {
namespace fs = std::filesystem;

std::string RenderPageToPng(lm::host::Host& host, int index, double dpi, const fs::path& out) {
  const lm::PageRef page = host.services().page->GetPageByIndex(index);
  const lm::host::Page* record = host.documents().FindPage(page);
  if (record == nullptr) return "the document has no page " + std::to_string(index);
  lm::host::RasterTarget raster(record->rect, dpi);
  lm::host::Drawing& drawing = host.drawing();
  lm::host::RasterTarget* saved = drawing.raster();
  drawing.SetRaster(&raster);
  const int32_t result = drawing.DrawPage(page, nullptr);
  drawing.SetRaster(saved);
  if (result != 0) return "page " + std::to_string(index) + " could not be drawn";
  // Written beside the target and renamed, so no half-written picture is left.
  const fs::path partial = out.string() + ".part";
  if (!raster.WritePng(partial)) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return out.string() + ": cannot write the picture";
  }
  std::error_code error;
  fs::rename(partial, out, error);
  return error ? out.string() + ": " + error.message() : std::string();
}

int RunRender(const std::vector<std::string>& args, const fs::path& modules, const fs::path& settings) {
  std::vector<std::string> files;
  int page = 1;
  double dpi = 72;
  for (size_t i = 0; i < args.size(); ++i) {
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
    files.push_back(args[i]);
  }
  if (files.size() != 2)
    return UsageError("render", files.size() < 2 ? "render needs a DOC and an OUT.png" : "render takes two files");
  if (!fs::is_regular_file(files[0])) {
    std::fprintf(stderr, "lumaro: %s: no such file\n", files[0].c_str());
    return 1;
  }
  lm::host::HostOptions options;
  options.settingsDir = settings;
  lm::host::Host host(options);
  // The modules draw their own plug-in objects.
  if (fs::is_directory(modules)) host.tools().LoadFolder(modules);
  host.tools().StartAll();
  try {
    lm::host::LoadDocumentFile(host, files[0]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s: %s\n", files[0].c_str(), e.what());
    return 1;
  }
  const std::string problem = RenderPageToPng(host, page, dpi, files[1]);
  if (!problem.empty()) {
    std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace lumaro
