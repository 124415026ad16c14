// lumaro render DOC OUT.png [--page N] [--dpi D]: the host's own picture of
// a page, drawn through the standard port; OUT.ps [--separations] writes the
// page as PostScript, composite or one file a process plate, its images
// run-length coded or, with --jpeg-quality Q, as JPEG.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lm::host {
class Host;
}

namespace lumaro {

// `args` are the words after "render"; the result is the exit status.
int RunRender(const std::vector<std::string>& args, const std::filesystem::path& modules,
              const std::filesystem::path& settings);

// Draws page `index` (from 1) of the host's current document at `dpi` into a
// PNG file; an empty text on success, else what went wrong.
std::string RenderPageToPng(lm::host::Host& host, int index, double dpi, const std::filesystem::path& out);
// The same, with `over` called after each band's page and guides, while the
// band is the port's raster, to draw over them.
std::string RenderPageToPng(lm::host::Host& host, int index, double dpi, const std::filesystem::path& out,
                            const std::function<void()>& over);

// Writes page `index` as PostScript: into `out`, or with `separations` one
// file a plate beside it ("out-Cyan.ps" ...); empty on success.
std::string RenderPageToPostScript(lm::host::Host& host, int index, const std::filesystem::path& out, bool separations,
                                   bool customAsProcess = false);

}  // namespace lumaro
