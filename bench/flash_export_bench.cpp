// What a Flash movie's pictures and text cost. Pictures: 10 generated
// photographs of 2000 x 1500 pixels become lossless bitmap tags (four bytes
// a pixel, deflated at the best level) beside zlib deflating the same rows
// at the same level, a picture a side at a time in alternation; the median
// of the pairs' quotients is printed with the spread (target at most 1.0). Text: 20
// and 40 pages of 3,000 characters recorded in the font table and flushed
// into a movie (one glyph outline a distinct character), the two sizes in
// alternation; the median of the pairs' quotients shows whether the time is
// linear (target at most 2.2). The peak
// memory of the run is printed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench_photograph.h"
#include "bench_ratio.h"
#include "flash_paths.h"
#include "flash_text.h"
#include "swfkit/bitmaps.h"
#include "swfkit/movie.h"
#include "swfkit/tag.h"

namespace {

using namespace lm::flash;

constexpr int kPictures = 10;
constexpr int kWidth = 2000, kHeight = 1500;
constexpr int kCharactersPerPage = 3000;
// Pairs of alternated runs of 40 and 20 pages (about 70 ms a pair).
constexpr int kTextPairs = 21;

const std::vector<std::vector<uint8_t>>& Photographs() {
  static const std::vector<std::vector<uint8_t>> pictures = [] {
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < kPictures; ++i) out.push_back(lm::bench::Photograph(i, kWidth, kHeight, 4, 1));
    return out;
  }();
  return pictures;
}

// The lossless bitmaps beside zlib: a repetition is one picture on each side
// (the pictures in turn, each twice, once with either side first), after a
// warm-up each on the first. Also checks that both make streams of the same
// length of every picture, the same deflate of the same bytes, each into
// fresh memory of its own.
void Bitmaps() {
  const auto& pictures = Photographs();
  const uLong bound = compressBound(uLong(pictures[0].size()));
  const auto picture = [&](int repetition) { return pictures[size_t(std::max(repetition, 0)) % pictures.size()]; };
  std::vector<uint64_t> ours(pictures.size()), theirs(pictures.size());
  bool failed = false;
  const lm::bench::Alternated times = lm::bench::Alternate(
      2 * kPictures, 0,
      [&](int repetition) {
        const std::vector<uint8_t>& argb = picture(repetition);
        lm::swf::SwfDefineBitsLossless tag(lm::swf::kSwfRgb32, kWidth, kHeight, 0, nullptr, argb.data());
        failed = failed || !tag.Valid();
        ours[size_t(std::max(repetition, 0)) % pictures.size()] = tag.CompressedLength();
      },
      [&](int repetition) {
        const std::vector<uint8_t>& argb = picture(repetition);
        // A stream of its own a picture, as each tag keeps one: deflating
        // every picture into one buffer allocated outside the timing left
        // the reference's output out of its time and kept it in the caches
        // (1.01-1.02 in three runs; 1.00 and 1.00 with this).
        const std::unique_ptr<uint8_t[]> out(new uint8_t[bound]);
        uLongf length = uLongf(bound);
        failed = failed || compress2(out.get(), &length, argb.data(), uLong(argb.size()), Z_BEST_COMPRESSION) != Z_OK;
        theirs[size_t(std::max(repetition, 0)) % pictures.size()] = length;
      });
  if (failed) {
    lm::bench::PrintNotMeasured("lossless bitmaps", "a bitmap was refused or zlib failed");
    return;
  }
  uint64_t oursBytes = 0, theirsBytes = 0;
  for (size_t i = 0; i < pictures.size(); ++i) oursBytes += ours[i], theirsBytes += theirs[i];
  lm::bench::PrintCheck("bitmap streams against zlib's", ours == theirs,
                        std::to_string(oursBytes) + " against " + std::to_string(theirsBytes) + " bytes");
  lm::bench::PrintAlternated("lossless bitmaps", times, "zlib", 1.0);
}

// Pages of text at 12 points: words of the letters a to z, each character
// where the one before it ends, a line every 80 characters, flushed into a
// movie. False when a character was left out.
bool TextPages(int pages) {
  FontKey key;
  key.fontNumber = 3;
  key.sizeClass = FontSizeClass(12);
  key.wholeSize = 12;
  key.name = "Serif";
  FontTable table;
  ShapeContext shapes;
  lm::swf::SwfMovie movie;
  lm::swf::SetCharacterIdCounter(0);
  uint32_t leftOut = 0;
  for (int page = 0; page < pages; ++page) {
    for (int i = 0; i < kCharactersPerPage; ++i) {
      CharInfo info;
      info.code = uint16_t('a' + (i * 7 + page) % 26);
      info.x = 36 + (i % 80) * 6.5;
      info.y = 50 + (i / 80) * 14.0;
      info.size = 12;
      if (table.AddCharacter(key, info, shapes)) {
        // An outline of a glyph's size: a ring of eight cubic segments.
        GlyphOutline* outline = table.NewGlyphOutline(info, info.size);
        std::vector<lm::DoublePoint> points;
        for (int k = 0; k < 8; ++k) {
          const double a0 = k * M_PI / 4, a1 = (k + 1) * M_PI / 4;
          points.push_back({3 + 3 * std::cos(a0), -4 + 4 * std::sin(a0)});
          points.push_back({3 + 3 * std::cos(a0 + 0.3), -4 + 4 * std::sin(a0 + 0.3)});
          points.push_back({3 + 3 * std::cos(a1 - 0.3), -4 + 4 * std::sin(a1 - 0.3)});
          points.push_back({3 + 3 * std::cos(a1), -4 + 4 * std::sin(a1)});
        }
        const int32_t counts[] = {int32_t(points.size())};
        outline->AddPath(true, points.data(), counts, 1);
      }
    }
    // Each page ends with its text flushed, as the export does.
    table.Flush(movie, true, &leftOut);
    ++shapes.nextDepth;
  }
  lm::swf::SwfBitWriter writer;
  movie.WriteBody(writer);
  benchmark::DoNotOptimize(writer.TotalLength());
  return leftOut == 0;
}

// 40 pages against 20, in alternated pairs (a change of the machine's load
// between two runs of one size each moved their quotient by a few tenths).
// False when a character was left out.
bool TextGrowth() {
  bool whole = true;
  const lm::bench::Alternated times = lm::bench::Alternate(
      kTextPairs, 0.1, [&](int) { whole = TextPages(40) && whole; }, [&](int) { whole = TextPages(20) && whole; });
  lm::bench::PrintAlternated("text: 40 pages / 20 pages", times, "20 pages", 2.2);
  return whole;
}

}  // namespace

int main() {
  Bitmaps();
  if (!TextGrowth()) {
    std::fprintf(stderr, "characters were left out\n");
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
  return 0;
}
