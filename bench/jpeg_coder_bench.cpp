// Times the web export's JPEG coder against libjpeg-turbo on the same image
// at equal PSNR: the tables and sampling factors our file carries are handed
// to libjpeg, scaled until its file loses what ours loses (ours rounds
// coefficients under 2 steps towards zero, as its quantiser is specified, so
// at equal tables its files are smaller and lose more), and libjpeg then codes
// with per-image tables ("optimized", as ours does: its target) and with
// standard Huffman tables in one pass ("baseline", a larger file: shown). Before timing, every file is decoded
// again and its size and PSNR against the image are printed, and the sizes at
// equal PSNR are reported. A small and a large synthetic image are timed, and
// a photograph of the Pillow corpus where it is found; ours also with the base
// instructions only ("ours_base", the same bytes); the ratios come last. A preview pane's rebuild ("pane": coding with
// the size and the picture decoded back from the coefficients) is timed against libjpeg-turbo coding the same picture
// and decoding its file
// ("turbo_round_trip"). The benchmarks run in turns, five times each, and
// each ratio is of medians.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "coders/jpeg_coder.h"
#include "coders/jpeg_instructions.h"

namespace {

using lm::rasterport::jpeg::JpegImage;
using lm::rasterport::jpeg::JpegImageMode;

// A synthetic image of its size, or the photograph `photo` (a JPEG file,
// decoded), whose size is read from it.
struct Size {
  uint32_t width, height;
  std::string photo;
  std::string Name() const {
    return (photo.empty() ? "" : "photo ") + std::to_string(width) + "x" + std::to_string(height);
  }
};

struct Picture {
  JpegImage planes;
  std::vector<uint8_t> rgb;  // the same pixels interleaved, as libjpeg takes them
};

std::vector<uint8_t> TurboDecode(const std::vector<uint8_t>& file, const Size& size);

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JPEG's width and height from its frame header; 0 x 0 when it has none.
Size JpegSize(const std::vector<uint8_t>& file) {
  for (size_t at = 2; at + 9 < file.size() && file[at] == 0xFF;) {
    const uint8_t marker = file[at + 1];
    if (marker >= 0xC0 && marker <= 0xC2)
      return {uint32_t(file[at + 7]) << 8 | file[at + 8], uint32_t(file[at + 5]) << 8 | file[at + 6], {}};
    at += 2 + (size_t(file[at + 2]) << 8 | file[at + 3]);
  }
  return {0, 0, {}};
}

// The images timed: two synthetic ones and, where the corpus is beside the
// checkout (or named by LUMARO_PILLOW_CORPUS), a photograph.
std::vector<Size> Sizes() {
  std::vector<Size> sizes = {{1024, 768, {}}, {4000, 3000, {}}};
  const char* named = std::getenv("LUMARO_PILLOW_CORPUS");
  for (const std::string& folder : {named != nullptr ? std::string(named) : std::string(),
                                    std::string(LUMARO_SOURCE_DIR "/../shared/corpora/pillow"),
                                    std::string(LUMARO_SOURCE_DIR "/../../shared/corpora/pillow")}) {
    const std::string path = folder + "/Tests/images/sugarshack_bad_mpo_header.jpg";
    if (folder.empty() || !std::filesystem::exists(path)) continue;
    Size photo = JpegSize(FileBytes(path));
    photo.photo = path;
    if (photo.width > 0) sizes.push_back(photo);
    break;
  }
  return sizes;
}

const Picture& PictureOf(const Size& size) {
  static std::map<std::string, Picture> pictures;
  auto [it, made] = pictures.try_emplace(size.Name());
  if (!made) return it->second;
  Picture& p = it->second;
  p.planes = JpegImage::Make(JpegImageMode::kRgb, size.width, size.height);
  if (!size.photo.empty()) {
    p.rgb = TurboDecode(FileBytes(size.photo), size);
    for (size_t i = 0; i * 3 < p.rgb.size(); ++i)
      for (size_t k = 0; k < 3; ++k) p.planes.channels[k][i] = p.rgb[i * 3 + k];
    return p;
  }
  // Photo-like: smooth colour fields with fine texture.
  p.rgb.resize(size_t(size.width) * size.height * 3);
  uint32_t noise = 12345;
  for (uint32_t y = 0; y < size.height; ++y)
    for (uint32_t x = 0; x < size.width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int n = int((noise >> 16) & 15) - 8;
      const size_t i = size_t(y) * size.width + x;
      const uint8_t v[3] = {uint8_t(std::clamp(128 + int(90 * std::sin(x / 57.0) * std::cos(y / 91.0)) + n, 0, 255)),
                            uint8_t(std::clamp(int((x + y) * 255 / (size.width + size.height)) + n, 0, 255)),
                            uint8_t(std::clamp(160 + int(60 * std::sin((x + 2 * y) / 33.0)) + n, 0, 255))};
      for (size_t k = 0; k < 3; ++k) p.planes.channels[k][i] = p.rgb[i * 3 + k] = v[k];
    }
  return p;
}

std::vector<uint8_t> OurJpeg(const Picture& picture) {
  lm::rasterport::jpeg::JpegSettings settings;
  settings.quality = 0.8f;
  std::unique_ptr<lm::rasterport::jpeg::JpegPreviewCoder> coder;
  uint32_t size = 0;
  if (lm::rasterport::jpeg::BuildJpegPreview(picture.planes, nullptr, settings, &coder, &size, 0) != 0) return {};
  lm::rasterport::jpeg::JpegVectorSink sink;
  if (coder->Write(sink, nullptr) != 0) return {};
  return sink.bytes();
}

// Where each zig-zag position of a DQT table lies in the block, row by row.
constexpr std::array<int, 64> kZigZag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The quantisation tables (row order) and per-component sampling and table
// choice of a baseline or progressive file.
struct Coding {
  std::array<std::array<unsigned int, 64>, 4> tables{};
  std::array<bool, 4> present{};
  struct Component {
    int h = 1, v = 1, table = 0;
  };
  std::vector<Component> components;
};

bool ReadCoding(const std::vector<uint8_t>& file, Coding* coding) {
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const uint8_t marker = file[at + 1];
    const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
    const uint8_t* body = file.data() + at + 4;
    const size_t bodyLength = length - 2;
    if (at + 2 + length > file.size()) return false;
    if (marker == 0xDB) {
      for (size_t i = 0; i < bodyLength;) {
        const int precision = body[i] >> 4, id = body[i] & 3;
        ++i;
        for (int k = 0; k < 64; ++k, i += precision ? 2 : 1)
          coding->tables[size_t(id)][size_t(kZigZag[size_t(k)])] =
              precision ? unsigned(body[i]) << 8 | body[i + 1] : body[i];
        coding->present[size_t(id)] = true;
      }
    } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      for (int c = 0; c < body[5]; ++c) {
        const uint8_t* component = body + 6 + 3 * c;
        coding->components.push_back({component[1] >> 4, component[1] & 15, component[2]});
      }
    } else if (marker == 0xDA) {
      return !coding->components.empty();
    }
    at += 2 + length;
  }
  return false;
}

// `scale` scales the tables as libjpeg does (percent, rounded, at least 1).
std::vector<uint8_t> TurboJpeg(const Picture& picture, const Size& size, const Coding& coding, bool optimize,
                               int scale = 100) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long bytes = 0;
  jpeg_mem_dest(&cinfo, &out, &bytes);
  cinfo.image_width = size.width;
  cinfo.image_height = size.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  for (int t = 0; t < 4; ++t)
    if (coding.present[size_t(t)]) jpeg_add_quant_table(&cinfo, t, coding.tables[size_t(t)].data(), scale, TRUE);
  for (size_t c = 0; c < coding.components.size() && c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = coding.components[c].h;
    cinfo.comp_info[c].v_samp_factor = coding.components[c].v;
    cinfo.comp_info[c].quant_tbl_no = coding.components[c].table;
  }
  cinfo.optimize_coding = optimize ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&picture.rgb[size_t(cinfo.next_scanline) * size.width * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> file(out, out + bytes);
  free(out);
  return file;
}

// The file decoded by libjpeg into interleaved RGB; empty when it does not
// decode to the size.
std::vector<uint8_t> TurboDecode(const std::vector<uint8_t>& file, const Size& size) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), file.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const bool fits = cinfo.output_width == size.width && cinfo.output_height == size.height;
  std::vector<uint8_t> rgb(fits ? size_t(size.width) * size.height * 3 : 0);
  while (fits && cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW line = &rgb[size_t(cinfo.output_scanline) * size.width * 3];
    jpeg_read_scanlines(&cinfo, &line, 1);
  }
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

// The file decoded by libjpeg against the image; 0 when it does not decode to its size.
double Psnr(const std::vector<uint8_t>& file, const Picture& picture, const Size& size) {
  const std::vector<uint8_t> rgb = TurboDecode(file, size);
  if (rgb.empty()) return 0;
  double squares = 0;
  for (size_t i = 0; i < rgb.size(); ++i) squares += std::pow(double(rgb[i]) - picture.rgb[i], 2);
  const double mse = squares / (double(size.width) * size.height * 3);
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

std::map<std::string, Coding> codings;  // per size, read from our file before timing

// libjpeg-turbo at our file's PSNR: our tables scaled until its PSNR
// brackets ours; the optimized file's size is taken between the two scales
// (log-linear in the PSNR), and the scale of the two nearer our PSNR is the
// one libjpeg is timed at.
struct EqualPsnr {
  int scale = 0;  // 0: no scale reaches our PSNR
  double bytes = 0;
};
EqualPsnr TurboAtPsnr(const Picture& picture, const Size& size, const Coding& coding, double psnr) {
  double lastPsnr = 0, lastBytes = 0;
  // Finer tables than ours first: at equal tables either side may lose more.
  for (int scale = 60; scale <= 400; scale += 5) {
    const std::vector<uint8_t> file = TurboJpeg(picture, size, coding, true, scale);
    const double p = Psnr(file, picture, size), bytes = double(file.size());
    if (scale > 60 && p <= psnr && lastPsnr >= psnr) {
      const double t = lastPsnr == p ? 0 : (lastPsnr - psnr) / (lastPsnr - p);
      return {t < 0.5 ? scale - 5 : scale, std::exp(std::log(lastBytes) + t * (std::log(bytes) - std::log(lastBytes)))};
    }
    lastPsnr = p;
    lastBytes = bytes;
  }
  return {};
}
std::map<std::string, int> scales;  // per size, libjpeg's table scale at our PSNR

// Ours with the base instructions only (baseInstructions) or with the
// processor's vector build where it has one.
void Ours(benchmark::State& state, Size size, bool baseInstructions) {
  const Picture& picture = PictureOf(size);
  lm::rasterport::jpeg::ForceBaseInstructions(baseInstructions);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> file = OurJpeg(picture);
    if (file.empty()) {
      state.SkipWithError("coder failed");
      return;
    }
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  lm::rasterport::jpeg::ForceBaseInstructions(false);
  state.counters["bytes"] = double(bytes);
}

// What a JPEG pane of the export preview does on a change: code with the
// size estimate and decode the coefficients back into the shown picture.
void Pane(benchmark::State& state, Size size) {
  const Picture& picture = PictureOf(size);
  lm::rasterport::jpeg::JpegSettings settings;
  settings.quality = 0.8f;
  for (auto _ : state) {
    std::optional<JpegImage> preview;
    std::unique_ptr<lm::rasterport::jpeg::JpegPreviewCoder> coder;
    uint32_t bytes = 0;
    if (lm::rasterport::jpeg::BuildJpegPreview(picture.planes, &preview, settings, &coder, &bytes,
                                               lm::rasterport::jpeg::kJpegBuildPreview) != 0 ||
        !preview) {
      state.SkipWithError("pane rebuild failed");
      return;
    }
    benchmark::DoNotOptimize(preview->channels[0].data());
  }
}

// libjpeg-turbo's nearest to a pane's rebuild: its file at our tables, then
// that file decoded.
void TurboRoundTrip(benchmark::State& state, Size size) {
  const Picture& picture = PictureOf(size);
  const Coding& coding = codings.at(size.Name());
  for (auto _ : state) {
    const std::vector<uint8_t> decoded =
        TurboDecode(TurboJpeg(picture, size, coding, true, scales.at(size.Name())), size);
    benchmark::DoNotOptimize(decoded.data());
  }
}

void Turbo(benchmark::State& state, Size size, bool optimize) {
  const Picture& picture = PictureOf(size);
  const Coding& coding = codings.at(size.Name());
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> file = TurboJpeg(picture, size, coding, optimize, scales.at(size.Name()));
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = double(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Size> sizes = Sizes();
  for (const Size& size : sizes) {
    const Picture& picture = PictureOf(size);
    const std::vector<uint8_t> ours = OurJpeg(picture);
    Coding coding;
    if (ours.empty() || !ReadCoding(ours, &coding)) {
      std::fprintf(stderr, "our coder gave no readable file for %s\n", size.Name().c_str());
      return 1;
    }
    codings[size.Name()] = coding;
    std::printf("%s at equal quantisation:\n", size.Name().c_str());
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"ours", ours},
        {"turbo_baseline", TurboJpeg(picture, size, coding, false)},
        {"turbo_optimized", TurboJpeg(picture, size, coding, true)}};
    for (const auto& [name, file] : files) {
      const double psnr = Psnr(file, picture, size);
      if (psnr == 0) {
        std::fprintf(stderr, "the %s file does not decode to the image's size\n", name);
        return 1;
      }
      std::printf("  %-16s %9zu bytes  PSNR %.2f dB\n", name, file.size(), psnr);
    }
    const double ourPsnr = Psnr(ours, picture, size);
    const EqualPsnr theirs = TurboAtPsnr(picture, size, coding, ourPsnr);
    if (theirs.scale == 0) {
      std::fprintf(stderr, "no table scale of libjpeg reaches our PSNR for %s\n", size.Name().c_str());
      return 1;
    }
    scales[size.Name()] = theirs.scale;
    std::printf(
        "  %s at equal PSNR (%.2f dB, libjpeg's tables at %d %%): ours %zu bytes, turbo_optimized %.0f bytes: "
        "ours / theirs = %.3f (target: none given, reported: the dead-zone quantiser is the coder's own)\n",
        size.Name().c_str(), ourPsnr, theirs.scale, ours.size(), theirs.bytes, double(ours.size()) / theirs.bytes);
    benchmark::RegisterBenchmark(("ours/" + size.Name()).c_str(), Ours, size, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ours_base/" + size.Name()).c_str(), Ours, size, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("turbo_baseline/" + size.Name()).c_str(), Turbo, size, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("turbo_optimized/" + size.Name()).c_str(), Turbo, size, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("pane/" + size.Name()).c_str(), Pane, size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("turbo_round_trip/" + size.Name()).c_str(), TurboRoundTrip, size)
        ->Unit(benchmark::kMillisecond);
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  for (const Size& size : sizes) {
    const std::string n = size.Name();
    // Our coder builds Huffman tables for the image, as libjpeg-turbo's
    // optimized coding does, in a second pass over the coefficients; its
    // baseline codes in one pass with the standard tables, a larger file.
    // That row is shown, its like for like is the optimized one.
    lm::bench::PrintRatio(
        times, "ours/" + n, "turbo_baseline/" + n,
        ("JPEG coder " + n + " at equal PSNR, libjpeg-turbo baseline (standard Huffman tables, one pass)").c_str());
    lm::bench::PrintRatio(times, "ours/" + n, "turbo_optimized/" + n,
                          ("JPEG coder " + n + " at equal PSNR, libjpeg-turbo optimized").c_str(), 1.0);
    lm::bench::PrintRatio(times, "ours/" + n, "ours_base/" + n,
                          ("JPEG coder " + n + ", vector build / base instructions").c_str());
    lm::bench::PrintRatio(times, "pane/" + n, "turbo_round_trip/" + n,
                          ("JPEG pane rebuild " + n + " at equal PSNR, libjpeg-turbo code and decode").c_str(), 1.0);
  }
  return 0;
}
