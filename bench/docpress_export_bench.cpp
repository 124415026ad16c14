// The PDF writer against cairo's PDF surface: the same generated drawing of
// 100 pages of 1,000 filled and stroked paths (rectangles, Bezier ovals and
// polygons), each written to a file. The first page of both files is rendered
// by pdftoppm and compared pixel by pixel before timing, so both sides draw
// the same thing; the two sides then run several times in alternation and the
// ratio of the medians is printed.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_names.h"

namespace {

using namespace lm::docpress;

constexpr int kPages = 100;
constexpr int kPaths = 1000;

struct Shape {
  int kind;  // 0 rectangle, 1 oval, 2 polygon
  double x, y, w, h;
  double r, g, b;
  double width;
};

std::vector<Shape> Generate() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Shape> shapes(kPages * kPaths);
  for (Shape& s : shapes)
    s = {int(unit(random) * 3), unit(random) * 560, unit(random) * 740, 5 + unit(random) * 50, 5 + unit(random) * 50,
         unit(random),          unit(random),       unit(random),       0.5 + unit(random) * 3};
  return shapes;
}

constexpr double kKappa = 0.5522847498;

void PdfShape(PdfContentWriter& w, const Shape& s) {
  // cairo strokes with the fill's colour: so do we.
  const uint32_t rgb = uint32_t(s.r * 255) << 16 | uint32_t(s.g * 255) << 8 | uint32_t(s.b * 255);
  w.SetColor(kPdfModelRgb, rgb, false);
  w.SetColor(kPdfModelRgb, rgb, true);
  PdfPen pen;
  pen.width = s.width;
  w.SetPen(&pen);
  if (s.kind == 1) {
    const double cx = s.x + s.w / 2, cy = s.y + s.h / 2, rx = s.w / 2, ry = s.h / 2;
    w.MoveTo({cx + rx, cy});
    w.CurveTo({cx + rx, cy + ry * kKappa}, {cx + rx * kKappa, cy + ry}, {cx, cy + ry});
    w.CurveTo({cx - rx * kKappa, cy + ry}, {cx - rx, cy + ry * kKappa}, {cx - rx, cy});
    w.CurveTo({cx - rx, cy - ry * kKappa}, {cx - rx * kKappa, cy - ry}, {cx, cy - ry});
    w.CurveTo({cx + rx * kKappa, cy - ry}, {cx + rx, cy - ry * kKappa}, {cx + rx, cy});
  } else if (s.kind == 0) {
    w.MoveTo({s.x, s.y});
    w.LineTo({s.x + s.w, s.y});
    w.LineTo({s.x + s.w, s.y + s.h});
    w.LineTo({s.x, s.y + s.h});
  } else {
    w.MoveTo({s.x, s.y});
    for (int k = 1; k < 6; ++k) w.LineTo({s.x + s.w * std::cos(k * 1.2566), s.y + s.h * std::sin(k * 1.2566)});
  }
  w.PaintPath(kPdfPaintFill | kPdfPaintStroke | kPdfPaintClose);
}

bool WriteOurs(const std::vector<Shape>& shapes, const std::string& path) {
  PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), true))};
  PdfContentWriter writer;
  document.SetPageEvent([&](uint32_t, PdfPageNode* page) {
    if (page != nullptr) page->GetContents()->AddFilter(kNameFlateDecode);
    writer.SetStream(page != nullptr ? page->GetContents() : nullptr);
  });
  if (!document.Begin(PdfDocInfo{})) return false;
  writer.BeginPages();
  for (int p = 0; p < kPages; ++p) {
    PdfPageSetup setup;
    setup.bounds.right = 612 << 16;
    setup.bounds.bottom = 792 << 16;
    std::unique_ptr<PdfPageNode> node;
    const bool ok = document.WritePage(
        p + 1, setup,
        [&](PdfPageNode& page) {
          writer.PushMatrix(1, 0, 0, -1, 0, 792);
          for (int i = 0; i < kPaths; ++i) PdfShape(writer, shapes[p * kPaths + i]);
          writer.PopMatrix();
          return page.GetContents()->SpillItems();
        },
        &node);
    if (!ok || !document.WriteObject(node.get())) return false;
  }
  return document.Finish();
}

void WriteCairo(const std::vector<Shape>& shapes, const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  for (int p = 0; p < kPages; ++p) {
    for (int i = 0; i < kPaths; ++i) {
      const Shape& s = shapes[p * kPaths + i];
      if (s.kind == 1) {
        cairo_save(cr);
        cairo_translate(cr, s.x + s.w / 2, s.y + s.h / 2);
        cairo_scale(cr, s.w / 2, s.h / 2);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
      } else if (s.kind == 0) {
        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
      } else {
        cairo_move_to(cr, s.x, s.y);
        for (int k = 1; k < 6; ++k)
          cairo_line_to(cr, s.x + s.w * std::cos(k * 1.2566), s.y + s.h * std::sin(k * 1.2566));
        cairo_close_path(cr);
      }
      cairo_set_source_rgb(cr, s.r, s.g, s.b);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, s.width);
      cairo_stroke(cr);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The first page at 36 dpi in grey, as pdftoppm renders it; empty when it cannot.
std::vector<uint8_t> FirstPage(const std::string& pdf, int* width, int* height) {
  const std::string prefix = pdf + ".page";
  const char* argv[] = {"pdftoppm", "-f",          "1",         "-l",           "1",    "-r", "36",
                        "-gray",    "-singlefile", pdf.c_str(), prefix.c_str(), nullptr};
  pid_t child = 0;
  int status = 0;
  if (posix_spawnp(&child, "pdftoppm", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0 ||
      waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  std::ifstream in(prefix + ".pgm", std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> *width >> *height >> maximum;
  in.get();
  std::vector<uint8_t> pixels(size_t(*width) * size_t(*height));
  in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
  std::filesystem::remove(prefix + ".pgm");
  return magic == "P5" && maximum == 255 && in ? pixels : std::vector<uint8_t>{};
}

// The share of pixels of the two first pages that differ by more than a
// quarter of the range (edges may differ by anti-aliasing, shapes must not),
// and the share of the first page that is not paper.
double PageDifference(const std::string& a, const std::string& b, double* inked) {
  int wa = 0, ha = 0, wb = 0, hb = 0;
  const std::vector<uint8_t> pa = FirstPage(a, &wa, &ha), pb = FirstPage(b, &wb, &hb);
  if (pa.empty() || pb.empty() || wa != wb || ha != hb) return 1;
  size_t differing = 0, ink = 0;
  for (size_t i = 0; i < pa.size(); ++i) {
    differing += std::abs(int(pa[i]) - int(pb[i])) > 64;
    ink += pa[i] < 250;
  }
  *inked = double(ink) / double(pa.size());
  return double(differing) / double(pa.size());
}

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = Generate();
  return shapes;
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void Ours(benchmark::State& state) {
  const std::string path = TempPath("docpress_bench.pdf");
  for (auto _ : state) {
    if (!WriteOurs(Shapes(), path)) {
      state.SkipWithError("the PDF writer failed");
      break;
    }
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

void Cairo(benchmark::State& state) {
  const std::string path = TempPath("cairo_bench.pdf");
  for (auto _ : state) WriteCairo(Shapes(), path);
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

BENCHMARK(Ours)->Name("docpress")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(Cairo)->Name("cairo")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  const std::string ours = TempPath("docpress_check.pdf"), theirs = TempPath("cairo_check.pdf");
  if (!WriteOurs(Shapes(), ours)) {
    std::fprintf(stderr, "the PDF writer failed\n");
    return 1;
  }
  WriteCairo(Shapes(), theirs);
  double inked = 0;
  const double difference = PageDifference(ours, theirs, &inked);
  std::printf("first pages: %.1f %% inked, %.2f %% of pixels differ (docpress %ju bytes, cairo %ju bytes)\n",
              100 * inked, 100 * difference, std::uintmax_t(std::filesystem::file_size(ours)),
              std::uintmax_t(std::filesystem::file_size(theirs)));
  std::filesystem::remove(ours);
  std::filesystem::remove(theirs);
  if (difference > 0.01 || inked < 0.5) {
    std::fprintf(stderr, "the two files do not draw the same page\n");
    return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "docpress", "cairo", "PDF writer, cairo", 1.0);
  return 0;
}
