// Pictures through the PDF writer against cairo's PDF surface: 20 generated
// photographs of 2000 x 1500 pixels, one to a page, written losslessly
// (Flate) and as JPEG at quality 80 (the same JPEG data handed to both, as
// a JPEG picture reaches the writer already encoded). Before timing, the
// lossless files' pictures are read back by pdfimages and must equal the
// source; the medians' time ratio and the files' size ratio are printed.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_photograph.h"
#include "bench_ratio.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_image.h"
#include "pdf_images.h"
// After the project's headers: libjpeg defines TRUE and FALSE as macros,
// which the platform's constants of those names must not meet.
#include <jpeglib.h>

namespace {

using namespace lm::docpress;

constexpr int kPictures = 20;
constexpr int kWidth = 2000, kHeight = 1500;
constexpr int kQuality = 80;

std::string Jpeg(const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(info.next_scanline) * kWidth * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string data(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return data;
}

struct Inputs {
  std::vector<std::vector<uint8_t>> rgb;
  std::vector<std::string> jpeg;
};

const Inputs& Pictures() {
  static const Inputs inputs = [] {
    Inputs made;
    for (int i = 0; i < kPictures; ++i) {
      made.rgb.push_back(lm::bench::Photograph(i, kWidth, kHeight));
      made.jpeg.push_back(Jpeg(made.rgb.back()));
    }
    return made;
  }();
  return inputs;
}

// One picture a page, placed over the whole page, through the page's resources.
bool WriteOurs(const std::string& path, bool jpeg) {
  PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), true))};
  PdfContentWriter writer;
  document.SetPageEvent(
      [&](uint32_t, PdfPageNode* page) { writer.SetStream(page != nullptr ? page->GetContents() : nullptr); });
  if (!document.Begin(PdfDocInfo{})) return false;
  for (int p = 0; p < kPictures; ++p) {
    PdfPageSetup setup;
    setup.bounds.right = kWidth << 16;
    setup.bounds.bottom = kHeight << 16;
    std::unique_ptr<PdfPageNode> node;
    const bool ok = document.WritePage(
        p, setup,
        [&](PdfPageNode& page) {
          PdfImageKey key;
          // Read row by row while the resource is written: it outlives the samples call.
          PdfPicture picture;
          auto samples = [&](PdfImageData* data) {
            data->width = kWidth, data->height = kHeight, data->mode = kPdfImageRgb, data->jpeg = jpeg;
            if (jpeg) {
              data->bytes = Pictures().jpeg[p];
              return true;
            }
            // The host's pixels become a picture as the filter makes them.
            lm::PixelMapRecord map{};
            map.bottom = kHeight, map.right = kWidth, map.mode = 3, map.rowBytes = kWidth * 3;
            map.pixelStep = 3, map.planeStep = 1, map.baseAddr = Pictures().rgb[p].data();
            return picture.InitFromRecord(map, 0, 0, 1, nullptr, nullptr) != 0 && picture.Samples(data);
          };
          if (page.AddImageResource(key, samples, false) == nullptr) return false;
          PdfOperandValues name;
          name.kind = 1;
          name.integers[0] = int32_t(key.name);
          return writer.PushMatrix(kWidth, 0, 0, kHeight, 0, 0) && writer.Write(512, &name) && writer.PopMatrix();
        },
        &node);
    if (!ok || !document.WriteObject(node.get())) return false;
  }
  lm::exportkit::FreeImageCache();
  return document.Finish();
}

void WriteCairo(const std::string& path, bool jpeg) {
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), kWidth, kHeight);
  cairo_t* cr = cairo_create(pdf);
  for (int p = 0; p < kPictures; ++p) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_flush(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const std::vector<uint8_t>& rgb = Pictures().rgb[p];
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* px = &rgb[(size_t(y) * kWidth + x) * 3];
        row[x] = 0xFF000000u | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
      }
    }
    cairo_surface_mark_dirty(image);
    if (jpeg) {
      const std::string& bytes = Pictures().jpeg[p];
      cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), nullptr, nullptr);
    }
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_surface_destroy(image);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(pdf);
}

// pdfimages writes the first page's picture as a PPM; true when its pixels
// are the source's.
bool FirstPictureIsTheSource(const std::string& pdf) {
  const std::string prefix = pdf + ".pic";
  const char* argv[] = {"pdfimages", "-f", "1", "-l", "1", pdf.c_str(), prefix.c_str(), nullptr};
  pid_t child = 0;
  int status = 0;
  if (posix_spawnp(&child, "pdfimages", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0 ||
      waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  std::ifstream in(prefix + "-000.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
  std::filesystem::remove(prefix + "-000.ppm");
  return magic == "P6" && width == kWidth && height == kHeight && in && pixels == Pictures().rgb[0];
}

std::string TempPath(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

void Ours(benchmark::State& state) {
  const bool jpeg = state.range(0) != 0;
  const std::string path = TempPath("docpress_images_bench.pdf");
  for (auto _ : state) {
    if (!WriteOurs(path, jpeg)) {
      state.SkipWithError("the PDF writer failed");
      break;
    }
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

void Cairo(benchmark::State& state) {
  const bool jpeg = state.range(0) != 0;
  const std::string path = TempPath("cairo_images_bench.pdf");
  for (auto _ : state) WriteCairo(path, jpeg);
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

BENCHMARK(Ours)->Name("docpress")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Cairo)->Name("cairo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  for (bool jpeg : {false, true}) {
    const std::string ours = TempPath("docpress_images_check.pdf"), theirs = TempPath("cairo_images_check.pdf");
    if (!WriteOurs(ours, jpeg)) {
      std::fprintf(stderr, "the PDF writer failed\n");
      return 1;
    }
    WriteCairo(theirs, jpeg);
    const bool same = jpeg || (FirstPictureIsTheSource(ours) && FirstPictureIsTheSource(theirs));
    const double a = double(std::filesystem::file_size(ours)), b = double(std::filesystem::file_size(theirs));
    std::printf("%s: docpress %.0f bytes, cairo %.0f bytes, size ratio %.3f (target at most 1.05)\n",
                jpeg ? "JPEG 80" : "lossless", a, b, a / b);
    std::filesystem::remove(ours);
    std::filesystem::remove(theirs);
    if (!same) {
      std::fprintf(stderr, "a lossless file does not give its picture back\n");
      return 1;
    }
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "docpress/0", "cairo/0", "PDF pictures lossless, cairo", 1.0);
  lm::bench::PrintRatio(times, "docpress/1", "cairo/1", "PDF pictures JPEG 80, cairo", 1.0);
  return 0;
}
