// A PDF of 50 pages of 2,000 paths each (filled and stroked rectangles,
// Bezier curves and dashed lines, written by cairo) imported into a document
// by `lumaro convert paths.pdf doc.json`, through the kit's PDF filter and
// the Import module, beside `pdftocairo -svg paths.pdf`, poppler's own pass
// over the same drawing into another vector format. One run of each; the
// ratio is printed (target at most 2).
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "platform/process.h"

namespace {

constexpr int kPages = 50;
constexpr int kPathsPerPage = 2000;

void WriteDrawing(const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  uint32_t seed = 12345;
  const auto next = [&seed](double range) {
    seed = seed * 1664525u + 1013904223u;
    return range * double(seed >> 8) / double(1u << 24);
  };
  const double dash[] = {6, 3};
  for (int page = 0; page < kPages; ++page) {
    for (int i = 0; i < kPathsPerPage; ++i) {
      const double x = next(560), y = next(740);
      cairo_set_source_rgb(cr, next(1), next(1), next(1));
      switch (i % 4) {
        case 0:
          cairo_rectangle(cr, x, y, 5 + next(40), 5 + next(40));
          cairo_fill(cr);
          break;
        case 1:
          cairo_set_line_width(cr, 0.5 + next(3));
          cairo_rectangle(cr, x, y, 5 + next(40), 5 + next(40));
          cairo_stroke(cr);
          break;
        case 2:
          cairo_move_to(cr, x, y);
          cairo_curve_to(cr, x + next(40), y - next(40), x + next(40), y + next(40), x + next(50), y);
          cairo_close_path(cr);
          cairo_fill(cr);
          break;
        default:
          cairo_set_line_width(cr, 1);
          cairo_set_dash(cr, dash, 2, 0);
          cairo_move_to(cr, x, y);
          cairo_curve_to(cr, x + next(40), y - next(40), x + next(40), y + next(40), x + next(50), y);
          cairo_stroke(cr);
          cairo_set_dash(cr, nullptr, 0, 0);
          break;
      }
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

// Runs a program to its end; false when it failed.
bool Run(const std::string& program, const std::vector<std::string>& argv) {
  std::string error;
  platform::Process process = platform::Process::Spawn(program, argv, &error);
  if (!process.valid()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return false;
  }
  while (!process.WaitForExit(1000)) {
  }
  return process.exitStatus() == 0;
}

std::string ProgramFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumaro-kit-pdf-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "modules");
  // Only the Import module loads, as a user's conversion of a file would need.
  std::filesystem::create_symlink(std::string(LUMARO_MODULE_DIR) + "/Import.LMT", folder / "modules" / "Import.LMT");
  const std::string pdf = (folder / "paths.pdf").string();
  WriteDrawing(pdf);
  std::printf("%d pages of %d paths: %ju bytes of PDF\n", kPages, kPathsPerPage,
              std::uintmax_t(std::filesystem::file_size(pdf)));

  bool ok = true;
  const double ours = lm::bench::Seconds([&] {
    ok = Run(ProgramFolder() + "/lumaro",
             {"lumaro", "--modules", (folder / "modules").string(), "convert", pdf, (folder / "doc.json").string()}) &&
         ok;
  });
  const double theirs = lm::bench::Seconds([&] {
    ok = Run("/usr/bin/pdftocairo", {"pdftocairo", "-svg", pdf, (folder / "paths.svg").string()}) && ok;
  });
  std::filesystem::remove_all(folder);
  if (!ok) {
    std::fprintf(stderr, "a conversion failed\n");
    return 1;
  }
  std::printf("lumaro convert: %.2f s, pdftocairo -svg: %.2f s\n", ours, theirs);
  std::printf("PDF import: ours / theirs = %.2f (target at most 2.00)\n", ours / theirs);
  return 0;
}
