// The PDF writer against cairo's PDF surface: the same generated drawing of
// 100 pages of 1,000 filled and stroked paths (rectangles, Bezier ovals and
// polygons), each written to a file, timed in one run; prints the ratio.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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
  w.SetColor(kPdfModelRgb, uint32_t(s.r * 255) << 16 | uint32_t(s.g * 255) << 8 | uint32_t(s.b * 255), false);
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

}  // namespace

int main() {
  const std::vector<Shape> shapes = Generate();
  const auto folder = std::filesystem::temp_directory_path();
  const std::string ours = (folder / "docpress_bench.pdf").string(), theirs = (folder / "cairo_bench.pdf").string();
  bool ok = true;
  const double a = lm::bench::Seconds([&] { ok = WriteOurs(shapes, ours); });
  const double b = lm::bench::Seconds([&] { WriteCairo(shapes, theirs); });
  std::printf("%d pages of %d paths: docpress %.3f s (%ju bytes), cairo %.3f s (%ju bytes), ratio %.2f\n", kPages,
              kPaths, a, std::uintmax_t(std::filesystem::file_size(ours)), b,
              std::uintmax_t(std::filesystem::file_size(theirs)), a / b);
  std::filesystem::remove(ours);
  std::filesystem::remove(theirs);
  return ok ? 0 : 1;
}
